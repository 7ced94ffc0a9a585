/*
 * Tests the satellite upgrade screen over a goat ranch built at the player's star. It checks the
 * grid's layout, which ladder cells can be picked under different coins and owned upgrades, and
 * that Buy queues one UpgradeAction that pays and applies its effects only when the turn is
 * played. Each test's SetUp builds the dock. open() then makes a new UpgradeState with home as its
 * way back, so a case must set coins and owned upgrades before it opens the screen. The action is
 * also driven directly, to show it changes nothing when its dock, actor or star is missing.
 */
#include <gtest/gtest.h>

#include "actions/upgrade/upgrade.h"
#include "flow/flow.h"
#include "states/satellite/tests/fixture.h"

namespace states::satellite::testing {
namespace {

class UpgradeTest : public SatTest {
 protected:
  void SetUp() override {
    SatTest::SetUp();
    // The ranch is kept for every test, so cases can edit its Upgrades, Inventory and N directly.
    dock = ranch();
  }
  // Replaces the current state on each call, so a new screen reads the coins and owned upgrades as
  // they are right now.
  void open() { g->State = NewUpgradeState(g.get(), home); }
  UpgradeState* upgrade() const { return dynamic_cast<UpgradeState*>(g->State.get()); }

  // The twelve cells in column order: "+" enabled, "*" checked, "." neither.
  std::string ladder() const {
    std::string out;
    for (const char* col : {"c", "p", "e", "i"}) {
      if (!out.empty()) out += ' ';
      // Each column is read as exactly three rows, ids c1 to c3 and so on; for example, only c1
      // chosen with 20,000 coins reads "*+. +.. +.. +..".
      for (int m = 1; m <= 3; m++) {
        const auto& c = cell(col + std::to_string(m));
        // Checked is tested before Disabled because chosen and owned cells are also disabled; the
        // other order would print them as '.'.
        out += c.Checked ? '*' : c.Disabled ? '.' : '+';
      }
    }
    return out;
  }

