// A steady frame of thumbnails allocates nothing: meshes come from the cache
// and the icon text is built in a kept buffer.
#include <gtest/gtest.h>

#include "gfx/tests/engine_fixture.h"
#include "platform/count_new.h"
#include "states/helpers/helpers.h"

namespace {

namespace helpers = states::helpers;
using SteadyThumbs = gfx::testing::EngineTest;

TEST_F(SteadyThumbs, CachedShipsAndIconsAllocateNothing) {
  auto g = models::NewGame();
  std::vector<util::RectFn> pictures;
  for (const char* k : {"cutter", "brig", "greatFrigateX2", "warShip"}) pictures.push_back(helpers::ShipThumb(g.get(), k));
  for (const char* k : {"goats", "bananas", "gems"}) pictures.push_back(helpers::EmojiThumb(g.get(), k, 2));
  auto frame = [&] {
    lorrik::ClearInstructions();
    g->T += 1.0 / 60;
    double x = -120;
    for (auto& p : pictures) {
      p({x, 0, 30, 30});
      x += 34;
    }
  };
  frame();  // builds and caches the meshes
  ASSERT_GT(ins().size(), 100u);
  long before = platform::countnew::allocations.load();
  for (int i = 0; i < 5; i++) frame();
  EXPECT_EQ(platform::countnew::allocations.load() - before, 0);
}

}  // namespace
