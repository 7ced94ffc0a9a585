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

std::vector<std::string> keysOf(const models::IntMap& m) {
  std::vector<std::string> keys;
  for (const auto& [k, v] : m) keys.push_back(k);
  return keys;  // the map already sorts them
}

ui::grid::Choice goodCell(std::string name, int64_t x, int64_t place) {
  ui::grid::Choice c;
  c.Name = std::move(name);
  c.X = x;
  c.Y = place * 2 + 2;
  c.W = 3;
  c.H = 2;
  c.Size = 8;
  return c;
}

std::string dockName(const models::Game& g, int64_t dockN) {
  models::ItemP dock = g.Get(dockN);
  return dock ? dock->Name : std::string();
}

}  // namespace

ManageState::ManageState(models::Game* g, models::StateP prev) : OrderState(g, std::move(prev)) {
  models::ItemP player = g->PlayerItem();
  dockN = player ? logic::calc::SatelliteAt(*g, player->AtLocation) : 0;
  ships = helpers::FleetByHoldSize(*g);
  orders = helpers::EmptyOrders(ships);
}

int64_t ManageState::calcAvailableProduct(const std::string& good) const {
  models::ItemP dock = game->Get(dockN);
  int64_t n = dock ? models::Get(dock->Inventory, good) : 0;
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
  std::vector<std::string> products = keysOf(dock->Exports);
  for (int64_t i = 0; i < static_cast<int64_t>(products.size()); i++) {
    const std::string& good = products[static_cast<size_t>(i)];
    helpers::GoodLook look = helpers::LookGood(good);
    ui::grid::Choice c = goodCell("buy-" + good, 1, i);
    int64_t available = calcAvailableProduct(good);
    int64_t units = 0;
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
    if (int64_t loaded = helpers::BuyTotal(orders, good); loaded > 0) c.Badge = std::to_string(loaded);
    c.Color = look.Color;
    if (look.Icon) c.Draw = helpers::EmojiThumb(game, good, i);
    c.Blink = logic::hints::IsHintAction(game->Hints, starN, "load", good);
    c.Disabled = units == 0;
    cells.push_back(std::move(c));
  }

  cells.push_back(helpers::HeaderLabel("import-header", "deliver", helpers::kBlue, 10, 3));
  std::vector<std::string> materials = keysOf(dock->Imports);
  for (int64_t j = 0; j < static_cast<int64_t>(materials.size()); j++) {
    const std::string& good = materials[static_cast<size_t>(j)];
    helpers::GoodLook look = helpers::LookGood(good);
    ui::grid::Choice c = goodCell("sell-" + good, 10, j);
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

  cells.push_back(helpers::HeaderLabel("ships-header", "fleet", helpers::kGrey, 4, 6));
  for (int64_t j = 0; j < static_cast<int64_t>(ships.size()); j++) {
    int64_t shipN = ships[static_cast<size_t>(j)];
    models::ItemP ship = game->Get(shipN);
    const models::Trade* o = helpers::OrderOf(ships, orders, shipN);
    ui::grid::Choice c;
    c.Name = "ship-" + std::to_string(shipN);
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
      for (const auto& [good, n] : ship->Inventory) shown = good, amount = n;  // the last one
    }
    if (!shown.empty()) {
      helpers::GoodLook look = helpers::LookGood(shown);
      c.Footer = util::Plural(amount, look.Name);
      if (look.Icon) c.Draw = helpers::EmojiThumb(game, shown, shipN);
      c.Color = look.Color;
    } else {
      c.Footer = std::to_string(ship->HoldSize) + " cargo";
      c.Draw = helpers::ShipThumb(game, ship->Klass);
      c.Color = helpers::kGrey;
    }
    c.Checked = !o->BuyItem.empty() || !o->SellItem.empty();
    cells.push_back(std::move(c));
  }

  bool none = !helpers::AnyOrder(orders);
  cells.push_back(helpers::ClearCell("clear", "Clear", helpers::Bind(this, &ManageState::reset), none));
  cells.push_back(helpers::CommitCell("trade", "apply", helpers::Bind(this, &ManageState::apply), none));

  ui::grid::Choice frame;
  frame.Label = true;
  frame.LeftEdge = frame.RightEdge = helpers::kGrey;
  frame.X = 4;
  frame.Y = 2;
  frame.W = 6;
  frame.H = 6;
  cells.push_back(std::move(frame));
  return cells;
}

void ManageState::buy(const std::string& klass, int64_t shipN) {
  models::Trade* o = helpers::OrderOf(ships, orders, shipN);
  models::ItemP ship = game->Get(shipN);
  if (!o || !ship) return;
  int64_t units = std::min(ship->HoldSize, calcAvailableProduct(klass));
  if (units < 1) return;
  o->BuyItem = klass;
  o->BuyQuantity = units;
  Rebuild();
}

void ManageState::sellAll(const std::string& k, int64_t) {
  helpers::sellAll(*game, ships, orders, k, 0);
  Rebuild();
}

void ManageState::reset() {
  orders = helpers::EmptyOrders(ships);
  Rebuild();
}

void ManageState::apply() {
  game->AddAction(actions::manage::NewManageAction(game, game->Player, dockN, orders));
}

models::StateP NewManageState(models::Game* g, models::StateP prev) {
  auto s = std::make_shared<ManageState>(g, std::move(prev));
  s->Build("Manage " + dockName(*g, s->dockN));
  return s;
}

}  // namespace states::satellite
