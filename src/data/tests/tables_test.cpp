/*
 * Checks the goods, ships and satellite tables row by row against the values given. It also checks
 * the zero results of lookups by unknown keys, and Delta::Apply's key-by-key, saturating addition
 * as reached through FindUpgrade.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>

#include "data/data.h"

namespace {

TEST(Goods, RowsAsGiven) {
  const auto& g = data::GOODS();
  ASSERT_EQ(g.size(), 10u);
  // Every Name equals its key, which buildGoods ensures for rows written with an empty name.
  for (const auto& [key, good] : g) EXPECT_EQ(good.Name, key);
  EXPECT_EQ(g.at("goats").Price, 2500);
  EXPECT_TRUE(g.at("goats").Product);
  EXPECT_TRUE(g.at("hotdogs").Product);
  EXPECT_EQ(g.at("pickles").Price, 0);
  EXPECT_TRUE(g.at("pickles").Special);
  EXPECT_TRUE(g.at("princess").Special);
  EXPECT_EQ(g.at("gems").Color, 0x00ffff);
  // Bools add as 0 or 1, so these sums count the flagged rows.
  int special = 0, product = 0;
  for (const auto& [key, good] : g) {
    special += good.Special;
    product += good.Product;
  }
  EXPECT_EQ(special, 2);
  EXPECT_EQ(product, 2);
}

TEST(Goods, FindGoodOfAKeyThatIsNoGoodIsNull) {
  ASSERT_NE(data::FindGood("candy"), nullptr);
  EXPECT_EQ(data::FindGood("candy")->Price, 500);
  EXPECT_EQ(data::FindGood("elephants"), nullptr);
  EXPECT_EQ(data::FindGood(""), nullptr);
  // FindGood uses find rather than operator[], so missing keys leave the table at ten rows.
  EXPECT_EQ(data::GOODS().size(), 10u);  // lookups never insert
}

TEST(Ships, RowsAsGiven) {
  const auto& s = data::SHIPS();
  ASSERT_EQ(s.size(), 14u);
  for (const auto& [key, ship] : s) {
    EXPECT_EQ(ship.Attack, ship.Shield) << key;
    EXPECT_GT(ship.Shield, 0) << key;
    // Every row, beast included, is a warship.
    EXPECT_TRUE(ship.IsWarship) << key;
  }
  const auto& cutter = s.at("cutter");
  EXPECT_EQ(cutter.Price, 100);
  EXPECT_EQ(cutter.Shield, 4);
  EXPECT_EQ(s.at("sloop").Name, "sloop-of-war");
  EXPECT_EQ(s.at("warShip").HoldSize, 25);
  EXPECT_EQ(s.at("beast").Price, 0);
  EXPECT_TRUE(s.at("brig").IsMerchant);
  EXPECT_FALSE(s.at("gunBrig").IsMerchant);
}

TEST(Ships, VariantsDifferOnlyInRadius) {
  const auto& s = data::SHIPS();
  // These are copies, not references, so b.Radius can be overwritten to compare the remaining
  // fields.
  auto a = s.at("frigate"), b = s.at("frigateX2");
  EXPECT_EQ(a.Radius, 10);
  EXPECT_EQ(b.Radius, 12);
  b.Radius = a.Radius;
  EXPECT_EQ(a.Price, b.Price);
  EXPECT_EQ(a.Name, b.Name);
  EXPECT_EQ(a.Attack, b.Attack);
  EXPECT_EQ(a.Shield, b.Shield);
  EXPECT_EQ(a.HoldSize, b.HoldSize);
  EXPECT_EQ(a.IsWarship, b.IsWarship);
  EXPECT_EQ(a.IsMerchant, b.IsMerchant);
}

TEST(Ships, MissingClassIsZero) {
  const auto& z = data::GetShip("nosuch");
  EXPECT_EQ(z.Price, 0);
  EXPECT_EQ(z.Shield, 0);
  EXPECT_EQ(z.Name, "");
  // A real key still resolves, so the zero result comes only from unknown keys.
  EXPECT_EQ(data::GetShip("post").Attack, 24);
}

TEST(Satellites, KitsAndUpgrades) {
  const auto& k = data::SATELLITES();
  ASSERT_EQ(k.size(), 2u);
  const auto& goat = k.at("goatRanch");
  const auto& ele = k.at("elephantRanch");
  EXPECT_EQ(goat.Name, "goat ranch");
  EXPECT_EQ(goat.Caption, "finally, own your\nown goat ranch!");
  EXPECT_EQ(goat.Price, 10000);
  EXPECT_EQ(ele.Price, 10000000);
  EXPECT_EQ(ele.Response, "the elephants are happy");
  EXPECT_EQ(models::Get(goat.Production, "bananas"), -2);
  EXPECT_EQ(models::Get(goat.Production, "goats"), 1);
  EXPECT_EQ(models::Get(ele.Limits, "elephants"), 5);
  EXPECT_EQ(models::Get(ele.Exports, "elephants"), 1);
  for (const auto* kit : {&goat, &ele}) {
    ASSERT_EQ(kit->Upgrades.size(), 12u);
    std::set<std::string> ids;
    for (size_t i = 0; i < kit->Upgrades.size(); i++) {
      const auto& u = kit->Upgrades[i];
      ids.insert(u.ID);
      // Index i costs 1000 * (i % 3 + 1); for example, index 5, p3, costs 3000.
      EXPECT_EQ(u.Price, 1000 * int64_t(i % 3 + 1)) << u.ID;
    }
    EXPECT_EQ(ids.size(), 12u);
    EXPECT_EQ(kit->Upgrades[0].ID, "c1");
    EXPECT_EQ(kit->Upgrades[11].ID, "i3");
  }
  EXPECT_EQ(goat.Upgrades[0].Name, "increase goat pen size");
  EXPECT_EQ(ele.Upgrades[1].Name, "deluxe elephant fencing");
  // The name keeps the words exactly as joined, article included.
  EXPECT_EQ(ele.Upgrades[11].Name, "photo with a elephant!");
  EXPECT_EQ(goat.Upgrades[9].Category, "income");
}

TEST(Satellites, MissingKitIsZero) {
  EXPECT_TRUE(data::GetSatellite("nosuch").Upgrades.empty());
  EXPECT_EQ(data::GetSatellite("nosuch").Price, 0);
}

TEST(Upgrades, DeltaAddsKeyByKey) {
  const auto& goat = data::SATELLITES().at("goatRanch");
  const auto& ele = data::SATELLITES().at("elephantRanch");
  models::Item sat;
  sat.Production = {{"bananas", -2}, {"goats", 1}};
  sat.Limits = {{"goats", 5}};
  sat.ProductionRate = 1;

  // The elephant e1 adds -1 to bananas, so -2 becomes -3, and the goat e1 then adds 1 back to
  // reach -2.
  data::FindUpgrade(ele.Upgrades, "e1").Result.Apply(sat);
  EXPECT_EQ(sat.Production.at("bananas"), -3);
  data::FindUpgrade(goat.Upgrades, "e1").Result.Apply(sat);
  EXPECT_EQ(sat.Production.at("bananas"), -2);
  // c2 adds 5 to the goat limit, so 5 becomes 10, and p3 then adds 1 to the rate, so 1 becomes 2.
  data::FindUpgrade(goat.Upgrades, "c2").Result.Apply(sat);
  EXPECT_EQ(sat.Limits.at("goats"), 10);
  data::FindUpgrade(goat.Upgrades, "p3").Result.Apply(sat);
  EXPECT_EQ(sat.ProductionRate, 2);
  data::FindUpgrade(goat.Upgrades, "i1").Result.Apply(sat);  // missing entry counts as 0
  EXPECT_EQ(sat.Production.at("coins"), 100);
  // goats stays 1 because i1 touches only coins.
  EXPECT_EQ(sat.Production.at("goats"), 1);
}

TEST(Upgrades, UnknownIdIsAZeroUpgradeThatChangesNothing) {
  const auto& goat = data::SATELLITES().at("goatRanch");
  // x9 names no upgrade, so FindUpgrade returns a default Upgrade whose Delta has a zero rate and
  // empty maps.
  auto u = data::FindUpgrade(goat.Upgrades, "x9");
  EXPECT_EQ(u.Price, 0);
  EXPECT_EQ(u.ID, "");
  models::Item sat;
  sat.Production = {{"bananas", -2}};
  sat.ProductionRate = 3;
  u.Result.Apply(sat);
  EXPECT_EQ(sat.ProductionRate, 3);
  EXPECT_EQ(sat.Production, (models::IntMap{{"bananas", -2}}));
  // Apply adds only keys present in the delta, so an empty delta creates no entries.
  EXPECT_TRUE(sat.Limits.empty());
}

TEST(Upgrades, ApplySaturatesInsteadOfOverflowing) {
  models::Item sat;
  sat.ProductionRate = std::numeric_limits<int64_t>::max();
  sat.Limits["goats"] = std::numeric_limits<int64_t>::max() - 1;
  const auto& goat = data::SATELLITES().at("goatRanch");
  // p1 adds 1 to a rate already at the maximum, and c1 adds 5 to max - 1. AddSat holds both at the
  // maximum instead of wrapping to a negative value.
  data::FindUpgrade(goat.Upgrades, "p1").Result.Apply(sat);
  data::FindUpgrade(goat.Upgrades, "c1").Result.Apply(sat);
  EXPECT_EQ(sat.ProductionRate, std::numeric_limits<int64_t>::max());
  EXPECT_EQ(sat.Limits["goats"], std::numeric_limits<int64_t>::max());
}

}  // namespace
