/*
 * Tests the transform stack: Reset, Push and Pop, and how builders compose. It also tests the
 * perspective projection and the eye position in drawing coordinates. Further tests cover the face
 * group counter and the emitters that queue flat lines, depth lines, triangles and gradients. Post
 * is tested for how it changes colours already queued. Projection divides by the distance to an
 * eye at z 512, so a point at z 256 appears at twice its size.
 */
#include "gfx/gfx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "gfx/colors/colors.h"
#include "gfx/tests/engine_fixture.h"

namespace gfx {
namespace {

using lorrik::vpu::kFlatLine;
using lorrik::vpu::kTriangle;
using lorrik::vpu::kZLine;
using testing::EngineTest;
using testing::P;

using TransformTest = EngineTest;

TEST_F(TransformTest, ResetPushPop) {
  Push();
  Translate(1, 2, 3);
  // Reset drops a pushed matrix as well as the current transform.
  Reset();
  EXPECT_EQ(StackDepth(), 0);
  EXPECT_EQ(Top()[15], 553664512);
  EXPECT_EQ(Top()[3], 0);

  RotateY(0.3);
  matrix::Matrix before = Top();
  Push();
  Scale(2);
  RotateX(1);
  Pop();
  // Pop gives back the saved matrix bit for bit, with no rounding left over from Scale and
  // RotateX.
  EXPECT_EQ(Top(), before);  // exactly
  EXPECT_EQ(StackDepth(), 0);
}

TEST_F(TransformTest, PopWithoutPushThrows) {
  // An unbalanced Pop throws std::logic_error. After a balanced Push and Pop nothing is left to
  // pop.
  EXPECT_THROW(Pop(), std::logic_error);
  Push();
  Pop();
  EXPECT_THROW(Pop(), std::logic_error);
  EXPECT_EQ(Top()[15], 553664512);  // the current matrix is left alone
}

// Each builder acts on points before the transforms already set. Translate then Scale maps x 1 to
// 2, then 12. Scale then Translate maps it to 11, then 22.
TEST_F(TransformTest, BuildersActBeforeEarlierTransforms) {
  Translate(10, 0, 0);
  Scale(2);
  ScreenPoint a = ToScreen(1, 0);
  EXPECT_DOUBLE_EQ(a.X, 12);
  Reset();
  Scale(2);
  Translate(10, 0, 0);
  ScreenPoint b = ToScreen(1, 0);
  EXPECT_DOUBLE_EQ(b.X, 22);
}

TEST_F(TransformTest, ToScreen) {
  // At z 600 the point is past the eye at 512, so Ok is false and X and Y are zero.
  Translate(0, 0, 600);
  ScreenPoint behind = ToScreen(0, 0);
  EXPECT_FALSE(behind.Ok);
  EXPECT_EQ(behind.X, 0);
  EXPECT_EQ(behind.Y, 0);
  Reset();
  Translate(0, 0, 256);
  ScreenPoint near = ToScreen(1, 1);
  EXPECT_TRUE(near.Ok);
  // The factor is 512 / (512 - 256) = 2, so (1, 1) lands at (2, 2).
  EXPECT_DOUBLE_EQ(near.X, 2);
  EXPECT_DOUBLE_EQ(near.Y, 2);
}

TEST_F(TransformTest, NormalIsTheEyeInDrawingCoordinates) {
  Point n = Normal();
  EXPECT_EQ(n, Point({0, 0, 512}));
  Translate(0, 0, 12);
  Scale(2);
  n = Normal();
  // The eye moved into drawing coordinates: (512 - 12) / 2 = 250.
  EXPECT_DOUBLE_EQ(n.Z, 250);
  Reset();
  Scale(0);  // singular: still a finite answer
  n = Normal();
  EXPECT_TRUE(std::isfinite(n.X) && std::isfinite(n.Y) && std::isfinite(n.Z));
}

TEST(FaceN, CountsUp) {
  int64_t a = NextFaceN();
  EXPECT_GE(a, 1);
  EXPECT_EQ(NextFaceN(), a + 1);
}

TEST(FaceN, FirstOfARunIsOne) {
  // Other tests in this program take numbers too, so count in a fresh run.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // EXPECT_EXIT runs the statement in a child process, where the counter has not been used yet, so
  // the first two calls must give 1 and 2. Exit code 0 reports that they did.
  EXPECT_EXIT(std::exit(NextFaceN() == 1 && NextFaceN() == 2 ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

using EmitterTest = EngineTest;

TEST_F(EmitterTest, QueuesProjectedPrimitives) {
  Translate(0, 0, 256);  // everything at double size
  Line(0x112233, 1, 2, 3, 4);
  ZLine(0x445566, 1, 0, 0, 1);
  // The end (1, 1, -256) moves to z 0, with factor 1. The end (2, 2, 0) moves to z 256, with
  // factor 2, giving (4, 4, 256).
  ZLine3D(0x778899, {1, 1, -256}, {2, 2, 0}, 7);
  Point a{0, 0, 0}, b{1, 0, 0}, c{0, 1, 0};
  ZTri3D({&a, &b, &c}, 9);
  ZTri3D({&a, &b, &c}, 0);
  ASSERT_EQ(ins().size(), 5u);

  EXPECT_EQ(ins()[0].Type, kFlatLine);
  EXPECT_EQ(ins()[0].Color, 0x112233u);
  EXPECT_EQ(ins()[0].P1, P(2, 4, 0));  // depth dropped
  EXPECT_EQ(ins()[0].P2, P(6, 8, 0));

  EXPECT_EQ(ins()[1].Type, kZLine);
  EXPECT_EQ(ins()[1].FaceN, 0u);
  EXPECT_EQ(ins()[1].P1, P(2, 0, 256));
  EXPECT_EQ(ins()[1].P2, P(0, 2, 256));

  EXPECT_EQ(ins()[2].Type, kZLine);
  EXPECT_EQ(ins()[2].FaceN, 7u);
  EXPECT_EQ(ins()[2].P1, P(1, 1, 0));
  EXPECT_EQ(ins()[2].P2, P(4, 4, 256));

  EXPECT_EQ(ins()[3].Type, kTriangle);
  EXPECT_EQ(ins()[3].FaceN, 9u);
  EXPECT_EQ(ins()[3].P3, P(0, 2, 256));
  // A triangle given face group 0 is queued with every bit of FaceN set.
  EXPECT_EQ(ins()[4].FaceN, 0xFFFFFFFFu);
}

TEST_F(EmitterTest, DropsPrimitivesWithAPointBehindTheEye) {
  Point ok{0, 0, 0}, far{0, 0, 600}, ok2{1, 0, 0};
  Line(0xffffff, 0, 0, 0, 0);  // the only one drawn: depth 0
  Translate(0, 0, 600);        // now every z = 0 point is behind the eye
  Line(0xffffff, 0, 0, 1, 1);
  ZLine(0xffffff, 0, 0, 1, 1);
  Reset();
  ZLine3D(0xffffff, ok, far, 1);
  ZLine3D(0xffffff, far, ok, 1);
  ZTri3D({&ok, &ok2, &far}, 1);
  ZTri3D({&far, &ok, &ok2}, 1);
  ZGradient3D(0, 0xffffff, 4, far, ok, 1);  // its first segment starts behind the eye
  // Four gradient steps give three segments at z 600, 400, 200 and 0. Only the first segment
  // touches a point past the eye, so two are kept next to the flat line.
  ASSERT_EQ(ins().size(), 3u);
  EXPECT_EQ(ins()[0].Type, kFlatLine);
  EXPECT_EQ(ins()[1].Type, kZLine);  // the two gradient segments in front of the eye
  EXPECT_EQ(ins()[2].Type, kZLine);
}

TEST_F(EmitterTest, GradientSteps) {
  Point a{0, 0, 0}, b{15, 30, -15};
  ZGradient3D(0x000000, 0xffffff, 16, a, b, 4);
  ASSERT_EQ(ins().size(), 15u);
  for (int i = 0; i < 15; i++) {
    // Segment i takes the colour mixed at i / 15, so with 16 steps the last segment is exactly the
    // end colour.
    EXPECT_EQ(ins()[i].Color, static_cast<uint32_t>(colors::Mix(0, 0xffffff, i / 15.0))) << i;
    EXPECT_EQ(ins()[i].FaceN, 4u);
    if (i > 0) {
      EXPECT_EQ(ins()[i].P1, ins()[i - 1].P2);
    }
  }
  EXPECT_EQ(ins()[0].P1, P(0, 0, 0));
  // The end at z -15 is scaled by 512 / 527.
  EXPECT_NEAR(ins()[14].P2.X, 15 * 512.0 / 527, 1e-4);  // ends at b, projected
  EXPECT_EQ(ins()[14].P2.Z, -15);

  for (int steps : {1, 0, -3}) {
    lorrik::ClearInstructions();
    // A step count below two still queues one segment from a to b, in a single mixed colour.
    ZGradient3D(0x000000, 0xffffff, steps, a, b, 4);
    ASSERT_EQ(ins().size(), 1u) << steps;
    EXPECT_EQ(ins()[0].Color, 0x777777u);
    EXPECT_EQ(ins()[0].P1, P(0, 0, 0));
    EXPECT_EQ(ins()[0].P2.Z, -15);
  }
}

TEST_F(EmitterTest, PostDimsWhatWasQueued) {
  Line(0xffffff, 0, 0, 1, 1);
  Post(0x555555);
  Line(0xffffff, 0, 0, 1, 1);
  ASSERT_EQ(ins().size(), 2u);
  // Post changes only what is already queued. The later line keeps its colour.
  EXPECT_EQ(ins()[0].Color, 0x444444u);
  EXPECT_EQ(ins()[1].Color, 0xffffffu);
}

}  // namespace
}  // namespace gfx
