/*
 * Repairs the listed ships at the very start of the turn's animation. At t == 0, each listed ship
 * that exists and has positive damage is charged RepairCost to the actor and has its damage
 * cleared. Then PodsSync runs for the actor's location. The class is hidden, and NewAction hands
 * it out as a plain ActionP.
 */
#include "actions/repair/repair.h"

#include "logic/calc/calc.h"
#include "logic/stars/stars.h"
#include "states/helpers/helpers.h"
#include "util/sat.h"

namespace actions::repair {

namespace {

class RepairAction : public states::helpers::SmallAction {
 public:
  RepairAction(models::Game* g, int64_t actor, std::vector<int64_t> o)
      : SmallAction(g, actor), order(std::move(o)) {}

  void Lerp(double t) override {
    // Runs once, on the first frame only.
    if (t != 0) return;
    auto actor = game->Get(actorN);
    if (!actor) return;
    for (int64_t n : order) {
      auto ship = game->Get(n);
      // Negative damage from an edited save would have a negative cost: a payout.
      if (!ship || ship->Damage <= 0) continue;
      // The cost is computed before Damage is set to 0.
      int64_t cost = logic::calc::RepairCost(*ship);
      ship->Damage = 0;
      actor->Coins = util::AddSat(actor->Coins, util::NegSat(cost));
    }
    // Runs even when no ship was repaired.
    logic::stars::PodsSync(*game, actor->AtLocation);
  }

  std::vector<int64_t> order;
};

}  // namespace

models::ActionP NewAction(models::Game* g, int64_t actorN, std::vector<int64_t> order) {
  return std::make_shared<RepairAction>(g, actorN, std::move(order));
}

}  // namespace actions::repair
