/*
 * Moves the planned cargo between ships and a dock once the turn's animation finishes. At t == 1,
 * for each ship still present, Lerp adds what the ship sells to the dock's inventory, takes what
 * it buys out of that inventory, and then lets ApplyToShip change the ship's own cargo. Draw only
 * forwards to a "transfer" progress bar built in the constructor with no callback, so the bar
 * moves nothing itself.
 */
#include "actions/manage/manage.h"

#include "util/sat.h"

namespace actions::manage {

ManageAction::ManageAction(models::Game* g, int64_t actorN, int64_t dockN,
                           states::helpers::Orders orders)
    : SmallAction(g, actorN),
      dockN(dockN),
      orders(std::move(orders)),
      bar_(actions::progress::NewAction(g, actorN, "transfer", nullptr)) {}

void ManageAction::Draw(double t) { bar_->Draw(t); }

void ManageAction::Lerp(double t) {
  // Only the call with t exactly 1 moves cargo; every earlier frame, and a null game, leaves
  // everything untouched.
  if (t != 1 || !game) return;
  models::ItemP dock = game->Get(dockN);
  if (!dock || !game->Get(actorN) || !game->Get(star())) return;
  for (const auto& [shipN, o] : orders) {
    models::ItemP ship = game->Get(shipN);
    if (!ship) continue;
    // Unload before loading: a ship may deliver and load in one turn.
    if (!o.SellItem.empty()) {
      // operator[] creates a zero entry for an item the dock does not stock yet, so a first
      // delivery starts from 0.
      int64_t& stock = dock->Inventory[o.SellItem];
      stock = util::AddSat(stock, o.SellQuantity);
    }
    if (!o.BuyItem.empty()) {
      int64_t& stock = dock->Inventory[o.BuyItem];
      // The bought quantity is negated and added, mirroring the sale above.
      stock = util::AddSat(stock, util::NegSat(o.BuyQuantity));
    }
    states::helpers::ApplyToShip(*ship, o);
  }
}

std::shared_ptr<ManageAction> NewManageAction(models::Game* g, int64_t actorN, int64_t dockN,
                                              states::helpers::Orders orders) {
  return std::make_shared<ManageAction>(g, actorN, dockN, std::move(orders));
}

}  // namespace actions::manage
