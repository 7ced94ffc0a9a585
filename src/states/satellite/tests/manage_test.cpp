/*
 * Tests the dock screen over a goat ranch at the player's star, with a 7-hold frigate and a 4-hold
 * sloop. It covers the cell layout, a load split over two ships, delivering every idle ship's
 * cargo, one ship delivering and loading in the same turn, clear, hint blinking, goods without
 * icons, a missing dock, and the manage action on its own. applyAndPlay commits the orders and
 * plays the turn, then checks that goods, coins and each hold's used storage are kept.
 */
#include <gtest/gtest.h>

#include "actions/manage/manage.h"
#include "data/goods.h"
#include "gfx/text/text.h"
#include "states/satellite/tests/fixture.h"

namespace states::satellite::testing {
namespace {

class ManageTest : public SatTest {
 protected:
  // Every test starts with a goat ranch as the dock.
  void SetUp() override {
    SatTest::SetUp();
    dock = ranch();
  }
  void open() { g->State = NewManageState(g.get(), home); }
  ManageState* manage() const { return dynamic_cast<ManageState*>(g->State.get()); }

  // Every good held by the fleet and the dock together.
  models::IntMap goods() const {
    models::IntMap all = dock->Inventory;
    for (int64_t n : {frigateN, sloopN})
      for (const auto& [k, v] : g->Get(n)->Inventory) all[k] += v;
    // Zero counts are dropped, so a good that was emptied compares equal to one that was never
    // held.
    std::erase_if(all, [](const auto& kv) { return kv.second == 0; });
    return all;
  }
  // Commits, lets the screen go and plays the turn; checks what the action
  // must keep: every good, the coins, each hold's count.
  void applyAndPlay() {
    // The snapshot is taken before the commit; the turn may only move goods between the dock and
    // the ships.
    models::IntMap before = goods();
    int64_t coins = player->Coins;
    click("trade");
    ASSERT_EQ(g->Actions.size(), 1u);
    g->State.reset();  // the screen dies with the commit tick
    playTurn();
    EXPECT_EQ(goods(), before);
    EXPECT_EQ(player->Coins, coins);
    for (int64_t n : {frigateN, sloopN}) {
      int64_t sum = 0;
      for (const auto& [k, v] : g->Get(n)->Inventory) sum += v;
      // Each ship's used storage must equal the sum of its hold after the transfer.
      EXPECT_EQ(g->Get(n)->UsedStorage, sum) << "ship " << n;
    }
  }

