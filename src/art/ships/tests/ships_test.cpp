/*
 * Checks the ship mesh builder and the greeble decorators with table-driven cases: each case is a
 * named lambda run under SCOPED_TRACE, so a failing expectation names its case. Small helpers make
 * parts and chunks, measure z bounds and radii, count primary side faces and average the vertices
 * of a range of faces; chunks are built through build with the label "test". The greeble tests
 * feed a Draws object whose callback returns one fixed value and counts its calls, so both the
 * decisions taken and the deco items made can be checked. The last test draws through an engine
 * fixture and reads back the recorded instructions.
 */
#include "art/ships/ships.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <set>

#include "gfx/tests/engine_fixture.h"

namespace {

namespace as = art::ships;
using as::Cells;
using as::Chunk;
using as::Part;
using gfx::Point;

// Passed as the last argument to mark a part primary.
constexpr bool P = true;
// The braces fill Part in field order: IsPrimary, RTop, RBot, Height, Style.
Part cyl(double top, double bot, double h, bool p = false) { return {p, top, bot, h, as::kCylinder}; }
Part cone(double top, double bot, double h, bool p = false) { return {p, top, bot, h, as::kCone}; }
Part cup(double top, double bot, double h, bool p = false) { return {p, top, bot, h, as::kCup}; }

// Scales stay 1, translations 0 and SidesN and Chunks empty, so nothing hangs on the result.
Chunk chunkOf(int sides, std::vector<Part> parts) {
  Chunk c;
  c.Sides = sides;
  c.Parts = std::move(parts);
  return c;
}

// The start values are beaten by any real point; on empty cells they stay as they are.
struct Bounds {
  double zmin = 1e9, zmax = -1e9;
  // Largest distance from the z axis of the points at z = at (within 1e-9).
  double radiusAt(const Cells& cells, double at) const {
    // Stays -1 when no start point lies at that height; only each edge's start point A is read.
    double r = -1;
    for (const auto& f : cells)
      for (const auto& e : f->Edges)
        if (std::abs(e->A.Z - at) < 1e-9) r = std::max(r, std::hypot(e->A.X, e->A.Y));
    return r;
  }
};
Bounds bounds(const Cells& cells) {
  Bounds b;
  for (const auto& f : cells)
    for (const auto& e : f->Edges) {
      b.zmin = std::min(b.zmin, e->A.Z);
      b.zmax = std::max(b.zmax, e->A.Z);
    }
  return b;
}

// Only faces carrying both bits count, that is, the side faces of the primary part.
int sideFaces(const Cells& cells) {
  int n = 0;
  for (const auto& f : cells)
    if ((f->Value & as::kSideBit) && (f->Value & as::kPrimaryBit)) n++;
  return n;
}

Cells build(const Chunk& c, int detail = 4) { return as::chunkToCells(c, detail, "test"); }

// Averages the start points of every edge of the faces in the half-open range [from, to).
Point centroid(const Cells& cells, size_t from, size_t to) {
  Point s;
  int n = 0;
  for (size_t i = from; i < to; i++)
    for (const auto& e : cells[i]->Edges) {
      s = s.Add(e->A);
      n++;
    }
  return s.Mul(1.0 / n);
}

TEST(Ships, StackingHangingFlippingAndOverlap) {
  struct Case {
    const char* what;
    std::function<void()> check;
  };
  const Case cases[] = {
      {"detail 3 halves six or more sides, detail 4 keeps them",
       [] {
         // At detail 3, 6, 8, 10 and 12 sides drop to 3, 4, 5 and 6 side faces, while 5 and 4
         // sides keep their count.
         for (auto [sides, at3] : {std::pair{6, 3}, {8, 4}, {10, 5}, {12, 6}, {5, 5}, {4, 4}}) {
           Chunk c = chunkOf(sides, {cyl(1, 1, 1, P)});
           EXPECT_EQ(sideFaces(build(c, 3)), at3) << sides;
           EXPECT_EQ(sideFaces(build(c, 4)), sides) << sides;
         }
       }},
      {"a primary part is centred on its mid-height; a later primary wins",
       [] {
         // Slots stack from z 0: the first part takes 0..2 and the primary 2..6, whose mid-height
         // 4 is moved to the origin, giving -4..2.
         Bounds b = bounds(build(chunkOf(4, {cyl(1, 1, 2), cyl(1, 1, 4, P)})));
         EXPECT_DOUBLE_EQ(b.zmin, -4);
         EXPECT_DOUBLE_EQ(b.zmax, 2);
         // With both parts primary, the later one at 2..6 sets the shift, so zmin is again -4.
         b = bounds(build(chunkOf(4, {cyl(1, 1, 2, P), cyl(1, 1, 4, P)})));
         EXPECT_DOUBLE_EQ(b.zmin, -4);
         b = bounds(build(chunkOf(4, {cyl(1, 1, 2), cyl(1, 1, 4)})));  // no primary: nothing moves
         EXPECT_DOUBLE_EQ(b.zmin, 0);
       }},
      {"a first non-primary frustum keeps its silhouette",
       [] {
         // The frustum takes slot 0..2 and the primary 2..4; the shift by -3 puts the frustum's
         // wide end, radius 3, at z -3.
         Cells c = build(chunkOf(4, {cyl(1, 3, 2), cyl(1, 1, 2, P)}));
         // Slot 0..2 moved down by the primary's mid-height 3.
         EXPECT_NEAR(Bounds().radiusAt(c, -3), 3, 1e-9);  // RBot at the bottom
         EXPECT_NEAR(bounds(c).zmin, -3, 1e-12);
       }},
      {"a first cone points down with base radius RTop",
       [] {
         // The cone takes slot 0..3 and the primary 3..5 (mid 4); after the shift the apex sits at
         // -4 and the base of radius 2 at -1, while RBot 0.5 plays no part.
         Cells c = build(chunkOf(4, {cone(2, 0.5, 3), cyl(1, 1, 2, P)}));
         Bounds b = bounds(c);
         EXPECT_NEAR(b.zmin, -4, 1e-12);  // apex at the slot bottom
         EXPECT_NEAR(Bounds().radiusAt(c, -4), 0, 1e-12);
         EXPECT_NEAR(Bounds().radiusAt(c, -1), 2, 1e-9);
       }},
      {"a first cup spans its slot bottom to twice its height, equator RTop",
       [] {
         // With no primary nothing moves: the cup of height 2 spans 0..4, with its equator of
         // radius 1.5 at z 2.
         Cells c = build(chunkOf(8, {cup(1.5, 0.5, 2)}));
         Bounds b = bounds(c);
         EXPECT_NEAR(b.zmin, 0, 1e-12);
         EXPECT_NEAR(b.zmax, 4, 1e-12);
         EXPECT_NEAR(Bounds().radiusAt(c, 2), 1.5, 1e-9);
       }},
      {"a later cup reaches into the part below",
       [] {
         // The primary spans -1.5..1.5 after the shift; the cup's equator sits at the slot bottom
         // 1.5 and reaches 2 up and 2 down, so its lower half stays above -1.5 and zmin comes from
         // the cylinder.
         Bounds b = bounds(build(chunkOf(8, {cyl(1, 1, 3, P), cup(1, 1, 2)})));
         EXPECT_NEAR(b.zmin, -1.5, 1e-12);
         EXPECT_NEAR(b.zmax, 1.5 + 2, 1e-12);  // slot bottom 1.5, half height 2
       }},
      {"entries naming null hang nothing but still count sides",
       [] {
         auto pylon = std::make_shared<Chunk>(chunkOf(4, {cyl(0.5, 0.5, 1, P)}));
         pylon->TranslateXY = 1;
         Chunk root = chunkOf(4, {cyl(1, 1, 1, P)});
         // Entry 0 is null, so only a SidesN entry of 1 hangs the pylon.
         root.Chunks = {nullptr, pylon};
         root.SidesN = {0, 1, 0, 0};
         Cells c = build(root);
         // Hull: 6 faces less the joined side; pylon: 6 less its joint; connector 4.
         ASSERT_EQ(c.size(), 5u + 5u + 4u);
         Point pc = centroid(c, 5, 10);
         // On a four-sided hull, side 1 faces along +y.
         EXPECT_NEAR(std::atan2(pc.Y, pc.X), std::numbers::pi / 2, 1e-9);  // side 1
         // TranslateXY 1: the two joined face centres meet in x and y.
         EXPECT_GT(pc.Y, 1);
       }},
      {"the root's translation is never read and its scale spares hung chunks",
       [] {
         // Two roots that differ only in their own translations must yield equal face centres;
         // then a root ScaleZ of 3 must leave the hung pylon's height at 1.
         auto pylon = std::make_shared<Chunk>(chunkOf(4, {cyl(0.5, 0.5, 1, P)}));
         pylon->TranslateXY = 2;
         Chunk a = chunkOf(4, {cyl(1, 1, 1, P)});
         a.Chunks = {nullptr, pylon};
         a.SidesN = {1, 0, 0, 0};
         Chunk b = a;
         b.TranslateXY = 9;
         b.TranslateZ = 9;
         Cells ca = build(a), cb = build(b);
         ASSERT_EQ(ca.size(), cb.size());
         for (size_t i = 0; i < ca.size(); i++) EXPECT_EQ(ca[i]->Center, cb[i]->Center);
         Chunk s = a;
         s.ScaleZ = 3;
         Cells cs = build(s);
         // The pylon's own height stays 1 (its faces span 1 in z).
         Bounds pb;
         // Indices 5..9 hold the pylon's faces, in the same order as the case above.
         for (size_t i = 5; i < 10; i++)
           for (const auto& e : cs[i]->Edges) {
             pb.zmin = std::min(pb.zmin, e->A.Z);
             pb.zmax = std::max(pb.zmax, e->A.Z);
           }
         EXPECT_NEAR(pb.zmax - pb.zmin, 1, 1e-9);
       }},
      {"coincident opposite polygons go together or stay together",
       [] {
         // The pair shares its start vertex; its keys match exactly when the
         // start vertex's key lies between those of its two neighbours.
         int removed = 0, kept = 0;
         // The primary spans -0.5..0.5 and the second cylinder 0.5..1.5, so their end polygons
         // meet at z 0.5; across 3 to 12 sides both outcomes must occur.
         for (int sides : {3, 4, 5, 6, 7, 8, 9, 10, 11, 12}) {
           Cells c = build(chunkOf(sides, {cyl(1, 1, 1, P), cyl(1, 1, 1)}));
           const gfx::Face& top = *c[0];  // the lower part's top polygon, at the joint
           ASSERT_EQ(top.Edges.size(), static_cast<size_t>(sides));
           uint32_t k0 = top.Edges.front()->A.Key(), next = top.Edges.front()->B.Key(),
                    prev = top.Edges.back()->A.Key();
           // True when the start vertex's key lies strictly between its two neighbours' keys, in
           // either order.
           bool between = (next < k0 && k0 < prev) || (prev < k0 && k0 < next);
           size_t before = c.size();
           Cells left = as::cellsRemoveOverlap(std::move(c));
           // When the keys match, both polygons at the joint go, leaving two faces fewer.
           EXPECT_EQ(left.size(), between ? before - 2 : before) << sides;
           if (between) {
             for (const auto& f : left)  // the joint lies at z 0.5
               EXPECT_FALSE(f->Edges.size() == static_cast<size_t>(sides) && std::abs(f->Center.Z - 0.5) < 1e-9);
           }
           (between ? removed : kept)++;
         }
         EXPECT_GT(removed, 0);
         EXPECT_GT(kept, 0);
       }},
      {"a key shared by three faces removes all three",
       [] {
         // Three identical triangles share one key and all go; only the copy at z 1 is left.
         Cells c;
         for (int i = 0; i < 3; i++) c.push_back(gfx::FaceFromPoints({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
         c.push_back(gfx::FaceFromPoints({{0, 0, 1}, {1, 0, 1}, {0, 1, 1}}));
         Cells kept = as::cellsRemoveOverlap(std::move(c));
         ASSERT_EQ(kept.size(), 1u);
         EXPECT_DOUBLE_EQ(kept[0]->Edges[0]->A.Z, 1);
       }},
      {"flips turn the hull: X and Z half turns, Y a quarter turn",
       [] {
         // An asymmetric hull: a cone on a box, so the flips show.
         auto hull = std::make_shared<Chunk>(chunkOf(4, {cyl(1, 1, 1, P), cone(1, 1, 3)}));
         // Builds the whole shape at detail 4 with the given flips and returns the first
         // triangle's third corner, the cone's apex.
         auto top = [&](bool fx, bool fy, bool fz) {
           as::Spec s;
           s.Name = "t";
           s.Chunk = hull;
           s.FlipX = fx;
           s.FlipY = fy;
           s.FlipZ = fz;
           auto shape = as::SpecToShape(s, 4);
           // The cone's apex: the third corner of its triangles.
           for (const auto& f : shape->Faces)
             if (f->Edges.size() == 3) return f->Edges[2]->A;
           return Point{};
         };
         Point plain = top(false, false, false);
         EXPECT_NEAR(std::hypot(plain.X, plain.Y), 0, 1e-9);
         EXPECT_GT(plain.Z, 0);
         // FlipX negates the apex's z, FlipY carries +z to +x, and FlipZ leaves the apex's z as it
         // was.
         EXPECT_NEAR(top(true, false, false).Z, -plain.Z, 1e-9);
         EXPECT_NEAR(top(false, true, false).X, plain.Z, 1e-9);  // quarter turn about Y: +z to +x
         EXPECT_NEAR(top(false, false, true).Z, plain.Z, 1e-9);
       }},
      {"centring, normalising, conify and spike",
       [] {
         // A hull moved 5 along x is centred and then scaled until its farthest vertex lies at
         // distance 1.
         Cells c = build(chunkOf(4, {cyl(1, 1, 2, P)}));
         as::cellsTransform(c, gfx::matrix::Translate(gfx::matrix::Identity(), 5, 0, 0));
         as::cellsCenter(c);
         as::cellsNormalize(c);
         double far = 0;
         for (const auto& f : c)
           for (const auto& e : f->Edges) far = std::max(far, std::sqrt(e->A.Dot(e->A)));
         EXPECT_NEAR(far, 1, 1e-12);
         // Worked numbers: conify leaves (1,0,0) alone and moves y from 1 to 1.5 at z -1 and from
         // -1 to -0.5 at z 1; spike with 1 then moves the second point's z from -1 to 0.5.
         Cells one;
         one.push_back(gfx::FaceFromPoints({{1, 0, 0}, {0, 1, -1}, {0, -1, 1}}));
         as::cellsConify(one);
         EXPECT_EQ(one[0]->Edges[0]->A, (Point{1, 0, 0}));
         EXPECT_EQ(one[0]->Edges[1]->A, (Point{0, 1.5, -1}));
         EXPECT_EQ(one[0]->Edges[2]->A, (Point{0, -0.5, 1}));
         as::cellsSpike(one, 1);
         EXPECT_EQ(one[0]->Edges[1]->A, (Point{0, 1.5, 0.5}));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.check();
  }
}

// A counting random source that plays back a fixed value.
struct Draws {
  // Every call returns value and bumps count; the callback holds this, so the Draws must outlive
  // every use of fn's result.
  int64_t value;
  int count = 0;
  as::Random fn() {
    return [this] {
      count++;
      return value;
    };
  }
};

// One unit-normal quad at z 0 from the origin; N 42 lets the tests check that each deco item
// carries its face's N.
Cells square(double side) {
  Cells c;
  c.push_back(gfx::FaceFromPoints({{0, 0, 0}, {side, 0, 0}, {side, side, 0}, {0, side, 0}}));
  c.back()->N = 42;
  return c;
}

TEST(Greebles, LinesSplitDownToTheFloors) {
  struct Case {
    const char* what;
    double side;
    int detail;
    int64_t draw;
    int visited, lines;
  };
  // A split of both extents makes two lines and visits four quarters: from side 0.5 the levels
  // 0.5, 0.25 and 0.125 split (1 + 4 + 16 panels), and the 64 panels of side 0.0625 are visited
  // but not split.
  const Case cases[] = {
      // df 1: both extents split while above 0.075: 0.5, 0.25, 0.125.
      {"detail 4, always both", 0.5, 4, 3, 1 + 4 + 16 + 64, 2 * (1 + 4 + 16)},
      // df 4: the height floor is 0.3, the width floor stays 0.075.
      {"detail 2, always both", 0.5, 2, 3, 1 + 4 + 8 + 16, 2 + 4 + 8},
      {"draw 0 stops at once", 0.5, 4, 0, 1, 0},
      {"too small to split", 0.07, 4, 3, 1, 0},
  };
  // Each case starts from a fresh counter, deco and square; every line has colour 1, the face's N
  // and pointer, and two distinct ends.
  for (const Case& c : cases) {
    Draws d{c.draw};
    as::GreebleDeco deco;
    Cells cells = square(c.side);
    as::cellsGreeble(cells, deco, c.detail, d.fn());
    EXPECT_EQ(d.count, c.visited) << c.what;
    EXPECT_EQ(static_cast<int>(deco.items.size()), c.lines) << c.what;
    for (const auto& g : deco.items) {
      EXPECT_EQ(g.color, 1);
      EXPECT_EQ(g.faceN, 42);
      EXPECT_EQ(g.face, cells[0].get());
      EXPECT_NE(g.a, g.b);
    }
  }
}

TEST(Greebles, PointsAtPanelCorners) {
  struct Case {
    const char* what;
    double side;
    int detail;
    int64_t draw;
    int visited, points;
  };
  // With df 1 at detail 4 the 0.5 quad is halved into four quarters of 0.25, each drawing 0 and
  // placing one point: 1 + 4 draws, 4 points.
  const Case cases[] = {
      // Above 0.3 * df an extent is always halved, then draw 0 stops.
      {"large quad, draw 0", 0.5, 4, 0, 5, 4},
      {"medium quad, draw 0: one point", 0.2, 4, 0, 1, 1},
      // At most 0.0375 * df in both directions: no point, one draw.
      {"tiny quad", 0.03, 4, 3, 1, 0},
      {"tiny at detail 2", 0.15, 2, 0, 1, 0},
  };
  for (const Case& c : cases) {
    Draws d{c.draw};
    as::GreebleDeco deco;
    Cells cells = square(c.side);
    as::cellsGreeble2(cells, deco, c.detail, d.fn());
    EXPECT_EQ(d.count, c.visited) << c.what;
    ASSERT_EQ(static_cast<int>(deco.items.size()), c.points) << c.what;
    // Points are stored as items whose two ends coincide, all with colour 4.
    for (const auto& g : deco.items) {
      EXPECT_EQ(g.a, g.b);
      EXPECT_EQ(g.color, 4);
    }
  }
  // The four quarters' first corners.
  Draws d{0};
  as::GreebleDeco deco;
  Cells cells = square(0.5);
  as::cellsGreeble2(cells, deco, 4, d.fn());
  std::set<std::pair<double, double>> corners;
  for (const auto& g : deco.items) corners.insert({g.a.X, g.a.Y});
  EXPECT_EQ(corners, (std::set<std::pair<double, double>>{{0, 0}, {0.25, 0}, {0, 0.25}, {0.25, 0.25}}));
}

// A triangle, a pentagon and a quad: both greeble passes still draw at least once, yet every item
// belongs to the quad.
TEST(Greebles, OnlyFourSidedFaces) {
  Cells cells;
  cells.push_back(gfx::FaceFromPoints({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
  cells.push_back(gfx::FaceFromPoints({{0, 0, 0}, {1, 0, 0}, {1.5, 1, 0}, {0.5, 2, 0}, {-0.5, 1, 0}}));
  cells.push_back(gfx::FaceFromPoints({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}));
  for (auto* fn : {&as::cellsGreeble, &as::cellsGreeble2}) {
    Draws d{0};
    as::GreebleDeco deco;
    fn(cells, deco, 4, d.fn());
    EXPECT_GE(d.count, 1);
    for (const auto& g : deco.items) EXPECT_EQ(g.face, cells[2].get());
  }
}

class GreebleDraw : public gfx::testing::EngineTest {};

// Lines with colour 1 and points with colour 4 go into one deco; the six-entry palette covers both
// indices.
TEST_F(GreebleDraw, OnlyOnVisibleFacesAndInsideThePalette) {
  Cells cells = square(0.5);
  Draws d{3};
  as::GreebleDeco deco;
  as::cellsGreeble(cells, deco, 4, d.fn());
  as::cellsGreeble2(cells, deco, 4, d.fn());
  const std::vector<int64_t> pal = {0, 0x111111, 0x222222, 0x333333, 0x444444, 0x555555};
  cells[0]->Visible = false;
  deco.Draw(pal);
  // A hidden face draws none of its items; a visible one yields one instruction per item.
  EXPECT_TRUE(ins().empty());
  cells[0]->Visible = true;
  deco.Draw(pal);
  EXPECT_EQ(ins().size(), deco.items.size());
  // Cleared so that only the third draw's instructions are checked.
  lorrik::ClearInstructions();
  deco.Draw({0, 0x111111});  // points (index 4) fall outside: skipped
  for (const auto& i : ins()) EXPECT_EQ(i.Color, 0x111111u);
}

}  // namespace
