#include "logic/hints/hints.h"

#include <gtest/gtest.h>

#include <functional>

#include "logic/calc/calc.h"

namespace {

using models::Hint;
using models::Item;
using models::ItemP;
namespace h = logic::hints;

// The player at star `here` (team 1), a known star `buyer` next to it that
// imports apples, and a known star `seller` further off that exports bananas.
struct World {
  models::GameP g = models::NewGame();
  ItemP player, here, buyer, seller;
  World() {
    here = star(0, 0);
    here->TeamN = 1;
    buyer = star(300, 0);
    buyer->Imports["apples"] = 1;
    seller = star(0, 900);
    seller->Exports["bananas"] = 1;
    player = add([&](Item& p) {
      p.IsActor = true;
      p.TeamN = 1;
      p.AtLocation = here->N;
    });
    for (auto& s : {here, buyer, seller}) player->Visited[s->N] = true;
    g->Player = player->N;
  }
  ItemP add(std::function<void(Item&)> f) {
    auto it = std::make_shared<Item>();
    f(*it);
    g->Add(it);
    return it;
  }
  ItemP star(double x, double y) {
    return add([&](Item& s) {
      s.IsLocation = true;
      s.X = x, s.Y = y;
    });
  }
  ItemP escort(int64_t hold, int64_t used) {
    return add([&](Item& s) {
      s.IsShip = true;
      s.OwnerN = s.SwarmTo = player->N;
      s.HoldSize = hold;
      s.UsedStorage = used;
    });
  }
  ItemP satellite(const ItemP& at) {
    return add([&](Item& s) {
      s.IsSatellite = true;
      s.OwnerN = player->N;
      s.AtLocation = at->N;
      s.X = at->X + 10, s.Y = at->Y;
    });
  }
  std::vector<models::HintP> calc() {
    h::CalcHints(*g);
    return g->Hints;
  }
};

TEST(Hints, CarriedGoodsAreSoldAtTheNearestKnownBuyer) {
  World w;
  w.player->Inventory["apples"] = 3;
  auto far = w.star(-2000, 0);  // also imports apples, but further
  auto tie = w.star(-300, 0);    // as near as the buyer, but found later
  for (auto& s : {far, tie}) {
    s->Imports["apples"] = 1;
    w.player->Visited[s->N] = true;
  }
  auto hints = w.calc();
  ASSERT_EQ(hints.size(), 1u);
  const Hint& s = *hints[0];
  EXPECT_EQ(s.Action, "sell");
  EXPECT_EQ(s.Priority, 4);
  EXPECT_TRUE(s.Ok);
  EXPECT_EQ(s.At, w.buyer->N);
  EXPECT_EQ(s.From, w.player->N);
  EXPECT_EQ(s.To, w.buyer->N);
  EXPECT_EQ(s.Item, "apples");
  EXPECT_EQ(s.Cur, "to");
  EXPECT_EQ(s.Payout, "$600");  // 200 a unit at a star of no team, 3 carried
  EXPECT_TRUE(h::IsHintTrade(hints, w.buyer->N));
  EXPECT_TRUE(h::IsHintAction(hints, w.buyer->N, "sell", "apples"));
  EXPECT_FALSE(h::IsHintAction(hints, w.buyer->N, "sell", "gems"));
  EXPECT_FALSE(h::IsHintDock(hints, w.buyer->N));
}

TEST(Hints, AnOwnSatelliteTakesTheGoodInstead) {
  World w;
  w.player->Inventory["apples"] = 3;
  auto sat = w.satellite(w.here);
  sat->Imports["apples"] = 1;
  auto hints = w.calc();
  ASSERT_EQ(hints.size(), 1u);
  EXPECT_EQ(hints[0]->Action, "deliver");
  EXPECT_EQ(hints[0]->Priority, 2);
  EXPECT_EQ(hints[0]->At, w.here->N);
  EXPECT_EQ(hints[0]->To, sat->N);
  EXPECT_TRUE(h::IsHintDock(hints, w.here->N));

  // At a star of another team the satellite is not ours to deliver to.
  w.here->TeamN = 2;
  hints = w.calc();
  ASSERT_EQ(hints.size(), 1u);
  EXPECT_EQ(hints[0]->Action, "sell");
}

TEST(Hints, ShortSatelliteAsksForABuyOkOnlyWithAnEmptyEscort) {
  World w;
  auto sat = w.satellite(w.here);
  sat->Imports["bananas"] = 1;
  sat->Inventory["bananas"] = 2;
  sat->Production["bananas"] = -2;
  auto hints = w.calc();
  ASSERT_EQ(hints.size(), 1u);
  EXPECT_EQ(hints[0]->Action, "buy");
  EXPECT_EQ(hints[0]->Priority, 3);
  EXPECT_EQ(hints[0]->At, w.seller->N);
  EXPECT_EQ(hints[0]->From, w.seller->N);
  EXPECT_EQ(hints[0]->To, sat->N);
  EXPECT_EQ(hints[0]->Cur, "from");
  EXPECT_FALSE(hints[0]->Ok);  // no ship to carry them

  auto full = w.escort(5, 5);
  EXPECT_FALSE(w.calc()[0]->Ok);
  w.escort(3, 0);
  EXPECT_TRUE(w.calc()[0]->Ok);

  // Enough in stock, or bananas carried already: no buy hint.
  sat->Inventory["bananas"] = 3;
  EXPECT_TRUE(w.calc().empty());
  sat->Inventory["bananas"] = 0;
  full->Inventory["bananas"] = 1;
  auto again = w.calc();
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0]->Action, "deliver");
}

