#include "actions/deploy/deploy.h"

#include "logic/stars/stars.h"
#include "states/helpers/helpers.h"

namespace actions::deploy {

namespace {

class DeployAction : public states::helpers::SmallAction {
 public:
  DeployAction(models::Game* g, int64_t actor, std::vector<int64_t> s)
      : SmallAction(g, actor), ships(std::move(s)) {}

  void Lerp(double t) override {
    auto actor = game->Get(actorN);
    if (!actor) return;
    int64_t starN = actor->AtLocation;
    if (t == 0) {
      // Decided by the leader alone: a ship listed "at star" may follow no one
      // (SwarmTo 0), and it must join all the same.
      for (int64_t n : ships) {
        auto ship = game->Get(n);
        if (!ship) continue;
        ship->SwarmTo = ship->SwarmTo == actorN ? starN : actorN;
      }
    } else if (t == 1) {
      logic::stars::PodsSync(*game, starN);
      logic::stars::TeamSync(*game, starN);
    }
  }

  std::vector<int64_t> ships;
};

}  // namespace

models::ActionP NewDeployAction(models::Game* g, int64_t actorN, std::vector<int64_t> ships) {
  return std::make_shared<DeployAction>(g, actorN, std::move(ships));
}

}  // namespace actions::deploy
