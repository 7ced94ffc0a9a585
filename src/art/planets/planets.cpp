/*
 * Builds the six kinds of planet. In start, each generator reseeds the shared noise field from the
 * RNG and picks a sphere; it then assigns face values with the field helpers and hands over to
 * finish. finish attaches a Deco with optional rings, an atmosphere, city lights and circles on
 * land faces of value 2, and optional craters, then recomputes either the whole shape or only its
 * colours. Every random choice comes from the one RNG in a fixed order, so a change in any draw
 * count shifts all later draws, including a palette drawn afterwards. Deco::Draw renders the
 * decorations through nCircle and gfx::ZLine3D.
 */
#include "art/planets/planets.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "art/planets/fields.h"
#include "art/shapes/shapes.h"
#include "gfx/gfx.h"

namespace art::planets {
namespace {

constexpr double kPi = std::numbers::pi;

using Maker = std::unique_ptr<gfx::Shape> (*)(int);
constexpr Maker newSphere[3] = {art::shapes::NewGeodesicSphere, art::shapes::NewHexasphere,
                                art::shapes::NewUVSphere};

// The noise is seeded before the sphere draw; swapping the two changes the planet each seed gives.
std::unique_ptr<gfx::Shape> start(RNG& rng, int scale) {
  nextNoise(rng);
  auto p = anySphere(rng, scale);
  p->SetColors(0, -1, 5);
  return p;
}

// What the city decorations of one land face need of osnF(centre * detail,
// its): whether it is above the lights' threshold, and the sum itself where
// it reaches the circles' cut-off (elsewhere NaN).
struct Land {
  bool lit = false;
  double circle = std::numeric_limits<double>::quiet_NaN();
};

// Returns one entry per face, by index; faces of any other value keep the default, unlit with a
// NaN circle.
std::vector<Land> landNoise(const gfx::Shape& cells, double detail, int its, double minNoise, double cutOff) {
  std::vector<Land> out(cells.Faces.size());
  for (size_t i = 0; i < cells.Faces.size(); i++) {
    const gfx::Face& f = *cells.Faces[i];
    if (f.Value != 2) continue;
    OctaveSum a(f.Center.Mul(detail), its);
    // Octaves until both answers are known, or all of them.
    while (!a.done()) {
      // lo and hi bound the final sum; the loop stops once the lit answer is settled and hi
      // already rules out a circle.
      bool litKnown = a.hi() <= minNoise || a.lo() > minNoise;
      if (litKnown && a.hi() < cutOff) break;
      a.next();
    }
    // An early stop leaves lo and hi on the same side of minNoise, so lo decides; after the last
    // octave the sum itself decides.
    out[i].lit = a.done() ? a.sum() > minNoise : a.lo() > minNoise;
    // A face that stopped early had hi below cutOff, so it correctly gets no circle.
    if (a.done() && a.sum() >= cutOff) out[i].circle = a.sum();
  }
  return out;
}

void cityLights(gfx::Shape& cells, Deco& deco, int color, const std::vector<Land>& land) {
  for (size_t i = 0; i < cells.Faces.size(); i++) {
    gfx::Face* f = cells.Faces[i].get();
    if (f->Value != 2) continue;
    // A second, finer field (centre times 17, four octaves, strictly above 0) thins out the lit
    // faces; a light is a dot with radius 0.
    if (land[i].lit && OctaveSum(f->Center.Mul(17), 4).above(0, false)) deco.greeble.push_back({f, color, true, 0});
  }
}

void cityCircles(gfx::Shape& cells, Deco& deco, int color, double cutOff, const std::vector<Land>& land) {
  for (size_t i = 0; i < cells.Faces.size(); i++) {
    gfx::Face* f = cells.Faces[i].get();
    if (f->Value != 2) continue;
    double a = land[i].circle;
    // A NaN fails this comparison, so faces with no circle sum are skipped.
    if (a >= cutOff) {
      // Maps a sum from cutOff to 1 onto radii 0.01 to 0.02, with sums past 1 capped; with cutOff
      // 0.95, a sum of 0.975 gives 0.015.
      double r = (std::clamp(a, 0.0, 1.0) - cutOff) * 0.01 / (1 - cutOff) + 0.01;
      deco.greeble.push_back({f, color, false, r});
    }
  }
}

// moved: some step has moved the points since the sphere's Calc; otherwise
// only values and colour indices changed, and the edge colours are all that
// a new Calc would change.
void finish(RNG& rng, gfx::Shape& p, int scale, bool rings, bool craters, bool moved) {
  auto deco = std::make_shared<Deco>();
  // Things keep raw pointers into p.Faces, so those face objects must stay alive as long as the
  // Deco is drawn.
  p.Deco = deco;
  // Rings draw from the RNG before the atmosphere does; this order fixes which values each one
  // gets.
  if (rings) addRings(rng, p, *deco, scale);
  addAtmosphere(rng, p, *deco, scale);
  // Lights and circles read the same sum at each land face.
  const std::vector<Land> land = landNoise(p, 5, 4, 0.15, 0.95);
  cityLights(p, *deco, 4, land);
  cityCircles(p, *deco, 4, 0.95, land);
  // Craters take colour 2 and radii 0.05 to 0.25 where a three-octave sum at the centre times 3
  // reaches 0.95.
  if (craters) addCraters(p, *deco, 2, 0.05, 0.25, 3, 3, 0.95);
  if (moved) {
    p.Calc();
  } else {
    p.CalcColors();
  }
}

// Land (2) where the field marked a value, sea (1, drawn as a grid) elsewhere.
void landAndSea(gfx::Shape& p) {
  for (auto& f : p.Faces) {
    if (f->Value != 0) {
      f->Value = 2;
    } else {
      f->Value = 1;
      f->CellColor = -1;
    }
  }
}

void regions(gfx::Shape& p, double detail, int values) {
  cellsSimplexStarts(p, detail, values);
  for (auto& f : p.Faces) {
    // Folds any value into 1 to 3: 0 and 3 give 1, 4 gives 2 and 5 gives 3.
    f->Value = f->Value % 3 + 1;
    f->RegionColor = 2;
  }
}

}  // namespace

std::unique_ptr<gfx::Shape> anySphere(RNG& rng, int depth) {
  int64_t i = rng.Intn(3);
  // The clamp keeps an out-of-range draw from indexing past the three-entry table.
  return newSphere[std::clamp<int64_t>(i, 0, 2)](depth);
}

std::unique_ptr<gfx::Shape> NewTerra(RNG& rng, int scale) {
  auto p = start(rng, scale);
  // Random excludes its upper bound, so v is 2 or 3.
  int v = static_cast<int>(rng.Random(2, 4));
  cellsSimplex(*p, v, 3, 3, 0);
  // The coin flip uses a draw whichever way it lands, so the draws after it never shift with the
  // branch.
  if (rng.Intn(2) == 0) cellsRemoveGaps(*p, 2);
  landAndSea(*p);
  finish(rng, *p, scale, false, false, false);
  return p;
}

std::unique_ptr<gfx::Shape> NewGaseous(RNG& rng, int scale) {
  auto p = start(rng, scale);
  cellsSimplexSwirl(*p, 1.5, 3, 1, 0);
  cellsRemoveGaps(*p, 2);
  cellsSwirl(*p, kPi / 2);
  landAndSea(*p);
  // The swirl moves the points, so this is the one generator that passes moved as true.
  finish(rng, *p, scale, true, false, true);
  return p;
}

std::unique_ptr<gfx::Shape> NewLayered(RNG& rng, int scale) {
  auto p = start(rng, scale);
  std::vector<int> layers = {1, 2, 2, 3};
  if (rng.Intn(2) == 0) layers = {5, 2, 3, 4};
  cellsSimplexLayers(*p, layers, 2, 2);
  if (rng.Intn(2) == 0) cellsRemoveGaps(*p, 2);
  // Layer value 1 gets no cell colour, as sea does in landAndSea.
  for (auto& f : p->Faces)
    if (f->Value == 1) f->CellColor = -1;
  finish(rng, *p, scale, false, false, false);
  return p;
}

std::unique_ptr<gfx::Shape> NewRivers(RNG& rng, int scale) {
  auto p = start(rng, scale);
  cellsSimplexStarts(*p, 2, 4);
  markRivers(*p);
  finish(rng, *p, scale, false, false, false);
  return p;
}

std::unique_ptr<gfx::Shape> NewRocky(RNG& rng, int scale) {
  auto p = start(rng, scale);
  regions(*p, 2.5, 5);
  finish(rng, *p, scale, false, false, false);
  return p;
}

std::unique_ptr<gfx::Shape> NewRough(RNG& rng, int scale) {
  auto p = start(rng, scale);
  regions(*p, 2.5, 5);
  removeEdges(*p);
  finish(rng, *p, scale, false, true, false);
  return p;
}

int calcDetail(int detail) { return std::max(8 * detail, 12); }

void addRings(RNG& rng, gfx::Shape&, Deco& deco, int detail) {
  deco.rings.clear();
  for (int i = 0; i < 12; i++) {
    double x = rng.Randomf(-1.0 / 64, 1.0 / 64);
    int k = static_cast<int>(rng.Intn(5));
    // Twelve rings spaced 1/36 apart from radius 1.5, each jittered by up to 1/64, with palette
    // colour 1 to 5; each ring uses two draws.
    deco.rings.push_back({calcDetail(detail), 1.5 + i / 36.0 + x, k + 1});
  }
}

void addAtmosphere(RNG& rng, gfx::Shape&, Deco& deco, int detail) {
  double r = rng.Randomf(1.0625, 1.1875);
  // Appends rather than clearing first, unlike addRings.
  deco.atmos.push_back({calcDetail(detail), r, 5});
}

void addCityLights(gfx::Shape& cells, Deco& deco, int color, double detail, int its, double minNoise) {
  // A cut-off no sum reaches: no circle is asked for.
  cityLights(cells, deco, color, landNoise(cells, detail, its, minNoise, std::numeric_limits<double>::infinity()));
}

void addCityCircles(gfx::Shape& cells, Deco& deco, int color, double detail, int its, double cutOff) {
  // Lights ruled out from the start, so only the cut-off decides.
  cityCircles(cells, deco, color, cutOff,
              landNoise(cells, detail, its, -std::numeric_limits<double>::infinity(), cutOff));
}

void addCraters(gfx::Shape& cells, Deco& deco, int color, double minRadius, double maxRadius,
                double detail, int its, double cutOff) {
  for (auto& f : cells.Faces) {
    // Every face is tried, not only land.
    OctaveSum s(f->Center.Mul(detail), its);
    while (!s.done() && s.hi() >= cutOff) s.next();
    if (!s.done()) continue;  // below the cut-off whatever the octaves left add
    double a = s.sum();
    if (a >= cutOff) {
      // The same mapping as the city circles, onto minRadius to maxRadius: with 0.05, 0.25 and
      // cut-off 0.95, a sum of 0.975 gives 0.15.
      double r = (maxRadius - minRadius) * (std::clamp(a, 0.0, 1.0) - cutOff) / (1 - cutOff) + minRadius;
      deco.greeble.push_back({f.get(), color, false, r});
    }
  }
}

void nCircle(int64_t c, const gfx::Point& p, const gfx::Point& norm, double r, int n, int64_t faceN) {
  if (n <= 0) n = 12;
  // The frame: norm x (1, 0, 0), or norm x (0, 1, 0) when the normal lies
  // along the x axis; a zero normal draws in the YZ plane.
  gfx::Point u = norm.Cross({1, 0, 0});
  double n2 = norm.Dot(norm);
  // The negated comparison also treats a NaN length as a failure. For (1, 1e-12, 0), the cross
  // with x has a squared length near 1e-24, so it falls back to y.
  if (!(u.Dot(u) > 1e-12 * n2)) u = norm.Cross({0, 1, 0});
  gfx::Point w;
  if (!(n2 > 0) || !(u.Dot(u) > 0)) {
    u = {0, 1, 0};
    w = {0, 0, 1};
  } else {
    u = u.Normalize();
    // w is perpendicular to both norm and u, so u and w span the plane of the circle.
    w = norm.Cross(u).Normalize();
  }
  gfx::Point prev = p.Add(u.Mul(r));
  const double step = 2 * kPi / n;
  // Running from angle step to 2π draws exactly n segments, closing on the first point up to
  // rounding.
  for (int i = 1; i <= n; i++) {
    double t = i * step;
    gfx::Point next = p.Add(u.Mul(r * std::cos(t))).Add(w.Mul(r * std::sin(t)));
    gfx::ZLine3D(c, prev, next, faceN);
    prev = next;
  }
}

void Deco::Draw(const std::vector<int64_t>& palette) {
  for (const Ring& ring : rings)
    if (gfx::InPalette(palette, ring.color))
      nCircle(palette[static_cast<size_t>(ring.color)], {0, 0, 0}, {0, 1, 0}, ring.radius, ring.detail, 0);
  if (!atmos.empty()) {
    // The eye direction is read once, so each atmosphere circle faces the viewer.
    gfx::Point eye = gfx::Normal();
    for (const Ring& ring : atmos)
      if (gfx::InPalette(palette, ring.color))
        nCircle(palette[static_cast<size_t>(ring.color)], {0, 0, 0}, eye, ring.radius, ring.detail, 0);
  }
  for (const Thing& t : greeble) {
    if (!t.face->Visible || !gfx::InPalette(palette, t.color)) continue;
    int64_t c = palette[static_cast<size_t>(t.color)];
    const gfx::Point& centre = t.face->Center;
    // A zero-length line at the face centre marks a light and carries the face's N.
    if (t.dot) gfx::ZLine3D(c, centre, centre, t.face->N);
    if (t.circleR > 0) {
      double len = std::sqrt(centre.Dot(centre));
      // Circles lie tangent to the sphere at the face centre; a centre at the origin falls back to
      // a z normal.
      gfx::Point norm = len > 0 ? centre.Mul(1 / len) : gfx::Point{0, 0, 1};
      nCircle(c, centre, norm, t.circleR, 0, t.face->N);
    }
  }
}

}  // namespace art::planets
