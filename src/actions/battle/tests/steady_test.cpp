// Drawing a battle allocates nothing once its first frame is done.
#include "platform/count_new.h"

#include <gtest/gtest.h>

#include "actions/battle/battle.h"
#include "actions/battle/tests/world.h"
#include "gfx/tests/engine_fixture.h"
#include "platform/random.h"

namespace {

class BattleSteady : public gfx::testing::EngineTest {};

// Six cutters and twelve beasts give a battle with many ships to draw.
TEST_F(BattleSteady, FramesWithoutAllocating) {
  platform::random::Seed(5);
  testworld::World w;
  for (int i = 0; i < 6; i++) w.ship("cutter");
  for (int i = 0; i < 12; i++) w.beast();
  auto a = actions::battle::NewAction(w.g.get(), w.player, w.star);
  a->Lerp(0);
  // The first frame may allocate; only the ten frames after it are counted.
  a->Draw(0.1);
  long before = platform::countnew::allocations.load();
  for (int i = 0; i < 10; i++) {
    lorrik::ClearInstructions();
    a->Draw(0.1 + 0.01 * i);
  }
  EXPECT_EQ(platform::countnew::allocations.load() - before, 0);
  // The frames did draw, so zero allocations does not come from drawing nothing.
  EXPECT_FALSE(lorrik::Instructions().empty());
}

}  // namespace
