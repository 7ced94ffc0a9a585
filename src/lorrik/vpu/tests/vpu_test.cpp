#include "lorrik/vpu/vpu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "lorrik/lorrik.h"

namespace lorrik::vpu {
namespace {

const Rect kView{-128, -128, 256, 256, 0};

Instruction flat(uint32_t c, float x1, float y1, float x2, float y2, float z1 = 0, float z2 = 0) {
  return {kFlatLine, c, {x1, y1, z1}, {x2, y2, z2}, {}, 0};
}
Instruction zline(uint32_t c, float x1, float y1, float z1, float x2, float y2, float z2, uint32_t face) {
  return {kZLine, c, {x1, y1, z1}, {x2, y2, z2}, {}, face};
}
Instruction tri(Point a, Point b, Point c, uint32_t face) { return {kTriangle, 0, a, b, c, face}; }

// Covers x > 0 around y = 0 (left edge on x = 0) at depth z.
Instruction rightHalf(float z, uint32_t face = 1) { return tri({0, -400, z}, {0, 400, z}, {800, 0, z}, face); }
Instruction bigTri(float z, uint32_t face) { return tri({-1000, -1000, z}, {1000, -1000, z}, {0, 1000, z}, face); }

TEST(VpuClip, FlatLinesClippedInOrderDepthsKept) {
  VPU vpu;
  EXPECT_TRUE(vpu.Process(kView, {}).empty());

  std::vector<Instruction> todos = {
      zline(0x111111, -10, 5, 0, 10, 5, 0, 1),       // depth-tested: comes after the flat lines
      flat(0xff0000, -10, -10, 20, 30, 5, 7),         // inside: unchanged, depths too
      flat(0x00ff00, -200, 0, 0, 0),                  // crosses the left edge
      flat(0x0000ff, 200, 200, 300, 250),             // wholly outside
      flat(0xffffff, -128, -128, 128, 128),           // on the corners, edges included
      flat(0x222222, 0, 140, 0, -140),                // crosses top and bottom
  };
  const auto& out = vpu.Process(kView, todos);
  ASSERT_EQ(out.size(), 5u);
  EXPECT_EQ(out[0], (Line{0xff0000, {-10, -10, 5}, {20, 30, 7}}));
  EXPECT_EQ(out[1], (Line{0x00ff00, {-128, 0, 0}, {0, 0, 0}}));
  EXPECT_EQ(out[2], (Line{0xffffff, {-128, -128, 0}, {128, 128, 0}}));
  EXPECT_EQ(out[3], (Line{0x222222, {0, 128, 0}, {0, -128, 0}}));
  EXPECT_EQ(out[4].Color, 0x111111u);
}

TEST(VpuClip, LiangBarskyInterpolatesDepthAndRejects) {
  Point a{-200, 0, 0}, b{0, 0, 10};
  ASSERT_TRUE(liangBarsky(-128, 128, -128, 128, a, b));
  EXPECT_FLOAT_EQ(a.X, -128);
  EXPECT_FLOAT_EQ(a.Z, 3.6f);
  EXPECT_EQ(b, (Point{0, 0, 10}));

  struct Case {
    Point p0, p1;
  } rejected[] = {
      {{-200, 0, 0}, {-150, 0, 0}},   // left of the view
      {{-200, 200, 0}, {200, 200, 0}},  // parallel, above
      {{200, -100, 0}, {100, -300, 0}},  // misses the corner
  };
  for (auto c : rejected) EXPECT_FALSE(liangBarsky(-128, 128, -128, 128, c.p0, c.p1)) << c.p0.X << "," << c.p0.Y;
}

TEST(VpuVisibility, LiftKeepsCoplanarLinesInFront) {
  VPU vpu;
  // In the plane of another face's triangle: seen.
  auto out = vpu.Process(kView, {bigTri(0, 1), zline(0xffffff, -50, 0, 0, 50, 0, 0, 2)});
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].P1.X, -50);
  EXPECT_NEAR(out[0].P2.X, 50, 1e-3);  // the added-up end
  // Less than the lift behind it: still seen.
  EXPECT_EQ(vpu.Process(kView, {bigTri(0, 1), zline(0xffffff, -50, 0, -0.05f, 50, 0, -0.05f, 2)}).size(), 1u);
  // An eighth of a depth unit behind it: hidden.
  EXPECT_TRUE(vpu.Process(kView, {bigTri(0, 1), zline(0xffffff, -50, 0, -0.125f, 50, 0, -0.125f, 2)}).empty());
}

