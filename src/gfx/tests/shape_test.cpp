#include "gfx/shape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>

#include "art/shapes/shapes.h"
#include "gfx/tests/engine_fixture.h"

namespace gfx {
namespace {

using lorrik::vpu::kTriangle;
using lorrik::vpu::kZLine;
using testing::EngineTest;

std::string calcOutput(Shape& s) {
  ::testing::internal::CaptureStdout();
  s.Calc();
  std::fflush(stdout);
  return ::testing::internal::GetCapturedStdout();
}

TEST(Face, FromPoints) {
  Point p0{0, 0, 0}, p1{1, 0, 0}, p2{1, 1, 0}, p3{0, 1, 0};
  auto f = FaceFromPoints({p0, p1, p2, p3});
  ASSERT_EQ(f->Edges.size(), 4u);
  EXPECT_EQ(f->Edges[3]->A, p3);
  EXPECT_EQ(f->Edges[3]->B, p0);
  ASSERT_EQ(f->tris.size(), 2u);
  EXPECT_EQ(*f->tris[0].A, p1);
  EXPECT_EQ(*f->tris[0].B, p2);
  EXPECT_EQ(*f->tris[0].C, p0);
  EXPECT_EQ(*f->tris[1].A, p2);
  EXPECT_EQ(*f->tris[1].B, p3);
  EXPECT_EQ(f->Center, Point({0.5, 0.5, 0}));
  EXPECT_EQ(f->centerKey, f->Center.Key());
  EXPECT_EQ(f->tris[1].C, &f->Edges[0]->A);  // points into the face's own edges

  try {
    FaceFromPoints({p1, p1, p1});
    ADD_FAILURE() << "coincident points";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "something is wrong");
  }
  try {
    FaceFromPoints({p0, p1});
    ADD_FAILURE() << "two points";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "not enough points");
  }
}

TEST(Edge, KeyIgnoresDirection) {
  EXPECT_EQ(Edge({0, 0, 0}, {1, 0, 0}).calcKey(), 0xb6c02126u);
  EXPECT_EQ(Edge({1, 0, 0}, {0, 0, 0}).calcKey(), 0xb6c02126u);
}

// Two triangles sharing the ridge x = 0 from (0, -10) to (0, 10), sloping
// away from the viewer on either side: L on the left, R on the right.
struct Roof {
  Shape s;
  Face* L;
  Face* R;
  Edge* ridgeL;  // L's copy of the shared edge
  Edge* ridgeR;
  Roof() {
    s.Faces.push_back(FaceFromPoints({{0, -10, 0}, {0, 10, 0}, {-10, 0, -10}}));
    s.Faces.push_back(FaceFromPoints({{0, 10, 0}, {0, -10, 0}, {10, 0, -10}}));
    L = s.Faces[0].get();
    R = s.Faces[1].get();
    L->N = 1;
    R->N = 2;
    ridgeL = L->Edges[0].get();
    ridgeR = R->Edges[0].get();
    s.Palette = {0x000000, 0x111111, 0x222222, 0x333333, 0x444444, 0x555555};
    s.SetColors(2, 4, 3);
  }
};

struct Queued {
  std::map<uint32_t, int> linesByColor;
  std::map<uint32_t, int> linesByFace;
  int tris = 0;
};

Queued queued() {
  Queued q;
  for (const auto& i : lorrik::Instructions()) {
    if (i.Type == kZLine) {
      q.linesByColor[i.Color]++;
      q.linesByFace[i.FaceN]++;
    } else if (i.Type == kTriangle) {
      q.tris++;
    }
  }
  return q;
}

using ShapeTest = EngineTest;

