/*
 * Runs the dock screen for the satellite at the player's star. It has a load column for the dock's
 * exports, a deliver column for its imports, the fleet's cargo cells, and clear and apply cells.
 * Clicks only edit orders, which hold one trade per ship in ships, and then call Rebuild so that
 * every cell is recomputed from those orders. apply queues a manage action built from orders;
 * goods move only when that action plays.
 */
#include <algorithm>
#include <memory>

#include "actions/manage/manage.h"
#include "logic/calc/calc.h"
#include "logic/hints/hints.h"
#include "states/satellite/screens.h"
#include "util/sat.h"
#include "util/text.h"

namespace states::satellite {

namespace {

std::string dockName(const models::Game& g, int64_t dockN) {
  models::ItemP dock = g.Get(dockN);
  // Gives an empty name when the dock is gone, so the title reads just "Manage ".
  return dock ? dock->Name : std::string();
}

}  // namespace

ManageState::ManageState(models::Game* g, models::StateP prev) : OrderState(g, std::move(prev)) {
  models::ItemP player = g->PlayerItem();
  // dockN is 0 when there is no player item.
  dockN = player ? logic::calc::SatelliteAt(*g, player->AtLocation) : 0;
  ships = helpers::FleetByHoldSize(*g);
  orders = helpers::EmptyOrders(ships);
}

int64_t ManageState::calcAvailableProduct(const std::string& good) const {
  models::ItemP dock = game->Get(dockN);
  int64_t n = dock ? models::Get(dock->Inventory, good) : 0;
  // Stock minus planned loads plus planned deliveries, saturating at the int64 limits. With 10
  // goats and 7 ordered for loading the result is 3; with 1 apple and 7 being delivered it is 8.
  n = util::AddSat(n, util::NegSat(helpers::BuyTotal(orders, good)));
  return util::AddSat(n, helpers::SellTotal(orders, good));
}

std::vector<ui::grid::Choice> ManageState::items() {
  std::vector<ui::grid::Choice> cells;
  models::ItemP dock = game->Get(dockN);
  models::ItemP player = game->PlayerItem();
  if (!dock || !player) return cells;  // nothing to manage: the frame and back only
  int64_t starN = player->AtLocation;

  cells.push_back(helpers::HeaderLabel("buy-header", "load", helpers::kGreen, 1, 3));
  int64_t largest = helpers::largestEmptyShip(*game, ships, orders);
  std::vector<std::string> products = helpers::KeysOf(dock->Exports);
  for (int64_t i = 0; i < static_cast<int64_t>(products.size()); i++) {
    const std::string& good = products[static_cast<size_t>(i)];
    helpers::GoodLook look = helpers::LookGood(good);
    ui::grid::Choice c = helpers::GoodCell("buy-" + good, 1, i);
    int64_t available = calcAvailableProduct(good);
    int64_t units = 0;
    // units is what the largest empty ship can take, capped by what is on site. With 10 goats, a
    // 7-hold frigate and a 4-hold sloop, the first offer is 7 and goes to the frigate. The sloop
    // is then the largest empty ship, so the next offer is 3.
    if (largest && available > 0) {
      units = std::min(game->Get(largest)->HoldSize, available);
      // Only a ship that takes the load gets a callback.
      if (int64_t target = helpers::smallestEmptyShip(*game, ships, orders, units))
        c.Callback = helpers::Bind(this, &ManageState::buy, good, target);
      else
        units = 0;
    }
    c.Header = util::Plural(units, look.Name);
    c.Footer = std::to_string(available) + " on site";
    // The badge counts every unit of this good already ordered for loading.
    if (int64_t loaded = helpers::BuyTotal(orders, good); loaded > 0) c.Badge = std::to_string(loaded);
    c.Color = look.Color;
    if (look.Icon) c.Draw = helpers::EmojiThumb(game, good, i);
    c.Blink = logic::hints::IsHintAction(game->Hints, starN, "load", good);
    c.Disabled = units == 0;
    cells.push_back(std::move(c));
  }

  cells.push_back(helpers::HeaderLabel("import-header", "deliver", helpers::kBlue, 10, 3));
  std::vector<std::string> materials = helpers::KeysOf(dock->Imports);
  for (int64_t j = 0; j < static_cast<int64_t>(materials.size()); j++) {
    const std::string& good = materials[static_cast<size_t>(j)];
    helpers::GoodLook look = helpers::LookGood(good);
    ui::grid::Choice c = helpers::GoodCell("sell-" + good, 10, j);
    // idle is the cargo of this good that sellAllTotal counts on the ships: 7 for holds of 5 and 2
    // apples. After a delivery it drops to 0 and the badge shows 7.
    int64_t idle = helpers::sellAllTotal(*game, ships, orders, good);
    c.Header = util::Plural(idle, look.Name);
    c.Footer = std::to_string(calcAvailableProduct(good)) + " on site";
    if (int64_t delivered = helpers::SellTotal(orders, good); delivered > 0)
      c.Badge = std::to_string(delivered);
    if (idle > 0) c.Callback = helpers::Bind(this, &ManageState::sellAll, good, idle);
    c.Color = look.Color;
    if (look.Icon) c.Draw = helpers::EmojiThumb(game, good, j);
    c.Blink = logic::hints::IsHintAction(game->Hints, starN, "deliver", good);
    c.Disabled = idle <= 0;
    cells.push_back(std::move(c));
  }

  helpers::AddCargoFleet(cells, game, ships, orders);

  // With no order at all, the clear and apply cells are both disabled.
  bool none = !helpers::AnyOrder(orders);
  cells.push_back(helpers::ClearCell("clear", "Clear", helpers::Bind(this, &ManageState::reset), none));
  cells.push_back(helpers::CommitCell("trade", "apply", helpers::Bind(this, &ManageState::apply), none));

  cells.push_back(helpers::CargoFleetFrame());
  return cells;
}

void ManageState::buy(const std::string& klass, int64_t shipN) {
  models::Trade* o = helpers::OrderOf(ships, orders, shipN);
  models::ItemP ship = game->Get(shipN);
  // A ship outside ships has no order, so a load for it is ignored.
  if (!o || !ship) return;
  // Units are recomputed at click time from the current orders, so a load never takes more than is
  // still on site.
  int64_t units = std::min(ship->HoldSize, calcAvailableProduct(klass));
  if (units < 1) return;
  o->BuyItem = klass;
  o->BuyQuantity = units;
  Rebuild();
}

void ManageState::sellAll(const std::string& k, int64_t) {
  // The bound idle count is not used here.
  helpers::sellAll(*game, ships, orders, k, 0);
  Rebuild();
}

void ManageState::reset() {
  orders = helpers::EmptyOrders(ships);
  Rebuild();
}

void ManageState::apply() {
  // Only queues the action. The screen is not rebuilt.
  game->AddAction(actions::manage::NewManageAction(game, game->Player, dockN, orders));
}

models::StateP NewManageState(models::Game* g, models::StateP prev) {
  auto s = std::make_shared<ManageState>(g, std::move(prev));
  s->Build("Manage " + dockName(*g, s->dockN));
  return s;
}

}  // namespace states::satellite
