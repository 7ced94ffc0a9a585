/*
 * Checks that steady frames allocate nothing, counting operator new calls through
 * platform::countnew::allocations between warm-up and measured frames. One test runs the trade
 * screen with an order and the pointer off every cell; the other draws the trade action's bar at
 * several progress values.
 */
#include <gtest/gtest.h>

#include "actions/trade/trade.h"
#include "platform/count_new.h"
#include "states/quest/tests/fixture.h"
#include "states/trade/screens.h"

namespace states::trade {
namespace {

using AllocTest = states::testing::ScreenTest;

TEST_F(AllocTest, SteadyTradeFrameAllocatesNothing) {
  // A long class key would need heap storage if a frame copied it into a string.
  w->ship("greatFrigateX2", "great frigate", 9);  // a class key past the short-string size
  hold(sloopN, "melons", 4);
  g->State = NewState(g.get(), home);
  click("buy-apples");
  pointAt(0, 127);  // off every cell
  for (int i = 0; i < 5; i++) tick();  // warm: meshes cached, texts laid out
  long before = platform::countnew::allocations.load();
  for (int i = 0; i < 30; i++) tick();
  EXPECT_EQ(platform::countnew::allocations.load() - before, 0);
}

TEST_F(AllocTest, TradeBarDrawAllocatesNothing) {
  // Empty orders: only Draw is measured, and frame(0.25) is the warm-up.
  actions::trade::TradeAction a(g.get(), g->Player, {});
  auto frame = [&](double t) {
    gfx::Reset();
    lorrik::ClearInstructions();
    a.Draw(t);
  };
  frame(0.25);
  long before = platform::countnew::allocations.load();
  for (double t : {0.3, 0.6, 1.0}) frame(t);
  EXPECT_EQ(platform::countnew::allocations.load() - before, 0);
}

}  // namespace
}  // namespace states::trade
