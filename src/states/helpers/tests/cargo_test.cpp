/*
 * Tests for the cargo helpers, run against a small fleet that the fixture builds: fleet ordering
 * by hold size, choosing the ship that takes a load, selling a good from idle ships, skipping
 * ships that are unlisted or deleted, applying one trade to a ship, and looking up how a good is
 * shown. Each TEST_F gets a fresh game from SetUp, whose fleet list and empty orders later calls
 * read and change.
 */
#include "states/helpers/cargo.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

namespace states::helpers {
namespace {

// A player with a fleet of holds 7, 4, 4 and 2 (the 2 parked elsewhere is
// not fleet), and a rival's ship.
class CargoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g = models::NewGame();
    auto p = std::make_shared<models::Item>();
    p->IsActor = true;
    g->Player = g->Add(p);
    // Ships are added in the order sloopB, frigate, sloopA, so sloopB gets the smaller number; the
    // ties between the two 4-hold sloops depend on this.
    sloopB = ship(4);
    frigate = ship(7);
    sloopA = ship(4);
    int64_t parked = ship(2);
    g->Get(parked)->SwarmTo = 99;
    int64_t rival = ship(9);
    // Owner and swarm are both 77, so nothing ties this ship to the player.
    g->Get(rival)->OwnerN = 77;
    g->Get(rival)->SwarmTo = 77;
    ships = FleetByHoldSize(*g);
    orders = EmptyOrders(ships);
  }
  int64_t ship(int64_t hold) {
    auto s = std::make_shared<models::Item>();
    s->IsShip = s->IsWarship = true;
    s->HoldSize = hold;
    s->OwnerN = s->SwarmTo = g->Player;
    return g->Add(s);
  }
  // This sets the amount rather than adding to it, so after each call the ship holds that one good
  // and nothing else.
  void hold(int64_t n, const std::string& good, int64_t amount) {
    g->Get(n)->Inventory[good] = amount;
    g->Get(n)->UsedStorage = amount;
  }
  models::GameP g;
  int64_t frigate = 0, sloopA = 0, sloopB = 0;
  std::vector<int64_t> ships;
  Orders orders;
};

TEST_F(CargoTest, FleetIsSortedByHoldThenNumber) {
  // sloopB was added before sloopA, so its number is smaller.
  EXPECT_EQ(ships, (std::vector<int64_t>{frigate, sloopB, sloopA}));
  EXPECT_EQ(orders.size(), 3u);
}

// Example: with 3 units and every hold empty, the smallest hold that fits is 4, and sloopB wins
// the tie by its smaller number; with 8 units no hold fits, so the result is 0.
TEST_F(CargoTest, WhoTakesALoad) {
  // Each row starts from fresh orders and empty holds.
  std::vector<std::tuple<const char*, std::function<void()>, int64_t, std::function<int64_t()>,
                         std::function<int64_t()>>>
      cases = {
          {"all empty, 3 units: the first sloop", [] {}, 3, [&] { return frigate; },
           [&] { return sloopB; }},
          {"all empty, 5 units: only the frigate holds it", [] {}, 5, [&] { return frigate; },
           [&] { return frigate; }},
          {"no units: the smallest empty ship, first of equals", [] {}, 0,
           [&] { return frigate; }, [&] { return sloopB; }},
          {"too many units for any hold", [] {}, 8, [&] { return frigate; }, [] { return 0; }},
          {"frigate loading: the sloops remain", [&] { orders[frigate].BuyItem = "goats"; }, 4,
           [&] { return sloopB; }, [&] { return sloopB; }},
          {"sloop holding apples is not empty", [&] { hold(sloopB, "apples", 2); }, 1,
           [&] { return frigate; }, [&] { return sloopA; }},
          {"sloop delivering its apples counts as empty",
           [&] {
             hold(sloopB, "apples", 2);
             orders[sloopB].SellItem = "apples";
           },
           1, [&] { return frigate; }, [&] { return sloopB; }},
          {"every ship loading: none", [&] {
             for (auto& [n, o] : orders) o.BuyItem = "goats";
           }, 1, [] { return 0; }, [] { return 0; }},
      };
  for (auto& [name, setup, units, largest, smallest] : cases) {
    SCOPED_TRACE(name);
    orders = EmptyOrders(ships);
    for (int64_t n : ships) g->Get(n)->Inventory.clear();
    setup();
    EXPECT_EQ(largestEmptyShip(*g, ships, orders), largest());
    EXPECT_EQ(smallestEmptyShip(*g, ships, orders, units), smallest());
  }
}

