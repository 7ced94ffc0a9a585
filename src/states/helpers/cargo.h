#pragma once
// The cargo rules the dock and trade screens share: which fleet ships they
// list and in what order, which ships count as empty, who takes a load, the
// idle cargo of a good and the "deliver all" / "sell all" click, plus the one
// lookup of a good's name, colour and icon, and the cells both lay out alike.
//
// The orders map holds one entry per listed ship. Every function here reads
// or changes only entries of ships in `ships`, and never inserts one: a stale
// or foreign ship number changes nothing.
//
//   std::vector<int64_t> ships = helpers::FleetByHoldSize(*game);
//   helpers::Orders orders = helpers::EmptyOrders(ships);
//   int64_t n = helpers::smallestEmptyShip(*game, ships, orders, units);  // 0: none
//   helpers::sellAll(*game, ships, orders, "apples", unitPrice);           // 0 in the dock
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "models/game.h"
#include "ui/grid/grid.h"

namespace states::helpers {

// Ship number to its pending order; an order with neither item is empty.
using Orders = std::map<int64_t, models::Trade>;

// Greater HoldSize first; equal HoldSize, smaller N first.
bool sortByHoldSize(const models::Item& a, const models::Item& b);
// Sorts item numbers by sortByHoldSize; numbers naming nothing go last.
void SortByHoldSize(const models::Game& g, std::vector<int64_t>& ships);
// The warships whose OwnerN and SwarmTo are both the player, sorted by hold.
std::vector<int64_t> FleetByHoldSize(const models::Game& g);
// A new empty order for each ship.
Orders EmptyOrders(const std::vector<int64_t>& ships);

// The order of a listed ship, or null when shipN is not listed or has none.
models::Trade* OrderOf(const std::vector<int64_t>& ships, Orders& orders, int64_t shipN);
const models::Trade* OrderOf(const std::vector<int64_t>& ships, const Orders& orders,
                             int64_t shipN);

// No load or purchase yet, and nothing aboard or all of it leaving this turn.
bool IsEmptyShip(const models::Item& ship, const models::Trade& order);
// The empty ships in list order (gone ships are skipped).
std::vector<int64_t> emptyShips(const models::Game& g, const std::vector<int64_t>& ships,
                                const Orders& orders);
// The first empty ship, which has the largest hold; 0 when there is none.
int64_t largestEmptyShip(const models::Game& g, const std::vector<int64_t>& ships,
                         const Orders& orders);
// The smallest empty ship whose hold takes `units` (first of equal holds);
// 0 when none does.
int64_t smallestEmptyShip(const models::Game& g, const std::vector<int64_t>& ships,
                          const Orders& orders, int64_t units);
// The cargo of good k on listed ships that have no order yet.
int64_t sellAllTotal(const models::Game& g, const std::vector<int64_t>& ships,
                     const Orders& orders, const std::string& k);
// Gives every listed ship that holds some k and has no order yet an order to
// part with all of it at unitPrice each.
void sellAll(const models::Game& g, const std::vector<int64_t>& ships, Orders& orders,
             const std::string& k, int64_t unitPrice);

// Summed BuyQuantity of the orders taking on k / SellQuantity of those
// parting with k.
int64_t BuyTotal(const Orders& orders, const std::string& k);
int64_t SellTotal(const Orders& orders, const std::string& k);
// Some order buys/loads or sells/delivers anything.
bool AnyOrder(const Orders& orders);

// The ship's side of an order at the end of the turn: the good it parts with
// leaves its hold entirely, then the good it takes on is added.
void ApplyToShip(models::Item& ship, const models::Trade& order);

// A good's name, colour and whether it has an icon. A key outside the goods
// table (a kit's "elephants", or whatever a save holds) shows as itself, in
// white, without an icon.
struct GoodLook {
  std::string Name;  // the good's Name, or the key itself
  int64_t Color;
  bool Icon;
};
GoodLook LookGood(const std::string& key);

// The cells the dock and trade screens lay out alike.
//
// A map's keys, in its (sorted) order.
std::vector<std::string> KeysOf(const models::IntMap& m);
// A 3 by 2 good cell of size 8 at X x, the place-th from the top (Y place * 2 + 2).
ui::grid::Choice GoodCell(std::string name, int64_t x, int64_t place);
// The "fleet" header and one disabled cell per listed ship, named "ship-<N>",
// two to a row from X 4, Y 2: its name over the good it loads (or its only
// cargo while it has no order), or over its hold size when it takes nothing
// on; checked while it has an order. A gone or unlisted ship is a blank label.
void AddCargoFleet(std::vector<ui::grid::Choice>& cells, models::Game* game,
                   const std::vector<int64_t>& ships, const Orders& orders);
// The grey edges round the fleet column.
ui::grid::Choice CargoFleetFrame();

}  // namespace states::helpers