TEST(VpuVisibility, FaceRules) {
  VPU vpu;
  // Its own face never hides a line.
  EXPECT_EQ(vpu.Process(kView, {bigTri(100, 7), zline(0xffffff, -50, 0, 0, 50, 0, 0, 7)}).size(), 1u);
  // All bits set hides every face, 0 included.
  for (uint32_t face : {0u, 1u, 7u, 0xFFFFFFFEu}) {
    EXPECT_TRUE(vpu.Process(kView, {bigTri(100, 0xFFFFFFFF), zline(0xffffff, -50, 0, 0, 50, 0, 0, face)}).empty())
        << face;
  }
  // Through the engine's calls: a triangle given face 0 hides a line of face 0.
  SetSingle(New(nullptr));
  ZTri(-1000, -1000, 100, 1000, -1000, 100, 0, 1000, 100, 0);
  ZLine(0xffffff, -50, 0, 0, 50, 0, 0, 0);
  ZLine(0xffffff, -50, 10, 0, 50, 10, 200, 0);  // in front of it
  const auto& out = vpu.Process(kView, Instructions());
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].P1.Y, 10);
  SetSingle(nullptr);
}

TEST(VpuVisibility, HalfCoveredLineEndsJustBeforeTheEdge) {
  VPU vpu;
  auto out = vpu.Process(kView, {rightHalf(10), zline(0xffffff, -50, 0, 0, 50, 0, 0, 2)});
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].P1, (Point{-50, 0, zNorm(0.0625f)}));
  EXPECT_LE(out[0].P2.X, 0);  // on the visible side
  EXPECT_GT(out[0].P2.X, -0.5f);

  // Drawn the other way the visible piece starts at the edge.
  out = vpu.Process(kView, {rightHalf(10), zline(0xffffff, 50, 0, 0, -50, 0, 0, 2)});
  ASSERT_EQ(out.size(), 1u);
  EXPECT_LE(out[0].P1.X, 0);
  EXPECT_GT(out[0].P1.X, -0.5f);
  EXPECT_FLOAT_EQ(out[0].P2.X, -50);

  // Behind a narrow triangle: two pieces around it.
  out = vpu.Process(kView, {tri({-3, -50, 10}, {3, -50, 10}, {0, 50, 10}, 1),
                            zline(0xffffff, -64, 0, 0, 64, 0, 0, 2)});
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].P1.X, -64);
  EXPECT_NEAR(out[0].P2.X, -1.5f, 0.5f);
  EXPECT_NEAR(out[1].P1.X, 1.5f, 0.5f);
  EXPECT_NEAR(out[1].P2.X, 64, 1e-3);
}

TEST(VpuVisibility, MidpointOnlyLines) {
  VPU vpu;
  // A gradient is never cut: hidden midpoint drops it, a visible one keeps it whole.
  EXPECT_TRUE(vpu.Process(kView, {tri({-5, -50, 10}, {5, -50, 10}, {0, 50, 10}, 1),
                                  zline(0xf0f0f0, -100, 0, 0, 100, 0, 0, 2)})
                  .empty());
  EXPECT_EQ(vpu.Process(kView, {rightHalf(10), zline(0xf0f0f0, -100, 0, 0, 90, 0, 0, 2)}).size(), 1u);
  // A line of length 0.4 is tested at its midpoint only: kept whole though one end is covered.
  auto out = vpu.Process(kView, {rightHalf(10), zline(0xffffff, 0.1f, 0, 0, -0.3f, 0, 0, 2)});
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].P1.X, 0.1f);
  EXPECT_EQ(out[0].P2.X, -0.3f);
}

