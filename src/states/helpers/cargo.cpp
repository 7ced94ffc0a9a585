#include "states/helpers/cargo.h"

#include <algorithm>

#include "data/goods.h"
#include "util/sat.h"

namespace states::helpers {

bool sortByHoldSize(const models::Item& a, const models::Item& b) {
  if (a.HoldSize != b.HoldSize) return a.HoldSize > b.HoldSize;
  return a.N < b.N;
}

void SortByHoldSize(const models::Game& g, std::vector<int64_t>& ships) {
  std::sort(ships.begin(), ships.end(), [&g](int64_t a, int64_t b) {
    models::ItemP ia = g.Get(a), ib = g.Get(b);
    if (!ia || !ib) return ia ? true : ib ? false : a < b;
    return sortByHoldSize(*ia, *ib);
  });
}

std::vector<int64_t> FleetByHoldSize(const models::Game& g) {
  std::vector<int64_t> ships;
  for (const auto& [n, it] : g.Items)
    if (it && it->IsWarship && it->OwnerN == g.Player && it->SwarmTo == g.Player) ships.push_back(n);
  SortByHoldSize(g, ships);
  return ships;
}

Orders EmptyOrders(const std::vector<int64_t>& ships) {
  Orders orders;
  for (int64_t n : ships) orders[n] = models::Trade{};
  return orders;
}

namespace {

bool listed(const std::vector<int64_t>& ships, int64_t shipN) {
  return std::find(ships.begin(), ships.end(), shipN) != ships.end();
}

bool idle(const models::Trade& o) { return o.SellItem.empty() && o.BuyItem.empty(); }

}  // namespace

models::Trade* OrderOf(const std::vector<int64_t>& ships, Orders& orders, int64_t shipN) {
  if (!listed(ships, shipN)) return nullptr;
  auto it = orders.find(shipN);
  return it == orders.end() ? nullptr : &it->second;
}

const models::Trade* OrderOf(const std::vector<int64_t>& ships, const Orders& orders,
                             int64_t shipN) {
  if (!listed(ships, shipN)) return nullptr;
  auto it = orders.find(shipN);
  return it == orders.end() ? nullptr : &it->second;
}

bool IsEmptyShip(const models::Item& ship, const models::Trade& order) {
  return order.BuyItem.empty() && (ship.Inventory.empty() || !order.SellItem.empty());
}

std::vector<int64_t> emptyShips(const models::Game& g, const std::vector<int64_t>& ships,
                                const Orders& orders) {
  std::vector<int64_t> out;
  for (int64_t n : ships) {
    models::ItemP ship = g.Get(n);
    const models::Trade* o = OrderOf(ships, orders, n);
    if (ship && o && IsEmptyShip(*ship, *o)) out.push_back(n);
  }
  return out;
}

int64_t largestEmptyShip(const models::Game& g, const std::vector<int64_t>& ships,
                         const Orders& orders) {
  for (int64_t n : ships) {
    models::ItemP ship = g.Get(n);
    const models::Trade* o = OrderOf(ships, orders, n);
    if (ship && o && IsEmptyShip(*ship, *o)) return n;
  }
  return 0;
}

int64_t smallestEmptyShip(const models::Game& g, const std::vector<int64_t>& ships,
                          const Orders& orders, int64_t units) {
  std::vector<int64_t> empty = emptyShips(g, ships, orders);
  int64_t best = 0;
  for (int64_t n : empty) {
    int64_t hold = g.Get(n)->HoldSize;
    if (hold >= units) best = hold;
  }
  for (int64_t n : empty)
    if (g.Get(n)->HoldSize == best && best > 0) return n;
  return 0;
}

int64_t sellAllTotal(const models::Game& g, const std::vector<int64_t>& ships,
                     const Orders& orders, const std::string& k) {
  int64_t total = 0;
  for (int64_t n : ships) {
    models::ItemP ship = g.Get(n);
    const models::Trade* o = OrderOf(ships, orders, n);
    if (ship && o && idle(*o)) total = util::AddSat(total, models::Get(ship->Inventory, k));
  }
  return total;
}

void sellAll(const models::Game& g, const std::vector<int64_t>& ships, Orders& orders,
             const std::string& k, int64_t unitPrice) {
  for (int64_t n : ships) {
    models::ItemP ship = g.Get(n);
    models::Trade* o = OrderOf(ships, orders, n);
    if (!ship || !o || !idle(*o)) continue;
    int64_t held = models::Get(ship->Inventory, k);
    if (held == 0) continue;
    o->SellItem = k;
    o->SellQuantity = held;
    o->SellPrice = unitPrice;
  }
}

int64_t BuyTotal(const Orders& orders, const std::string& k) {
  int64_t total = 0;
  for (const auto& [n, o] : orders)
    if (o.BuyItem == k) total = util::AddSat(total, o.BuyQuantity);
  return total;
}

int64_t SellTotal(const Orders& orders, const std::string& k) {
  int64_t total = 0;
  for (const auto& [n, o] : orders)
    if (o.SellItem == k) total = util::AddSat(total, o.SellQuantity);
  return total;
}

bool AnyOrder(const Orders& orders) {
  for (const auto& [n, o] : orders)
    if (!idle(o)) return true;
  return false;
}

void ApplyToShip(models::Item& ship, const models::Trade& order) {
  if (!order.SellItem.empty()) {
    ship.UsedStorage = util::AddSat(ship.UsedStorage, util::NegSat(order.SellQuantity));
    ship.Inventory.erase(order.SellItem);
  }
  if (!order.BuyItem.empty()) {
    ship.UsedStorage = util::AddSat(ship.UsedStorage, order.BuyQuantity);
    int64_t& held = ship.Inventory[order.BuyItem];
    held = util::AddSat(held, order.BuyQuantity);
  }
}

GoodLook LookGood(const std::string& key) {
  if (const data::Good* good = data::FindGood(key)) return {good->Name, good->Color, true};
  return {key, 0xFFFFFF, false};
}

}  // namespace states::helpers
