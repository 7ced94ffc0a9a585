/*
 * Creates the ordered ships beside the buyer on the first frame of the turn's animation, and
 * deducts each ship's price as it is added. The order map is walked in key order, and the star's
 * pods are synced once all ships exist.
 */
#include "actions/buy/buy.h"

#include "data/ships.h"
#include "logic/stars/stars.h"
#include "states/helpers/helpers.h"
#include "util/sat.h"

namespace actions::buy {

namespace {

class BuyAction : public states::helpers::SmallAction {
 public:
  BuyAction(models::Game* g, int64_t actor, std::map<std::string, int64_t> o)
      : SmallAction(g, actor), order(std::move(o)) {}

  void Lerp(double t) override {
    // Only t == 0 acts, so the ships are bought once per action however many frames are drawn.
    if (t != 0) return;
    auto actor = game->Get(actorN);
    if (!actor) return;
    for (const auto& [klass, count] : order) {
      const auto& row = data::GetShip(klass);
      // A count of zero or below adds nothing and costs nothing. Each ship is charged on its own,
      // so 3 ships of price 100 take 300.
      for (int64_t i = 0; i < count; i++) {
        auto s = std::make_shared<models::Item>();
        s->OwnerN = actor->N;
        s->TeamN = actor->TeamN;
        s->Color = actor->Color;
        s->Klass = klass;
        s->Name = row.Name;
        s->Radius = row.Radius;
        s->Attack = row.Attack;
        s->Shield = row.Shield;
        s->HoldSize = row.HoldSize;
        s->IsWarship = row.IsWarship;
        s->IsShip = true;
        s->X = actor->X;
        s->Y = actor->Y;
        s->AtLocation = actor->AtLocation;
        s->SwarmTo = actor->N;
        game->Add(s);
        actor->Coins = util::AddSat(actor->Coins, util::NegSat(row.Price));
      }
    }
    logic::stars::PodsSync(*game, actor->AtLocation);
  }

  std::map<std::string, int64_t> order;
};

}  // namespace

models::ActionP NewAction(models::Game* g, int64_t actorN, std::map<std::string, int64_t> order) {
  return std::make_shared<BuyAction>(g, actorN, std::move(order));
}

}  // namespace actions::buy
