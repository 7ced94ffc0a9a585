// A steady star-screen frame allocates nothing once its meshes, texts and
// tables are warm. This file brings the counting operator new into the test
// program.
#include "platform/count_new.h"
#include "states/navigate/navigate.h"
#include "states/navigate/tests/fixture.h"
#include "states/navigate/tests/helpers.h"

namespace states::navigate::testing {
namespace {

using StarFrame = NavTest;

TEST_F(StarFrame, SteadyFrameAllocatesNothing) {
  int64_t bld = BuildableStar(*g);
  MoveTo(bld);
  g->Get(bld)->TeamN = player->TeamN;
  AddShip(*g, bld)->Inventory["goats"] = 3;
  AddSatellite(*g, bld);
  for (auto& [n, it] : g->Items)
    if (it->IsLocation) player->Visited[n] = true;
  g->State = NewStarState(g.get());
  auto s = std::dynamic_pointer_cast<StarState>(g->State);
  Tick();
  // The pointer rests on the first entry, so its hover and tip are drawn too.
  const auto& r = s->menu->items.at(0).rect;
  Motion(r.CenterX(), r.CenterY());
  for (int i = 0; i < 240; i++) Tick();

  platform::countnew::allocations = 0;
  for (int i = 0; i < 60; i++) Tick();
  long n = platform::countnew::allocations.load();
  EXPECT_EQ(n, 0);
  EXPECT_EQ(g->State, s);
}

}  // namespace
}  // namespace states::navigate::testing
