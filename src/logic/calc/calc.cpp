/*
 * Derives read-only answers from a models::Game: trade prices from a good's base price scaled by
 * team and import status, repair costs, flight reach from an actor's visited stars and their
 * routes, and battle conditions from the warships at a location. Several functions scan all of
 * game.Items on each call. Missing items give neutral results such as 0, false or an empty set
 * rather than errors.
 */
#include "logic/calc/calc.h"

#include <cmath>
#include <limits>

#include "data/data.h"
#include "util/sat.h"
#include "util/text.h"

namespace logic::calc {

using models::Item;

namespace {

// These factors apply when the actor and the star share a team: for a good priced 100, the star
// pays 137 and asks 37.
constexpr double kSameTeamImport = 1.36603;
constexpr double kSameTeamExport = 0.732048344472669;

double price(const std::string& good) {
  const data::Good* g = data::FindGood(good);
  return g ? static_cast<double>(g->Price) : 0;
}

// A missing item has team 0, so an unknown actor matches any star of team 0.
int64_t teamOf(const models::Game& game, int64_t n) {
  auto it = game.Get(n);
  return it ? it->TeamN : 0;
}

bool visited(const Item* actor, int64_t n) { return actor && actor->HasVisited(n); }

// Some route of loc leads to a location the actor has visited.
bool bordersKnown(const Item& loc, const Item* actor) {
  for (int64_t r : loc.Routes)
    if (visited(actor, r)) return true;
  return false;
}

bool isWarshipAt(const Item& it, int64_t at) { return it.IsShip && it.IsWarship && it.AtLocation == at; }

}  // namespace

int64_t Round(double x) {
  if (std::isnan(x)) return 0;
  double r = std::round(x);
  // Casting a double outside the int64_t range is undefined, so such results are clamped before
  // the cast.
  if (r >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
  if (r <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(r);
}

int64_t ImportPrice(const models::Game& game, int64_t actorN, int64_t starN, const std::string& good) {
  auto star = game.Get(starN);
  double f = star && teamOf(game, actorN) == star->TeamN ? kSameTeamImport : 1;
  // A missing star, or an absent or zero import entry, quarters the price. A good priced 100 then
  // fetches 25, or 34 at a same-team star (136.603 × 0.25).
  if (!star || models::Get(star->Imports, good) == 0) f *= 0.25;
  return Round(price(good) * f);
}

int64_t ExportPrice(const models::Game& game, int64_t actorN, int64_t starN, const std::string& good) {
  auto star = game.Get(starN);
  double g = star && teamOf(game, actorN) == star->TeamN ? kSameTeamExport : 1;
  return Round(price(good) * (0.5 * g));
}

int64_t RepairCost(const Item& ship) {
  // A class priced 100 with shield 4 and damage 1 costs 50 × 1/4 = 12.5, rounded to 13. No
  // positive shield gives 0, which also avoids a division by zero.
  if (ship.Shield <= 0) return 0;
  double half = 0.5 * static_cast<double>(data::GetShip(ship.Klass).Price);
  return Round(half * static_cast<double>(ship.Damage) / static_cast<double>(ship.Shield));
}

bool ActorHasPod(const models::Game& game, int64_t n) {
  for (const auto& [k, it] : game.Items)
    if (it && it->IsPod && it->OwnerN == n) return true;
  return false;
}

bool CanFlyTo(const models::Game& game, int64_t uid, int64_t sid) {
  auto star = game.Get(sid);
  // The lock is checked before the visit, so a visited but locked star stays closed.
  if (!star || star->IsLocked) return false;
  auto actor = game.Get(uid);
  if (visited(actor.get(), sid)) return true;
  // With a pod only visited stars are open; without one, stars one route beyond them are open too.
  if (ActorHasPod(game, uid)) return false;
  return bordersKnown(*star, actor.get());
}

std::set<int64_t> ReachableStarIDs(const models::Game& game, int64_t userN, int64_t src, int64_t dst) {
  std::set<int64_t> out;
  auto actor = game.Get(userN);
  for (const auto& [n, it] : game.Items)
    if (it && it->IsLocation && !it->IsLocked && visited(actor.get(), n)) out.insert(n);
  if (!ActorHasPod(game, userN)) {
    for (int64_t end : {src, dst}) {
      auto loc = game.Get(end);
      if (loc && !loc->IsLocked && bordersKnown(*loc, actor.get())) out.insert(end);
    }
  }
  return out;
}

bool CanBattleAt(const models::Game& game, int64_t atLocation) {
  bool any = false;
  int64_t team = 0;
  for (const auto& [n, it] : game.Items) {
    if (!it || !isWarshipAt(*it, atLocation)) continue;
    if (!any) {
      any = true;
      team = it->TeamN;
    } else if (it->TeamN != team) {
      return true;
    }
  }
  return false;
}

bool ActorCanBattleAt(const models::Game& game, int64_t actorN, int64_t atLocation) {
  if (!CanBattleAt(game, atLocation)) return false;
  for (const auto& [n, it] : game.Items)
    if (it && isWarshipAt(*it, atLocation) && it->OwnerN == actorN) return true;
  return false;
}

models::IntMap Inventory(const models::Game& game, const Item& player) {
  models::IntMap out;
  for (const auto& [k, v] : player.Inventory)
    if (!k.starts_with("_")) out[k] = v;
  for (const auto& [n, it] : game.Items) {
    // Only ships both owned by and swarming to the player count. Their cargo, underscored keys
    // included, is summed with saturation.
    if (!it || !it->IsShip || it->OwnerN != player.N || it->SwarmTo != player.N) continue;
    for (const auto& [k, v] : it->Inventory) out[k] = util::AddSat(models::Get(out, k), v);
  }
  return out;
}

int64_t SatelliteAt(const models::Game& game, int64_t atLocation) {
  for (const auto& [n, it] : game.Items)
    if (it && it->IsSatellite && it->AtLocation == atLocation) return n;
  return 0;
}

std::string CashStr(const models::Game& game) {
  auto p = game.PlayerItem();
  return "$" + util::NumberFormat(p ? p->Coins : 0);
}

}  // namespace logic::calc
