// A steady frame of the runner playing a hop allocates nothing.
#include <gtest/gtest.h>

#include "actions/fly/fly.h"
#include "gfx/tests/engine_fixture.h"
#include "models/tests/put.h"
#include "platform/count_new.h"
#include "states/action/action.h"

namespace {

class FlyFrame : public gfx::testing::EngineTest {};

TEST_F(FlyFrame, SteadyFrameAllocatesNothing) {
  auto g = models::NewGame();
  auto add = [&](int64_t n, double x, double y, double r, int64_t swarmTo) {
    models::ItemP it = models::testing::PutItem(*g, n, x, y, r, int32_t(n));
    it->SwarmTo = swarmTo;
    return it;
  };
  add(1, 0, 0, 5, 0)->IsLocation = true;
  add(2, 300, 0, 5, 0)->IsLocation = true;
  add(3, 300, 300, 5, 0)->IsLocation = true;
  g->Items[1]->Routes = {2};
  g->Items[2]->Routes = {1, 3};
  g->Items[3]->Routes = {2};
  auto actor = add(10, 0, 0, 1, 0);
  actor->IsActor = true;
  actor->AtLocation = 1;
  g->Player = 10;
  // Six followers: item 20 is a pod of radius 0.5, which draws no streaks, and the others are
  // ships of radius 3 to 7.
  for (int i = 0; i < 6; i++) {
    auto s = add(20 + i, -10 - 3 * i, i, i == 0 ? 0.5 : 2 + i, 10);
    s->IsShip = i > 0;
    s->IsPod = i == 0;
    s->OwnerN = 10;
    s->AtLocation = 1;
  }
  actor->Path = {1, 2, 3};
  actor->IsFlying = true;
  auto fly = actions::fly::NewAction(g.get(), 10);
  ASSERT_TRUE(fly);
  // The runner holds only this hop.
  auto run = states::action::NewState(g.get(), [] {}, {fly});
  run->rebuild();
  g->State = run;
  gfx::rect::Rect view{-128, -128, 256, 256};
  auto frame = [&] {
    lorrik::ClearInstructions();
    run->Loop(1.0 / 60);
    run->Draw(view);
  };
  // Ten frames run first, so whatever the hop allocates on its first frames is done before
  // counting starts.
  for (int i = 0; i < 10; i++) frame();
  platform::countnew::allocations = 0;
  for (int i = 0; i < 30; i++) frame();
  EXPECT_EQ(platform::countnew::allocations.load(), 0);
  // The hop is still playing after 40 frames, so every counted frame was mid-flight and none was
  // past its end.
  EXPECT_LT(run->t, run->maxT);
}

}  // namespace
