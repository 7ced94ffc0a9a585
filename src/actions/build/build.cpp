/*
 * Adds a satellite built from a kit to the actor's star on the frame where the action starts, and
 * charges the kit's price. NewAction refuses an actor that is gone or cannot pay.
 */
#include "actions/build/build.h"

#include "data/satellites.h"
#include "util/sat.h"

namespace actions::build {

BuildAction::BuildAction(models::Game* g, int64_t actorN, std::string klass)
    : SmallAction(g, actorN), klass(std::move(klass)) {}

void BuildAction::Lerp(double t) {
  // Only t == 0 acts, so the satellite is added and paid for once, however many frames are drawn.
  if (t != 0 || !game) return;
  const auto& kits = data::SATELLITES();
  auto kit = kits.find(klass);
  models::ItemP actor = game->Get(actorN);
  models::ItemP star = actor ? game->Get(actor->AtLocation) : nullptr;
  if (kit == kits.end() || !star) return;
  const data::Satellite& k = kit->second;

  auto s = std::make_shared<models::Item>();
  s->OwnerN = actor->N;
  s->TeamN = actor->TeamN;
  s->Color = k.Color;
  s->IsSatellite = true;
  s->Klass = klass;
  s->Name = k.Name;
  s->Radius = 1;
  // Copies: upgrades change this satellite's maps, never the kit's.
  s->Imports = k.Imports;
  s->Exports = k.Exports;
  s->Production = k.Production;
  s->Limits = k.Limits;
  s->ProductionRate = k.Rate;
  s->X = star->X;
  s->Y = star->Y;
  s->SwarmTo = star->N;
  s->AtLocation = star->N;
  itemN = game->Add(s);
  // The price is taken only after the satellite is added; a missing kit or star returns earlier
  // and costs nothing.
  actor->Coins = util::AddSat(actor->Coins, util::NegSat(k.Price));
}

std::shared_ptr<BuildAction> NewAction(models::Game* g, int64_t actorN, const std::string& klass) {
  models::ItemP actor = g ? g->Get(actorN) : nullptr;
  if (!actor || actor->Coins < data::GetSatellite(klass).Price) return nullptr;
  return std::make_shared<BuildAction>(g, actorN, klass);
}

}  // namespace actions::build
