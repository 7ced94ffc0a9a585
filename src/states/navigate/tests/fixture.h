#pragma once
// A headless engine, a fresh input state and one start-of-game galaxy per
// test, with a tick in the start-up order (screen Loop, then Draw, then the
// end of the tick's input).
#include <gtest/gtest.h>

#include "gfx/gfx.h"
#include "gfx/tests/engine_fixture.h"
#include "lorrik/events.h"
#include "lorrik/lorrik.h"
#include "states/navigate/navigate.h"
#include "states/navigate/tests/start_game.h"
#include "ui/dev/dev.h"

namespace states::navigate::testing {

inline void ResetInput() {
  ui::dev::btn().clear();
  ui::dev::btnc().clear();
  ui::dev::btnp().clear();
  ui::dev::CH.clear();
  ui::dev::MM = false;
  ui::dev::MX = ui::dev::MY = 0;
}

inline void Motion(double x, double y) { ui::dev::Event({lorrik::kMotion, 0, x, y, 0}); }
inline void Scroll(double y) { ui::dev::Event({lorrik::kScroll, 0, 0, y, 0}); }
inline void MouseDown(int64_t bits) { ui::dev::Event({lorrik::kDown, 0, 0, 0, bits}); }
inline void Pad(int64_t device, int64_t button) {
  ui::dev::Event({lorrik::kJoyDown, device, 0, 0, button});
}

inline constexpr gfx::rect::Rect kView{-192, -128, 384, 256};

class NavTest : public gfx::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ResetInput();
    g = NewStartGame(11);
    player = g->PlayerItem();
  }
  void TearDown() override {
    ResetInput();
    EngineTest::TearDown();
  }

  // One tick of the current screen, without the turn engine.
  void Tick(double dt = 1.0 / 60) {
    gfx::Reset();
    lorrik::ClearInstructions();
    g->T += dt;
    if (auto s = g->State) s->Loop(dt);
    if (auto s = g->State) s->Draw(kView);
    ui::dev::Tick();
  }

  // Moves the player (and its pod) to star n, as a finished flight would.
  void MoveTo(int64_t n) {
    player->AtLocation = n;
    player->Visited[n] = true;
    for (auto& [k, it] : g->Items)
      if (it->IsPod && it->OwnerN == g->Player) it->AtLocation = n;
  }

  models::GameP g;
  models::ItemP player;
};

}  // namespace states::navigate::testing