TEST_F(ShapeTest, SharedEdgeDrawnOnceThenAsSilhouette) {
  Roof r;
  EXPECT_EQ(calcOutput(r.s), "goodbad 2 4\n");
  EXPECT_EQ(r.ridgeL->Neighbor, r.R);
  EXPECT_EQ(r.ridgeR->Neighbor, r.L);

  r.s.Draw();
  EXPECT_TRUE(r.L->Visible && r.R->Visible);
  Queued both = queued();
  EXPECT_EQ(both.linesByColor[0x222222], 1);  // the ridge, once, in the cell colour
  EXPECT_EQ(both.linesByColor[0x333333], 4);  // unmatched outer edges in the horizon colour
  EXPECT_EQ(both.tris, 2);
  uint32_t owner = r.L->centerKey > r.R->centerKey ? 1 : 2;
  EXPECT_EQ(both.linesByFace[owner], 3);  // the ridge came from the larger centre key

  lorrik::ClearInstructions();
  RotateY(1.0);  // R turns away
  r.s.Draw();
  EXPECT_TRUE(r.L->Visible);
  EXPECT_FALSE(r.R->Visible);
  Queued one = queued();
  EXPECT_EQ(one.linesByColor[0x222222], 0);
  EXPECT_EQ(one.linesByColor[0x333333], 3);  // ridge now a silhouette, from L
  EXPECT_EQ(one.linesByFace[1], 3);
  EXPECT_EQ(one.linesByFace[2], 0);
  EXPECT_EQ(one.tris, 1);
}

TEST_F(ShapeTest, OverrideHidesAnEdgeOnlyWhileBothFacesShow) {
  Roof r;
  r.ridgeL->OverrideColor = -2;
  r.ridgeR->OverrideColor = -2;
  calcOutput(r.s);
  r.s.Draw();
  EXPECT_EQ(queued().linesByColor[0x222222], 0);
  EXPECT_EQ(queued().linesByColor[0x333333], 4);
  lorrik::ClearInstructions();
  RotateY(1.0);
  r.s.Draw();
  EXPECT_EQ(queued().linesByColor[0x333333], 3);
}

TEST(ShapeColors, ValueRules) {
  Roof r;
  r.L->Value = 1;
  r.R->Value = 2;
  r.R->RegionColor = 4;
  r.R->HorizonColor = 5;
  r.L->RegionColor = 1;
  calcOutput(r.s);
  EXPECT_EQ(r.ridgeL->color, 4);  // the higher-valued face's region colour, from both sides
  EXPECT_EQ(r.ridgeR->color, 4);
  EXPECT_EQ(r.ridgeL->horizonColor, 5);
  EXPECT_EQ(r.L->Edges[1]->color, 1);  // unmatched: the empty face's value 0 is lower, so L's region colour
  EXPECT_EQ(r.L->Edges[1]->horizonColor, 3);
  // An override on one side changes only that side.
  r.ridgeR->OverrideColor = 3;
  calcOutput(r.s);
  EXPECT_EQ(r.ridgeR->color, 3);
  EXPECT_EQ(r.ridgeL->color, 4);
  // -1 stands for the face's value.
  r.s.SetColors(-1, -1, -1);
  r.ridgeR->OverrideColor = 0;
  calcOutput(r.s);
  EXPECT_EQ(r.ridgeL->color, 2);
  EXPECT_EQ(r.ridgeL->horizonColor, 2);
  EXPECT_EQ(r.L->Edges[1]->color, 1);
}

TEST_F(ShapeTest, CalcIsRepeatable) {
  Roof r;
  calcOutput(r.s);
  Face* emptyBefore = r.L->Edges[1]->Neighbor;
  r.L->Value = 3;
  r.s.Faces[1]->Edges[2]->OverrideColor = 5;
  EXPECT_EQ(calcOutput(r.s), "goodbad 2 4\n");
  EXPECT_EQ(r.ridgeL->Neighbor, r.R);
  EXPECT_EQ(r.L->Edges[1]->Neighbor, emptyBefore);
  EXPECT_EQ(r.ridgeR->color, 4);  // value change picked up
  EXPECT_EQ(r.s.Faces[1]->Edges[2]->color, 5);
  r.s.Draw();  // under ASan: no pointer into a freed face
  EXPECT_EQ(queued().tris, 2);
}

