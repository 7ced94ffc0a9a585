/*
 * Tests the trade screen and the trade action against the ScreenTest world, where the player
 * starts with 1000 coins and owns the ships frigateN and sloopN. A table of coins, holds and
 * clicks checks each cell's footer, disabled state, badge and callback and the total line. Other
 * tests cover goods order and unpriced goods, hint blinking, a committed turn, the action on its
 * own, back and commit with the game as only owner, and a seeded soak checked against Balance and
 * ApplyToShip.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "actions/trade/trade.h"
#include "platform/random.h"
#include "states/quest/tests/fixture.h"
#include "states/trade/screens.h"

namespace states::trade {
namespace {

// Prices at "home", a star of no team: exports bananas 50, apples 100,
// oranges 125; imports melons 300, gems 400, candy 500.
class TradeTest : public states::testing::ScreenTest {
 protected:
  TradeState* trade() const { return dynamic_cast<TradeState*>(g->State.get()); }
  void open() { g->State = NewState(g.get(), home); }
};

TEST_F(TradeTest, EdgeCases) {
  struct Expect {
    std::string cell;
    std::string footer;
    bool disabled;
    std::string badge = "";
  };
  struct Case {
    const char* name;
    int64_t coins;
    std::map<int64_t*, std::pair<std::string, int64_t>> holds;  // by the fixture's ship numbers
    std::vector<std::string> clicks;
    std::vector<Expect> cells;
    std::string total;
  };
  // Pointers, not values: fresh() runs at the start of each case, and the numbers are read after
  // it.
  int64_t* F = &frigateN;
  int64_t* S = &sloopN;
  // Worked numbers: "no order" fills the frigate's 7 with apples at 100 ($700); 99 coins buy no
  // apple but one banana; after 7 apples, $300 buys 3 apples or 2 oranges ($250); 7 melons sold at
  // 300 give $2,100, less 7 oranges at 125 ($875) is $1,225; 7 + 4 gems at 400 make $4,400; one
  // melon (300) pays exactly 3 apples.
  std::vector<Case> cases = {
      {"no order", 1000, {}, {},
       {{"buy-apples", " $700 / 7", false}, {"buy-bananas", " $350 / 7", false},
        {"sell-melons", "$300 / ea", true}, {"clear", "", true}, {"trade", "", true},
        {"ship-F", "7 cargo", true}},
       ""},
      {"no empty ship", 1000, {{F, {"melons", 7}}, {S, {"gems", 4}}}, {},
       {{"buy-apples", "$100 / ea", true}, {"buy-oranges", "$125 / ea", true},
        {"sell-melons", "$2,100 / 7", false}, {"ship-F", "7 melons", true}},
       ""},
      {"coins pay for no unit", 99, {}, {},
       {{"buy-apples", "$100 / ea", true}, {"buy-bananas", " $50 / 1", false}},
       ""},
      {"negative coins", -500, {}, {},
       {{"buy-bananas", "$50 / ea", true}},
       ""},
      {"a purchase leaves less for the next", 1000, {}, {"buy-apples"},
       {{"buy-apples", " $300 / 3", false, "7"}, {"buy-oranges", " $250 / 2", false},
        {"ship-F", "7 apples", true}, {"clear", "", false}, {"trade", "", false}},
       "pay $700"},
      {"selling first pays for buying", 0, {{F, {"melons", 7}}}, {"sell-melons"},
       {{"sell-melons", "$300 / ea", true, "7"}, {"buy-apples", " $700 / 7", false},
        {"ship-F", "7 cargo", true}},
       "earn $2,100"},
      {"a selling ship takes the purchase", 0, {{F, {"melons", 7}}}, {"sell-melons", "buy-oranges"},
       {{"ship-F", "7 oranges", true}, {"buy-oranges", " $500 / 4", false, "7"}},
       "earn $1,225"},
      {"sell all sums idle ships", 0, {{F, {"gems", 7}}, {S, {"gems", 4}}}, {"sell-gems"},
       {{"sell-gems", "$400 / ea", true, "11"}},
       "earn $4,400"},
      {"break even", 0, {{F, {"melons", 1}}}, {"sell-melons", "buy-apples"},
       {{"ship-S", "3 apples", true}},
       "break even"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    player->Coins = c.coins;
    for (const auto& [n, h] : c.holds) hold(*n, h.first, h.second);
    open();
    for (const auto& name : c.clicks) click(name);
    for (Expect e : c.cells) {
      // Table names stand for ship numbers that are known only after fresh().
      if (e.cell == "ship-F") e.cell = "ship-" + std::to_string(frigateN);
      if (e.cell == "ship-S") e.cell = "ship-" + std::to_string(sloopN);
      const ui::grid::Choice& got = cell(e.cell);
      bool good = e.cell.starts_with("buy-") || e.cell.starts_with("sell-");
      if (good || e.cell.starts_with("ship-")) {
        EXPECT_EQ(got.Footer, e.footer) << e.cell;
      }
      EXPECT_EQ(got.Disabled, e.disabled) << e.cell;
      EXPECT_EQ(got.Badge, e.badge) << e.cell;
      if (good) {
        // An enabled good cell carries a callback, a disabled one none.
        EXPECT_EQ(bool(got.Callback), !e.disabled) << e.cell;
      }
    }
    EXPECT_EQ(cell("total").Body, c.total);
  }
}

TEST_F(TradeTest, GoodsInKeyOrderAndUnpricedOnes) {
  // Keys sort the cells whatever order they are given in: apples, elephants and pickles on rows 2,
  // 4 and 6.
  g->Get(homeN)->Exports = {{"pickles", 1}, {"elephants", 1}, {"apples", 1}};
  open();
  EXPECT_EQ(cell("buy-apples").Y, 2);
  EXPECT_EQ(cell("buy-elephants").Y, 4);
  EXPECT_EQ(cell("buy-pickles").Y, 6);
  // Goods with no price here read "$0 / ea" and can be neither clicked nor ordered.
  for (const char* good : {"buy-elephants", "buy-pickles"}) {
    EXPECT_TRUE(cell(good).Disabled) << good;
    EXPECT_FALSE(cell(good).Callback) << good;
    EXPECT_EQ(cell(good).Footer, "$0 / ea") << good;
  }
  EXPECT_EQ(cell("buy-elephants").Header, "elephants");
  EXPECT_EQ(cell("buy-elephants").Color, 0xFFFFFF);
  EXPECT_FALSE(cell("buy-elephants").Draw);
  // Calling buy directly, as a stale callback would, must order nothing for an unpriced good or an
  // unlisted ship.
  trade()->buy("elephants", frigateN);  // a stale click orders nothing
  trade()->buy("apples", 12345);        // nor one for a ship not listed
  EXPECT_FALSE(helpers::AnyOrder(trade()->orders));
  // Still one order per listed ship, both empty.
  EXPECT_EQ(trade()->orders.size(), 2u);
}

TEST_F(TradeTest, OkHintsAtThisStarBlink) {
  auto hint = [&](bool ok, int64_t at, const char* action, const char* good) {
    auto h = std::make_shared<models::Hint>();
    h->Ok = ok;
    h->At = at;
    h->Action = action;
    h->Item = good;
    g->Hints.push_back(h);
  };
  hint(true, homeN, "buy", "apples");
  hint(true, homeN, "sell", "gems");
  hint(false, homeN, "buy", "bananas");
  hint(true, farN, "buy", "oranges");
  hint(true, homeN, "sell", "apples");  // a sale hint does not light the buy cell of that good
  open();
  // A cell blinks only for an Ok hint at this star whose action and good both match it.
  EXPECT_TRUE(cell("buy-apples").Blink);
  EXPECT_TRUE(cell("sell-gems").Blink);
  EXPECT_FALSE(cell("buy-bananas").Blink);
  EXPECT_FALSE(cell("buy-oranges").Blink);
  EXPECT_FALSE(cell("sell-melons").Blink);
}

TEST_F(TradeTest, TurnChangesCoinsByTheBalanceAndCargoByTheOrders) {
  hold(frigateN, "melons", 7);
  hold(sloopN, "gems", 2);
  open();
  click("sell-melons");
  click("buy-apples");  // into the frigate, which is selling
  click("sell-gems");
  // 7 melons (2,100) plus 2 gems (800) less 7 apples (700) earn $2,200, so coins go from 1000 to
  // 3200.
  ASSERT_EQ(cell("total").Body, "earn $2,200");
  int64_t turn = g->Turn;
  click("trade");
  EXPECT_EQ(player->Coins, 1000);  // nothing moves before the animation ends
  ASSERT_TRUE(runUntil([&] { return g->Turn == turn + 1; }));
  EXPECT_EQ(player->Coins, 3200);
  EXPECT_EQ(g->Get(frigateN)->Inventory, (models::IntMap{{"apples", 7}}));
  EXPECT_EQ(g->Get(frigateN)->UsedStorage, 7);
  EXPECT_TRUE(g->Get(sloopN)->Inventory.empty());
  EXPECT_EQ(g->Get(sloopN)->UsedStorage, 0);
}

TEST_F(TradeTest, ActionSkipsGoneShipsAndNeedsActorAndStar) {
  helpers::Orders orders;
  orders[frigateN] = {"", 0, 0, "apples", 100, 7};
  // Ship 999 does not exist: the action skips it, so only one order's 7 apples at 100 ($700) is
  // paid.
  orders[999] = {"", 0, 0, "apples", 100, 7};
  auto a = actions::trade::NewTradeAction(g.get(), g->Player, orders);
  orders[frigateN].BuyQuantity = 1;  // the action has its own copy
  // Halfway through nothing has moved; the change comes at Lerp(1).
  a->Lerp(0.5);
  EXPECT_EQ(player->Coins, 1000);
  a->Lerp(1);
  EXPECT_EQ(player->Coins, 300);
  EXPECT_EQ(models::Get(g->Get(frigateN)->Inventory, "apples"), 7);

  // Without a star the action changes nothing; nor does it for an actor number with no item.
  player->AtLocation = 0;
  actions::trade::NewTradeAction(g.get(), g->Player, orders)->Lerp(1);
  EXPECT_EQ(player->Coins, 300);
  actions::trade::NewTradeAction(g.get(), 4242, orders)->Lerp(1);
  EXPECT_EQ(models::Get(g->Get(frigateN)->Inventory, "apples"), 7);
}

// After back and after commit the screen must survive with g->State as its only owner.
TEST_F(TradeTest, BackAndCommitWithTheGameTheOnlyOwner) {
  open();
  back();
  EXPECT_EQ(g->State, home);
  open();
  click("buy-bananas");
  click("trade");
  EXPECT_EQ(trade(), nullptr);  // the turn took over
}

// Random clicks on enabled cells, committed and played: coins move by the
// balance shown, ships by their orders, nothing goes negative.
TEST_F(TradeTest, SoakOfRandomClicks) {
  const std::vector<std::string> goods = {"apples", "bananas", "oranges", "melons", "gems", "candy"};
  for (int run = 0; run < 200; run++) {
    SCOPED_TRACE(run);
    fresh();
    // A seed per run makes any failing run repeatable from its trace.
    platform::random::Seed(1000 + run);
    player->Coins = platform::random::Intn(3000);
    for (int64_t n : {frigateN, sloopN, ship("frigate", "extra", 1 + platform::random::Intn(9))}) {
      // Two values past the goods leave a ship empty: 2 in 8.
      int64_t kind = platform::random::Intn(int64_t(goods.size()) + 2);
      if (kind < int64_t(goods.size()))
        hold(n, goods[size_t(kind)], 1 + platform::random::Intn(g->Get(n)->HoldSize));
    }
    open();
    int clicks = int(platform::random::Intn(8));
    for (int i = 0; i < clicks && trade(); i++) {
      std::vector<std::string> enabled;
      for (const auto& c : screen()->grid->items)
        if (!c.Disabled && c.Callback && c.Name != "trade") enabled.push_back(c.Name);
      if (enabled.empty()) break;
      click(enabled[size_t(platform::random::Intn(int64_t(enabled.size())))]);
    }
    ASSERT_NE(trade(), nullptr);
    if (!helpers::AnyOrder(trade()->orders)) {
      continue;
    }
    // The coins expected are those shown plus the balance the screen computed.
    int64_t expectCoins = player->Coins + trade()->balance;
    std::map<int64_t, models::Item> expect;
    for (int64_t n : trade()->ships) {
      models::Item after = *g->Get(n);
      // ApplyToShip on a copy gives each ship's expected state after the turn.
      helpers::ApplyToShip(after, trade()->orders[n]);
      expect[n] = after;
    }
    int64_t turn = g->Turn;
    click("trade");
    ASSERT_TRUE(runUntil([&] { return g->Turn == turn + 1; }));
    EXPECT_EQ(player->Coins, expectCoins);
    EXPECT_GE(player->Coins, 0);
    for (const auto& [n, after] : expect) {
      const models::Item& s = *g->Get(n);
      EXPECT_EQ(s.Inventory, after.Inventory);
      // A hold carries at most one good, in positive amounts that add up to UsedStorage and stay
      // within HoldSize.
      EXPECT_LE(s.Inventory.size(), 1u);
      int64_t used = 0;
      for (const auto& [k, v] : s.Inventory) {
        EXPECT_GT(v, 0);
        used += v;
      }
      EXPECT_EQ(s.UsedStorage, used);
      EXPECT_LE(used, s.HoldSize);
    }
  }
}

}  // namespace
}  // namespace states::trade
