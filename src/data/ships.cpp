/*
 * Holds the fourteen ship classes in one static table built on first use. GetShip returns a
 * reference to a row, or to a static zero Ship for an unknown key, without throwing or inserting.
 */
#include "data/ships.h"

namespace data {

const std::map<std::string, Ship>& SHIPS() {
  static const std::map<std::string, Ship> ships = {
      {"beast", {0, "beast", 2, 2, 1, 4, true, true}},
      {"cutter", {100, "cutter", 4, 4, 1, 4, true, true}},
      {"brig", {1000, "brig", 8, 8, 2, 5, true, true}},
      {"gunBrig", {2500, "gun brig", 12, 12, 3, 6, true, false}},
      {"sloop", {10000, "sloop-of-war", 16, 16, 4, 7, true, false}},
      {"post", {35000, "post", 24, 24, 6, 8, true, false}},
      {"frigate", {75000, "frigate", 28, 28, 7, 10, true, false}},
      {"frigateX2", {75000, "frigate", 28, 28, 7, 12, true, false}},
      {"frigateX3", {75000, "frigate", 28, 28, 7, 16, true, false}},
      {"greatFrigate", {100000, "great frigate", 44, 44, 11, 20, true, false}},
      {"greatFrigateX2", {100000, "great frigate", 44, 44, 11, 24, true, false}},
      {"shipLine", {500000, "ship of the line", 68, 68, 17, 28, true, false}},
      {"shipLineX2", {500000, "ship of the line", 68, 68, 17, 32, true, false}},
      {"warShip", {1000000, "war ship", 100, 100, 25, 36, true, false}},
  };
  return ships;
}

const Ship& GetShip(const std::string& key) {
  static const Ship none;
  const auto& s = SHIPS();
  auto it = s.find(key);
  return it == s.end() ? none : it->second;
}

}  // namespace data
