#pragma once
// The quest and trade screens' test fixture: the small game of world.h, a
// headless engine, clicks by cell name, one tick as the game runs it (Loop,
// the turn engine, Draw) and a temporary folder for the turn's saves.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "flow/flow.h"
#include "flow/save.h"
#include "gfx/gfx.h"
#include "lorrik/events.h"
#include "platform/random.h"
#include "states/helpers/helpers.h"
#include "states/helpers/tests/order_fixture.h"
#include "states/quest/tests/world.h"
#include "ui/dev/dev.h"

namespace states::testing {

inline constexpr gfx::rect::Rect kView{-128, -128, 256, 256};

using helpers::testing::Home;

class ScreenTest : public helpers::testing::OrderScreenTest {
 protected:
  void SetUp() override {
    OrderScreenTest::SetUp();
    resetInput();
    platform::random::Seed(5);
    char tmpl[] = "/tmp/korvane-screens-XXXXXX";
    dir = mkdtemp(tmpl);
    oldDir = flow::Options().dir;
    flow::Options().dir = dir;
    flow::Options().flush = false;

    w = std::make_unique<World>();
    g = w->g;
    player = w->player;
    teamN = w->teamN;
    homeN = w->homeN;
    farN = w->farN;
    frigateN = w->frigateN;
    sloopN = w->sloopN;
    home = std::make_shared<Home>();
  }
  void TearDown() override {
    g->State.reset();
    g->Scenes.clear();
    resetInput();
    flow::Options().dir = oldDir;
    flow::Options().flush = true;
    std::filesystem::remove_all(dir);
    OrderScreenTest::TearDown();
  }

  // A new game for the next row of a table.
  void fresh() {
    TearDown();
    SetUp();
  }

  int64_t ship(const std::string& klass, const std::string& name, int64_t hold) {
    return w->ship(klass, name, hold);
  }
  int64_t quest(int64_t at, models::IntMap wants, models::IntMap results, bool automatic = false,
                const std::string& text = "a quest") {
    return w->quest(at, std::move(wants), std::move(results), automatic, text);
  }
  void hold(int64_t shipN, const std::string& good, int64_t n) { w->hold(shipN, good, n); }

  // One tick as the game runs it: Loop, the turn engine, Draw.
  void tick(double dt = 1.0 / 60) override {
    gfx::Reset();
    lorrik::ClearInstructions();
    g->T += dt;
    if (models::StateP s = g->State) s->Loop(dt);
    flow::Resume(*g);
    if (models::StateP s = g->State) s->Draw(kView);
    ui::dev::Tick();
  }
  // Ticks until done() holds; false after maxTicks.
  template <class F>
  bool runUntil(F done, int maxTicks = 1200) {
    for (int i = 0; i < maxTicks; i++) {
      if (done()) return true;
      tick();
    }
    return done();
  }

  // Pointer to the centre of the named cell, left button for one tick, then
  // the tick that sees it released.
  void click(const std::string& name) {
    pressCell(name);
    tick();
  }
  // The back button: the right mouse button.
  void back() {
    pressBack();
    tick();
  }

  std::string dir, oldDir;
  std::unique_ptr<World> w;
  models::ItemP player;
  models::StateP home;
  int64_t teamN = 0, homeN = 0, farN = 0, frigateN = 0, sloopN = 0;
};

}  // namespace states::testing
