#pragma once
// The trade goods.
#include <cstdint>
#include <map>
#include <string>

namespace data {

struct Good {
  std::string Name;
  int64_t Price = 0;  // base price in coins
  int64_t Color = 0;
  bool Product = false;  // made by satellites; stars may import it, never export it
  bool Special = false;  // never traded by stars
};

// Good key to good, 10 rows; each Name is its key.
const std::map<std::string, Good>& GOODS();

// The good under key, or null when key is not a good (a kit may produce one
// that is not, such as "elephants").
const Good* FindGood(const std::string& key);

}  // namespace data
