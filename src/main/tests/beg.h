#pragma once
// One turn of the headless game played as a player plays it: "beg" on the
// star screen, then frames until the turn is over.
#include <gtest/gtest.h>

#include "main/driver.h"
#include "states/navigate/navigate.h"

namespace korvane::testing {

inline void begTurn(Driver& d) {
  models::Game& g = d.game();
  g.State = states::navigate::NewStarState(&g);
  const int64_t turn = g.Turn;
  auto star = std::dynamic_pointer_cast<states::navigate::StarState>(g.State);
  ASSERT_TRUE(star);
  star->starMenuBeg();
  ASSERT_TRUE(d.RunUntil([&] { return g.Step == 0 && g.Turn == turn + 1; }, 600));
}

}  // namespace korvane::testing