TEST(VpuVisibility, ViewEdgesAndDegenerateTriangles) {
  quadStore s;
  std::vector<quadTri> none;
  int32_t root = s.init(kView, none);
  EXPECT_TRUE(isPointVisible(s, root, {-128, -128, 0}, 1));
  EXPECT_FALSE(isPointVisible(s, root, {128, 0, 0}, 1));
  EXPECT_FALSE(isPointVisible(s, root, {0, 128, 0}, 1));

  EXPECT_EQ(calcUVW({1, 1, 0}, {0, 0, 0}, {1, 1, 0}, {2, 2, 0}).U, 0);
  VPU vpu;
  EXPECT_EQ(vpu.Process(kView, {tri({-100, -100, 50}, {0, 0, 50}, {100, 100, 50}, 1),
                                zline(0xffffff, -50, 50, 0, 50, -50, 0, 2)})
                .size(),
            1u);
  // Corners and edges of a triangle are outside it.
  EXPECT_FALSE(pointInTriWithZ({0, 0, 0}, {0, 0, 1}, {4, 0, 1}, {0, 4, 1}).Inside);
  EXPECT_FALSE(pointInTriWithZ({2, 0, 0}, {0, 0, 1}, {4, 0, 1}, {0, 4, 1}).Inside);
  TriDepth d = pointInTriWithZ({1, 1, 0}, {0, 0, 1}, {4, 0, 3}, {0, 4, 5});
  EXPECT_TRUE(d.Inside);
  EXPECT_FLOAT_EQ(d.Z, 0.5f * 1 + 0.25f * 3 + 0.25f * 5);
}

std::vector<quadTri> coveringTris(int n, float size) {
  std::vector<quadTri> out;
  for (int i = 0; i < n; i++) {
    quadTri t;
    t.Rect = {-1, -1, size + 2, size + 2, static_cast<float>(i)};
    out.push_back(t);
  }
  return out;
}

TEST(VpuQuadtree, SplitsWhileCrowdedAndLargerThanEight) {
  struct Case {
    float size;
    int tris;
    size_t nodes;
  } cases[] = {
      {16, 17, 5},   // splits into four 8 by 8 leaves, which stay leaves
      {16, 16, 1},   // not crowded enough
      {8, 100, 1},   // not larger than 8
      {32, 17, 21},  // two levels
  };
  for (auto c : cases) {
    quadStore s;
    auto tris = coveringTris(c.tris, c.size);
    int32_t root = s.init({0, 0, c.size, c.size, 0}, tris);
    ASSERT_EQ(s.Quads.size(), c.nodes) << c.size << " " << c.tris;
    for (const quad& q : s.Quads) {
      if (q.Subs >= 0) continue;
      EXPECT_EQ(q.ItemsCount, static_cast<uint32_t>(c.tris));
      // Nearest first.
      for (uint32_t k = 1; k < q.ItemsCount; k++) {
        EXPECT_GE(s.item(q, k - 1).zMax, s.item(q, k).zMax);
      }
    }
    if (c.nodes == 5) {
      const quad& r = s.Quads[static_cast<size_t>(root)];
      ASSERT_GE(r.Subs, 0);
      const float want[4][2] = {{0, 0}, {8, 0}, {0, 8}, {8, 8}};
      for (int k = 0; k < 4; k++) {
        const Rect& cr = s.Quads[static_cast<size_t>(r.Subs + k)].Rect;
        EXPECT_EQ(cr.X, want[k][0]);
        EXPECT_EQ(cr.Y, want[k][1]);
        EXPECT_EQ(cr.W, 8);
        EXPECT_EQ(cr.H, 8);
      }
    }
  }

  // A triangle lies in every leaf its rectangle overlaps, and only those.
  quadStore s;
  auto tris = coveringTris(17, 16);
  quadTri small;
  small.Rect = {1, 1, 2, 9, 100};  // overlaps the lower and upper left leaves
  tris.push_back(small);
  s.init({0, 0, 16, 16, 0}, tris);
  int holders = 0;
  for (const quad& q : s.Quads) {
    if (q.Subs >= 0) continue;
    bool has = false;
    for (uint32_t k = 0; k < q.ItemsCount; k++) has |= s.item(q, k).zMax == 100;
    if (has) {
      holders++;
      EXPECT_EQ(q.Rect.X, 0);
    }
  }
  EXPECT_EQ(holders, 2);
}

