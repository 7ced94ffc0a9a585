/*
 * Plays one hop of a flight: the actor moves in a straight line to a point just short of the next
 * star, and each item following it steers toward a shared parking point beside that star. The
 * constructor fixes the end point and the followers. Lerp(0) begins the step and aims the
 * followers, every Lerp moves them, and Lerp(1) ends the step. Draw adds random exhaust streaks
 * behind each follower.
 */
#include "actions/fly/fly.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "draw/draw.h"
#include "gfx/gfx.h"
#include "logic/flight/flight.h"
#include "platform/random.h"

namespace actions::fly {

namespace {

using gfx::point::Point;
using models::Game;
using models::ItemP;

Disc discOf(const models::Item& o) { return {o.X, o.Y, o.Radius}; }

// The unit vector from a toward b; zero when they coincide.
void unit(double ax, double ay, double bx, double by, double& ux, double& uy) {
  double dx = bx - ax, dy = by - ay;
  double d = std::hypot(dx, dy);
  if (d > 0) {
    ux = dx / d;
    uy = dy / d;
  } else {
    ux = uy = 0;
  }
}

class FlyAction : public models::Action {
 public:
  FlyAction(Game* g, int64_t actorN, ItemP actor, ItemP from, ItemP target)
      : game_(g), actorN_(actorN), actor_(std::move(actor)), From(from->N), Target(target->N),
        target_(std::move(target)) {
    const models::Item& o = *actor_;
    const models::Item& s = *target_;
    double dx = s.X - o.X, dy = s.Y - o.Y;
    double d = std::hypot(dx, dy);
    // With the actor on the star's centre the hop still needs a direction, so +x is taken.
    if (d < 0.001) {
      d = 0.001;
      dx = 0.001;
    }
    // Example: actor of radius 2 at (0, 0), star of radius 6 at (100, 0): travel is 100 - 9 = 91,
    // so the actor stops at (91, 0).
    double travel = d - (s.Radius + o.Radius + 1);
    PrevX = o.X;
    PrevY = o.Y;
    TargetX = o.X + dx / d * travel;
    TargetY = o.Y + dy / d * travel;
    // The followers are fixed here; an item that starts following later is not moved by this hop.
    for (const auto& [n, it] : g->Items) {
      if (it && it->SwarmTo == actorN) Ships.push_back(it);
    }
    std::sort(Ships.begin(), Ships.end(),
              [](const ItemP& a, const ItemP& b) { return sortFlagShip(*a, *b); });
  }

  models::About About() override { return {"flying", actorN_, From, Target, 5}; }

  void Zoom() override { draw::CameraFly(*game_, actorN_); }

  void Lerp(double t) override {
    Game& g = *game_;
    models::Item& o = *actor_;
    if (t == 0) start(g);
    o.X = TargetX * t + PrevX * (1 - t);
    o.Y = TargetY * t + PrevY * (1 - t);
    for (const ItemP& s : Ships) follow(*s, t);
    if (t == 1) logic::flight::StepEnd(g, actorN_);
  }

  void Draw(double) override {
    if (actor_->Path.empty()) return;
    constexpr int64_t palette[9] = {0xFFFFFF, 0x55FFFF, 0x55AAFF, 0x5555FF, 0x00AAAA,
                                    0x0055AA, 0x0000AA, 0x005555, 0x000055};
    for (const ItemP& sp : Ships) {
      const models::Item& s = *sp;
      // A saved radius may be huge or not a number.
      double r = s.Radius;
      // A NaN radius fails r >= 1 and gets none; 4.9 gives 4 streaks, and anything from 64 up
      // gives 64.
      int n = r >= 1 ? int(std::min<double>(r, kMaxStreaks)) : 0;
      double h = s.TmpA;
      for (int i = 0; i < n; i++) {
        // Each streak ends near the point 128 behind heading TmpA, offset by a quarter radius at a
        // random angle, in a random colour.
        double phi = 2 * std::numbers::pi * platform::random::Float64();
        int64_t c = palette[platform::random::Intn(9)];
        gfx::ZGradient3D(c, 0xAA0000, 16, Point{s.X, s.Y, 0},
                         Point{s.X - 128 * std::cos(h) + std::cos(phi) * r * 0.25,
                               s.Y - 128 * std::sin(h) + std::sin(phi) * r * 0.25, 0},
                         0);
      }
    }
  }