// What a turning thumbnail needs of its mesh: how far it reaches along its
// x axis and away from it, over every point, as of the last Calc.
TEST(ShapeReach, AlongAndAroundTheXAxis) {
  Shape s;
  EXPECT_EQ(s.Reach().Along, 0);
  s.Faces.push_back(FaceFromPoints({{-3, 0, 0}, {1, 4, 0}, {1, 0, -1}}));
  s.Faces.push_back(FaceFromPoints({{2, 1, 1}, {0, 0, 2}, {0, 3, 4}}));
  calcOutput(s);
  EXPECT_EQ(s.Reach().Along, 3);   // -3 counts as far as 3
  EXPECT_EQ(s.Reach().Around, 5);  // (y, z) = (3, 4)
  s.Faces.pop_back();
  calcOutput(s);
  EXPECT_EQ(s.Reach().Along, 3);
  EXPECT_EQ(s.Reach().Around, 4);
}

// Three faces hinged on one edge: every later copy of a key is matched with
// the first one, and the first ends up with the last face seen.
TEST(ShapeNeighbors, EdgeOfThreeFacesLinksToTheFirst) {
  Shape s;
  Point a{0, 0, 0}, b{0, 10, 0};
  s.Faces.push_back(FaceFromPoints({a, b, {-10, 0, 0}}));
  s.Faces.push_back(FaceFromPoints({b, a, {10, 0, 0}}));
  s.Faces.push_back(FaceFromPoints({a, b, {0, 0, 10}}));
  EXPECT_EQ(calcOutput(s), "goodbad 3 6\n");
  EXPECT_EQ(s.Faces[0]->Edges[0]->Neighbor, s.Faces[2].get());
  EXPECT_EQ(s.Faces[1]->Edges[0]->Neighbor, s.Faces[0].get());
  EXPECT_EQ(s.Faces[2]->Edges[0]->Neighbor, s.Faces[0].get());
  for (const auto& f : s.Faces)
    for (const auto& e : f->Edges) EXPECT_EQ(e->key, e->calcKey());
}

TEST_F(ShapeTest, SingleFaceIsAnOutline) {
  Shape s;
  s.Faces.push_back(FaceFromPoints({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {-5, 5, 0}}));
  s.Faces[0]->HorizonColor = 1;
  s.Faces[0]->CellColor = 2;
  s.Palette = {0, 0xabcdef, 0x123456};
  EXPECT_EQ(calcOutput(s), "goodbad 0 5\n");
  s.Draw();
  Queued q = queued();
  EXPECT_EQ(q.linesByColor[0xabcdef], 5);
  EXPECT_EQ(q.tris, 3);
  EXPECT_EQ(lorrik::Instructions().size(), 8u);
}

TEST_F(ShapeTest, BadPaletteIndicesDrawNothing) {
  Shape s;
  s.Faces.push_back(FaceFromPoints({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}}));
  s.Palette = {0x111111, 0x222222};
  calcOutput(s);
  s.Faces[0]->Edges[0]->horizonColor = 0;   // index 0 is never drawn
  s.Faces[0]->Edges[1]->horizonColor = 2;   // one past the palette
  s.Faces[0]->Edges[2]->horizonColor = 99;
  s.Draw();
  EXPECT_EQ(queued().linesByColor.size(), 0u);
  s.Faces[0]->Edges[2]->horizonColor = 1;
  lorrik::ClearInstructions();
  s.Draw();
  EXPECT_EQ(queued().linesByColor[0x222222], 1);
}

TEST_F(ShapeTest, FaceWithoutTrianglesIsNotVisible) {
  Shape s;
  auto f = std::make_unique<Face>();
  Point p{1, 1, 0};
  for (int i = 0; i < 3; i++) f->AddEdge(p, p);
  s.Faces.push_back(std::move(f));
  s.Faces.push_back(std::make_unique<Face>());  // no edges at all
  s.Palette = {0, 0xffffff};
  s.SetColors(1, 1, 1);
  calcOutput(s);
  EXPECT_TRUE(s.Faces[0]->tris.empty());
  s.Draw();
  EXPECT_FALSE(s.Faces[0]->Visible);
  EXPECT_FALSE(s.Faces[1]->Visible);
  EXPECT_TRUE(lorrik::Instructions().empty());
}

struct CountingDeco : Drawable {
  int calls = 0;
  size_t paletteSize = 0;
  void Draw(const std::vector<int64_t>& palette) override {
    calls++;
    paletteSize = palette.size();
  }
};