// The left half of the view tiled with small triangles in front of the lines.
std::vector<Instruction> tiledLeftHalf(int cells) {
  std::vector<Instruction> out;
  float step = 128.0f / static_cast<float>(cells);
  for (int i = 0; i < cells; i++) {
    for (int j = 0; j < 2 * cells; j++) {
      float x = -128 + step * static_cast<float>(i), y = -128 + step * static_cast<float>(j);
      out.push_back(tri({x, y, 10}, {x + step, y, 10}, {x, y + step, 10}, 1));
      out.push_back(tri({x + step, y, 10}, {x + step, y + step, 10}, {x, y + step, 10}, 1));
    }
  }
  return out;
}

TEST(VpuVisibility, FrameWithManyMoreTrianglesThanTheLast) {
  VPU vpu;
  std::vector<Instruction> todos = tiledLeftHalf(1);
  todos.push_back(zline(0xffffff, -100, 0.3f, 0, 100, 0.3f, 0, 2));
  EXPECT_EQ(vpu.Process(kView, todos).size(), 1u);

  todos = tiledLeftHalf(40);  // 3,200 triangles
  for (int k = 0; k < 20; k++) {
    float y = -120 + 12 * static_cast<float>(k) + 0.3f;
    todos.push_back(zline(0xffffff, -127, y, 0, 127, y, 0, 2));
  }
  const auto& out = vpu.Process(kView, todos);
  ASSERT_EQ(out.size(), 20u);
  for (const Line& l : out) {
    EXPECT_GE(l.P1.X, 0);
    EXPECT_LT(l.P1.X, 0.5f);
    EXPECT_NEAR(l.P2.X, 127, 1e-3);
  }
}

TEST(VpuRobustness, NonFiniteInstructionsAreDropped) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<Instruction> todos = {
      flat(1, nan, 0, 10, 10),
      flat(2, 0, 0, inf, 10),
      tri({0, 0, nan}, {10, 0, 0}, {0, 10, 0}, 3),
      tri({-inf, 0, 0}, {10, 0, 0}, {0, 10, 0}, 3),
      tri({-100, -100, 2048}, {100, -100, 0}, {0, 100, 0}, 3),  // maps to an infinite depth
      zline(4, 0, 0, inf, 10, 0, 0, 1),
      zline(5, 0, nan, 0, 10, 0, 0, 1),
      zline(6, -10, 0, 2047.9375f, 10, 0, 0, 1),  // lifted onto the eye plane
      flat(7, -10, -10, 10, 10),
      zline(8, -50, 20, 0, 50, 20, 0, 1),
  };
  VPU vpu;
  const auto& out = vpu.Process(kView, todos);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].Color, 7u);
  EXPECT_EQ(out[1].Color, 8u);
  EXPECT_TRUE(vpu.ztris.empty());
}

