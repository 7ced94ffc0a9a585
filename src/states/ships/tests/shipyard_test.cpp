/*
 * Tests the ship buy screen by clicking its grid cells: the layout and labels of the twelve class
 * cells, ordering through a preview screen per class, the single action that "buy" queues and what
 * its Lerp does, the fleet and funds limits on "add", and that cancel, clear and back leave the
 * game unchanged. The Shipyard fixture holds a World, a reference to its game and a Prev screen to
 * return to, and open() installs a new buy screen over Prev. Each click delivers motion, down and
 * up events and runs one Loop of the current screen.
 */
#include <gtest/gtest.h>

#include "actions/battle/tests/world.h"
#include "data/ships.h"
#include "logic/stars/stars.h"
#include "states/ships/ships.h"
#include "states/ships/tests/screens.h"
#include "util/text.h"

namespace {

using namespace shiptest;
using testworld::World;

// g refers into w, so w must be declared first: members are initialised in declaration order.
struct Shipyard : ::testing::Test {
  World w;
  models::Game& g = *w.g;
  std::shared_ptr<Prev> prev = std::make_shared<Prev>();

  void open() { g.State = states::ships::NewBuyState(&g, prev); }
  int64_t shipsOfPlayer() const {
    int64_t n = 0;
    // A bool adds 0 or 1, so this counts items that are ships owned by w.player.
    for (const auto& [k, it] : g.Items) n += it->IsShip && it->OwnerN == w.player;
    return n;
  }
};

TEST_F(Shipyard, TwelveClassesInReadingOrderAndAnEmptyOrder) {
  open();
  const char* order[] = {"cutter", "brig", "sloop", "post", "frigate", "frigateX2",
                         "frigateX3", "greatFrigate", "greatFrigateX2", "shipLine", "shipLineX2", "warShip"};
  // Rows of four: column X = (i % 4) * 3 + 1, row Y = (i / 4) * 2 + 2; for i = 5 ("frigateX2")
  // that gives X 4, Y 4.
  for (int i = 0; i < 12; i++) {
    SCOPED_TRACE(order[i]);
    const auto& c = cell(g, order[i]);
    EXPECT_EQ(c.X, (i % 4) * 3 + 1);
    EXPECT_EQ(c.Y, (i / 4) * 2 + 2);
    EXPECT_EQ(c.Header, "$" + util::NumberFormat(data::GetShip(order[i]).Price));
    EXPECT_EQ(c.Footer, data::GetShip(order[i]).Name);
    EXPECT_EQ(c.Color, 0x555555);
    EXPECT_TRUE(c.Draw);
  }
  // The title is the screen's name, a bar and the player's coins, as the preview's
  // "cutter|$20,000" shows after coins are set to 20000.
  EXPECT_EQ(gridOf(g).title, "ShipYard|$5,000");
  EXPECT_TRUE(cell(g, "clear").Disabled);
  EXPECT_TRUE(cell(g, "buy").Disabled);
  EXPECT_EQ(cell(g, "total").Body, "");
  // Only the twelve listed classes get cells; Find returns null for any other name.
  EXPECT_FALSE(gridOf(g).Find("beast"));
  EXPECT_FALSE(gridOf(g).Find("gunBrig"));
}

// Order through the previews, commit, play: exactly the ships and prices.
TEST_F(Shipyard, OrderThroughPreviewsBuyAndPlay) {
  logic::stars::PodsSync(g, w.star);  // no ships yet: the player flies a pod
  w.me().Coins = 20000;
  open();
  // The raw pointer keeps the yard's identity: a class click replaces the current screen with a
  // preview, and "ok" must bring back this same object.
  auto yard = g.State.get();
  click(g, "cutter");
  ASSERT_NE(g.State.get(), yard);
  EXPECT_EQ(gridOf(g).title, "cutter|$20,000");
  for (int i = 0; i < 3; i++) click(g, "add");
  // Three cutters at $100 each give the tip's $300.
  EXPECT_EQ(cell(g, "ok").Tip, "3 ships, $300");
  click(g, "ok");
  ASSERT_EQ(g.State.get(), yard);
  EXPECT_EQ(cell(g, "cutter").Color, 0x5555FF);
  EXPECT_EQ(cell(g, "cutter").Badge, "3");
  click(g, "brig");
  click(g, "add");
  click(g, "ok");
  // $300 of cutters plus $1,000 for the brig makes $1,300.
  EXPECT_EQ(cell(g, "total").Body, "4 ships, $1,300");
  EXPECT_FALSE(cell(g, "buy").Disabled);

  // Items the purchase creates get numbers above this, which the loop below uses to tell them from
  // the pod and earlier items.
  int64_t before = g.AutoN;
  click(g, "buy");
  ASSERT_EQ(g.Actions.size(), 1u);
  auto about = g.Actions[0]->About();
  EXPECT_EQ(about.Category, "");
  EXPECT_EQ(about.ActorN, w.player);
  EXPECT_EQ(about.At, w.star);
  EXPECT_EQ(about.Duration, 0);
  // The action holds its own order: the screen's may change or die.
  click(g, "clear");
  // Clearing the order and dropping the screen before the action runs shows the action does not
  // read the screen's order.
  g.State = nullptr;
  EXPECT_EQ(shipsOfPlayer(), 0);
  // Lerp(0) already takes the coins and creates the ships.
  g.Actions[0]->Lerp(0);
  EXPECT_EQ(w.me().Coins, 20000 - 1300);
  std::map<std::string, int64_t> made;
  bool pod = false;
  for (const auto& [n, it] : g.Items) {
    pod |= it->IsPod;
    if (n <= before) continue;
    ASSERT_TRUE(it->IsShip);
    made[it->Klass]++;
    EXPECT_EQ(it->SwarmTo, w.player);
    EXPECT_EQ(it->OwnerN, w.player);
    EXPECT_EQ(it->TeamN, w.team);
    EXPECT_EQ(it->AtLocation, w.star);
    EXPECT_EQ(it->Shield, data::GetShip(it->Klass).Shield);
    EXPECT_EQ(it->Damage, 0);
  }
  EXPECT_EQ(made, (std::map<std::string, int64_t>{{"brig", 1}, {"cutter", 3}}));
  EXPECT_FALSE(pod);
  // A second Lerp must neither charge again nor add ships.
  g.Actions[0]->Lerp(1);  // once is all
  EXPECT_EQ(shipsOfPlayer(), 4);
  EXPECT_EQ(w.me().Coins, 20000 - 1300);
}

// Each case builds its own World, so fleets and coins never carry over; the fleet is filled with
// cutters and the brig ($1,000) is ordered.
TEST(ShipyardLimits, FleetAndFunds) {
  struct Case {
    const char* name;
    int fleet;
    int64_t coins;
    int adds;          // clicks on "add" for the brig
    bool addDisabled;  // after them
    const char* tip;
    const char* total;
  };
  for (const Case& c : {
           // With 2,000 coins one brig leaves $1,000, which pays for another, so "add" stays on;
           // with 1,999 only $999 is left and "add" turns off for funds; with a full fleet and too
           // few coins the fleet tip wins.
           Case{"full fleet", 6, 100000, 0, true, "6 ships maximum in fleet", "fleet at capacity"},
           Case{"room for two", 4, 100000, 2, true, "6 ships maximum in fleet", "2 ships, $2,000"},
           Case{"exactly one more", 0, 2000, 1, false, "", "1 ship, $1,000"},
           Case{"a coin short", 0, 1999, 1, true, "insufficient funds", "1 ship, $1,000"},
           Case{"both", 6, 999, 0, true, "6 ships maximum in fleet", "fleet at capacity"},
       }) {
    SCOPED_TRACE(c.name);
    World w;
    models::Game& g = *w.g;
    for (int i = 0; i < c.fleet; i++) w.ship("cutter");
    w.me().Coins = c.coins;
    g.State = states::ships::NewBuyState(&g, std::make_shared<Prev>());
    click(g, "brig");
    for (int i = 0; i < c.adds; i++) click(g, "add");
    EXPECT_EQ(cell(g, "add").Disabled, c.addDisabled);
    EXPECT_EQ(cell(g, "add").Tip, c.tip);
    click(g, "ok");
    if (c.adds == 0) back(g);  // "continue" is off with nothing ordered: cancel
    EXPECT_EQ(cell(g, "total").Body, c.total);
    // "buy" is off exactly when nothing was ordered.
    EXPECT_EQ(cell(g, "buy").Disabled, c.adds == 0);
  }
}

// Leaving changes nothing; each screen that replaces itself survives it with
// the game as its only owner (under the sanitizers).
TEST_F(Shipyard, CancelClearAndBackChangeNothing) {
  // One owned ship, so the snapshot also covers a ship's coins, leader and damage.
  w.ship("cutter");
  open();
  auto snapshot = [&] {
    std::vector<std::tuple<int64_t, int64_t, int64_t, int64_t>> s;
    for (const auto& [n, it] : g.Items) s.emplace_back(n, it->Coins, it->SwarmTo, it->Damage);
    return s;
  };
  auto before = snapshot();
  click(g, "cutter");
  click(g, "add");
  click(g, "add");
  // "cancel" drops the whole class, both adds included.
  back(g);  // "cancel": this class leaves the order
  EXPECT_EQ(cell(g, "cutter").Badge, "");
  EXPECT_TRUE(cell(g, "buy").Disabled);
  click(g, "cutter");
  click(g, "add");
  click(g, "ok");
  click(g, "brig");
  click(g, "add");
  click(g, "ok");
  EXPECT_EQ(cell(g, "brig").Badge, "1");
  click(g, "clear");
  EXPECT_EQ(cell(g, "cutter").Badge, "");
  EXPECT_EQ(cell(g, "brig").Badge, "");
  EXPECT_EQ(cell(g, "total").Body, "");
  back(g);
  // Back from the yard makes the previous screen current again, the same object.
  EXPECT_EQ(g.State, prev);
  EXPECT_EQ(prev->loops, 1);  // brought up to date by the Goto
  EXPECT_TRUE(g.Actions.empty());
  EXPECT_EQ(snapshot(), before);
}

}  // namespace