TEST_F(ShapeTest, TransparentAndDeco) {
  Roof r;
  calcOutput(r.s);
  auto deco = std::make_shared<CountingDeco>();
  r.s.Deco = deco;
  r.s.Transparent = true;
  RotateY(2.5);  // both faces look away, yet count as visible
  r.s.Draw();
  EXPECT_TRUE(r.L->Visible && r.R->Visible);
  Queued q = queued();
  EXPECT_EQ(q.tris, 0);
  EXPECT_EQ(q.linesByColor[0x222222], 1);
  EXPECT_EQ(deco->calls, 1);
  EXPECT_EQ(deco->paletteSize, 6u);
}

TEST_F(ShapeTest, FacesBehindTheEyeQueueNothing) {
  Roof r;
  calcOutput(r.s);
  Translate(0, 0, 600);
  r.s.Draw();
  EXPECT_TRUE(lorrik::Instructions().empty());
}


// Draw as it was written first: every edge end and triangle corner projected
// where it is used. The one-projection-per-point Draw must queue the very same.
void drawEachUse(Shape& s) {
  s.UpdateVisible();
  for (const auto& fp : s.Faces) {
    const Face& f = *fp;
    if (!f.Visible) continue;
    for (const auto& ep : f.Edges) {
      const Edge& e = *ep;
      bool nVisible = e.Neighbor && e.Neighbor->Visible;
      if (nVisible && f.centerKey < e.Neighbor->centerKey) continue;
      int index = nVisible ? e.color : e.horizonColor;
      if (InPalette(s.Palette, index)) ZLine3D(s.Palette[static_cast<size_t>(index)], e.A, e.B, f.N);
    }
    if (!s.Transparent)
      for (const Tri& t : f.tris) ZTri3D(t, f.N);
  }
}

TEST_F(ShapeTest, DrawQueuesTheSameBitsAsProjectingEachUse) {
  using Build = std::unique_ptr<Shape> (*)(int);
  struct Case {
    const char* name;
    Build build;
  } cases[] = {{"geodesic", art::shapes::NewGeodesicSphere},
               {"hexasphere", art::shapes::NewHexasphere},
               {"uv", art::shapes::NewUVSphere}};
  for (const auto& c : cases) {
    auto s = c.build(6);
    s->Palette = {0, 0x224466, 0x4488cc, 0x66aaee, 0x88ccff, 0x335577};
    s->SetColors(2, 3, 1);
    calcOutput(*s);
    // Far, turned, and so close that part of the sphere is behind the eye.
    for (double z : {-300.0, 0.0, 420.0, 505.0}) {
      for (double a : {0.0, 0.7, 2.1}) {
        Reset();
        Translate(3, -2, z);
        RotateY(a);
        RotateX(a * 0.3);
        Scale(100);
        lorrik::ClearInstructions();
        drawEachUse(*s);
        const std::vector<lorrik::vpu::Instruction> want = lorrik::Instructions();
        lorrik::ClearInstructions();
        s->Draw();
        ASSERT_EQ(lorrik::Instructions(), want) << c.name << " z " << z << " a " << a;
      }
    }
    // Faces changed after Calc (no point numbers for the new parts) still
    // draw right: an edge added to every face from the middle of the list
    // on, then one more face.
    for (int change = 0; change < 2; change++) {
      if (change == 0)
        for (size_t i = s->Faces.size() / 2; i < s->Faces.size(); i++) {
          Edge& e = s->Faces[i]->AddEdge({0, 0, 2}, {1, 0, 2});
          e.color = e.horizonColor = 1;
        }
      else
        s->Faces.push_back(FaceFromPoints({{0, 0, 2}, {1, 0, 2}, {0, 1, 2}}));
      Reset();
      Scale(50);
      lorrik::ClearInstructions();
      drawEachUse(*s);
      const std::vector<lorrik::vpu::Instruction> want = lorrik::Instructions();
      lorrik::ClearInstructions();
      s->Draw();
      EXPECT_EQ(lorrik::Instructions(), want) << c.name << " change " << change;
    }
  }
}

}  // namespace
}  // namespace gfx
