#pragma once
// What must hold of a game between turns, shared by the soaks.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "models/game.h"

namespace flow::checks {

// Every number a field holds names an item of the right kind, or is 0; no
// coin total, stock, damage or count below 0; no NaN position.
inline void References(const models::Game& g) {
  auto is = [&](int64_t n, bool (*kind)(const models::Item&)) {
    if (n == 0) return true;
    auto it = g.Get(n);
    return it && kind(*it);
  };
  auto location = [](const models::Item& i) { return i.IsLocation; };
  // A pod's team is its actor.
  auto team = [](const models::Item& i) { return i.IsTeam || i.IsActor; };
  auto actor = [](const models::Item& i) { return i.IsActor; };
  auto anything = [](const models::Item&) { return true; };
  ASSERT_TRUE(g.PlayerItem());
  for (const auto& [n, it] : g.Items) {
    SCOPED_TRACE("item " + std::to_string(n));
    ASSERT_TRUE(it);
    EXPECT_EQ(it->N, n);
    EXPECT_FALSE(std::isnan(it->X) || std::isnan(it->Y) || std::isnan(it->Radius));
    EXPECT_TRUE(is(it->TeamN, team));
    EXPECT_TRUE(is(it->OwnerN, actor));
    EXPECT_TRUE(is(it->SwarmTo, anything));
    if (!it->IsLocation && !it->IsConsts) {
      EXPECT_TRUE(is(it->AtLocation, location));
    }
    for (int64_t r : it->Routes) EXPECT_TRUE(r != 0 && is(r, location));
    for (int64_t r : it->Path) EXPECT_TRUE(r != 0 && is(r, location));
    for (int64_t r : it->Consts) EXPECT_TRUE(r != 0 && is(r, location));
    EXPECT_GE(it->Coins, 0);
    EXPECT_GE(it->Damage, 0);
    EXPECT_GE(it->UsedStorage, 0);
    EXPECT_GE(it->HoldSize, 0);
    EXPECT_GE(it->PathN, 0);
    // Unlock tokens ("_" keys) are flags, not stock, but are never negative either.
    for (const auto& [k, v] : it->Inventory) EXPECT_GE(v, 0) << k;
  }
  auto p = g.PlayerItem();
  EXPECT_TRUE(p->IsActor);
  EXPECT_TRUE(is(p->AtLocation, location) && p->AtLocation != 0);
  EXPECT_TRUE(is(g.Player, actor));
}

}  // namespace flow::checks
