/*
 * Checks the calc rules against small hand-built games: price tables across team and import
 * status, repair costs and rounding, flight reach with and without a pod, battle detection, merged
 * holdings, satellite lookup and cash text. Items are configured before g->Add registers them, and
 * their numbers are read afterwards for routes and ownership.
 */
#include "logic/calc/calc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using models::Item;
using models::ItemP;
namespace calc = logic::calc;

struct World {
  models::GameP g = models::NewGame();
  // The initializer runs before Add, so flags such as IsLocation are already set when the item
  // enters the game.
  ItemP add(std::function<void(Item&)> f = {}) {
    auto it = std::make_shared<Item>();
    if (f) f(*it);
    g->Add(it);
    return it;
  }
  ItemP star(int64_t team = 0) {
    return add([&](Item& s) {
      s.IsLocation = true;
      s.TeamN = team;
    });
  }
  // Adds the route in both directions so each star lists the other.
  void link(const ItemP& a, const ItemP& b) {
    a->Routes.push_back(b->N);
    b->Routes.push_back(a->N);
  }
};

TEST(Prices, TheGrid) {
  World w;
  auto player = w.add([](Item& p) { p.TeamN = 7; });
  auto own = w.star(7), other = w.star(3);
  struct Row {
    const char* good;
    // The columns give the import price at the same-team and the other-team star while both import
    // the good, then with no import entry, then the export prices. Bananas, priced 100, give 137,
    // 100, 34, 25, 37 and 50.
    int64_t impSame, impOther, notSame, notOther, expSame, expOther;
  } rows[] = {
      {"bananas", 137, 100, 34, 25, 37, 50},
      {"oranges", 342, 250, 85, 63, 92, 125},
      {"candy", 683, 500, 171, 125, 183, 250},
      {"goats", 3415, 2500, 854, 625, 915, 1250},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.good);
    // Imports are cleared first so each row starts from stars that import nothing.
    own->Imports.clear();
    other->Imports.clear();
    EXPECT_EQ(calc::ImportPrice(*w.g, player->N, own->N, r.good), r.notSame);
    EXPECT_EQ(calc::ImportPrice(*w.g, player->N, other->N, r.good), r.notOther);
    own->Imports[r.good] = 1;
    other->Imports[r.good] = 1;
    EXPECT_EQ(calc::ImportPrice(*w.g, player->N, own->N, r.good), r.impSame);
    EXPECT_EQ(calc::ImportPrice(*w.g, player->N, other->N, r.good), r.impOther);
    EXPECT_EQ(calc::ExportPrice(*w.g, player->N, own->N, r.good), r.expSame);
    EXPECT_EQ(calc::ExportPrice(*w.g, player->N, other->N, r.good), r.expOther);
    // An entry that is present but 0 does not count as importing.
    own->Imports[r.good] = 0;
    EXPECT_EQ(calc::ImportPrice(*w.g, player->N, own->N, r.good), r.notSame);
  }
  // Unknown goods and missing stars are worth nothing, never a failure.
  EXPECT_EQ(calc::ImportPrice(*w.g, player->N, own->N, "elephants"), 0);
  // A missing star gets only the plain export factor: 100 × 0.5 = 50.
  EXPECT_EQ(calc::ExportPrice(*w.g, player->N, 999, "bananas"), 50);
  // With both actor and star missing there is no team bonus, and the missing star counts as not
  // importing: 100 × 0.25 = 25.
  EXPECT_EQ(calc::ImportPrice(*w.g, 999, 998, "bananas"), 25);
}

TEST(Prices, RepairCosts) {
  struct Case {
    const char* klass;
    int64_t shield, damage, cost;
  } cases[] = {
      {"cutter", 4, 0, 0},     {"cutter", 4, 1, 13},  // 12.5 rounds up
      {"cutter", 4, 4, 50},    {"warShip", 100, 37, 185000},
      {"cutter", 0, 3, 0},     // no shield: nothing to repair against
      {"nosuch", 4, 4, 0},     {"beast", 2, 2, 0},
  };
  // For warShip, 185000 is half the class price × 37/100, so that class is priced 1,000,000. The
  // unknown class nosuch expects 0.
  for (const Case& c : cases) {
    Item ship;
    ship.Klass = c.klass;
    ship.Shield = c.shield;
    ship.Damage = c.damage;
    EXPECT_EQ(calc::RepairCost(ship), c.cost) << c.klass << " " << c.damage;
  }
  // -62.5 becomes -63, not -62.
  EXPECT_EQ(calc::Round(-62.5), -63);
  EXPECT_EQ(calc::Round(1e300), INT64_MAX);
  EXPECT_EQ(calc::Round(std::nan("")), 0);
}

