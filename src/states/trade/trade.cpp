/*
 * Builds the cells of the trade screen: a column of goods the current star exports, a column of
 * goods it imports, the cargo fleet, and the clear, total and trade cells. The orders hold one
 * trade per ship in the fleet column. Each click handler edits the orders and calls Rebuild, and
 * items() recomputes the running balance from them before any cell is priced. That balance counts
 * sales as positive and is added to the player's coins to give the money a further purchase can
 * spend. Committing hands the orders to a trade action queued on the game.
 */
#include <algorithm>
#include <memory>

#include "actions/trade/trade.h"
#include "logic/calc/calc.h"
#include "logic/hints/hints.h"
#include "states/trade/screens.h"
#include "util/sat.h"
#include "util/text.h"

namespace states::trade {

namespace {

// Six slots in the fleet column; the fleet never holds more.
constexpr size_t kSlots = 6;

// Footer for a cell that offers no quantity: the price of a single unit.
std::string perUnit(int64_t unitPrice) { return "$" + util::NumberFormat(unitPrice) + " / ea"; }

}  // namespace

// Ships come ordered by hold size and are cut to the first kSlots, and each kept ship starts with
// an empty trade, so order lookups and the fleet column see the same ships.
TradeState::TradeState(models::Game* g, models::StateP prev) : OrderState(g, std::move(prev)) {
  ships = helpers::FleetByHoldSize(*g);
  if (ships.size() > kSlots) ships.resize(kSlots);
  orders = helpers::EmptyOrders(ships);
}

// Net value of the orders, with sales added and purchases subtracted, saturating instead of
// overflowing; e.g. selling 3 at 20 and buying 4 at 10 gives 60 - 40 = 20.
int64_t TradeState::Balance(const helpers::Orders& orders) {
  int64_t b = 0;
  for (const auto& [n, o] : orders) {
    if (!o.SellItem.empty()) b = util::AddSat(b, util::MulSat(o.SellPrice, o.SellQuantity));
    if (!o.BuyItem.empty()) b = util::AddSat(b, util::NegSat(util::MulSat(o.BuyPrice, o.BuyQuantity)));
  }
  return b;
}

int64_t TradeState::unitsFor(int64_t unitPrice, int64_t hold) const {
  // A good priced below 1 (outside the table, or from a save) is not for sale.
  if (unitPrice < 1) return 0;
  models::ItemP player = game->PlayerItem();
  // Pending purchases lower the money and pending sales raise it; e.g. 100 coins, balance -40,
  // price 15 and hold 10 give 60 / 15 = 4 units. Negative money divides to a negative count, which
  // the max turns into 0.
  int64_t money = util::AddSat(player ? player->Coins : 0, balance);
  return std::max<int64_t>(0, std::min(hold, money / unitPrice));
}

std::vector<ui::grid::Choice> TradeState::items() {
  std::vector<ui::grid::Choice> cells;
  // Refreshed first because unitsFor reads this member, so every buy cell is priced against the
  // orders as they stand now.
  balance = Balance(orders);
  models::ItemP player = game->PlayerItem();
  // With no player item the screen gets no cells at all.
  if (!player) return cells;
  int64_t starN = player->AtLocation;
  models::ItemP star = game->Get(starN);

  cells.push_back(helpers::HeaderLabel("buy-header", "Buy", helpers::kGrey, 1, 3));
  int64_t largest = helpers::largestEmptyShip(*game, ships, orders);
  std::vector<std::string> exports = star ? helpers::KeysOf(star->Exports) : std::vector<std::string>{};
  for (int64_t i = 0; i < static_cast<int64_t>(exports.size()); i++) {
    const std::string& good = exports[static_cast<size_t>(i)];
    helpers::GoodLook look = helpers::LookGood(good);
    ui::grid::Choice c = helpers::GoodCell("buy-" + good, 1, i);
    int64_t unitPrice = logic::calc::ExportPrice(*game, game->Player, starN, good);
    int64_t units = 0;
    // The quantity comes from the hold of the ship largestEmptyShip returns, and smallestEmptyShip
    // then picks the ship that takes that many units. A 0 from either leaves units at 0, which
    // disables the cell.
    if (largest) {
      units = unitsFor(unitPrice, game->Get(largest)->HoldSize);
      if (int64_t target = units > 0 ? helpers::smallestEmptyShip(*game, ships, orders, units) : 0)
        c.Callback = helpers::Bind(this, &TradeState::buy, good, target);
      else
        units = 0;
    }
    if (int64_t bought = helpers::BuyTotal(orders, good); bought > 0) c.Badge = std::to_string(bought);
    c.Header = look.Name;
    // With a quantity the footer shows total cost over units, e.g. 4 units at 15 shows $60 / 4;
    // otherwise it shows the unit price.
    c.Footer = units != 0 ? " $" + util::NumberFormat(util::MulSat(unitPrice, units)) + " / " + std::to_string(units)
                          : perUnit(unitPrice);
    c.Color = look.Color;
    c.Disabled = units == 0;
    c.Blink = logic::hints::IsHintAction(game->Hints, starN, "buy", good);
    if (look.Icon) c.Draw = helpers::EmojiThumb(game, good, i);
    cells.push_back(std::move(c));
  }

  cells.push_back(helpers::HeaderLabel("import-header", "sell", helpers::kGrey, 10, 3));
  std::vector<std::string> imports = star ? helpers::KeysOf(star->Imports) : std::vector<std::string>{};
  for (int64_t j = 0; j < static_cast<int64_t>(imports.size()); j++) {
    const std::string& good = imports[static_cast<size_t>(j)];
    helpers::GoodLook look = helpers::LookGood(good);
    ui::grid::Choice c = helpers::GoodCell("sell-" + good, 10, j);
    int64_t unitPrice = logic::calc::ImportPrice(*game, game->Player, starN, good);
    // The amount sellAll would sell of this good across the fleet; 0 disables the cell.
    int64_t held = helpers::sellAllTotal(*game, ships, orders, good);
    if (int64_t sold = helpers::SellTotal(orders, good); sold > 0) c.Badge = std::to_string(sold);
    if (held != 0) {
      c.Callback = helpers::Bind(this, &TradeState::sellAll, good, 0);
      c.Footer = "$" + util::NumberFormat(util::MulSat(unitPrice, held)) + " / " + std::to_string(held);
    } else {
      c.Footer = perUnit(unitPrice);
    }
    c.Header = look.Name;
    c.Color = look.Color;
    c.Disabled = held == 0;
    c.Blink = logic::hints::IsHintAction(game->Hints, starN, "sell", good);
    if (look.Icon) c.Draw = helpers::EmojiThumb(game, good, j);
    cells.push_back(std::move(c));
  }

  helpers::AddCargoFleet(cells, game, ships, orders);

  // Clear and trade stay disabled while no ship has an order.
  bool none = !helpers::AnyOrder(orders);
  cells.push_back(helpers::ClearCell("clear", "Clear", helpers::Bind(this, &TradeState::reset), none));
  std::string total;
  // Reads as a payment when purchases outweigh sales and as earnings when sales do. It is left
  // empty only when there are no orders at all.
  if (balance < 0)
    total = "pay $" + util::NumberFormat(util::NegSat(balance));
  else if (balance > 0)
    total = "earn $" + util::NumberFormat(balance);
  else if (!none)
    total = "break even";
  cells.push_back(helpers::TotalCell(std::move(total)));
  cells.push_back(helpers::CommitCell("trade", "trade", helpers::Bind(this, &TradeState::apply), none));

  cells.push_back(helpers::CargoFleetFrame());
  return cells;
}

void TradeState::buy(const std::string& klass, int64_t shipN) {
  models::Trade* o = helpers::OrderOf(ships, orders, shipN);
  models::ItemP ship = game->Get(shipN);
  models::ItemP player = game->PlayerItem();
  if (!o || !ship || !player) return;
  int64_t unitPrice = logic::calc::ExportPrice(*game, game->Player, player->AtLocation, klass);
  // A purchase this order replaces is not spent.
  models::Trade without = *o;
  without.BuyItem.clear();
  without.BuyQuantity = 0;
  // Swapping twice leaves *o as it was, while the member keeps the balance without this ship's
  // purchase. E.g. with 100 coins and this ship already buying 5 at 10, the balance drops to 0 and
  // the whole 100 is available again.
  std::swap(*o, without);
  balance = Balance(orders);
  std::swap(*o, without);
  int64_t units = unitsFor(unitPrice, ship->HoldSize);
  // When not even one unit fits, the existing order is left as it was.
  if (units < 1) return;
  o->BuyItem = klass;
  o->BuyPrice = unitPrice;
  o->BuyQuantity = units;
  Rebuild();
}

// Prices every unit at the current star's import price and lets helpers::sellAll fill in the
// orders; the second argument is unused.
void TradeState::sellAll(const std::string& k, int64_t) {
  models::ItemP player = game->PlayerItem();
  if (!player) return;
  helpers::sellAll(*game, ships, orders, k,
                   logic::calc::ImportPrice(*game, game->Player, player->AtLocation, k));
  Rebuild();
}

// Every ship goes back to an empty trade, and the balance goes back to zero with them.
void TradeState::reset() {
  balance = 0;
  orders = helpers::EmptyOrders(ships);
  Rebuild();
}

void TradeState::apply() {
  // The orders are passed as they stand; they are not reset here.
  game->AddAction(actions::trade::NewTradeAction(game, game->Player, orders));
}

models::StateP NewState(models::Game* g, models::StateP prev) {
  auto s = std::make_shared<TradeState>(g, std::move(prev));
  s->Build("Trade Goods");
  return s;
}

}  // namespace states::trade
