#pragma once
// The satellite screens' test fixture: the small game of world.h, a headless
// engine, clicks by cell name, and the committed action played on the real
// runner.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gfx/gfx.h"
#include "gfx/tests/engine_fixture.h"
#include "lorrik/events.h"
#include "platform/random.h"
#include "states/action/action.h"
#include "states/helpers/helpers.h"
#include "states/satellite/screens.h"
#include "states/satellite/tests/world.h"
#include "ui/dev/dev.h"

namespace states::satellite::testing {

inline constexpr gfx::rect::Rect kView{-128, -128, 256, 256};

// A screen the tests go back to.
class Home : public models::State {
 public:
  void Draw(const gfx::rect::Rect&) override {}
  void Loop(double) override { loops++; }
  int loops = 0;
};

class SatTest : public gfx::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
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
    EngineTest::TearDown();
  }

  static void resetInput() {
    ui::dev::btn().clear();
    ui::dev::btnc().clear();
    ui::dev::btnp().clear();
    ui::dev::CH.clear();
    ui::dev::MM = false;
    ui::dev::MX = ui::dev::MY = 0;
  }

  models::ItemP ranch(const std::string& kit = "goatRanch") { return w->ranch(kit); }
  void hold(int64_t shipN, const std::string& good, int64_t n) { w->hold(shipN, good, n); }

  helpers::OrderState* screen() const { return dynamic_cast<helpers::OrderState*>(g->State.get()); }
  // The current screen's placed cell of that name.
  const ui::grid::Choice& cell(const std::string& name) const {
    static const ui::grid::Choice none;
    helpers::OrderState* s = screen();
    const ui::grid::Choice* c = s && s->grid ? s->grid->Find(name) : nullptr;
    EXPECT_NE(c, nullptr) << "no cell " << name;
    return c ? *c : none;
  }

  // One tick of the current screen as the game runs it, less the turn engine:
  // the committed action stays in Actions for playTurn.
  void tick(double dt = 1.0 / 60) {
    gfx::Reset();
    lorrik::ClearInstructions();
    g->T += dt;
    if (auto s = g->State) s->Loop(dt);
    if (auto s = g->State) s->Draw(kView);
    ui::dev::Tick();
  }

  void pointAt(double x, double y) { ui::dev::Event({lorrik::kMotion, 0, x, y, 0}); }
  // Pointer to the centre of the named cell, left button for one tick.
  void click(const std::string& name) {
    const ui::grid::Choice& c = cell(name);
    pointAt(c.rect.X + c.rect.W / 2, c.rect.Y + c.rect.H / 2);
    ui::dev::Event({lorrik::kDown, 0, 0, 0, 1});
    tick();
    ui::dev::Event({lorrik::kUp, 0, 0, 0, 1});
  }
  // The back button: the right mouse button.
  void back() {
    ui::dev::Event({lorrik::kDown, 0, 0, 0, 2});
    tick();
    ui::dev::Event({lorrik::kUp, 0, 0, 0, 2});
  }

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
  models::GameP g;
  models::ItemP player;
  models::StateP home;
  int64_t teamN = 0, starN = 0, marketN = 0, frigateN = 0, sloopN = 0;
};

}  // namespace states::satellite::testing
