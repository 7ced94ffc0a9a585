/*
 * Rebuilds the player's hint list from the game state. CalcHints measures distances from the
 * actor's start location, or from the actor itself when there is none. It gathers the actor's
 * holdings, the free hold of its empty escorts, its own satellites at same-team locations and the
 * locations it has visited. It then emits five priority bands of hints, using nearest to choose
 * each target and a covered set so that a carried good gets at most one deliver or sell hint. The
 * list is stable-sorted with SortHints and stored in game.Hints, where IsHintAction, IsHintDock
 * and IsHintTrade query only the Ok hints at a place.
 */
#include "logic/hints/hints.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "logic/calc/calc.h"
#include "logic/quests/quests.h"
#include "util/sat.h"
#include "util/text.h"

namespace logic::hints {

using models::Hint;
using models::HintP;
using models::Item;
using models::ItemP;

namespace {

// The first item of the list with the least distance to `to` that passes.
template <typename Pred>
ItemP nearest(const std::vector<ItemP>& list, const Item& to, Pred pass) {
  // Null until the first item passes, and null when none does; the strict < keeps the earlier item
  // on equal distances, so list order breaks ties.
  ItemP best;
  double bestD = 0;
  for (const auto& it : list) {
    if (!pass(*it)) continue;
    double d = items_dist(to, *it);
    if (!best || d < bestD) {
      best = it;
      bestD = d;
    }
  }
  return best;
}

HintP hint(int64_t priority, bool ok, int64_t at, int64_t from, int64_t to, const std::string& item,
           const std::string& action, const std::string& cur) {
  auto h = std::make_shared<Hint>();
  h->Ok = ok;
  h->Priority = priority;
  h->At = at;
  h->From = from;
  h->To = to;
  h->Item = item;
  h->Action = action;
  h->Cur = cur;
  return h;
}

// Null entries are skipped; a hint matches if its action equals either name.
bool anyOk(const std::vector<HintP>& hints, int64_t at, const char* a1, const char* a2) {
  for (const auto& h : hints)
    if (h && h->Ok && h->At == at && (h->Action == a1 || h->Action == a2)) return true;
  return false;
}

}  // namespace

double items_dist(const Item& a, const Item& b) { return std::hypot(b.X - a.X, b.Y - a.Y); }

// Two hints equal in all six keys compare false both ways, which lets stable_sort keep them in
// insertion order.
bool SortHints(const Hint& a, const Hint& b) {
  if (a.Priority != b.Priority) return a.Priority < b.Priority;
  if (a.At != b.At) return a.At < b.At;
  if (a.Item != b.Item) return a.Item < b.Item;
  if (a.Label != b.Label) return a.Label < b.Label;
  if (a.Action != b.Action) return a.Action < b.Action;
  return a.Payout < b.Payout;
}

void CalcHints(models::Game& game) {
  std::vector<HintP> out;
  ItemP actorP = game.PlayerItem();
  // Without a player item the game's hints are cleared.
  if (!actorP) {
    game.Hints = std::move(out);
    return;
  }
  const Item& actor = *actorP;
  // While flying, the start is the location at the current path index rather than the one the
  // actor left.
  int64_t start = actor.IsFlying ? actor.PathAt() : actor.AtLocation;
  Item from;                 // where distances from the actor are measured
  std::vector<ItemP> own;    // own satellites, in Items order
  std::vector<ItemP> known;  // visited locations, in Items order
  // Without a start location, measure from the actor itself.
  if (auto st = game.Get(start)) {
    from.X = st->X;
    from.Y = st->Y;
  } else {
    from.X = actor.X;
    from.Y = actor.Y;
  }

  models::IntMap holdings = calc::Inventory(game, actor);
  std::set<std::string> covered;
  int64_t room = 0;
  for (const auto& [n, it] : game.Items) {
    if (!it) continue;
    // room is the largest hold among ships that are owned by and swarm to the actor and carry
    // nothing; with escorts of 5/5 and 3/0 it is 3.
    if (it->OwnerN == actor.N && it->SwarmTo == actor.N && it->UsedStorage == 0)
      room = std::max(room, it->HoldSize);
    if (it->IsSatellite && it->OwnerN == actor.N) {
      auto loc = game.Get(it->AtLocation);
      // A satellite counts as own only where its location's team is the actor's team.
      if (loc && loc->TeamN == actor.TeamN) own.push_back(it);
    }
    if (it->IsLocation && actor.HasVisited(n)) known.push_back(it);
  }

  // 1. Quests ready to hand in at a place.
  for (const auto& q : quests::GetVisibleQuests(game, actor)) {
    // Quests offered anywhere (AtLocation 0) get no hint, nor do quests at 99 progress or less.
    if (q->AtLocation == 0 || quests::Progress(game, actor, *q) <= 99) continue;
    auto loc = quests::QuestLocation(game, actor, *q);
    auto h = hint(1, true, loc.N, actor.AtLocation, loc.N, "", "quest", "to");
    h->Label = quests::SummaryRequirements(quests::GetRequirements(game, actor, *q));
    h->Payout = quests::SummaryRewards(quests::GetRewards(game, actor, *q));
    out.push_back(h);
  }

  // 2. Carried goods an own satellite takes. (The lambdas below capture the
  // loop's binding by an init-capture: clang 14 cannot capture a binding.)
  for (const auto& [good, count] : holdings) {
    auto sat = nearest(own, from, [&, &good = good](const Item& it) { return models::Get(it.Imports, good) > 0; });
    if (!sat) continue;
    // Marking the good stops band 4 from also suggesting a sale of it.
    covered.insert(good);
    out.push_back(hint(2, true, sat->AtLocation, actor.N, sat->N, good, "deliver", "to"));
  }

  // 3. Goods an own satellite is running short of.
  for (const auto& sat : own) {
    for (const auto& [good, v] : sat->Imports) {
      // Short when stock is at most the negated production: stock 2 with production -2 is short,
      // stock 3 is not. A good the actor already carries gets no buy hint.
      if (models::Get(sat->Inventory, good) > util::NegSat(models::Get(sat->Production, good))) continue;
      if (models::Get(holdings, good) >= 1) continue;
      auto star = nearest(known, *sat, [&, &good = good](const Item& it) { return models::Get(it.Exports, good) > 0; });
      if (!star) continue;
      // The hint is Ok only when some empty escort has room, and both At and From are the
      // exporting star.
      out.push_back(hint(3, room > 0, star->N, star->N, sat->N, good, "buy", "from"));
    }
  }

  // 4. Carried goods nobody of ours takes: sell at the nearest buyer.
  for (const auto& [good, count] : holdings) {
    if (covered.count(good)) continue;
    auto star = nearest(known, from, [&, &good = good](const Item& it) { return models::Get(it.Imports, good) > 0; });
    if (!star) continue;
    covered.insert(good);
    auto h = hint(4, true, star->N, actor.N, star->N, good, "sell", "to");
    // Price per unit times the carried count, with a saturating multiply so large counts cannot
    // overflow.
    h->Payout = "$" + util::NumberFormat(util::MulSat(calc::ImportPrice(game, actor.N, star->N, good), count));
    out.push_back(h);
  }

  // 5. Satellite products to load and take to a buyer.
  for (const auto& sat : own) {
    for (const auto& [good, v] : sat->Exports) {
      int64_t stock = models::Get(sat->Inventory, good);
      if (stock == 0) continue;
      auto star = nearest(known, *sat, [&, &good = good](const Item& it) { return models::Get(it.Imports, good) > 0; });
      if (!star) continue;
      auto h = hint(5, room > 0, sat->AtLocation, sat->N, star->N, good, "load", "from");
      h->Getter = util::NumberFormat(stock) + " " + good;
      out.push_back(h);
    }
  }

  std::stable_sort(out.begin(), out.end(), [](const HintP& a, const HintP& b) { return SortHints(*a, *b); });
  game.Hints = std::move(out);
}

bool IsHintAction(const std::vector<HintP>& hints, int64_t at, const std::string& action,
                  const std::string& item) {
  for (const auto& h : hints)
    if (h && h->Ok && h->At == at && h->Action == action && h->Item == item) return true;
  return false;
}

bool IsHintDock(const std::vector<HintP>& hints, int64_t at) { return anyOk(hints, at, "load", "deliver"); }

bool IsHintTrade(const std::vector<HintP>& hints, int64_t at) { return anyOk(hints, at, "buy", "sell"); }

}  // namespace logic::hints
