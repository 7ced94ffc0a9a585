// The trade screen through the real engine, kept as a screenshot.
#include <gtest/gtest.h>

#include <string>

#include "lorrik/capture.h"
#include "lorrik/lorrik.h"
#include "states/helpers/tests/lit.h"
#include "states/quest/tests/fixture.h"
#include "states/trade/screens.h"

namespace states::trade {
namespace {

using helpers::testing::LitIn;

using TradeScreen = states::testing::ScreenTest;

TEST_F(TradeScreen, WithOrders) {
  int64_t brigN = ship("brig", "brig", 2);
  hold(sloopN, "melons", 4);
  hold(brigN, "gems", 2);
  g->State = NewState(g.get(), home);
  click("buy-apples");
  click("sell-gems");
  auto c = helpers::testing::Shoot("trade.png", [&] {
    g->T += 1.0 / 60;
    if (auto s = g->State) s->Loop(1.0 / 60);
    if (auto s = g->State) s->Draw(states::testing::kView);
  });
  ASSERT_EQ(c.Err, "");
  helpers::testing::ExpectTitleAndBack(c);
  helpers::testing::ExpectCellsLit(c, screen()->grid->items);
  // The apples in the frigate's cell, the melons in the sloop's, the brig's model.
  for (int64_t n : {frigateN, sloopN, brigN}) {
    const auto& r = cell("ship-" + std::to_string(n)).rect;
    EXPECT_GT(LitIn(c, r.X + 4, r.Y + 8, r.X + r.W - 4, r.Y + r.H - 8), 10) << n;
  }
}

}  // namespace
}  // namespace states::trade
