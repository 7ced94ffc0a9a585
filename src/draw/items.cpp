// The galaxy renderer: symbols, meshes, routes, dots and the flight path.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "art/planets/palette.h"
#include "art/planets/planets.h"
#include "art/ships/ships.h"
#include "data/designs.h"
#include "draw/draw.h"
#include "gfx/colors/colors.h"
#include "gfx/gfx.h"
#include "gfx/text/text.h"
#include "logic/calc/calc.h"
#include "platform/random.h"
#include "ui/dev/dev.h"
#include "util/rng.h"
#include "util/sat.h"
#include "util/text.h"

namespace draw {

namespace {

using models::Item;
using ShapeP = std::shared_ptr<gfx::Shape>;
constexpr double kPi = std::numbers::pi;

// Mesh detail per level, indexed by clampQty: a level 2 planet is built with 12, a level 0 one
// with 4.
constexpr int planetDetail[3] = {4, 8, 12};
constexpr int shipDetail[3] = {2, 3, 4};
constexpr int portDetail[3] = {3, 4, 5};

// Keeps the index into the detail tables in range: a level of 5 becomes 2 and one of -1 becomes 0.
int64_t clampQty(int64_t qty) { return std::clamp<int64_t>(qty, 0, 2); }

// The cache key in a kept buffer, so that a hit allocates nothing even for a
// key past the short-string size.
std::string_view cacheKey(std::string_view prefix, int64_t qty) {
  // The returned view points into this buffer, so the next cacheKey call on the same thread
  // overwrites it; callers copy it or rebuild it before using it after other work.
  thread_local std::string key;
  key.assign(prefix);
  key += ':';
  // qty is 0 to 2 here, so it is a single digit: prefix "starport" at level 1 gives "starport:1".
  key += static_cast<char>('0' + qty);
  return key;
}

// Item 42 at level 2 gives "42:2"; cacheKey copies the digits into its own buffer, so returning a
// view of that buffer after digits goes out of scope is fine.
std::string_view itemKey(int64_t n, int64_t qty) {
  char digits[24];
  auto res = std::to_chars(digits, digits + sizeof digits, n);
  return cacheKey({digits, static_cast<size_t>(res.ptr - digits)}, qty);
}

// Looks up with the view itself, so a hit builds no string; returns nullptr on a miss.
const ShapeP* findShape(const models::Game& g, std::string_view key) {
  auto it = g.Shapes.find(key);
  return it == g.Shapes.end() ? nullptr : &it->second;
}

// The key is copied into an owned string for the table, and the reference returned is to the
// stored pointer.
const ShapeP& store(models::Game& g, std::string_view key, ShapeP shape) {
  return g.Shapes.insert_or_assign(std::string(key), std::move(shape)).first->second;
}

// A ship's or the port's colours: fixed for the game's lifetime, new each run.
std::vector<int64_t> randomPalette() {
  // Seeded from the platform's random source on each call, so each newly built ship or port mesh
  // gets its own colours, which the cache then keeps.
  util::RNG rng = util::NewRNG(platform::random::Uint32());
  return art::planets::GenPal(rng);
}

const ShapeP& starShape(models::Game& g, const Item& o, int64_t qty) {
  qty = clampQty(qty);
  std::string_view key = itemKey(o.N, qty);
  if (const ShapeP* hit = findShape(g, key)) return *hit;
  // Each level starts from the item's own seed, so a planet looks the same
  // in every run and after a reload.
  util::RNG rng = util::NewRNG(o.Seed);
  std::unique_ptr<gfx::Shape> shape;
  int scale = planetDetail[qty];
  // The kind is the seed's first draw and the palette is drawn after the mesh, so reordering these
  // calls would change how every planet looks.
  switch (rng.Int() % 6) {
    case 0: shape = art::planets::NewTerra(rng, scale); break;
    case 1: shape = art::planets::NewGaseous(rng, scale); break;
    case 2: shape = art::planets::NewLayered(rng, scale); break;
    case 3: shape = art::planets::NewRivers(rng, scale); break;
    case 4: shape = art::planets::NewRocky(rng, scale); break;
    default: shape = art::planets::NewRough(rng, scale); break;
  }
  shape->Palette = art::planets::GenPal(rng);
  // The key is rebuilt rather than reusing the view above, since that view lives in the shared
  // buffer that any later cacheKey call overwrites.
  return store(g, itemKey(o.N, qty), std::move(shape));
}

const ShapeP& shipShape(models::Game& g, std::string_view klass, int64_t qty) {
  qty = clampQty(qty);
  std::string_view key = cacheKey(klass, qty);
  if (const ShapeP* hit = findShape(g, key)) return *hit;
  // Copied so the key outlives the shared buffer through the lookup, the message and the store.
  std::string k(key);
  const auto& specs = data::SHIP_SPECS();
  auto spec = specs.find(std::string(klass));
  // A missing class and a null spec are handled alike; since each level has its own key, the
  // message appears at most once per class and level.
  if (spec == specs.end() || !spec->second) {
    // Said once: the empty mesh is cached under the key.
    std::printf("OH NO SPEC MISSING %s\n", k.c_str());
    std::fflush(stdout);
    return store(g, k, std::make_shared<gfx::Shape>());
  }
  ShapeP shape = art::ships::SpecToShape(*spec->second, shipDetail[qty]);
  shape->Palette = randomPalette();
  return store(g, k, std::move(shape));
}

const ShapeP& portShape(models::Game& g, int64_t qty) {
  qty = clampQty(qty);
  std::string_view key = cacheKey("starport", qty);
  if (const ShapeP* hit = findShape(g, key)) return *hit;
  ShapeP shape = art::ships::SpecToShape(*data::STARPORT_SPEC(), portDetail[qty]);
  shape->Palette = randomPalette();
  return store(g, cacheKey("starport", qty), std::move(shape));
}

bool contains(const std::vector<int64_t>& v, int64_t n) { return std::find(v.begin(), v.end(), n) != v.end(); }

// Inside the cull rectangle: lower and left edges in, upper and right out.
bool inView(const gfx::ScreenPoint& p) { return p.X >= -192 && p.X < 192 && p.Y >= -128 && p.Y < 128; }

// Skips a null shape, so a missing mesh draws nothing.
void drawMesh(const ShapeP& shape) {
  if (shape) shape->Draw();
}

// Per-frame sets, kept so that a steady frame allocates nothing.
struct Scratch {
  // Star numbers holding one of the player team's satellites.
  std::vector<int64_t> hasSatellite;
  // Unvisited route ends, gathered with duplicates and made unique before drawing.
  std::vector<int64_t> dotEm;
  std::string label;
};

Scratch& scratch() {
  static Scratch s;
  return s;
}

}  // namespace

std::shared_ptr<gfx::Shape> GetStarShape(models::Game& g, const Item& o, int64_t qty) { return starShape(g, o, qty); }
std::shared_ptr<gfx::Shape> GetShipShapeByKlass(models::Game& g, std::string_view klass, int64_t qty) {
  return shipShape(g, klass, qty);
}
std::shared_ptr<gfx::Shape> GetShipShape(models::Game& g, const Item& o, int64_t qty) {
  return shipShape(g, o.Klass, qty);
}
std::shared_ptr<gfx::Shape> GetPortShape(models::Game& g, int64_t qty) { return portShape(g, qty); }

// Builds level 0 meshes for up to maxBuilds visited or current stars that have none cached, and
// returns how many it built; stars already cached are skipped, so repeated calls carry on where
// the last one stopped.
int WarmStars(models::Game& g, int maxBuilds) {
  auto actor = g.PlayerItem();
  if (!actor || maxBuilds <= 0) return 0;
  int built = 0;
  for (const auto& [n, o] : g.Items) {
    if (built >= maxBuilds) break;
    if (!o || !o->IsLocation || o->IsPort || o->IsLocked) continue;
    if (!actor->HasVisited(n) && n != actor->AtLocation) continue;
    if (findShape(g, itemKey(n, 0))) continue;
    starShape(g, *o, 0);
    built++;
  }
  return built;
}

// Draws from rim to rim: a at (0,0) with radius 4 and b at (100,0) with radius 3 give a line from
// (4,0) to (97,0).
void items_line(int64_t color, const Item& a, const Item& b) {
  double dx = b.X - a.X, dy = b.Y - a.Y;
  double d = std::sqrt(dx * dx + dy * dy);
  // Coincident items have no direction between them.
  if (!(d > 0)) return;
  double ux = dx / d, uy = dy / d;
  gfx::ZLine(color, a.X + ux * a.Radius, a.Y + uy * a.Radius, b.X - ux * b.Radius, b.Y - uy * b.Radius);
}

// Joins each vertex to the one skip steps ahead: n 5 gives skip 2 steps (144°), a pentagram, and n
// 4 gives 1 step, a square. The loop draws n+1 lines, the last repeating the first.
void drawStar(int64_t color, double x, double y, double r, int n, double ainc) {
  if (n < 3) n = 5;
  if (ainc == -1) ainc = kPi / 2;
  double inc = 2 * kPi / n;
  double skip = std::floor((n - 1) / 2.0) * inc;
  for (int i = 0; i <= n; i++) {
    double a = i * inc + ainc;
    gfx::ZLine(color, x + r * std::cos(a), y + r * std::sin(a), x + r * std::cos(a + skip), y + r * std::sin(a + skip));
  }
}

void ItemsDraw(models::Game& g, const std::map<int64_t, models::ItemP>& items, bool blinkAtLocation) {
  // Particles go first, so items are drawn over them.
  DrawParts(g);
  Scratch& s = scratch();
  const auto actor = g.PlayerItem();
  const int64_t atLocation = actor ? actor->AtLocation : 0;
  const auto here = g.Get(atLocation);
  auto visited = [&](int64_t n) { return actor && actor->HasVisited(n); };
  auto ownTeam = [&](const Item& o) { return actor && o.TeamN == actor->TeamN; };

  s.hasSatellite.clear();
  for (const auto& [n, o] : items)
    if (o && o->IsSatellite && ownTeam(*o)) s.hasSatellite.push_back(o->AtLocation);

  const double scale = g.Scale;
  // Below 1/16, items at level 0 are drawn as outlines only, with no mesh.
  const bool symbolScale = scale < 1.0 / 16;
  const bool zooming = scale != MapScale;

  for (const auto& [n, op] : items) {
    if (!op) continue;
    Item& o = *op;
    gfx::ScreenPoint sp = gfx::ToScreen(o.X, o.Y);
    // The rectangle is cleared, so an item out of view keeps none from an earlier frame.
    if (!sp.Ok || !inView(sp)) {
      o.TmpRect.reset();
      continue;
    }

    // At scale 1 or more every item is level 2; at scale 0 the current star is level 2 and its
    // route neighbours and the items there are level 1; any other scale gives level 0.
    int64_t level = 0;
    if (scale >= 1) {
      level = 2;
    } else if (scale == 0) {
      if (o.N == atLocation)
        level = 2;
      else if ((here && contains(here->Routes, o.N)) || o.AtLocation == atLocation)
        level = 1;
    }
    bool symbolOnly = level == 0 && symbolScale && !(zooming && o.N == atLocation);

    gfx::ScreenPoint lo = gfx::ToScreen(o.X - o.Radius, o.Y - o.Radius);
    gfx::ScreenPoint hi = gfx::ToScreen(o.X + o.Radius, o.Y + o.Radius);
    // Set before the locked and unvisited skips, so those items still get a screen rectangle.
    o.TmpRect = gfx::rect::Rect{lo.X, lo.Y, hi.X - lo.X, hi.Y - lo.Y};

    if (o.IsLocked) continue;

    // Drawn before the unvisited check, so an own-team location shows its coins even when it is
    // not yet visited.
    if (ownTeam(o) && (o.IsWarzone || o.IsSatellite) && o.Coins > 0) {
      s.label.assign("$");
      util::AppendNumberFormat(s.label, o.Coins);
      gfx::text::Draw(s.label, {o.X, o.Y + o.Radius + 2, 6, 0, 1, o.Color, 0});
    }

    if (o.IsLocation && !visited(o.N) && o.N != atLocation) continue;

    double r = o.Radius;
    int64_t c = o.Color;
    if (o.IsFlying && o.OwnerN != g.Player) c = gfx::colors::MulV(c, 0.5);

    if (blinkAtLocation && o.N == atLocation) {
      c = gfx::colors::Blink(g.T, c, true);
      // Adds 0 to 4/3 to the radius, repeating every 0.5 of g.T.
      r += (std::sin(4 * kPi * g.T) + 1) * 2 / 3;
      if (symbolOnly) {
        gfx::Push();
        gfx::Translate(o.X, o.Y, 0);
        // The direction from the cursor to the item, less a quarter turn because the arrow is
        // drawn along +y, rounded to whole degrees.
        double deg = std::round((std::atan2(sp.Y - ui::dev::MY, sp.X - ui::dev::MX) - kPi / 2) * 180 / kPi);
        gfx::RotateZ(deg * kPi / 180);
        // Divided by the scale, so the arrow keeps the same size on screen; its tip at (0,a)
        // points back at the item from the side away from the cursor.
        double a = 3 / scale;
        gfx::Line(0xFFFFFF, 0, a, -a, 2 * a);
        gfx::Line(0xFFFFFF, 0, a, a, 2 * a);
        gfx::Line(0xFFFFFF, 0, a, 0, 4 * a);
        gfx::Pop();
      }
    }

    if (o.IsPort) {
      if (!symbolOnly) {
        gfx::Push();
        gfx::Translate(o.X, o.Y, 0);
        gfx::RotateX(scale < 1 ? kPi : kPi / 2 + kPi / 16);
        gfx::RotateZ(g.T * kPi / 16);
        gfx::Scale(o.Radius);
        drawMesh(portShape(g, level));
        gfx::Pop();
      }
      // The five-pointed outline is drawn even when only symbols are shown.
      drawStar(c, o.X, o.Y, r, 5, kPi / 2);
      continue;
    }

    auto planet = [&] {
      gfx::Push();
      gfx::Translate(o.X, o.Y, 0);
      gfx::RotateX(scale >= 1 ? kPi + kPi / 16 : -kPi / 2);
      gfx::RotateY(g.T * kPi / 16);
      gfx::Scale(0.85 * o.Radius);
      drawMesh(starShape(g, o, level));
      gfx::Pop();
    };

    // With an own-team satellite the symbol is a diamond (ainc 0, points on the axes) at 1.333
    // times the radius; without one it is a square with corners at 45°.
    if (o.IsLocation && o.Imports.empty()) {
      r *= 1.2;
      if (contains(s.hasSatellite, o.N))
        drawStar(c, o.X, o.Y, 1.333 * r, 4, 0);
      else
        drawStar(c, o.X, o.Y, r, 4, kPi / 4);
      if (!symbolOnly) planet();
      continue;
    }

    // Scale 0.5 gives 18 sides; scale 0 gives 12 except for locations, which get 36.
    int sides = std::clamp(static_cast<int>(36 * scale), 12, 36);
    if (o.IsLocation && scale == 0) sides = 36;
    if (o.IsShip) sides = 3;
    if (o.IsPod) sides = 4;

    // Items docked somewhere turn by TmpA; a free item that is not a location gets no outline.
    if (o.AtLocation != 0) {
      gfx::Push();
      gfx::Translate(o.X, o.Y, 0);
      gfx::RotateZ(o.TmpA);
      gfx::Circle(c, 0, 0, r, sides);
      gfx::Pop();
    } else if (o.IsLocation) {
      if (ownTeam(o)) {
        gfx::Push();
        gfx::Translate(o.X, o.Y, 0);
        gfx::RotateZ(kPi / 2);
        gfx::Circle(c, 0, 0, 1.333 * r, 3);
        gfx::Pop();
      } else {
        gfx::Circle(c, o.X, o.Y, r, sides);
      }
    }

    if (symbolOnly) continue;

    if (o.IsLocation) {
      planet();
    } else if (o.IsShip) {
      gfx::Push();
      gfx::Translate(o.X, o.Y, 0);
      gfx::RotateZ(o.TmpA);
      gfx::RotateY(kPi / 2);
      gfx::Scale(o.Radius);
      drawMesh(shipShape(g, o.Klass, level));
      gfx::Pop();
    }
  }

  // Routes: between visited stars once, from the lower-numbered end; toward
  // an unvisited neighbour fading out, with a blinking dot at its end.
  const bool inPod = actor && logic::calc::ActorHasPod(g, actor->N);
  // Each route is checked from its visited ends only.
  s.dotEm.clear();
  for (const auto& [n, op] : items) {
    if (!op || !op->IsLocation || op->IsLocked || !visited(n)) continue;
    const Item& o = *op;
    for (int64_t bn : o.Routes) {
      auto b = g.Get(bn);
      if (!b) continue;
      bool bVisited = visited(bn);
      // Both ends visited and the other end numbered lower: that end has already drawn this link.
      if (bn < n && bVisited) continue;
      if (b->IsLocked) continue;
      if (!bVisited && inPod) continue;
      // Ends of the same colour keep it; any other pair is drawn in 0x222222, which includes two
      // ends that are both 0x555555.
      int64_t color = b->Color == o.Color ? o.Color : 0x555555;
      if (color == 0x555555) color = 0x222222;
      if (!bVisited) {
        s.dotEm.push_back(bn);
        // Clears the low four bits of each channel: 0xFF0000 becomes 0xF00000.
        color &= 0xF0F0F0;
      }
      items_line(color, o, *b);
    }
  }
  // Sorted and made unique, so a star reached from several visited stars gets one dot.
  std::sort(s.dotEm.begin(), s.dotEm.end());
  s.dotEm.erase(std::unique(s.dotEm.begin(), s.dotEm.end()), s.dotEm.end());
  for (int64_t bn : s.dotEm) {
    auto b = g.Get(bn);
    // A zero-length line drawn as a dot; each number shifts the blink phase, so the dots do not
    // blink together. Each number was found by g.Get in the loop above, so b is non-null here.
    gfx::ZLine(gfx::colors::Blink(static_cast<double>(bn) + g.T, b->Color, true), b->X, b->Y, b->X, b->Y);
  }

  // The rest of the flight path; the hop being flown is not drawn.
  if (actor) {
    const auto& path = actor->Path;
    const int64_t count = static_cast<int64_t>(path.size());
    // Starts one past PathN, with saturation and a floor at 0: with PathN 0 and four stops, it
    // draws stops 1 to 2 and 2 to 3.
    for (int64_t i = std::max<int64_t>(util::AddSat(actor->PathN, 1), 0); i + 1 < count; i++) {
      auto a = g.Get(path[static_cast<size_t>(i)]);
      auto b = g.Get(path[static_cast<size_t>(i + 1)]);
      if (a && b) gfx::ZLine(0xFFFFFF, a->X, a->Y, b->X, b->Y);
    }
  }
}

}  // namespace draw
