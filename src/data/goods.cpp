/*
 * Builds the goods table once, on the first call to GOODS, and fills each row's empty Name from
 * its map key. FindGood searches that same table and never inserts into it.
 */
#include "data/goods.h"

namespace data {

namespace {

std::map<std::string, Good> buildGoods() {
  std::map<std::string, Good> g = {
      {"bananas", {"", 100, 0xffff55, false, false}},
      {"apples", {"", 200, 0xff5555, false, false}},
      {"oranges", {"", 250, 0xff9955, false, false}},
      {"melons", {"", 300, 0x55ff55, false, false}},
      {"gems", {"", 400, 0x00ffff, false, false}},
      {"candy", {"", 500, 0xffff55, false, false}},
      {"goats", {"", 2500, 0xffffff, true, false}},
      {"hotdogs", {"", 1000, 0xffffff, true, false}},
      {"pickles", {"", 0, 0x55ff55, false, true}},
      {"princess", {"", 0, 0xff55ff, false, true}},
  };
  // Rows carry no name of their own: each takes its key.
  for (auto& [key, good] : g) {
    // Only an empty Name is replaced, so a row written with a name would keep it.
    if (good.Name.empty()) good.Name = key;
  }
  return g;
}

}  // namespace

const std::map<std::string, Good>& GOODS() {
  static const std::map<std::string, Good> goods = buildGoods();
  return goods;
}

const Good* FindGood(const std::string& key) {
  const auto& g = GOODS();
  auto it = g.find(key);
  // Returns a pointer into the static table, so it stays valid for the whole program.
  return it == g.end() ? nullptr : &it->second;
}

}  // namespace data
