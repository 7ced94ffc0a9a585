/*
 * Settles the planned trades once the turn's animation finishes. At t == 1, for each ship still
 * present, the actor is paid SellQuantity times SellPrice, then charged BuyQuantity times
 * BuyPrice, and ApplyToShip changes the ship's cargo. Draw forwards to a "trade" progress bar made
 * once, with no callback.
 */
#include "actions/trade/trade.h"

#include "util/sat.h"

namespace actions::trade {

TradeAction::TradeAction(models::Game* g, int64_t actorN, states::helpers::Orders orders)
    : SmallAction(g, actorN),
      orders(std::move(orders)),
      bar_(actions::progress::NewAction(g, actorN, "trade", nullptr)) {}

void TradeAction::Draw(double t) { bar_->Draw(t); }

void TradeAction::Lerp(double t) {
  if (t != 1 || !game) return;
  models::ItemP actor = game->Get(actorN);
  // With the actor or the star() item gone, no coins move and no cargo changes.
  if (!actor || !game->Get(star())) return;
  for (const auto& [shipN, o] : orders) {
    models::ItemP ship = game->Get(shipN);
    if (!ship) continue;  // lost this turn: nothing sold, nothing paid
    // Sell before buying: a ship may be emptied and refilled in one turn.
    if (!o.SellItem.empty())
      actor->Coins = util::AddSat(actor->Coins, util::MulSat(o.SellQuantity, o.SellPrice));
    if (!o.BuyItem.empty())
      actor->Coins = util::AddSat(actor->Coins, util::NegSat(util::MulSat(o.BuyQuantity, o.BuyPrice)));
    // The cargo changes only after both coin steps for this ship.
    states::helpers::ApplyToShip(*ship, o);
  }
}

std::shared_ptr<TradeAction> NewTradeAction(models::Game* g, int64_t actorN,
                                            states::helpers::Orders orders) {
  return std::make_shared<TradeAction>(g, actorN, std::move(orders));
}

}  // namespace actions::trade
