/*
 * Checks the planet generators end to end. The same seed must rebuild an identical planet, written
 * out as text by describe, and each kind must keep its value, colour and decoration ranges. A
 * finished planet must also match the state a full Calc leaves. Further tests pin the noise
 * octaves and their early-stopping bounds, and the region, layer, gap-filling and swirl helpers,
 * including faces whose centre keys collide. The last tests cover drawing circles and decorations
 * through the engine fixture's instruction list.
 */
#include "art/planets/planets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <unordered_map>

#include "art/planets/fields.h"
#include "art/planets/palette.h"
#include "art/planets/tests/test_rng.h"
#include "art/shapes/shapes.h"
#include "gfx/gfx.h"
#include "gfx/matrix/matrix.h"
#include "gfx/tests/engine_fixture.h"

namespace {

namespace ap = art::planets;
using ap::testing::ScriptedRNG;
using ap::testing::XorshiftRNG;
using Maker = std::unique_ptr<gfx::Shape> (*)(ap::RNG&, int);

struct Kind {
  const char* name;
  Maker make;
};
// Tests tell the kinds apart by comparing make with a generator's address.
const Kind kKinds[] = {{"terra", ap::NewTerra},   {"gaseous", ap::NewGaseous}, {"layered", ap::NewLayered},
                       {"rivers", ap::NewRivers}, {"rocky", ap::NewRocky},     {"rough", ap::NewRough}};

// Everything a planet is made of, as text, so two builds can be compared
// whole and a difference is easy to read.
std::string describe(const gfx::Shape& s, const std::vector<int64_t>& pal) {
  std::string out;
  char buf[200];
  std::unordered_map<const gfx::Face*, int> index;
  // Things are written by face index, since face addresses differ between two builds.
  for (size_t i = 0; i < s.Faces.size(); i++) index[s.Faces[i].get()] = static_cast<int>(i);
  for (const auto& f : s.Faces) {
    snprintf(buf, sizeof buf, "F %d %d %d %d %d|", f->Value, f->CellColor, f->RegionColor, f->HorizonColor,
             static_cast<int>(f->Edges.size()));
    out += buf;
    for (const auto& e : f->Edges) {
      // %.17g prints enough digits to tell any two doubles apart, so equal text means equal
      // coordinates.
      snprintf(buf, sizeof buf, "%.17g %.17g %.17g %d %d %d;", e->A.X, e->A.Y, e->A.Z, e->OverrideColor, e->color,
               e->horizonColor);
      out += buf;
    }
  }
  auto* d = dynamic_cast<const ap::Deco*>(s.Deco.get());
  for (const auto& r : d->rings) out += "R" + std::to_string(r.detail) + " " + std::to_string(r.radius) + " " + std::to_string(r.color);
  for (const auto& r : d->atmos) out += "A" + std::to_string(r.detail) + " " + std::to_string(r.radius) + " " + std::to_string(r.color);
  for (const auto& t : d->greeble) {
    snprintf(buf, sizeof buf, "T%d %d %d %.17g;", index.at(t.face), t.color, t.dot ? 1 : 0, t.circleR);
    out += buf;
  }
  // The palette is part of the text because it is drawn from the same RNG after the shape.
  for (int64_t c : pal) out += "P" + std::to_string(c);
  return out;
}

struct Built {
  std::unique_ptr<gfx::Shape> shape;
  std::vector<int64_t> palette;
};

Built build(const Kind& k, uint32_t seed, int scale) {
  XorshiftRNG rng(seed);
  Built b;
  b.shape = k.make(rng, scale);
  // The palette draws follow every draw the generator made, so a change in a generator's draw
  // count also changes the palette.
  b.palette = ap::GenPal(rng);
  return b;
}

TEST(Planets, SeedsRebuildTheSamePlanetAndKeepTheRules) {
  for (const Kind& k : kKinds) {
    for (int scale : {4, 8, 12}) {
      for (uint32_t seed = 1; seed <= 9; seed++) {
        SCOPED_TRACE(std::string(k.name) + " scale " + std::to_string(scale) + " seed " + std::to_string(seed));
        // Seeds are spread out by multiplying by 7919, and the planet is built twice from the same
        // seed.
        Built a = build(k, seed * 7919, scale);
        Built b = build(k, seed * 7919, scale);
        ASSERT_EQ(describe(*a.shape, a.palette), describe(*b.shape, b.palette));

        const gfx::Shape& s = *a.shape;
        EXPECT_FALSE(s.Transparent);
        int unmatched = 0;
        std::map<const gfx::Face*, bool> member;
        for (const auto& f : s.Faces) member[f.get()] = true;
        for (const auto& f : s.Faces) {
          for (const auto& e : f->Edges) {
            // An edge whose neighbour has no edges borders the placeholder face a lone edge gets,
            // as the lone face test shows; a closed sphere has none.
            if (e->Neighbor->Edges.empty()) unmatched++;
            // Negative indices draw nothing; the rest must lie in the palette.
            EXPECT_GE(e->color, -2);
            EXPECT_LT(e->color, 6);
            EXPECT_GE(e->horizonColor, 0);
            EXPECT_LT(e->horizonColor, 6);
          }
        }
        EXPECT_EQ(unmatched, 0);

        auto* d = dynamic_cast<const ap::Deco*>(s.Deco.get());
        ASSERT_NE(d, nullptr);
        const int segments = ap::calcDetail(scale);
        // Every scale here is at least 4, where 8 * scale is above the floor of 12: 32, 64 and 96
        // segments.
        EXPECT_EQ(segments, 8 * scale);
        ASSERT_EQ(d->atmos.size(), 1u);
        EXPECT_EQ(d->atmos[0].detail, segments);
        EXPECT_EQ(d->atmos[0].color, 5);
        EXPECT_GE(d->atmos[0].radius, 1.0625);
        EXPECT_LE(d->atmos[0].radius, 1.1875);
        bool gas = k.make == ap::NewGaseous;
        EXPECT_EQ(d->rings.size(), gas ? 12u : 0u);
        for (size_t i = 0; i < d->rings.size(); i++) {
          EXPECT_EQ(d->rings[i].detail, segments);
          EXPECT_GE(d->rings[i].color, 1);
          EXPECT_LE(d->rings[i].color, 5);
          // Radii step by 1/36 from 1.5 with jitter of at most 1/64; the extra 1e-12 allows for
          // rounding.
          EXPECT_NEAR(d->rings[i].radius, 1.5 + i / 36.0, 1.0 / 64 + 1e-12);
        }
        bool rough = k.make == ap::NewRough;
        for (const auto& t : d->greeble) {
          ASSERT_TRUE(member.count(t.face));
          // Colour 4 marks the city decorations from finish; any other colour must be a crater of
          // colour 2 on a rough planet.
          if (t.color == 4) {
            // City lights and circles only on faces of value 2.
            EXPECT_EQ(t.face->Value, 2);
            if (!t.dot) {
              // Lights carry radius 0, so only circles are checked against the range 0.01 to 0.02.
              EXPECT_GE(t.circleR, 0.01);
              EXPECT_LE(t.circleR, 0.02);
            }
          } else {
            ASSERT_TRUE(rough) << "craters on a " << k.name << " planet";
            EXPECT_EQ(t.color, 2);
            EXPECT_FALSE(t.dot);
            EXPECT_GE(t.circleR, 0.05);
            EXPECT_LE(t.circleR, 0.25);
          }
        }
        ASSERT_EQ(a.palette.size(), 6u);
      }
    }
  }
}

TEST(Planets, ValuesPerKind) {
  // The values the colour rules rely on.
  for (uint32_t seed = 1; seed <= 20; seed++) {
    for (const Kind& k : kKinds) {
      Built b = build(k, seed, 4);
      for (const auto& f : b.shape->Faces) {
        int v = f->Value;
        if (k.make == ap::NewTerra || k.make == ap::NewGaseous || k.make == ap::NewRivers) {
          EXPECT_TRUE(v == 1 || v == 2) << k.name << " " << v;
          if (k.make != ap::NewRivers) {
            // Sea faces of terra and gaseous planets have CellColor -1; land keeps 0.
            EXPECT_EQ(f->CellColor, v == 1 ? -1 : 0) << k.name;
          }
        } else if (k.make == ap::NewLayered) {
          EXPECT_TRUE(v >= 1 && v <= 5) << v;
        } else {
          // Rocky and rough planets fold their values into 1 to 3 through regions.
          EXPECT_TRUE(v >= 1 && v <= 3) << k.name << " " << v;
          EXPECT_EQ(f->RegionColor, 2);
        }
      }
    }
  }
}

// A finished planet is in the state a full Calc leaves: running it again
// changes no centre, neighbour or edge colour, on every sphere kind.
TEST(Planets, FinishedAsAFullCalcLeavesThem) {
  // Records what Calc derives: centres, centre keys, triangle counts, edge keys, and neighbour
  // indices with -1 for a face outside Faces. It is added to describe's text.
  auto state = [](const gfx::Shape& s) {
    std::string out;
    char buf[120];
    std::unordered_map<const gfx::Face*, int> index;
    for (size_t i = 0; i < s.Faces.size(); i++) index[s.Faces[i].get()] = static_cast<int>(i);
    for (const auto& f : s.Faces) {
      snprintf(buf, sizeof buf, "C%.17g %.17g %.17g %u %zu|", f->Center.X, f->Center.Y, f->Center.Z, f->centerKey,
               f->tris.size());
      out += buf;
      for (const auto& e : f->Edges) {
        auto it = index.find(e->Neighbor);
        snprintf(buf, sizeof buf, "%d %u;", it == index.end() ? -1 : it->second, e->key);
        out += buf;
      }
    }
    return out;
  };
  for (const Kind& k : kKinds) {
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {  // all three sphere kinds
      Built b = build(k, seed, 8);
      const std::string before = describe(*b.shape, b.palette) + state(*b.shape);
      // A second full Calc must leave the text unchanged, which shows that finish's CalcColors
      // shortcut for planets whose points did not move misses nothing.
      b.shape->Calc();
      EXPECT_EQ(describe(*b.shape, b.palette) + state(*b.shape), before) << k.name << " " << seed;
    }
  }
}

TEST(Planets, DifferentSeedsDiffer) {
  // Scales 0 and 1 both hit the floor of 12, and 2 gives 16.
  EXPECT_EQ(ap::calcDetail(1), 12);
  EXPECT_EQ(ap::calcDetail(0), 12);
  EXPECT_EQ(ap::calcDetail(2), 16);
  Built a = build(kKinds[0], 1, 4), b = build(kKinds[0], 2, 4);
  EXPECT_NE(describe(*a.shape, a.palette), describe(*b.shape, b.palette));
}

TEST(Fields, OctaveSum) {
  // One scripted value seeds the noise field through nextNoise.
  ScriptedRNG rng({12345});
  ap::nextNoise(rng);
  // Zero octaves sum to 0. The first octave doubles the noise's offset from 0.5, and the second
  // samples at doubled coordinates with half that weight.
  EXPECT_EQ(ap::osnF(0.3, 0.4, 0.5, 0), 0.0);
  EXPECT_DOUBLE_EQ(ap::osnF(0.3, 0.4, 0.5, 1), (ap::noiseAt(0.3, 0.4, 0.5) - 0.5) * 2);
  double two = (ap::noiseAt(0.3, 0.4, 0.5) - 0.5) * 2 + (ap::noiseAt(0.6, 0.8, 1.0) - 0.5);
  EXPECT_DOUBLE_EQ(ap::osnF(0.3, 0.4, 0.5, 2), two);
  for (int i = 0; i < 2000; i++) {
    double x = i * 0.173, y = i * 0.071, z = -i * 0.029;
    // 1.75 is 1 + 0.5 + 0.25, the largest reach of three octaves if noiseAt stays within 0 and 1.
    EXPECT_LE(std::abs(ap::osnF(x, y, z, 3)), 1.75);
  }
  // A new seed gives a new field; the same seed the same one.
  double v = ap::noiseAt(1.1, 2.2, 3.3);
  ScriptedRNG other({999}), same({12345});
  ap::nextNoise(other);
  EXPECT_NE(ap::noiseAt(1.1, 2.2, 3.3), v);
  ap::nextNoise(same);
  EXPECT_EQ(ap::noiseAt(1.1, 2.2, 3.3), v);
}

// A threshold test that stops early gives the answer of the whole sum, and
// the bounds hold the final sum at every step, also near the thresholds the
// planets use and past the ends of the range.
TEST(Fields, OctaveSumStopsOnlyWhenTheAnswerIsKnown) {
  // The thresholds include 0, 0.15 and 0.95 from the planets, and values beyond ±1.75.
  const double thresholds[] = {-1.5, -0.2, 0, 0.15, 0.5, 0.95, 1.2, 1.74};
  int early = 0;
  for (int64_t seed : {1, 77, 123456}) {
    ScriptedRNG rng({seed});
    ap::nextNoise(rng);
    for (int i = 0; i < 4000; i++) {
      gfx::Point p{i * 0.0173 - 3, std::sin(i * 0.37) * 4, std::cos(i * 0.011) * 5};
      for (int n : {1, 3, 4}) {
        const double full = ap::osnF(p, n);
        ap::OctaveSum steps(p, n);
        while (!steps.done()) {
          // The bounds must hold the full sum at every partial step, not only at the end.
          ASSERT_LE(steps.lo(), full);
          ASSERT_GE(steps.hi(), full);
          steps.next();
        }
        // Exact equality: the step-by-step sum must add the octaves just as osnF does.
        ASSERT_EQ(steps.sum(), full);
        for (double t : thresholds) {
          for (bool orEqual : {false, true}) {
            ap::OctaveSum s(p, n);
            ASSERT_EQ(s.above(t, orEqual), orEqual ? full >= t : full > t) << t << " " << n;
            // Counts the calls in which above answered before the last octave.
            early += !s.done();
          }
        }
      }
    }
  }
  EXPECT_GT(early, 10000);  // it does stop early
}

TEST(Fields, RegionsAndLayers) {
  XorshiftRNG rng(3);
  ap::nextNoise(rng);
  auto s = art::shapes::NewGeodesicSphere(4);
  // Four start values give faces of value 1 to 4, with at least two of them present.
  ap::cellsSimplexStarts(*s, 2, 4);
  std::map<int, int> seen;
  for (const auto& f : s->Faces) seen[f->Value]++;
  for (const auto& [v, n] : seen) EXPECT_TRUE(v >= 1 && v <= 4) << v;
  EXPECT_GE(seen.size(), 2u);
  // A single layer leaves one choice for every face.
  ap::cellsSimplexLayers(*s, {7}, 2, 2);
  for (const auto& f : s->Faces) EXPECT_EQ(f->Value, 7);
  ap::cellsSimplexLayers(*s, {}, 2, 2);  // nothing to pick: values stay
  for (const auto& f : s->Faces) EXPECT_EQ(f->Value, 7);
  ap::cellsSimplexLayers(*s, {1, 2, 2, 3}, 2, 2);
  for (const auto& f : s->Faces) EXPECT_TRUE(f->Value >= 1 && f->Value <= 3);
}

// Two points far apart with the same 32-bit key.
std::pair<gfx::Point, gfx::Point> collidingPoints() {
  XorshiftRNG r(77);
  std::unordered_map<uint32_t, gfx::Point> seen;
  for (;;) {
    gfx::Point p{r.Randomf(-1, 1), r.Randomf(-1, 1), r.Randomf(-1, 1)};
    auto [it, fresh] = seen.try_emplace(p.Key(), p);
    // try_emplace keeps the first point under each key, so a later point with the same key and
    // more than 0.1 away is a true collision. The fixed seed gives the same pair on every run.
    if (!fresh && it->second.Dist(p) > 0.1) return {it->second, p};
  }
}

gfx::Shape shapeOf(const std::vector<std::vector<gfx::Point>>& faces) {
  gfx::Shape s;
  for (const auto& ps : faces) s.Faces.push_back(gfx::FaceFromPoints(ps));
  // Calc fills in the centres, keys and neighbours that the state lambda of the Calc test records.
  s.Calc();
  return s;
}

TEST(Fields, RemoveGaps) {
  // A fan of four triangles around the origin: a hole of value 0 surrounded
  // by values given per case.
  gfx::Point o{0, 0, 0}, a{1, 0, 0}, b{0, 1, 0}, c{-1, 0, 0}, d{0, -1, 0};
  struct Case {
    const char* what;
    std::vector<int> values;
    int target;
    std::vector<int> want;
  };
  // Face i shares its edges from the origin with faces i - 1 and i + 1, mod 4; its outer edge
  // borders no face.
  const Case cases[] = {
      {"two larger neighbours fill the gap", {0, 3, 1, 5}, 2, {5, 3, 5, 5}},
      {"one larger neighbour is not enough", {0, 3, 0, 0}, 2, {0, 3, 0, 0}},
      {"synchronous: reads old values", {0, 2, 4, 2}, 1, {2, 4, 4, 4}},
      {"never lowers", {9, 1, 1, 1}, 1, {9, 9, 1, 9}},
  };
  for (const Case& k : cases) {
    gfx::Shape s = shapeOf({{o, a, b}, {o, b, c}, {o, c, d}, {o, d, a}});
    for (size_t i = 0; i < 4; i++) s.Faces[i]->Value = k.values[i];
    ap::cellsRemoveGaps(s, k.target);
    for (size_t i = 0; i < 4; i++) EXPECT_EQ(s.Faces[i]->Value, k.want[i]) << k.what << " face " << i;
  }
}

TEST(Fields, RemoveGapsKeepsFacesApartWhenCentreKeysCollide) {
  auto [p, q] = collidingPoints();
  // Face 0 is centred on p and has two neighbours of value 3; face 3,
  // isolated and of value 5, is centred on q.
  gfx::Point e1{0.01, 0, 0}, e2{-0.005, 0.01, 0}, e3{-0.005, -0.01, 0};
  // e1 + e2 + e3 is zero, so face 0's centre is p up to rounding.
  gfx::Point a = p.Add(e1), b = p.Add(e2), c = p.Add(e3);
  // Faces 1 and 2 run edges a-b and b-c backwards, so each shares one edge with face 0.
  gfx::Shape s = shapeOf({{a, b, c}, {b, a, p.Add({0, 0, 0.01})}, {c, b, p.Add({0, 0, -0.01})},
                          {q.Add(e1), q.Add(e2), q.Add(e3)}});
  // Rounding can move the centre onto another key, and then the test has nothing to show.
  if (s.Faces[0]->centerKey != s.Faces[3]->centerKey) GTEST_SKIP() << "centres moved off the colliding key";
  s.Faces[0]->Value = 0;
  s.Faces[1]->Value = 3;
  s.Faces[2]->Value = 3;
  s.Faces[3]->Value = 5;
  ap::cellsRemoveGaps(s, 2);
  EXPECT_EQ(s.Faces[0]->Value, 3);
  EXPECT_EQ(s.Faces[3]->Value, 5);
}

TEST(Fields, SwirlMovesSharedVerticesTogetherAndCollisionsApart) {
  auto [p, q] = collidingPoints();
  ASSERT_EQ(p.Key(), q.Key());
  gfx::Shape s = shapeOf({{p, {0.5, 0.5, 0.5}, {0.2, 0.1, 0.9}}, {q, {-0.3, 0.8, 0.1}, {0.4, -0.6, 0.2}}});
  ap::cellsSwirl(s, 1.2);
  auto swirl = [](const gfx::Point& v) {
    // The expected swirl: turn about Y by -y times the angle, then scale to unit length.
    gfx::Point r = gfx::matrix::Coords(gfx::matrix::RotateY(gfx::matrix::Identity(), -v.Y * 1.2), v);
    return r.Mul(1 / std::sqrt(r.Dot(r)));
  };
  auto near = [](const gfx::Point& x, const gfx::Point& y) { return x.Dist(y) < 1e-12; };
  // p and q share a key, but each must move by its own y.
  EXPECT_TRUE(near(s.Faces[0]->Edges[0]->A, swirl(p)));
  EXPECT_TRUE(near(s.Faces[1]->Edges[0]->A, swirl(q)));
  // Both ends of a shared corner agree, and every point is on the unit sphere.
  for (const auto& f : s.Faces) {
    for (size_t i = 0; i < f->Edges.size(); i++) {
      EXPECT_EQ(f->Edges[i]->B, f->Edges[(i + 1) % f->Edges.size()]->A);
      EXPECT_NEAR(std::sqrt(f->Edges[i]->A.Dot(f->Edges[i]->A)), 1.0, 1e-12);
    }
  }
  // A vertex on the equator only moves to unit length.
  gfx::Shape eq = shapeOf({{{2, 0, 0}, {0, 0.5, 2}, {0, 0, 3}}});
  ap::cellsSwirl(eq, 1.0);
  // y = 0 means no turn, so (2, 0, 0) only becomes (1, 0, 0).
  EXPECT_TRUE(near(eq.Faces[0]->Edges[0]->A, {1, 0, 0}));
  // Many separate faces, then the same again moved by rounding noise: each
  // vertex gets its own turn, and a copy lands exactly where its original
  // did, however many vertices came between them.
  std::vector<std::vector<gfx::Point>> loose;
  const size_t n = 300;
  for (size_t i = 0; i < n; i++) {
    double t = static_cast<double>(i) * 0.02;
    loose.push_back({{std::cos(t), 0.3 * std::sin(3 * t), std::sin(t)},
                     {std::cos(t + 0.01), 0.5, std::sin(t + 0.01)},
                     {std::cos(t), -0.4, std::sin(t) + 0.02}});
  }
  const size_t copies = n / 4;
  for (size_t i = 0; i < copies; i++) {
    std::vector<gfx::Point> copy = loose[i];
    // An offset of 1e-13 often keeps the key of the original vertex.
    for (auto& v : copy) v = v.Add({1e-13, -1e-13, 1e-13});
    loose.push_back(copy);
  }
  gfx::Shape many = shapeOf(loose);
  ap::cellsSwirl(many, 1.2);
  int together = 0;
  for (size_t i = 0; i < n; i++) {
    for (size_t j = 0; j < 3; j++) {
      ASSERT_TRUE(near(many.Faces[i]->Edges[j]->A, swirl(loose[i][j]))) << i;
      // Only copies whose vertex kept the original key must land exactly on it.
      if (i >= copies || loose[i][j].Key() != loose[n + i][j].Key()) continue;
      EXPECT_EQ(many.Faces[n + i]->Edges[j]->A, many.Faces[i]->Edges[j]->A) << i;
      together++;
    }
  }
  // Of the 75 × 3 = 225 copied vertices, more than 200 must keep their key.
  EXPECT_GT(together, 200);
}

TEST(Fields, LoneFaceReadsTheEmptyNeighbourAsZero) {
  // A single triangle, so every edge borders the placeholder neighbour of value 0.
  gfx::Shape s = shapeOf({{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}});
  for (const auto& e : s.Faces[0]->Edges) {
    ASSERT_NE(e->Neighbor, nullptr);
    EXPECT_EQ(e->Neighbor->Value, 0);
    EXPECT_TRUE(std::isfinite(e->Neighbor->Center.X));
  }
  s.Faces[0]->Value = 1;
  ap::cellsRemoveGaps(s, 1);
  EXPECT_EQ(s.Faces[0]->Value, 1);
  s.Faces[0]->Value = 3;
  ap::addRiversGradient(s);  // borders the empty face: must not crash
  // The gradient leaves the face at 1 or 2.
  EXPECT_TRUE(s.Faces[0]->Value == 1 || s.Faces[0]->Value == 2);
}

class PlanetDraw : public gfx::testing::EngineTest {};

// Checks the three points of each recorded instruction for NaN or infinity.
bool allFinite(const std::vector<lorrik::vpu::Instruction>& ins) {
  for (const auto& i : ins)
    for (const auto* p : {&i.P1, &i.P2, &i.P3})
      if (!std::isfinite(p->X) || !std::isfinite(p->Y) || !std::isfinite(p->Z)) return false;
  return true;
}

TEST_F(PlanetDraw, CirclesHaveAFrameForEveryNormal) {
  gfx::Scale(100);
  // Normals along +x and -x, along y, zero, within 1e-12 of x, and a general one; each must give
  // 12 finite segments.
  for (gfx::Point n : {gfx::Point{1, 0, 0}, gfx::Point{-3, 0, 0}, gfx::Point{0, 1, 0}, gfx::Point{0, 0, 0},
                       gfx::Point{1, 1e-12, 0}, gfx::Point{0.3, 0.4, 0.5}}) {
    lorrik::ClearInstructions();
    ap::nCircle(0xffffff, {0.1, 0.2, 0.3}, n, 0.5, 0, 7);
    ASSERT_EQ(ins().size(), 12u);
    EXPECT_TRUE(allFinite(ins())) << n.X << " " << n.Y << " " << n.Z;
    // faceN is passed through to every segment.
    for (const auto& i : ins()) EXPECT_EQ(i.FaceN, 7u);
  }
  lorrik::ClearInstructions();
  ap::nCircle(0xffffff, {0, 0, 0}, {0, 1, 0}, 1, 32, 0);
  EXPECT_EQ(ins().size(), 32u);
}

TEST_F(PlanetDraw, DecorationDrawsRingsAtmosphereAndVisibleThings) {
  // The atmosphere faces the viewer: turn the planet so the eye lies along x.
  gfx::Scale(100);
  gfx::RotateY(-std::numbers::pi / 2);
  for (uint32_t seed = 1; seed < 40; seed++) {
    Built b = build(kKinds[1], seed, 4);  // gaseous: rings too
    lorrik::ClearInstructions();
    b.shape->Palette = b.palette;
    b.shape->Draw();
    EXPECT_TRUE(allFinite(ins())) << seed;
    auto* d = dynamic_cast<ap::Deco*>(b.shape->Deco.get());
    size_t visibleThings = 0;
    for (const auto& t : d->greeble)
      if (t.face->Visible) visibleThings += t.dot ? 1 : 12;
    size_t before = ins().size();
    lorrik::ClearInstructions();
    d->Draw(b.palette);
    // Twelve rings and one atmosphere circle of 32 segments each at scale 4, plus the visible
    // things.
    EXPECT_EQ(ins().size(), 12u * 32 + 32 + visibleThings) << seed;
    // The full draw adds the mesh, so it records more instructions.
    EXPECT_LT(ins().size(), before);
    // A short palette draws nothing past its end.
    lorrik::ClearInstructions();
    // With only indices 0 and 1, only colour-1 rings can draw; the atmosphere (5), cities (4) and
    // craters (2) are skipped.
    d->Draw({0, 0x111111});
    for (const auto& i : ins()) EXPECT_EQ(i.Color, 0x111111u);
  }
}

}  // namespace
