/*
 * Builds the two satellite kits from one ranch template, and each kit's twelve upgrades carry a
 * Delta. Delta::Apply adds a delta into an item with saturating addition. FindUpgrade picks one
 * upgrade by ID and returns a zero upgrade, which Apply turns into no change, when the ID is
 * absent.
 */
#include "data/satellites.h"

#include "util/sat.h"

namespace data {

namespace {

// Each key of from ends up in to, even one that was absent before, holding AddSat of the old value
// and v.
void addEach(models::IntMap& to, const models::IntMap& from) {
  for (const auto& [k, v] : from) {
    to[k] = util::AddSat(models::Get(to, k), v);
  }
}

// The twelve upgrades of a ranch; sign is how its efficiency upgrades move
// fruit consumption.
std::vector<Upgrade> ranchUpgrades(const std::string& animal, const std::string& singular,
                                   int64_t sign) {
  auto limits = [&](int64_t n) {
    Delta d;
    d.Limits[animal] = n;
    return d;
  };
  auto rate = [](int64_t n) {
    Delta d;
    d.Rate = n;
    return d;
  };
  auto production = [](const std::string& key, int64_t n) {
    Delta d;
    d.Production[key] = n;
    return d;
  };
  // Prices run 1000, 2000, 3000 within each category of three. Efficiency entries add sign to one
  // fruit's production, so a ranch's -2 banana use becomes -1 with sign 1 and -3 with sign -1.
  return {
      {"c1", 1000, "capacity", "increase " + singular + " pen size", limits(5)},
      {"c2", 2000, "capacity", "deluxe " + singular + " fencing", limits(5)},
      {"c3", 3000, "capacity", "fancy pasture upgrade", limits(5)},
      {"p1", 1000, "production", "breeding hormones", rate(1)},
      {"p2", 2000, "production", "more bucks", rate(1)},
      {"p3", 3000, "production", "larger bucks", rate(1)},
      {"e1", 1000, "efficiency", "efficient banana usage", production("bananas", sign)},
      {"e2", 2000, "efficiency", "melon cooler", production("melons", sign)},
      {"e3", 3000, "efficiency", "apple size sorting gizmo", production("apples", sign)},
      {"i1", 1000, "income", "add petting zoo", production("coins", 100)},
      {"i2", 2000, "income", "sell treats to visitors", production("coins", 100)},
      {"i3", 3000, "income", "photo with a " + singular + "!", production("coins", 100)},
  };
}

Satellite ranch(const std::string& singular, const std::string& animal, int64_t price,
                int64_t sign) {
  Satellite s;
  s.Name = singular + " ranch";
  s.Caption = "finally, own your\nown " + singular + " ranch!";
  s.Price = price;
  s.Color = 0xeeffff;
  s.Rate = 1;
  s.Imports = {{"bananas", 1}, {"melons", 1}, {"apples", 1}};
  s.Exports = {{animal, 1}};
  // Negative entries are fruit used per production step, and the positive entry is the animal
  // made.
  s.Production = {{"bananas", -2}, {"melons", -2}, {"apples", -2}, {animal, 1}};
  s.Limits = {{animal, 5}};
  s.Upgrades = ranchUpgrades(animal, singular, sign);
  s.Command = "pet " + animal;
  s.Response = "the " + animal + " are happy";
  return s;
}

}  // namespace

void Delta::Apply(models::Item& item) const {
  item.ProductionRate = util::AddSat(item.ProductionRate, Rate);
  addEach(item.Imports, Imports);
  addEach(item.Exports, Exports);
  addEach(item.Production, Production);
  addEach(item.Limits, Limits);
}

const std::map<std::string, Satellite>& SATELLITES() {
  // Sign -1 makes the elephant ranch's efficiency upgrades raise fruit use instead of lowering it.
  static const std::map<std::string, Satellite> kits = {
      {"goatRanch", ranch("goat", "goats", 10000, 1)},
      {"elephantRanch", ranch("elephant", "elephants", 10000000, -1)},
  };
  return kits;
}

const Satellite& GetSatellite(const std::string& key) {
  // Returned by reference for unknown keys, so it must outlive every caller, which a static does.
  static const Satellite none;
  const auto& s = SATELLITES();
  auto it = s.find(key);
  return it == s.end() ? none : it->second;
}

Upgrade FindUpgrade(const std::vector<Upgrade>& upgrades, const std::string& id) {
  for (const auto& u : upgrades) {
    if (u.ID == id) return u;
  }
  return {};
}

}  // namespace data
