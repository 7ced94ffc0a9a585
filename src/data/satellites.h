#pragma once
// The satellite kits and their upgrades.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "models/item.h"

namespace data {

// The effect of an upgrade, added key by key to a satellite.
struct Delta {
  int64_t Rate = 0;
  models::IntMap Imports;
  models::IntMap Exports;
  models::IntMap Production;
  models::IntMap Limits;

  // Adds Rate to ProductionRate and each entry to the item's entry of the
  // same key in the map of the same name (a missing entry counts as 0).
  void Apply(models::Item& item) const;
};

struct Upgrade {
  std::string ID;
  int64_t Price = 0;
  std::string Category;
  std::string Name;
  Delta Result;
};

struct Satellite {
  std::string Name;
  std::string Caption;
  int64_t Price = 0;
  int64_t Color = 0;
  int64_t Rate = 0;  // production steps per turn
  models::IntMap Imports;
  models::IntMap Exports;
  models::IntMap Production;
  models::IntMap Limits;
  std::vector<Upgrade> Upgrades;
  std::string Command;
  std::string Response;
};

// Kit key to kit, 2 rows.
const std::map<std::string, Satellite>& SATELLITES();

// The kit under key, or a zero kit (no upgrades, empty maps).
const Satellite& GetSatellite(const std::string& key);

// The first upgrade of the list with this ID, or a zero upgrade.
Upgrade FindUpgrade(const std::vector<Upgrade>& upgrades, const std::string& id);

}  // namespace data
