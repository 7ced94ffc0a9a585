/*
 * Finds routes between stars with an A* search that uses hints::items_dist for both step cost and
 * estimate. It also moves an actor and its followers, the items whose SwarmTo is the actor, along
 * a path. A flight starts with Begin or Prepare. Each hop then calls StepBegin to move to the next
 * star and StepEnd, which ends the flight at the last star. End clears the path and runs a visit
 * for the player.
 */
#include "logic/flight/flight.h"

#include <cmath>
#include <map>

#include "logic/hints/hints.h"
#include "logic/visit/visit.h"

namespace logic::flight {

namespace {

using models::Game;
using models::ItemP;

// Sets the flight flag of the actor's followers (its ships and pod).
void flagFollowers(Game& g, int64_t uid, bool flying, bool resetHeading) {
  for (const auto& [n, it] : g.Items) {
    if (!it || it->SwarmTo != uid) continue;
    it->IsFlying = flying;
    if (resetHeading) it->TmpAInit = false;
  }
}

// A search node: value is the distance travelled from the start, and total adds the items_dist to
// the goal as the estimate.
struct node {
  int64_t point = 0;
  int64_t parent = -1;  // star number of the parent; -1 for the start
  bool hasParent = false;
  double value = 0;
  double total = 0;
};

// NaN sorts after everything, so some node is always picked.
bool smaller(double a, double b) {
  if (std::isnan(a)) return false;
  if (std::isnan(b)) return true;
  return a < b;
}

// A null set allows every star.
bool allowed(const std::set<int64_t>* reachable, int64_t n) {
  return !reachable || reachable->count(n) > 0;
}

std::optional<std::vector<int64_t>> routeCalcReachable(const Game& g,
                                                       const std::set<int64_t>* reachable,
                                                       int64_t a, int64_t b) {
  if (a == b || !allowed(reachable, a) || !allowed(reachable, b)) return std::nullopt;
  ItemP goal = g.Get(b);
  ItemP start = g.Get(a);
  if (!goal || !start) return std::nullopt;

  std::map<int64_t, node> open;
  std::map<int64_t, node> closed;  // picked nodes, kept for the parent chain
  open[a] = node{a, -1, false, 0, hints::items_dist(*start, *goal)};

  while (!open.empty()) {
    // A linear scan finds the lowest total. Ties keep the earlier entry, so among equal totals the
    // lowest star number is expanded first.
    auto best = open.begin();
    for (auto it = std::next(open.begin()); it != open.end(); ++it) {
      if (smaller(it->second.total, best->second.total)) best = it;
    }
    node cur = best->second;
    open.erase(best);
    // Closed nodes are never reopened and anchor the parent chain rebuilt below.
    closed[cur.point] = cur;
    ItemP curItem = g.Get(cur.point);
    if (!curItem) continue;

    for (int64_t n : curItem->Routes) {
      if (!allowed(reachable, n) || closed.count(n)) continue;
      ItemP nItem = g.Get(n);
      if (!nItem) continue;
      // The search stops as soon as the goal appears as a neighbour, before the goal itself is
      // picked from the open set.
      if (n == b) {
        std::vector<int64_t> out;
        // Each closed node appears once on the chain, so this ends.
        for (const node* p = &closed[cur.point];;) {
          // The start has no parent, so it is left out; RouteCalcFull adds it back.
          if (!p->hasParent) break;
          out.push_back(p->point);
          auto up = closed.find(p->parent);
          if (up == closed.end()) break;
          p = &up->second;
        }
        std::vector<int64_t> route(out.rbegin(), out.rend());
        route.push_back(b);
        return route;
      }
      double gv = cur.value + hints::items_dist(*curItem, *nItem);
      auto found = open.find(n);
      if (found == open.end()) {
        open[n] = node{n, cur.point, true, gv, gv + hints::items_dist(*nItem, *goal)};
      } else if (gv < found->second.value) {
        found->second.parent = cur.point;
        found->second.hasParent = true;
        found->second.value = gv;
        found->second.total = gv + hints::items_dist(*nItem, *goal);
      }
    }
  }
  return std::nullopt;
}

}  // namespace

bool Begin(Game& g, int64_t uid, const std::vector<int64_t>& path) {
  ItemP o = g.Get(uid);
  if (!o || path.size() < 2) return false;
  // A new path replaces any old one and restarts at index 0, the current star.
  o->PathN = 0;
  o->Path = path;
  o->IsFlying = true;
  o->TmpAInit = false;
  flagFollowers(g, uid, true, true);
  return true;
}

bool Prepare(Game& g, int64_t n, int64_t target) {
  ItemP o = g.Get(n);
  if (!o) return false;
  auto path = RouteCalcFull(g, nullptr, o->AtLocation, target);
  if (!path) return false;
  return Begin(g, n, *path);
}

void StepBegin(Game& g, int64_t uid) {
  ItemP o = g.Get(uid);
  if (!o || !o->IsFlying || o->Path.empty()) return;
  // A saved path may point anywhere: without a next star there is no hop.
  if (o->PathN < 0 || o->PathN >= int64_t(o->Path.size()) - 1) return;
  int64_t to = o->Path[size_t(o->PathN + 1)];
  if (!g.Get(to)) return;
  o->PathN++;
  o->AtLocation = to;
  // Followers move with the actor and reach the same star in the same step.
  for (const auto& [n, it] : g.Items) {
    if (it && it->SwarmTo == uid) it->AtLocation = to;
  }
}

void StepEnd(Game& g, int64_t uid) {
  ItemP o = g.Get(uid);
  if (!o || !o->IsFlying || o->Path.empty()) return;
  // Only the last index ends the flight; earlier hops leave it running.
  if (o->PathN == int64_t(o->Path.size()) - 1) End(g, uid);
}

void End(Game& g, int64_t uid) {
  ItemP o = g.Get(uid);
  if (!o || !o->IsFlying || o->Path.empty()) return;
  o->Path.clear();
  o->PathN = 0;
  o->IsFlying = false;
  flagFollowers(g, uid, false, false);
  // Only the player's flight ends with a visit of the arrival star.
  if (uid == g.Player) visit::Visit(g, uid);
}

std::optional<std::vector<int64_t>> RouteCalcFull(const Game& g, const std::set<int64_t>* reachable,
                                                  int64_t a, int64_t b) {
  auto r = routeCalcReachable(g, reachable, a, b);
  if (!r) return std::nullopt;
  // Prepends a, since the search result starts after the start star.
  std::vector<int64_t> out;
  out.reserve(r->size() + 1);
  out.push_back(a);
  out.insert(out.end(), r->begin(), r->end());
  return out;
}

}  // namespace logic::flight
