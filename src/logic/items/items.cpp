/*
 * Advances the galaxy by one tick. Particles age and move first. Items are then grouped by the
 * location they are at, and each group drifts toward that location unless an action is running.
 * Each group, together with copies of the location and of its routed neighbours, is handed to
 * swarm::Settle to push overlaps apart. Last, each located item's heading TmpA turns toward its
 * target. The grouping buffers sit in one function-local static shared by every call and every
 * game.
 */
#include "logic/items/items.h"

#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <vector>

#include "gfx/point/point.h"
#include "logic/swarm/swarm.h"
#include "util/pick.h"

namespace logic::items {

using models::Item;

namespace {

constexpr size_t kMaxParts = 1024;
constexpr double kSpeed = 60;  // units per second toward the location

// Buffers kept from tick to tick so that a steady tick allocates nothing.
struct Scratch {
  std::map<int64_t, std::vector<Item*>> groups;
  std::vector<std::unique_ptr<Item>> obstacles;
  std::vector<Item*> list;
};

Scratch& scratch() {
  static Scratch s;
  return s;
}

}  // namespace

void LoopParts(models::Game& game, double t) {
  auto& parts = game.Parts;
  // Drops the oldest entries so the newest kMaxParts remain; with 1100 parts the first 76 go.
  if (parts.size() > kMaxParts) parts.erase(parts.begin(), parts.end() - kMaxParts);
  // Survivors are compacted in place to the front in their old order; null and expired parts are
  // simply not copied.
  size_t kept = 0;
  for (size_t i = 0; i < parts.size(); i++) {
    models::PartP p = parts[i];
    if (!p) continue;
    p->T += t;
    // Vel and Acc apply once per tick whatever t is; only the age uses seconds.
    if (p->T >= p->Timer) continue;
    if (p->Vel) {
      if (p->Acc) *p->Vel = p->Vel->Add(*p->Acc);
      p->Prev = p->Cur;
      p->Cur = p->Cur.Add(*p->Vel);
    }
    parts[kept++] = std::move(p);
  }
  parts.resize(kept);
}

void Loop(models::Game& game, double t, bool action) {
  LoopParts(game, t);

  Scratch& s = scratch();
  // Clearing each vector rather than the map keeps its capacity for the next tick.
  if (s.groups.size() > 4096) s.groups.clear();  // stale keys of older games
  for (auto& [n, g] : s.groups) g.clear();
  // Items at location 0 belong to no group and neither drift nor turn.
  for (auto& [n, it] : game.Items)
    if (it && it->AtLocation != 0) s.groups[it->AtLocation].push_back(it.get());

  for (auto& [L, group] : s.groups) {
    if (group.empty()) continue;
    // A missing location gives null: its group neither drifts nor gets obstacles, and is only
    // settled among itself.
    Item* loc = game.Get(L).get();
    if (!action && loc) {
      for (Item* it : group) {
        it->TmpX = it->X;
        it->TmpY = it->Y;
        double dx = loc->X - it->X, dy = loc->Y - it->Y;
        double d = std::sqrt(dx * dx + dy * dy);
        if (d < 0.001) continue;
        // Grounded items stop at the rim: a radius 4 ship by a radius 60 star halts once d < 64,
        // while a flying one keeps going to the centre.
        if (L >= 1 && !it->IsFlying && d < it->Radius + loc->Radius) continue;
        // At t = 1/60 this is one unit along the unit vector toward the location.
        it->X += dx / d * kSpeed * t;
        it->Y += dy / d * kSpeed * t;
      }
    }
    // A copy, so the appended obstacles never land in the group kept for the next tick.
    s.list.assign(group.begin(), group.end());
    if (loc) {
      // Copies stand in for the location and its neighbours: they may be
      // pushed, the real ones never move.
      size_t used = 0;
      // Obstacle items come from a pool that only grows; used restarts at 0 for each group.
      auto obstacle = [&](const Item& from) {
        if (used == s.obstacles.size()) s.obstacles.push_back(std::make_unique<Item>());
        Item* o = s.obstacles[used++].get();
        o->X = from.X;
        o->Y = from.Y;
        o->Radius = from.Radius;
        s.list.push_back(o);
      };
      obstacle(*loc);
      for (int64_t r : loc->Routes)
        if (auto n = game.Get(r)) obstacle(*n);
    }
    swarm::Settle(s.list);
  }

  // At most pi radians per second, so half a turn per second.
  const double step = std::numbers::pi * t;
  for (auto& [n, it] : game.Items) {
    if (!it || it->AtLocation == 0) continue;
    double target;
    if (it->IsShip && it->IsFlying) {
      target = std::atan2(it->TmpFocusY - it->Y, it->TmpFocusX - it->X);
    } else {
      Item* loc = game.Get(it->AtLocation).get();
      if (!loc) continue;
      target = std::atan2(loc->Y - it->Y, loc->X - it->X);
    }
    // The first heading snaps to its target instead of turning from zero.
    if (!it->TmpAInit) {
      it->TmpA = target;
      it->TmpAInit = true;
    }
    double d = util::DiffA(target, it->TmpA);
    if (std::abs(d) > step)
      it->TmpA += d > 0 ? step : -step;
    else
      it->TmpA = target;
  }
}

}  // namespace logic::items
