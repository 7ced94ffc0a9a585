#pragma once
// The ship classes.
#include <cstdint>
#include <map>
#include <string>

namespace data {

struct Ship {
  int64_t Price = 0;  // also sets the repair cost
  std::string Name;
  int64_t Attack = 0;
  int64_t Shield = 0;  // shield maximum
  int64_t HoldSize = 0;
  double Radius = 0;
  bool IsWarship = false;
  bool IsMerchant = false;
};

// Class key to class, 14 rows.
const std::map<std::string, Ship>& SHIPS();

// The class under key, or a zero class (price 0, shield 0, empty name).
const Ship& GetShip(const std::string& key);

}  // namespace data