  models::ItemP dock;
};

TEST_F(UpgradeTest, ColumnsAndCells) {
  open();
  // The title carries the dock's name given by NewUpgradeState and, after the bar, the player's
  // coins.
  EXPECT_EQ(screen()->grid->title, "upgrade goat ranch|$20,000");
  struct Want {
    const char* name;
    int64_t x, y, color;
  };
  // Headers sit at x = n*3+1, y 1 for column n, and ladder cells sit at y = m*2+2: c3 (m 2) is at
  // y 6 and p2 (m 1) at y 4. Cells not yet chosen take the selectable grey, not the column colour.
  for (const Want& w : {Want{"capacity", 1, 1, 0xFFFF55}, Want{"production", 4, 1, 0xFFAA55},
                        Want{"efficiency", 7, 1, 0xFF5555}, Want{"income", 10, 1, 0x55FF55},
                        Want{"c1", 1, 2, 0x888888}, Want{"c3", 1, 6, 0x888888},
                        Want{"p2", 4, 4, 0x888888}, Want{"i3", 10, 6, 0x888888}}) {
    SCOPED_TRACE(w.name);
    EXPECT_EQ(cell(w.name).X, w.x);
    EXPECT_EQ(cell(w.name).Y, w.y);
    EXPECT_EQ(cell(w.name).Color, w.color);
  }
  EXPECT_EQ(cell("capacity").Body, "capacity");
  EXPECT_EQ(cell("c1").Header, "increase\ngoat pen\nsize");
  EXPECT_EQ(cell("c1").Footer, "$1,000");
  // With nothing chosen the total is empty, and both buy and clear are off.
  EXPECT_EQ(cell("total").Body, "");
  EXPECT_TRUE(cell("buy").Disabled);
  EXPECT_TRUE(cell("clear").Disabled);
}

TEST_F(UpgradeTest, TheLadder) {
  struct Case {
    const char* name;
    int64_t coins;
    std::vector<std::string> owned;
    std::vector<std::string> clicks;
    const char* ladder;
    const char* total;
  };
  // A cell is enabled only when it is neither owned nor chosen, every cell above it is owned or
  // chosen, and the coins cover the running total plus its price. With 1,500 coins and c1 ($1,000)
  // chosen, every other cell needs at least $2,000, so all of them show '.'.
  const std::vector<Case> cases = {
      {"new satellite", 20000, {}, {}, "+.. +.. +.. +..", ""},
      {"first chosen: the second is next", 20000, {}, {"c1"}, "*+. +.. +.. +..",
       "1 upgrade, $1,000"},
      {"a column climbed", 20000, {}, {"p1", "p2", "p3"}, "+.. *** +.. +..",
       "3 upgrades, $6,000"},
      {"owned stays checked, the next is the candidate", 20000, {"e1"}, {}, "+.. +.. *+. +..", ""},
      {"a column all owned offers nothing", 20000, {"i1", "i2", "i3"}, {}, "+.. +.. +.. ***", ""},
      {"coins for one of 1000, not two", 1500, {}, {"c1"}, "*.. ... ... ...",
       "1 upgrade, $1,000"},
      {"too poor for any", 999, {}, {}, "... ... ... ...", ""},
      {"owned below an unowned one is not a candidate", 20000, {"c2"}, {}, "+*. +.. +.. +..", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case resets coins and ownership before opening a new screen, because the screen reads
    // them only when it builds its cells.
    player->Coins = c.coins;
    dock->Upgrades.clear();
    for (const auto& id : c.owned) dock->Upgrades[id] = 1;
    open();
    for (const auto& id : c.clicks) click(id);
    EXPECT_EQ(ladder(), c.ladder);
    EXPECT_EQ(cell("total").Body, c.total);
    // Buy is on exactly when something was clicked, since every case's coins cover its own clicks.
    EXPECT_EQ(cell("buy").Disabled, c.clicks.empty());
    if (!c.clicks.empty()) {
      // The first clicked cell takes its column's colour, which is read here from the column's
      // header cell.
      const auto& first = cell(c.clicks[0]);
      EXPECT_EQ(first.Color, cell(first.Name[0] == 'c'   ? "capacity"
                                  : first.Name[0] == 'p' ? "production"
                                  : first.Name[0] == 'e' ? "efficiency"
                                                         : "income")
                                 .Color);
    }
    click("clear");
    EXPECT_TRUE(upgrade()->todo.empty());
    EXPECT_EQ(cell("total").Body, "");
    g->State.reset();
  }
}

// The clicks come in no column order (p1, c1, e1, i1, c2), and the action must keep that order.
TEST_F(UpgradeTest, BuyPaysTheTotalAndAppliesEachEffectOnceInClickOrder) {
  player->Coins = 10000;
  dock->Inventory = {{"apples", 10}, {"bananas", 10}, {"melons", 10}};
  open();
  const std::vector<std::string> clicks = {"p1", "c1", "e1", "i1", "c2"};
  for (const auto& id : clicks) click(id);
  EXPECT_EQ(cell("total").Body, "5 upgrades, $6,000");
  // Buy only queues the action: no coins move until the turn is played.
  click("buy");
  ASSERT_EQ(g->Actions.size(), 1u);
  auto a = std::dynamic_pointer_cast<actions::upgrade::UpgradeAction>(g->Actions[0]);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->todo, clicks);
  upgrade()->reset();  // the action holds its own list
  EXPECT_EQ(a->todo, clicks);
  EXPECT_EQ(player->Coins, 10000);
  g->State.reset();
  // Playing the turn takes the $6,000 from 10,000 and marks each clicked id as owned once.
  playTurn();

  EXPECT_EQ(player->Coins, 4000);
  EXPECT_EQ(dock->Upgrades,
            (models::IntMap{{"c1", 1}, {"c2", 1}, {"e1", 1}, {"i1", 1}, {"p1", 1}}));
  EXPECT_EQ(dock->ProductionRate, 2);
  EXPECT_EQ(dock->Limits, (models::IntMap{{"goats", 15}}));
  EXPECT_EQ(dock->Production,
            (models::IntMap{{"apples", -2}, {"bananas", -1}, {"coins", 100}, {"goats", 1}, {"melons", -2}}));

  // The next production step already runs twice, with the new amounts.
  flow::postTurn(*g);
  // Production runs twice at the new amounts: apples 10 - 2*2 = 6, bananas 10 - 2*1 = 8, melons 6,
  // goats 0 + 2*1 = 2, and 2*100 = 200 coins into the dock.
  EXPECT_EQ(dock->Inventory,
            (models::IntMap{{"apples", 6}, {"bananas", 8}, {"goats", 2}, {"melons", 6}}));
  EXPECT_EQ(dock->Coins, 200);
}

// Each pass breaks one thing the action must find: an unknown dock N, an unknown actor N, or a
// player location that names no star. Lerp(0) must then leave coins and upgrades untouched.
TEST_F(UpgradeTest, ActionWithoutDockActorOrStarChangesNothing) {
  for (const char* gone : {"dock", "actor", "star"}) {
    SCOPED_TRACE(gone);
    actions::upgrade::UpgradeAction a(g.get(), g->Player, dock->N, {"c1"});
    int64_t at = player->AtLocation;
    if (gone == std::string("dock")) a.dockN = 999;
    if (gone == std::string("actor")) a.actorN = 999;
    if (gone == std::string("star")) player->AtLocation = 999;
    a.Lerp(0);
    // The location is put back at once, so the next pass starts from a whole world.
    player->AtLocation = at;
    EXPECT_EQ(player->Coins, 20000);
    EXPECT_TRUE(dock->Upgrades.empty());
  }
}

// With the dock deleted, items() returns no cells, yet tick and back must still work and lead back
// to home.
TEST_F(UpgradeTest, WithoutADockOnlyTheFrameAndBack) {
  g->Del(dock->N);
  open();
  EXPECT_TRUE(screen()->grid->items.empty());
  tick();
  back();
  EXPECT_EQ(g->State, home);
}

}  // namespace
}  // namespace states::satellite::testing
