/*
 * PodsSync makes one pass over the items at a location to gather escorted owners, pod-equipable
 * actors and existing pods, and then adds or deletes pods per actor. TeamSync counts the teams of
 * the ships parked at a warzone star that are not flying, and changes the owner of the star only
 * when exactly one team is found and it differs from the current one.
 */
#include "logic/stars/stars.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace logic::stars {

void PodsSync(models::Game& game, int64_t atLocation) {
  std::set<int64_t> escorted;
  std::vector<models::ItemP> candidates;
  std::map<int64_t, int64_t> pods;  // owner to pod
  for (const auto& [n, it] : game.Items) {
    if (!it || it->AtLocation != atLocation) continue;
    // A ship escorts its owner when it swarms to the owner itself.
    if (it->IsShip && it->OwnerN == it->SwarmTo) escorted.insert(it->OwnerN);
    if (it->IsActor && it->IsPodEquipable) candidates.push_back(it);
    // Later pods of an owner overwrite earlier ones, so at most one pod per owner is deleted and
    // any others stay.
    if (it->IsPod) pods[it->OwnerN] = it->N;
  }
  for (const auto& actor : candidates) {
    bool isEscorted = escorted.count(actor->N) > 0;
    auto pod = pods.find(actor->N);
    if (!isEscorted && pod == pods.end()) {
      auto p = std::make_shared<models::Item>();
      p->IsPod = true;
      p->Name = "escape pod";
      p->Klass = "pod";
      p->OwnerN = actor->N;
      p->SwarmTo = actor->N;
      p->TeamN = actor->N;
      p->AtLocation = actor->AtLocation;
      p->X = actor->X;
      p->Y = actor->Y;
      p->Radius = 0.5;
      p->Color = actor->Color;
      game.Add(p);
    } else if (isEscorted && pod != pods.end()) {
      // Deletes only after the scan, so game.Items is not changed while it is walked.
      game.Del(pod->second);
    }
  }
}

void TeamSync(models::Game& game, int64_t starN) {
  models::ItemP star = game.Get(starN);
  if (!star || !star->IsWarzone) return;
  std::set<int64_t> teams;
  int64_t candidate = 0;
  for (const auto& [n, it] : game.Items) {
    if (!it || !it->IsShip || it->IsFlying) continue;
    if (it->AtLocation != starN || it->SwarmTo != starN) continue;
    teams.insert(it->TeamN);
    candidate = it->TeamN;
  }
  // Two or more teams contest the star. A single team already holding it, or no ships at an unheld
  // star (0 equals 0), leaves the star and its coins as they are.
  if (teams.size() >= 2 || candidate == star->TeamN) return;
  star->Coins = 0;
  if (candidate != 0) {
    star->TeamN = candidate;
    // A team number that names no team still holds the star, in no colour.
    models::ItemP team = game.Get(candidate);
    star->Color = team ? team->Color : kNeutralColor;
  } else {
    star->TeamN = 0;
    star->Color = kNeutralColor;
  }
}

}  // namespace logic::stars
