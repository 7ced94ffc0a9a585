#pragma once
// The satellite screens' test fixture: the small game of world.h, a headless
// engine, clicks by cell name, and the committed action played on the real
// runner.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gfx/gfx.h"
#include "lorrik/events.h"
#include "platform/random.h"
#include "states/action/action.h"
#include "states/helpers/helpers.h"
#include "states/helpers/tests/order_fixture.h"
#include "states/satellite/screens.h"
#include "states/satellite/tests/world.h"
#include "ui/dev/dev.h"

namespace states::satellite::testing {

inline constexpr gfx::rect::Rect kView{-128, -128, 256, 256};

using helpers::testing::Home;

class SatTest : public helpers::testing::OrderScreenTest {
 protected:
  void SetUp() override {
    OrderScreenTest::SetUp();
    resetInput();
    platform::random::Seed(5);
    w = std::make_unique<World>();
    g = w->g;
    player = w->player;
    teamN = w->teamN;
    starN = w->starN;
    marketN = w->marketN;
    frigateN = w->frigateN;
    sloopN = w->sloopN;
    home = std::make_shared<Home>();
  }
  void TearDown() override {
    g->State.reset();
    resetInput();
    OrderScreenTest::TearDown();
  }

  models::ItemP ranch(const std::string& kit = "goatRanch") { return w->ranch(kit); }
  void hold(int64_t shipN, const std::string& good, int64_t n) { w->hold(shipN, good, n); }

  // One tick of the current screen as the game runs it, less the turn engine:
  // the committed action stays in Actions for playTurn.
  void tick(double dt = 1.0 / 60) override { helpers::testing::ScreenTick(*g, kView, dt); }

  // Pointer to the centre of the named cell, left button for one tick.
  void click(const std::string& name) { pressCell(name); }
  // The back button: the right mouse button.
  void back() { pressBack(); }

  // Plays the queued actions on the real runner until it ends.
  void playTurn() {
    std::vector<models::ActionP> todo = std::move(g->Actions);
    g->Actions.clear();
    bool done = false;
    auto runner = std::make_shared<states::action::ActionState>(g.get(), [&done] { done = true; },
                                                                todo);
    runner->rebuild();
    for (int i = 0; i < 600 && !done; i++) {
      gfx::Reset();
      runner->Loop(1.0 / 60);
      if (!done) runner->Draw(kView);
    }
    ASSERT_TRUE(done);
  }

  std::unique_ptr<World> w;
  models::ItemP player;
  models::StateP home;
  int64_t teamN = 0, starN = 0, marketN = 0, frigateN = 0, sloopN = 0;
};

}  // namespace states::satellite::testing
