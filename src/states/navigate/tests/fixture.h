#pragma once
// A headless engine, a fresh input state and one start-of-game galaxy per
// test, with a tick in the start-up order (screen Loop, then Draw, then the
// end of the tick's input).
#include <gtest/gtest.h>

#include "gfx/gfx.h"
#include "gfx/tests/engine_fixture.h"
#include "lorrik/events.h"
#include "lorrik/lorrik.h"
#include "states/helpers/tests/screen.h"
#include "states/navigate/navigate.h"
#include "states/navigate/tests/start_game.h"
#include "ui/dev/dev.h"

namespace states::navigate::testing {

using helpers::testing::ResetInput;

inline void Motion(double x, double y) { helpers::testing::PointAt(x, y); }
inline void Scroll(double y) { ui::dev::Event({lorrik::kScroll, 0, 0, y, 0}); }
using helpers::testing::MouseDown;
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
  void Tick(double dt = 1.0 / 60) { helpers::testing::ScreenTick(*g, kView, dt); }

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