 private:
  // The hop's start: the path index moves on and each follower gets its aim.
  void start(Game& g) {
    logic::flight::StepBegin(g, actorN_);
    if (Ships.empty()) return;
    // Areas weigh the centre, and the disc gets the radius of one circle holding their total area.
    double area = 0, cx = 0, cy = 0;
    for (const ItemP& s : Ships) {
      double a = std::numbers::pi * s->Radius * s->Radius;
      area += a;
      cx += s->X * a;
      cy += s->Y * a;
    }
    Disc disc;
    if (area > 0 && std::isfinite(area)) {
      disc = {cx / area, cy / area, std::sqrt(area / std::numbers::pi)};
    } else {
      // No area to weigh by: the plain mean.
      cx = cy = 0;
      for (const ItemP& s : Ships) {
        cx += s->X;
        cy += s->Y;
      }
      double k = double(Ships.size());
      disc = {cx / k, cy / k, 0};
    }
    const models::Item& o = *actor_;
    Disc prev, next;
    bool hasPrev = false, hasNext = false;
    int64_t pn = o.PathN;
    int64_t len = int64_t(o.Path.size());
    // The path entries either side of index PathN as StepBegin left it; an index out of range or a
    // missing item leaves that side out.
    if (pn >= 1 && pn - 1 < len) {
      if (ItemP p = g.Get(o.Path[size_t(pn - 1)])) {
        prev = discOf(*p);
        hasPrev = true;
      }
    }
    if (pn >= 0 && pn < len - 1) {
      if (ItemP p = g.Get(o.Path[size_t(pn + 1)])) {
        next = discOf(*p);
        hasNext = true;
      }
    }
    Point pt = calcTargetPoint(disc, discOf(*target_), hasPrev ? &prev : nullptr,
                               hasNext ? &next : nullptr);
    for (const ItemP& sp : Ships) {
      models::Item& s = *sp;
      // The aim lies half as far again beyond the parking point, as seen from the disc's centre.
      s.TmpFocusX = pt.X + (pt.X - disc.X) * 0.5;
      s.TmpFocusY = pt.Y + (pt.Y - disc.Y) * 0.5;
      s.TmpPrevX = s.X;
      s.TmpPrevY = s.Y;
      s.TmpDx = pt.X - s.X;
      s.TmpDy = pt.Y - s.Y;
      s.TmpSmooth = 0;
    }
  }

  // Followers lag behind a schedule toward their aim and close in smoothly.
  static void follow(models::Item& s, double t) {
    double fx = s.TmpFocusX, fy = s.TmpFocusY;
    // The schedule runs from the start toward the aim at t / 1.5, so it is two thirds of the way
    // there at t == 1.
    double sx = s.TmpPrevX + (fx - s.TmpPrevX) * (t / 1.5);
    double sy = s.TmpPrevY + (fy - s.TmpPrevY) * (t / 1.5);
    double scheduled = std::hypot(fx - sx, fy - sy);
    double now = std::hypot(fx - s.X, fy - s.Y);
    // Moves only while behind schedule, by a running average of the lag. Example: start 0, aim
    // 150, t 0.3, average 0: the schedule is at 30, the lag is 150 - 120 = 30, and the step is
    // 0.05 × 30 = 1.5.
    double step = 0.95 * s.TmpSmooth + (1 - 0.95) * std::max(0.0, now - scheduled);
    s.TmpSmooth = step;
    if (now > 0) {
      s.X += (fx - s.X) / now * step;
      s.Y += (fy - s.Y) / now * step;
    }
  }

  Game* game_;
  int64_t actorN_;
  ItemP actor_;
  int64_t From;
  int64_t Target;
  ItemP target_;
  double PrevX = 0, PrevY = 0;
  double TargetX = 0, TargetY = 0;
  std::vector<ItemP> Ships;
};

}  // namespace

bool sortFlagShip(const models::Item& a, const models::Item& b) {
  if (a.Radius != b.Radius) return a.Radius > b.Radius;
  return a.N < b.N;
}

Point calcTargetPoint(const Disc& a, const Disc& b, const Disc* prev, const Disc* next) {
  double reach = a.Radius + b.Radius;
  // With both neighbours, the point lies reach from b along the bisector of the directions to the
  // next and previous stars. Example: b (100, 0), previous (0, 0), next (100, 50), reach 10 gives
  // (92.93, 7.07). Opposite directions cancel and fall through.
  if (prev && next) {
    double nx, ny, px, py;
    unit(b.X, b.Y, next->X, next->Y, nx, ny);
    unit(b.X, b.Y, prev->X, prev->Y, px, py);
    double ux = nx + px, uy = ny + py;
    double ul = std::hypot(ux, uy);
    if (ul != 0) return {b.X + ux / ul * reach, b.Y + uy / ul * reach, 0};
  }
  double dx = b.X - a.X, dy = b.Y - a.Y;
  double d = std::hypot(dx, dy);
  // Coincident centres have no line between them: take any direction.
  if (d == 0) return {a.X - reach, a.Y, 0};
  // Otherwise the point on the line from a to b, reach short of b's centre: a (0, 0), b (100, 0),
  // reach 10 gives (90, 0).
  return {a.X + dx / d * (d - reach), a.Y + dy / d * (d - reach), 0};
}

models::ActionP NewAction(Game* g, int64_t actorN) {
  if (!g) return nullptr;
  ItemP o = g->Get(actorN);
  if (!o) return nullptr;
  int64_t pn = o->PathN;
  // Saved numbers may hold anything: no arithmetic on PathN before the check.
  if (pn < 0 || pn >= int64_t(o->Path.size()) - 1) return nullptr;
  ItemP from = g->Get(o->Path[size_t(pn)]);
  ItemP target = g->Get(o->Path[size_t(pn + 1)]);
  if (!from || !target) return nullptr;
  return std::make_shared<FlyAction>(g, actorN, o, from, target);
}

}  // namespace actions::fly