TEST(VpuRobustness, SearchEndsWhereHalvingCannotReachHalfAUnit) {
  // Floats near 1e9 lie 64 apart: the distance never gets below half a unit.
  const Rect huge{-1e12f, -1e12f, 2e12f, 2e12f, 0};
  std::vector<quadTri> tris(1);
  tris[0].FaceN = 1;
  tris[0].P1 = {1e9f + 500, -1e6f, 10};
  tris[0].P2 = {1e9f + 500, 1e6f, 10};
  tris[0].P3 = {2e9f, 0, 10};
  tris[0].Rect = {1e9f + 500, -1e6f, 1e9f, 2e6f, 10};
  quadStore s;
  int32_t root = s.init(huge, tris);
  Point a{1e9f, 0, 0}, b{1e9f + 1024, 0, 0};
  ASSERT_TRUE(isPointVisible(s, root, a, 2));
  ASSERT_FALSE(isPointVisible(s, root, b, 2));
  Point got = lineVisibilitySearch(s, root, a, b, 2);
  EXPECT_TRUE(isPointVisible(s, root, got, 2));
}

}  // namespace
}  // namespace lorrik::vpu

namespace lorrik::vpu {
namespace {

// The remembered leaf must answer exactly as a walk from the root, also on
// a view whose halving rounds and for points on the nodes' own edges.
TEST(VpuQuadtree, RememberedLeafAnswersLikeAFreshWalk) {
  const Rect view{-170.67f, -128, 341.33f, 256, 0};
  std::vector<quadTri> tris;
  uint32_t seed = 7;
  auto rnd = [&](float a, float b) {
    seed = seed * 1664525u + 1013904223u;
    return a + (b - a) * static_cast<float>(seed >> 8) / static_cast<float>(1 << 24);
  };
  for (int i = 0; i < 3000; i++) {
    float x = rnd(-175, 175), y = rnd(-130, 130), z = rnd(1.5f, 2.5f);
    quadTri t{{}, static_cast<uint32_t>(i % 3), {x, y, z}, {x + rnd(1, 9), y, z}, {x, y + rnd(1, 9), z}};
    t.Rect = {x, y, t.P2.X - x, t.P3.Y - y, z};
    tris.push_back(t);
  }
  quadStore s;
  const int32_t root = s.init(view, tris);
  // A leaf's remembered bounds hold exactly the points whose walk ends there.
  auto walkEnd = [&](Point pt) {
    s.LastRoot = -1;
    isPointVisible(s, root, pt, 1);
    return s.LastRoot == root ? s.LastLeaf : -1;
  };
  int leaves = 0;
  for (int32_t i = 0; i < static_cast<int32_t>(s.Quads.size()); i++) {
    const quad& q = s.Quads[static_cast<size_t>(i)];
    if (q.Subs >= 0) continue;
    leaves++;
    const float inX = std::nextafter(q.WX1, -1e9f), inY = std::nextafter(q.WY1, -1e9f);
    EXPECT_EQ(walkEnd({q.WX0, q.WY0, 2}), i);
    EXPECT_EQ(walkEnd({inX, inY, 2}), i);
    EXPECT_NE(walkEnd({q.WX1, q.WY0, 2}), i);
    EXPECT_NE(walkEnd({q.WX0, q.WY1, 2}), i);
    EXPECT_NE(walkEnd({std::nextafter(q.WX0, -1e9f), q.WY0, 2}), i);
  }
  EXPECT_GT(leaves, 100);

  // And a walk of small steps gives the same answers with and without it.
  Point p{0, 0, 2};
  int mismatches = 0;
  for (int i = 0; i < 20000; i++) {
    p = {std::clamp(p.X + rnd(-3, 3), -171.f, 171.f), std::clamp(p.Y + rnd(-3, 3), -129.f, 129.f), rnd(1.5f, 2.6f)};
    bool remembered = isPointVisible(s, root, p, 1);
    s.LastRoot = -1;
    mismatches += remembered != isPointVisible(s, root, p, 1);
  }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace lorrik::vpu
