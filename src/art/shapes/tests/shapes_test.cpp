#include "art/shapes/shapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "gfx/gfx.h"
#include "gfx/tests/engine_fixture.h"

namespace art::shapes {
namespace {

using gfx::Point;
using gfx::Shape;
using Builder = std::function<std::unique_ptr<Shape>(int)>;

struct Kind {
  const char* name;
  Builder build;
};
const Kind kKinds[] = {
    {"geodesic", NewGeodesicSphere},
    {"hexasphere", NewHexasphere},
    {"uv", NewUVSphere},
};

// Builds with standard output captured, so a "goodbad" report shows up.
std::unique_ptr<Shape> buildQuietly(const Builder& b, int depth, std::string& out) {
  ::testing::internal::CaptureStdout();
  auto s = b(depth);
  std::fflush(stdout);
  out = ::testing::internal::GetCapturedStdout();
  return s;
}

TEST(Spheres, FaceCounts) {
  struct Case {
    int depth;
    size_t geodesic, hexasphere, uv;
  } cases[] = {
      {1, 20, 12, 10},        {4, 320, 162, 210},       {8, 1280, 642, 903},
      {12, 2880, 1442, 2080}, {6, 720, 362, 0},          {7, 720, 362, 0},
      {13, 2880, 1442, 0},    {14, 2880, 1442, 0},       {16, 5120, 2562, 0},
      {0, 20, 12, 10},        {-7, 20, 12, 10},          {17, 5120, 2562, 0},
  };
  for (const auto& c : cases) {
    std::string out;
    EXPECT_EQ(buildQuietly(NewGeodesicSphere, c.depth, out)->Faces.size(), c.geodesic) << c.depth;
    EXPECT_EQ(buildQuietly(NewHexasphere, c.depth, out)->Faces.size(), c.hexasphere) << c.depth;
    if (c.uv) {
      EXPECT_EQ(buildQuietly(NewUVSphere, c.depth, out)->Faces.size(), c.uv) << c.depth;
    }
  }
  // UV depth 17 clamps to 16 like the others.
  EXPECT_EQ(NewUVSphere(17)->Faces.size(), NewUVSphere(16)->Faces.size());
}

TEST(Spheres, EqualFactorsGiveTheSameSphere) {
  for (auto [a, b] : {std::pair{6, 7}, {12, 13}, {12, 14}, {10, 11}}) {
    auto s = NewGeodesicSphere(a), t = NewGeodesicSphere(b);
    ASSERT_EQ(s->Faces.size(), t->Faces.size());
    for (size_t i = 0; i < s->Faces.size(); i++) ASSERT_EQ(s->Faces[i]->Center, t->Faces[i]->Center) << a << "/" << b;
  }
}

// Every edge of every sphere at every depth finds its neighbour, every face
// winds counter-clockwise seen from outside, and all faces share one group.
TEST(Spheres, ClosedAndWoundOutward) {
  for (const auto& k : kKinds) {
    for (int depth = 1; depth <= 16; depth++) {
      std::string out;
      auto s = buildQuietly(k.build, depth, out);
      EXPECT_EQ(out, "") << k.name << " " << depth;
      int64_t group = s->Faces[0]->N;
      for (const auto& f : s->Faces) {
        ASSERT_EQ(f->N, group);
        ASSERT_FALSE(f->tris.empty());
        for (const auto& e : f->Edges) ASSERT_FALSE(e->Neighbor->Edges.empty()) << k.name << " " << depth;
        for (const auto& t : f->tris) {
          Point n = t.B->Sub(*t.A).Cross(t.C->Sub(*t.A));
          ASSERT_GT(n.Dot(f->Center), 0) << k.name << " depth " << depth;
        }
      }
    }
  }
}

TEST(Spheres, VerticesOnTheUnitSphere) {
  for (int depth : {1, 5, 12, 16}) {
    for (auto b : {NewGeodesicSphere, NewUVSphere}) {
      auto s = b(depth);
      for (const auto& f : s->Faces)
        for (const auto& e : f->Edges) ASSERT_NEAR(e->A.Dist({0, 0, 0}), 1, 1e-12) << depth;
    }
    auto h = NewHexasphere(depth);
    for (const auto& f : h->Faces)
      for (const auto& e : f->Edges) {
        double r = e->A.Dist({0, 0, 0});
        ASSERT_LT(r, 1);
        ASSERT_GT(r, 0.79);  // the centre of an icosahedron face
      }
  }
}

TEST(Spheres, HexasphereHasTwelvePentagons) {
  for (int depth = 1; depth <= 16; depth++) {
    std::map<size_t, int> bySides;
    auto h = NewHexasphere(depth);
    for (const auto& f : h->Faces) bySides[f->Edges.size()]++;
    EXPECT_EQ(bySides[5], 12) << depth;
    EXPECT_LE(bySides.size(), 2u) << depth;  // nothing but pentagons and hexagons
  }
}

// One face per geodesic corner, in the order of the corners' point keys;
// each face's edges run from centre to centre of the geodesic triangles
// around its corner, one edge per triangle, in geodesic face order.
TEST(Spheres, HexasphereFollowsTheGeodesicCorners) {
  for (int depth : {1, 4, 12}) {
    auto g = NewGeodesicSphere(depth);
    auto h = NewHexasphere(depth);
    std::map<uint32_t, std::vector<std::pair<Point, Point>>> corners;
    for (const auto& f : g->Faces)
      for (const auto& e : f->Edges) corners[e->A.Key()].push_back({e->Neighbor->Center, f->Center});
    ASSERT_EQ(h->Faces.size(), corners.size());
    size_t i = 0;
    for (const auto& [key, edges] : corners) {
      const auto& f = *h->Faces[i++];
      ASSERT_EQ(f.Edges.size(), edges.size()) << depth;
      for (size_t j = 0; j < edges.size(); j++) {
        ASSERT_EQ(f.Edges[j]->A, edges[j].first) << depth;
        ASSERT_EQ(f.Edges[j]->B, edges[j].second) << depth;
      }
    }
  }
}

TEST(Spheres, UVPoles) {
  auto s = NewUVSphere(4);  // rows 10, cols 21
  const auto& south = s->Faces[8 * 21];
  EXPECT_EQ(south->Edges.size(), 3u);
  EXPECT_NEAR(south->Edges[2]->A.Y, -1, 1e-15);
  const auto& north = s->Faces.back();
  EXPECT_NEAR(north->Edges[0]->A.Y, 1, 1e-15);
}

TEST(Spheres, EachUsesFreshFaceGroups) {
  int64_t before = gfx::NextFaceN();
  auto g = NewGeodesicSphere(2);
  auto u = NewUVSphere(2);
  auto h = NewHexasphere(2);
  EXPECT_EQ(g->Faces[0]->N, before + 1);
  EXPECT_EQ(u->Faces[0]->N, before + 2);
  EXPECT_EQ(h->Faces[0]->N, before + 4);  // its inner geodesic sphere took one too
  EXPECT_EQ(gfx::NextFaceN(), before + 5);
}

using SphereDraw = gfx::testing::EngineTest;

// Drawn as a planet is: every edge between visible faces once, silhouette
// edges once, one occluder per visible triangle, and the cap facing the eye.
TEST_F(SphereDraw, EveryVisibleEdgeOnceAndOccluders) {
  for (const auto& k : kKinds) {
    auto s = k.build(8);
    s->Palette = {0, 0x224466, 0x88aacc};
    s->SetColors(1, 0, 2);
    s->Calc();
    gfx::Reset();
    gfx::RotateX(0.4);
    gfx::RotateY(1.1);
    gfx::Scale(100);
    lorrik::ClearInstructions();
    s->Draw();

    std::set<uint32_t> expectEdges;
    size_t visible = 0, tris = 0, silhouette = 0;
    for (const auto& f : s->Faces) {
      if (!f->Visible) continue;
      visible++;
      tris += f->tris.size();
      for (const auto& e : f->Edges) {
        expectEdges.insert(e->key);
        if (!e->Neighbor->Visible) silhouette++;
      }
    }
    size_t lines = 0, occluders = 0, horizon = 0;
    for (const auto& i : lorrik::Instructions()) {
      if (i.Type == lorrik::vpu::kZLine) lines++;
      if (i.Type == lorrik::vpu::kTriangle) occluders++;
      if (i.Color == 0x88aacc) horizon++;
    }
    EXPECT_EQ(lines, expectEdges.size()) << k.name;
    EXPECT_EQ(occluders, tris) << k.name;
    EXPECT_EQ(horizon, silhouette) << k.name;
    EXPECT_GT(silhouette, 0u) << k.name;
    // Seen from the eye 512 away, a sphere of radius 100 shows the cap of
    // (1 - 100 / 512) / 2 of its surface.
    EXPECT_NEAR(static_cast<double>(visible) / s->Faces.size(), 0.402, 0.03) << k.name;
  }
}

}  // namespace
}  // namespace art::shapes
