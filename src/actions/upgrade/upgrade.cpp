/*
 * Pays for and fits satellite upgrades on the first frame of the turn's animation. At t == 0, each
 * chosen ID is looked up in the upgrades of the dock's satellite class. Its price is taken from
 * the actor, the dock marks it as owned, and its result is applied to the dock.
 */
#include "actions/upgrade/upgrade.h"

#include "data/satellites.h"
#include "util/sat.h"

namespace actions::upgrade {

UpgradeAction::UpgradeAction(models::Game* g, int64_t actorN, int64_t dockN,
                             std::vector<std::string> todo)
    : SmallAction(g, actorN), dockN(dockN), todo(std::move(todo)) {}

void UpgradeAction::Lerp(double t) {
  if (t != 0 || !game) return;
  models::ItemP dock = game->Get(dockN);
  models::ItemP actor = game->Get(actorN);
  // The actor's location must also still exist.
  if (!dock || !actor || !game->Get(actor->AtLocation)) return;
  // The upgrades on offer come from the dock's class, not the actor's.
  const data::Satellite& kit = data::GetSatellite(dock->Klass);
  // A repeated ID is charged and applied once per occurrence.
  for (const std::string& id : todo) {
    data::Upgrade u = data::FindUpgrade(kit.Upgrades, id);
    actor->Coins = util::AddSat(actor->Coins, util::NegSat(u.Price));
    dock->Upgrades[id] = 1;
    u.Result.Apply(*dock);
  }
}

std::shared_ptr<UpgradeAction> NewAction(models::Game* g, int64_t actorN, int64_t dockN,
                                         std::vector<std::string> todo) {
  return std::make_shared<UpgradeAction>(g, actorN, dockN, std::move(todo));
}

}  // namespace actions::upgrade