  models::ItemP dock;
};

TEST_F(ManageTest, CellsOfANewDock) {
  open();
  EXPECT_EQ(screen()->grid->title, "Manage goat ranch|$20,000");
  // The ships are listed by hold size, the 7-hold frigate before the 4-hold sloop.
  EXPECT_EQ(manage()->ships, (std::vector<int64_t>{frigateN, sloopN}));
  struct Want {
    std::string name, body;
    int64_t x, y, color;
  };
  for (const Want& w : std::vector<Want>{{"buy-header", "load", 1, 1, 0x55FF55},
                                         {"import-header", "deliver", 10, 1, 0x5555FF},
                                         {"ships-header", "fleet", 4, 1, 0x555555},
                                         {"buy-goats", "", 1, 2, 0xffffff},
                                         {"sell-apples", "", 10, 2, 0xff5555},
                                         {"sell-bananas", "", 10, 4, 0xffff55},
                                         {"sell-melons", "", 10, 6, 0x55ff55},
                                         {"clear", "Clear", 1, 8, 0xFF5555},
                                         {"trade", "apply", 10, 8, 0x55FF55}}) {
    SCOPED_TRACE(w.name);
    const auto& c = cell(w.name);
    EXPECT_EQ(c.Body, w.body);
    EXPECT_EQ(c.X, w.x);
    EXPECT_EQ(c.Y, w.y);
    EXPECT_EQ(c.Color, w.color);
  }
  // The ship cells sit at columns 4 and 7, between the two good columns. With empty holds, the
  // footer shows the ship's capacity.
  const auto& f = cell("ship-" + std::to_string(frigateN));
  EXPECT_EQ(f.X, 4);
  EXPECT_EQ(f.Header, "frigate");
  EXPECT_EQ(f.Footer, "7 cargo");
  EXPECT_TRUE(f.Draw);
  const auto& s = cell("ship-" + std::to_string(sloopN));
  EXPECT_EQ(s.X, 7);
  EXPECT_EQ(s.Footer, "4 cargo");
  EXPECT_TRUE(cell("clear").Disabled);
  EXPECT_TRUE(cell("trade").Disabled);
  // With nothing in stock nothing can be loaded.
  EXPECT_EQ(cell("buy-goats").Header, "0 goats");
  EXPECT_TRUE(cell("buy-goats").Disabled);
  EXPECT_FALSE(cell("buy-goats").Callback);
}

TEST_F(ManageTest, TenGoatsLoadSevenThenThree) {
  dock->Inventory["goats"] = 10;
  open();
  struct Step {
    const char* header;
    const char* footer;
    const char* badge;
    bool disabled;
    int64_t frigateLoad, sloopLoad;
  };
  // The first click puts 7 of the 10 goats on the frigate. The second gives the 3 left to the
  // sloop, the only empty ship. After that nothing remains, so the cell is disabled.
  const Step steps[] = {
      {"7 goats", "10 on site", "", false, 0, 0},
      {"3 goats", "3 on site", "7", false, 7, 0},
      {"0 goats", "0 on site", "10", true, 7, 3},
  };
  for (int i = 0; i < 3; i++) {
    SCOPED_TRACE(i);
    if (i > 0) click("buy-goats");
    const auto& c = cell("buy-goats");
    EXPECT_EQ(c.Header, steps[i].header);
    EXPECT_EQ(c.Footer, steps[i].footer);
    EXPECT_EQ(c.Badge, steps[i].badge);
    EXPECT_EQ(c.Disabled, steps[i].disabled);
    EXPECT_EQ(manage()->orders[frigateN].BuyQuantity, steps[i].frigateLoad);
    EXPECT_EQ(manage()->orders[sloopN].BuyQuantity, steps[i].sloopLoad);
  }
  EXPECT_EQ(cell("ship-" + std::to_string(frigateN)).Footer, "7 goats");
  EXPECT_TRUE(cell("ship-" + std::to_string(frigateN)).Checked);
  click("buy-goats");  // disabled: nothing more
  EXPECT_EQ(manage()->orders[sloopN].BuyQuantity, 3);
  EXPECT_FALSE(cell("trade").Disabled);
  applyAndPlay();
  EXPECT_EQ(models::Get(dock->Inventory, "goats"), 0);
  EXPECT_EQ(g->Get(frigateN)->Inventory, (models::IntMap{{"goats", 7}}));
  EXPECT_EQ(g->Get(sloopN)->Inventory, (models::IntMap{{"goats", 3}}));
}

TEST_F(ManageTest, DeliverTakesEveryIdleShipsWholeCargo) {
  hold(frigateN, "apples", 5);
  hold(sloopN, "apples", 2);
  // The on-site footer counts the dock's stock plus deliveries, 1 + 5 + 2 = 8 after the click.
  dock->Inventory["apples"] = 1;
  open();
  EXPECT_EQ(cell("sell-apples").Header, "7 apples");
  EXPECT_EQ(cell("sell-apples").Footer, "1 on site");
  EXPECT_EQ(cell("ship-" + std::to_string(frigateN)).Footer, "5 apples");
  click("sell-apples");
  const auto& c = cell("sell-apples");
  EXPECT_EQ(c.Header, "0 apples");
  EXPECT_EQ(c.Badge, "7");
  EXPECT_EQ(c.Footer, "8 on site");
  EXPECT_TRUE(c.Disabled);
  // A delivering ship shows its hold, checked.
  const auto& f = cell("ship-" + std::to_string(frigateN));
  EXPECT_EQ(f.Footer, "7 cargo");
  EXPECT_TRUE(f.Checked);
  applyAndPlay();
  EXPECT_EQ(models::Get(dock->Inventory, "apples"), 8);
  EXPECT_TRUE(g->Get(frigateN)->Inventory.empty());
  EXPECT_TRUE(g->Get(sloopN)->Inventory.empty());
}

TEST_F(ManageTest, OneShipDeliversAndLoadsInOneTurn) {
  dock->Inventory["goats"] = 10;
  hold(frigateN, "melons", 6);  // stays aboard: the frigate is not empty
  hold(sloopN, "apples", 2);
  open();
  EXPECT_TRUE(cell("buy-goats").Disabled);  // no empty ship yet
  EXPECT_FALSE(cell("buy-goats").Callback);
  click("sell-apples");
  // Ordering the sloop's delivery makes it the only empty ship, so its 4-unit hold caps the load.
  EXPECT_EQ(cell("buy-goats").Header, "4 goats");
  click("buy-goats");
  EXPECT_EQ(manage()->orders[sloopN].SellItem, "apples");
  EXPECT_EQ(manage()->orders[sloopN].BuyQuantity, 4);
  EXPECT_TRUE(manage()->orders[frigateN].BuyItem.empty());
  EXPECT_EQ(cell("ship-" + std::to_string(sloopN)).Footer, "4 goats");
  applyAndPlay();
  EXPECT_EQ(g->Get(sloopN)->Inventory, (models::IntMap{{"goats", 4}}));
  EXPECT_EQ(g->Get(frigateN)->Inventory, (models::IntMap{{"melons", 6}}));
  // The sloop hands its 2 apples to the dock and takes 4 of the 10 goats.
  EXPECT_EQ(dock->Inventory, (models::IntMap{{"apples", 2}, {"goats", 6}}));
}

TEST_F(ManageTest, ClearEmptiesEveryOrder) {
  dock->Inventory["goats"] = 10;
  open();
  click("buy-goats");
  EXPECT_FALSE(cell("clear").Disabled);
  click("clear");
  EXPECT_TRUE(cell("clear").Disabled);
  EXPECT_TRUE(cell("trade").Disabled);
  // Clearing brings back the first offer of 7.
  EXPECT_EQ(cell("buy-goats").Header, "7 goats");
  EXPECT_EQ(cell("buy-goats").Badge, "");
  for (const auto& [n, o] : manage()->orders) EXPECT_TRUE(o.BuyItem.empty());
}

TEST_F(ManageTest, CellsBlinkOnlyForOkHintsOfTheirGoodHere) {
  dock->Inventory["goats"] = 3;
  hold(frigateN, "apples", 2);
  // Adds a hint for one action and good, marked ok or not, at a location.
  auto hint = [&](const char* action, const char* good, bool ok, int64_t at) {
    auto h = std::make_shared<models::Hint>();
    h->Action = action;
    h->Item = good;
    h->Ok = ok;
    h->At = at;
    g->Hints.push_back(h);
  };
  hint("load", "goats", true, starN);
  hint("deliver", "apples", true, starN);
  hint("deliver", "bananas", false, starN);
  // Only ok hints at this star light their cell: the bananas hint is not ok, and the melons hint
  // is at the market.
  hint("deliver", "melons", true, marketN);
  open();
  EXPECT_TRUE(cell("buy-goats").Blink);
  EXPECT_TRUE(cell("sell-apples").Blink);
  EXPECT_FALSE(cell("sell-bananas").Blink);
  EXPECT_FALSE(cell("sell-melons").Blink);
}

TEST_F(ManageTest, ElephantsShowTheirKeyInWhiteWithoutIcon) {
  g->Del(dock->N);
  dock = ranch("elephantRanch");
  dock->Inventory["elephants"] = 3;
  hold(frigateN, "elephants", 2);
  open();
  const auto& c = cell("buy-elephants");
  EXPECT_EQ(c.Header, "3 elephants");  // the sloop takes 3 of the 4 it holds
  EXPECT_EQ(c.Color, 0xFFFFFF);
  EXPECT_FALSE(c.Draw);
  const auto& f = cell("ship-" + std::to_string(frigateN));
  EXPECT_EQ(f.Footer, "2 elephants");
  EXPECT_EQ(f.Color, 0xFFFFFF);
  EXPECT_FALSE(f.Draw);
  tick();  // draws without an icon lookup
  // Elephants are not in the goods table, so the tick must draw without looking up an icon.
  EXPECT_EQ(data::GOODS().count("elephants"), 0u);
}

TEST_F(ManageTest, WithoutADockOnlyTheFrameAndBack) {
  g->Del(dock->N);
  open();
  // With no dock the screen has no cells, but it still shows a title and responds to back.
  EXPECT_TRUE(screen()->grid->items.empty());
  EXPECT_EQ(screen()->grid->title, "Manage |$20,000");
  tick();
  back();
  EXPECT_EQ(g->State, home);
}

TEST_F(ManageTest, TheActionKeepsItsOwnOrdersAndSkipsWhatIsGone) {
  dock->Inventory["goats"] = 10;
  open();
  click("buy-goats");
  click("buy-goats");
  click("trade");
  ASSERT_EQ(g->Actions.size(), 1u);
  manage()->reset();  // the screen's orders change after the commit
  auto a = std::dynamic_pointer_cast<actions::manage::ManageAction>(g->Actions[0]);
  ASSERT_NE(a, nullptr);
  // The queued action still holds 7 for the frigate after the screen's reset.
  EXPECT_EQ(a->orders.at(frigateN).BuyQuantity, 7);
  g->State.reset();
  g->Del(sloopN);  // lost before the end of the turn
  playTurn();
  EXPECT_EQ(g->Get(frigateN)->Inventory, (models::IntMap{{"goats", 7}}));
  // The sloop's 3 are skipped once it is gone, so 10 minus the frigate's 7 leaves 3.
  EXPECT_EQ(dock->Inventory["goats"], 3);

  // No dock, actor or star: nothing moves.
  for (const char* gone : {"dock", "actor", "star"}) {
    SCOPED_TRACE(gone);
    models::Trade load;
    load.BuyItem = "goats";
    load.BuyQuantity = 1;
    actions::manage::ManageAction m(g.get(), g->Player, dock->N, {{frigateN, load}});
    models::IntMap cargo = g->Get(frigateN)->Inventory;
    int64_t at = player->AtLocation;
    // Each case breaks one of the dock, the actor or the star before Lerp(1). The frigate's cargo
    // and the dock's goats must not change, and the star is restored afterwards.
    if (gone == std::string("dock")) m.dockN = 999;
    if (gone == std::string("actor")) m.actorN = 999;
    if (gone == std::string("star")) player->AtLocation = 999;
    m.Lerp(1);
    player->AtLocation = at;
    EXPECT_EQ(g->Get(frigateN)->Inventory, cargo);
    EXPECT_EQ(dock->Inventory["goats"], 3);
  }
}

TEST_F(ManageTest, ALoadForAShipNotListedOrdersNothing) {
  dock->Inventory["goats"] = 10;
  int64_t stranger = w->ship("brig", "brig", 2);
  g->Get(stranger)->SwarmTo = 0;  // not travelling with the player
  open();
  // Neither a ship outside the fleet nor an unknown number gets an order, and the two fleet orders
  // stay empty.
  for (int64_t n : {stranger, int64_t(424242)}) {
    manage()->buy("goats", n);
    EXPECT_EQ(manage()->orders.count(n), 0u);
  }
  EXPECT_EQ(manage()->orders.size(), 2u);
  EXPECT_FALSE(helpers::AnyOrder(manage()->orders));
}

TEST_F(ManageTest, BackWithTheGameTheOnlyOwner) {
  open();
  back();
  EXPECT_EQ(g->State, home);
  EXPECT_TRUE(g->Actions.empty());
}

TEST_F(ManageTest, TransferBarIsTheProgressBarAtThePlayersStar) {
  actions::manage::ManageAction a(g.get(), g->Player, dock->N, {});
  std::vector<std::string> texts;
  gfx::text::SetDrawHook([&](std::string_view t, const auto&, const auto&) { texts.emplace_back(t); });
  a.Draw(0.5);
  gfx::text::SetDrawHook(nullptr);
  // At progress 0.5, the bar draws its label and "50%".
  EXPECT_EQ(texts, (std::vector<std::string>{"transfer", "50%"}));
  // The action is about the player's star and has no duration.
  EXPECT_EQ(a.About().At, starN);
  EXPECT_EQ(a.About().Duration, 0);
  EXPECT_EQ(a.About().ActorN, g->Player);
}

}  // namespace
}  // namespace states::satellite::testing