// Only idle ships count: 5 + 3 = 8, and the busy sloopB's 1 is left out. Once sellAll has run,
// both selling ships are no longer idle, so the remaining total drops to 0.
TEST_F(CargoTest, SellAllTakesIdleShipsWholeCargoOnly) {
  hold(frigate, "apples", 5);
  hold(sloopA, "apples", 3);
  hold(sloopB, "apples", 1);
  orders[sloopB].BuyItem = "goats";  // busy: left alone
  EXPECT_EQ(sellAllTotal(*g, ships, orders, "apples"), 8);

  sellAll(*g, ships, orders, "apples", 137);
  EXPECT_EQ(orders[frigate].SellItem, "apples");
  EXPECT_EQ(orders[frigate].SellQuantity, 5);
  EXPECT_EQ(orders[frigate].SellPrice, 137);
  EXPECT_EQ(orders[sloopA].SellQuantity, 3);
  EXPECT_TRUE(orders[sloopB].SellItem.empty());
  EXPECT_EQ(SellTotal(orders, "apples"), 8);
  EXPECT_EQ(sellAllTotal(*g, ships, orders, "apples"), 0);

  // A second click changes nothing.
  Orders before = orders;
  // Every ship holding apples already has a sell order, so none is idle, and the new price of 1
  // reaches no one.
  sellAll(*g, ships, orders, "apples", 1);
  EXPECT_EQ(orders[frigate].SellPrice, 137);
  EXPECT_EQ(orders.size(), before.size());
}

TEST_F(CargoTest, UnlistedOrGoneShipsAreNeverTouchedNorInserted) {
  // An order for a ship that is not listed, and a listed ship that is gone.
  orders[12345] = {};
  hold(sloopA, "apples", 3);
  g->Del(sloopA);
  sellAll(*g, ships, orders, "apples", 1);
  // Three entries come from EmptyOrders and one from 12345, so sellAll added nothing.
  EXPECT_EQ(orders.size(), 4u);
  EXPECT_TRUE(orders[12345].SellItem.empty());
  EXPECT_TRUE(orders[sloopA].SellItem.empty());
  // OrderOf looks at the fleet list, so an entry that is only in the map returns null.
  EXPECT_EQ(OrderOf(ships, orders, 12345), nullptr);
  EXPECT_EQ(OrderOf(ships, orders, 424242), nullptr);
  EXPECT_EQ(orders.count(424242), 0u);
  EXPECT_EQ(emptyShips(*g, ships, orders), (std::vector<int64_t>{frigate, sloopB}));
}

TEST_F(CargoTest, ApplyToShipUnloadsBeforeLoading) {
  hold(frigate, "apples", 5);
  models::Trade o;
  o.SellItem = "apples";
  o.SellQuantity = 5;
  o.BuyItem = "goats";
  o.BuyQuantity = 7;
  // The sale runs first: the 5 apples leave before the 7 goats arrive, so used storage ends at 7,
  // not 12.
  ApplyToShip(*g->Get(frigate), o);
  EXPECT_EQ(g->Get(frigate)->Inventory, (models::IntMap{{"goats", 7}}));
  EXPECT_EQ(g->Get(frigate)->UsedStorage, 7);
}

TEST(LookGood, KnownAndUnknownKeys) {
  GoodLook apples = LookGood("apples");
  EXPECT_EQ(apples.Name, "apples");
  EXPECT_EQ(apples.Color, 0xff5555);
  EXPECT_TRUE(apples.Icon);
  // An unknown key keeps the key as its name, is white and has no icon.
  GoodLook elephants = LookGood("elephants");
  EXPECT_EQ(elephants.Name, "elephants");
  EXPECT_EQ(elephants.Color, 0xFFFFFF);
  EXPECT_FALSE(elephants.Icon);
}

}  // namespace
}  // namespace states::helpers
