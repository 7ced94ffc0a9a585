/*
 * Implements the shared cargo helpers: FleetByHoldSize lists the player's swarming warships
 * largest hold first, EmptyOrders gives each one a blank order, and the pickers, totals and
 * sell-all then read or change those orders. Each access goes through OrderOf, which ignores ship
 * numbers absent from the list. The empty-ship pickers rely on the list already being sorted by
 * hold, largest first. ApplyToShip turns a settled order into hold changes, and the last part
 * builds the grid cells for the fleet column.
 */
#include "states/helpers/cargo.h"

#include <algorithm>

#include "data/goods.h"
#include "states/helpers/helpers.h"
#include "util/sat.h"
#include "util/text.h"

namespace states::helpers {

bool sortByHoldSize(const models::Item& a, const models::Item& b) {
  if (a.HoldSize != b.HoldSize) return a.HoldSize > b.HoldSize;
  return a.N < b.N;
}

void SortByHoldSize(const models::Game& g, std::vector<int64_t>& ships) {
  std::sort(ships.begin(), ships.end(), [&g](int64_t a, int64_t b) {
    models::ItemP ia = g.Get(a), ib = g.Get(b);
    // A missing item sorts after a present one, and two missing items sort by number, so the
    // comparison stays a strict weak ordering.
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
  // Checking the list first means an order left in the map for a ship no longer listed is never
  // read or changed.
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
  // For example, a ship with 5 apples aboard and an order to sell them counts as empty, but the
  // same ship with any buy order does not.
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
  // Returns the first match, so this is the largest hold only when the list is sorted descending.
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
    // Every fitting ship overwrites best, so on a descending list the last fit wins. With empty
    // holds 30, 20, 10 and units 15, best becomes 30 and then 20, and the ship holding 20 is
    // returned.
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
    // Only ships whose order is still idle are counted, so cargo already promised elsewhere is
    // left out, and the sum saturates instead of overflowing.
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
    // A ship without the good keeps its idle order and stays free for a later load.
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
    // The whole good is erased, not reduced, matching the rule that a sale parts with all of it.
    // It is erased before the buy is added, so selling and buying the same good leaves exactly the
    // bought amount.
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

std::vector<std::string> KeysOf(const models::IntMap& m) {
  std::vector<std::string> keys;
  for (const auto& [k, v] : m) keys.push_back(k);
  // KeysOf relies on the map's sorted order, which lets both screens list goods the same way.
  return keys;  // the map already sorts them
}

ui::grid::Choice GoodCell(std::string name, int64_t x, int64_t place) {
  ui::grid::Choice c;
  c.Name = std::move(name);
  c.X = x;
  // Rows are two units tall below the header row: place 0 sits at Y 2 and place 2 at Y 6.
  c.Y = place * 2 + 2;
  c.W = 3;
  c.H = 2;
  c.Size = 8;
  return c;
}

void AddCargoFleet(std::vector<ui::grid::Choice>& cells, models::Game* game,
                   const std::vector<int64_t>& ships, const Orders& orders) {
  cells.push_back(HeaderLabel("ships-header", "fleet", kGrey, 4, 6));
  for (int64_t j = 0; j < static_cast<int64_t>(ships.size()); j++) {
    int64_t shipN = ships[static_cast<size_t>(j)];
    models::ItemP ship = game->Get(shipN);
    const models::Trade* o = OrderOf(ships, orders, shipN);
    ui::grid::Choice c;
    c.Name = "ship-" + std::to_string(shipN);
    // Two cells per row, starting at X 4: j 3 lands at X 7, Y 4.
    c.X = (j % 2) * 3 + 4;
    c.Y = (j / 2) * 2 + 2;
    c.W = 3;
    c.H = 2;
    c.Size = 8;
    c.Disabled = true;
    if (!ship || !o) {
      c.Label = true;
      cells.push_back(std::move(c));
      continue;
    }
    c.Header = ship->Name;
    std::string shown;
    int64_t amount = 0;
    if (!o->BuyItem.empty()) {
      shown = o->BuyItem;
      amount = o->BuyQuantity;
    } else if (o->SellItem.empty()) {
      // A ship with a sell order shows nothing here, so it falls through to its hold size.
      for (const auto& [good, n] : ship->Inventory) shown = good, amount = n;  // holds one kind
    }
    if (!shown.empty()) {
      GoodLook look = LookGood(shown);
      c.Footer = util::Plural(amount, look.Name);
      c.Color = look.Color;
      if (look.Icon) c.Draw = EmojiThumb(game, shown, shipN);
    } else {
      c.Footer = std::to_string(ship->HoldSize) + " cargo";
      c.Color = kGrey;
      c.Draw = ShipThumb(game, ship->Klass);
    }
    c.Checked = !o->BuyItem.empty() || !o->SellItem.empty();
    cells.push_back(std::move(c));
  }
}

ui::grid::Choice CargoFleetFrame() {
  ui::grid::Choice frame;
  frame.Label = true;
  frame.LeftEdge = frame.RightEdge = kGrey;
  frame.X = 4;
  frame.Y = 2;
  frame.W = 6;
  // The frame covers the three rows of two 3-wide cells that AddCargoFleet places from X 4, Y 2.
  frame.H = 6;
  return frame;
}

}  // namespace states::helpers