TEST(Reach, WhoCanFlyWhere) {
  // known - near - far, and a locked star next to known space.
  World w;
  auto actor = w.add([](Item& a) { a.IsActor = true; });
  auto known = w.star(), near = w.star(), far = w.star(), locked = w.star();
  locked->IsLocked = true;
  w.link(known, near);
  w.link(near, far);
  w.link(known, locked);
  // Only known is visited, so near is the frontier and far lies beyond it.
  actor->Visited[known->N] = true;

  EXPECT_TRUE(calc::CanFlyTo(*w.g, actor->N, known->N));
  EXPECT_TRUE(calc::CanFlyTo(*w.g, actor->N, near->N));  // one step beyond
  EXPECT_FALSE(calc::CanFlyTo(*w.g, actor->N, far->N));
  EXPECT_FALSE(calc::CanFlyTo(*w.g, actor->N, locked->N));
  EXPECT_FALSE(calc::CanFlyTo(*w.g, actor->N, 999));
  // Both ends count when they border known space: known is visited itself, and near borders it.
  EXPECT_EQ(calc::ReachableStarIDs(*w.g, actor->N, known->N, near->N),
            (std::set<int64_t>{known->N, near->N}));
  // far borders only near, which is unvisited, so only the visited star remains.
  EXPECT_EQ(calc::ReachableStarIDs(*w.g, actor->N, far->N, far->N), (std::set<int64_t>{known->N}));

  // In an escape pod only known stars remain.
  auto pod = w.add([&](Item& p) {
    p.IsPod = true;
    p.OwnerN = actor->N;
  });
  EXPECT_TRUE(calc::ActorHasPod(*w.g, actor->N));
  EXPECT_TRUE(calc::CanFlyTo(*w.g, actor->N, known->N));
  EXPECT_FALSE(calc::CanFlyTo(*w.g, actor->N, near->N));
  EXPECT_EQ(calc::ReachableStarIDs(*w.g, actor->N, known->N, near->N), (std::set<int64_t>{known->N}));

  // A visited star that is locked is closed all the same.
  w.g->Del(pod->N);
  actor->Visited[locked->N] = true;
  EXPECT_FALSE(calc::CanFlyTo(*w.g, actor->N, locked->N));
  EXPECT_FALSE(calc::ReachableStarIDs(*w.g, actor->N, locked->N, locked->N).count(locked->N));
}

TEST(Battles, TwoTeamsOfWarships) {
  World w;
  auto port = w.add([](Item& p) {
    p.IsLocation = true;
    p.IsPort = true;
  });
  auto ship = [&](int64_t team, int64_t owner, bool war) {
    return w.add([&](Item& s) {
      s.IsShip = true;
      s.IsWarship = war;
      s.TeamN = team;
      s.OwnerN = owner;
      s.AtLocation = port->N;
    });
  };
  // Two warships of one team are not enough for a battle.
  ship(1, 50, true);
  ship(1, 51, true);
  EXPECT_FALSE(calc::CanBattleAt(*w.g, port->N));
  ship(2, 60, false);  // not a warship
  EXPECT_FALSE(calc::CanBattleAt(*w.g, port->N));
  auto flying = ship(2, 61, true);
  flying->IsFlying = true;  // flying or not, it counts
  EXPECT_TRUE(calc::CanBattleAt(*w.g, port->N));
  EXPECT_TRUE(calc::ActorCanBattleAt(*w.g, 50, port->N));
  // Owner 60 has only a non-warship at the port, so it cannot battle.
  EXPECT_FALSE(calc::ActorCanBattleAt(*w.g, 60, port->N));
  EXPECT_FALSE(calc::CanBattleAt(*w.g, 999));
}

TEST(Holdings, ActorAndEscort) {
  World w;
  auto star = w.star();
  auto player = w.add([](Item& p) { p.IsActor = true; });
  // The underscored key is dropped from the result, and postcard sums to 2 + 1 = 3.
  player->Inventory = {{"_east", 1}, {"postcard", 2}};
  player->Coins = 1234567;
  w.g->Player = player->N;
  auto escort = w.add([&](Item& s) {
    s.IsShip = true;
    s.OwnerN = s.SwarmTo = player->N;
    s.Inventory = {{"apples", 3}, {"postcard", 1}};
  });
  w.add([&](Item& s) {  // parked: not travelling with the player
    s.IsShip = true;
    s.OwnerN = player->N;
    s.SwarmTo = star->N;
    s.Inventory = {{"gems", 5}};
  });
  EXPECT_EQ(calc::Inventory(*w.g, *player), (models::IntMap{{"apples", 3}, {"postcard", 3}}));
  escort->Inventory["postcard"] = INT64_MAX;  // a malformed save cannot overflow
  EXPECT_EQ(calc::Inventory(*w.g, *player).at("postcard"), INT64_MAX);

  EXPECT_EQ(calc::SatelliteAt(*w.g, star->N), 0);
  auto sat = w.add([&](Item& s) {
    s.IsSatellite = true;
    s.AtLocation = star->N;
  });
  // A second satellite at the same star; the first one added is still expected.
  w.add([&](Item& s) {
    s.IsSatellite = true;
    s.AtLocation = star->N;
  });
  EXPECT_EQ(calc::SatelliteAt(*w.g, star->N), sat->N);

  EXPECT_EQ(calc::CashStr(*w.g), "$1,234,567");
  w.g->Player = 999;
  EXPECT_EQ(calc::CashStr(*w.g), "$0");
}

}  // namespace