TEST(Hints, LoadHintsCarryTheStock) {
  World w;
  auto sat = w.satellite(w.here);
  sat->Exports["goats"] = 1;
  sat->Inventory["goats"] = 1234;
  w.buyer->Imports["goats"] = 1;
  w.escort(7, 0);
  auto hints = w.calc();
  ASSERT_EQ(hints.size(), 1u);
  EXPECT_EQ(hints[0]->Action, "load");
  EXPECT_EQ(hints[0]->Priority, 5);
  EXPECT_EQ(hints[0]->At, w.here->N);
  EXPECT_EQ(hints[0]->From, sat->N);
  EXPECT_EQ(hints[0]->To, w.buyer->N);
  EXPECT_EQ(hints[0]->Getter, "1,234 goats");
  EXPECT_TRUE(hints[0]->Ok);
}

TEST(Hints, ReadyQuestsAtAPlaceOnly) {
  World w;
  auto quest = [&](int64_t at) {
    return w.add([&](Item& q) {
      q.IsQuest = true;
      q.QuestRequires = {{"coins", 1}};
      q.QuestResults = {{"postcard", 1}, {"coins", -1}};
      q.AtLocation = at;
    });
  };
  w.player->Coins = 5;
  quest(0);  // ready, but offered anywhere: no hint
  auto card = quest(w.buyer->N);
  auto hints = w.calc();
  ASSERT_EQ(hints.size(), 1u);
  EXPECT_EQ(hints[0]->Action, "quest");
  EXPECT_EQ(hints[0]->Priority, 1);
  EXPECT_EQ(hints[0]->At, w.buyer->N);
  EXPECT_EQ(hints[0]->To, w.buyer->N);
  EXPECT_EQ(hints[0]->From, w.here->N);
  EXPECT_EQ(hints[0]->Label, "1 coin");
  EXPECT_EQ(hints[0]->Payout, "1 postcard");
  w.player->Coins = 0;
  EXPECT_TRUE(w.calc().empty());
  (void)card;
}

TEST(Hints, OrderAndStability) {
  World w;
  // Buyers at two stars: the nearer one has the higher number.
  auto s12 = w.star(100, 100);
  auto low = w.buyer;
  low->Imports["gems"] = 1;
  s12->Imports["melons"] = 1;
  w.player->Visited[s12->N] = true;
  w.player->Inventory = {{"melons", 1}, {"gems", 1}, {"apples", 1}};
  w.player->Coins = 5;
  w.add([&](Item& q) {
    q.IsQuest = true;
    q.QuestRequires = {{"coins", 1}};
    q.AtLocation = s12->N;
  });
  auto hints = w.calc();
  std::vector<std::pair<std::string, int64_t>> got;
  for (auto& x : hints) got.push_back({x->Action + " " + x->Item, x->At});
  // Quest first; then the sells by location, then by good.
  std::vector<std::pair<std::string, int64_t>> want = {
      {"quest ", s12->N}, {"sell apples", low->N}, {"sell gems", low->N}, {"sell melons", s12->N}};
  EXPECT_EQ(got, want);
  // Rebuilt from the same game, the list is the same.
  auto again = w.calc();
  ASSERT_EQ(again.size(), hints.size());
  for (size_t i = 0; i < hints.size(); i++) EXPECT_FALSE(h::SortHints(*hints[i], *again[i]) || h::SortHints(*again[i], *hints[i]));

  Hint a, b;
  a.Priority = b.Priority = 4;
  a.At = 5;
  b.At = 12;
  EXPECT_TRUE(h::SortHints(a, b));
  EXPECT_FALSE(h::SortHints(b, a));
  b.At = 5;
  EXPECT_FALSE(h::SortHints(a, b));  // equal in all six: not ordered
  b.Payout = "$1";
  EXPECT_TRUE(h::SortHints(a, b));
}

TEST(Hints, WhileFlyingDistancesStartAtTheHop) {
  World w;
  auto east = w.star(3000, 0);
  east->Imports["apples"] = 1;
  w.player->Visited[east->N] = true;
  auto next = w.star(2900, 0);
  w.player->Inventory["apples"] = 1;
  EXPECT_EQ(w.calc()[0]->At, w.buyer->N);
  w.player->IsFlying = true;
  w.player->Path = {w.here->N, next->N};
  w.player->PathN = 1;
  EXPECT_EQ(w.calc()[0]->At, east->N);
  // A path index past the end falls back to the actor's own position.
  w.player->PathN = 7;
  w.player->X = 2990;
  EXPECT_EQ(w.calc()[0]->At, east->N);
}

TEST(Hints, NoPlayerNoHints) {
  World w;
  w.player->Inventory["apples"] = 1;
  w.g->Player = 12345;
  EXPECT_TRUE(w.calc().empty());
}

}  // namespace
