/*
 * Checks the perspective packing, that every builder leaves element 15 and the rest of row 3
 * alone, the projection and its behind-the-eye cutoff, multiplication order, the LookAt frame,
 * triangle culling, and the inverse of Coords. Most tests start from projected(), an identity
 * whose element 15 holds a packed focus and shift.
 */
#include "gfx/matrix/matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace gfx::matrix {
namespace {

using point::Point;

// The value is (512 + 16384) * 32768 + (0 + 16384) = 16896 * 32768 + 16384.
constexpr double kP = 553664512;  // focus 512, shift 0

Matrix projected(double p = kP) {
  Matrix m = Identity();
  m[15] = p;
  return m;
}

void expectNear(const Point& got, const Point& want, double eps = 1e-9) {
  EXPECT_NEAR(got.X, want.X, eps);
  EXPECT_NEAR(got.Y, want.Y, eps);
  EXPECT_NEAR(got.Z, want.Z, eps);
}

TEST(Perspective, PackAndDecode) {
  EXPECT_EQ(NewPerspective(512, 0), kP);
  struct Case {
    int f, s;
  } cases[] = {{512, 0}, {0, 0}, {512, -16384}, {512, 16383}, {100, -7}, {-20, 3}};
  for (const auto& c : cases) {
    int f = -1, s = -1;
    PDecode(NewPerspective(c.f, c.s), f, s);
    EXPECT_EQ(f, c.f);
    EXPECT_EQ(s, c.s);
  }
}

TEST(Perspective, BuildersKeepThePackedValue) {
  std::function<Matrix(const Matrix&)> builders[] = {
      [](const Matrix& m) { return Scale(m, 2, 3, 4); },
      [](const Matrix& m) { return Translate(m, 10, -20, 30); },
      [](const Matrix& m) { return RotateX(m, 0.7); },
      [](const Matrix& m) { return RotateY(m, -1.3); },
      [](const Matrix& m) { return RotateZ(m, 2.1); },
      [](const Matrix& m) { return LookAt(m, {1, 2, 300}, {0, 0, 0}, {0, 1, 0}); },
  };
  // Starting from a translated matrix and chaining each result into the next makes the products
  // nontrivial, so any builder that changes row 3 shows up in r[12..15].
  Matrix m = Translate(projected(), 1, 2, 3);
  for (auto& b : builders) {
    Matrix r = b(m);
    EXPECT_EQ(r[15], kP);
    EXPECT_EQ(r[12], 0);
    EXPECT_EQ(r[13], 0);
    EXPECT_EQ(r[14], 0);
    m = r;  // and in a chain
  }
  EXPECT_EQ(m[15], kP);
}

TEST(Perspective, ProjectionByDepth) {
  struct Case {
    Point in, out;
  } cases[] = {
      {{10, 20, 0}, {10, 20, 0}},            // z 0 keeps its size
      {{10, 20, 256}, {20, 40, 256}},        // halfway to the eye doubles
      {{10, 20, -512}, {5, 10, -512}},       // as far behind the plane halves
      {{1, -1, 511}, {512, -512, 511}},      // one unit before the eye: factor 512
      {{1, 1, 511.5}, {0, 0, kBehindEye}},   // closer than one unit counts as behind
      {{1, 1, 512}, {0, 0, kBehindEye}},     // at the eye
      {{1, 1, 4000}, {0, 0, kBehindEye}},    // behind it
  };
  // With focus 512 the factor is 512 / (512 - z): z 256 gives 2, z -512 gives 1/2, and z 511 gives
  // 512. Both z 511.5 and z 512 exceed 511 and get the marker.
  Matrix m = projected();
  for (const auto& c : cases) expectNear(PerspectiveCoords(m, c.in), c.out);
}

TEST(Perspective, FocusZeroOnlyShiftsDepth) {
  Matrix m = projected(NewPerspective(0, 25));
  expectNear(PerspectiveCoords(m, {3, 4, 1000}), {3, 4, 1025});
  // Shift -16384 is the lowest value the 15-bit field holds. The next case projects z 256 by
  // factor 2 and then adds 8 to its depth.
  expectNear(PerspectiveCoords(projected(NewPerspective(0, -16384)), {3, 4, 5}), {3, 4, 5 - 16384});
  // The shift applies with perspective too, after the divide.
  expectNear(PerspectiveCoords(projected(NewPerspective(512, 8)), {10, 0, 256}), {20, 0, 264});
}

TEST(Perspective, AffineOrderIsPostMultiplied) {
  // Translate then Scale: the point is scaled first, then moved.
  expectNear(Coords(Scale(Translate(Identity(), 10, 0, 0), 2, 2, 2), {1, 0, 0}), {12, 0, 0});
  // Scale(Translate(I)) is T x S, so (1, 0, 0) is scaled to 2 and then moved to 12. In the other
  // order it is moved to 11 and then scaled to 22.
  expectNear(Coords(Translate(Scale(Identity(), 2, 2, 2), 10, 0, 0), {1, 0, 0}), {22, 0, 0});
  expectNear(Coords(RotateZ(Identity(), M_PI / 2), {1, 0, 0}), {0, 1, 0});
  expectNear(Coords(RotateX(Identity(), M_PI / 2), {0, 1, 0}), {0, 0, 1});
  expectNear(Coords(RotateY(Identity(), M_PI / 2), {0, 0, 1}), {1, 0, 0});
}

TEST(Perspective, LookAtPutsTheEyeAtTheOrigin) {
  Matrix m = LookAt(Identity(), {0, 0, 10}, {0, 0, 0}, {0, 1, 0});
  expectNear(Coords(m, {0, 0, 10}), {0, 0, 0});
  expectNear(Coords(m, {0, 0, 0}), {0, 0, -10});  // the target lies along -z
  expectNear(Coords(m, {0, 1, 0}), {0, 1, -10});  // up stays up
  // With the eye on +x and up along +z, f = (-1, 0, 0), s = (0, 1, 0) and u = (0, 0, 1), so world
  // z becomes view y.
  Matrix side = LookAt(Identity(), {5, 0, 0}, {0, 0, 0}, {0, 0, 1});
  expectNear(Coords(side, {0, 0, 0}), {0, 0, -5});
  expectNear(Coords(side, {0, 0, 3}), {0, 3, -5});
}

TEST(TriVisible, WindingAreaAndBehindEye) {
  Matrix m = projected();
  struct Case {
    const char* name;
    Point a, b, c;
    bool visible;
  } cases[] = {
      {"counter-clockwise", {0, 0, 0}, {10, 0, 0}, {0, 10, 0}, true},
      {"clockwise", {0, 0, 0}, {0, 10, 0}, {10, 0, 0}, false},
      {"tiny ccw (area 0.0005)", {0, 0, 0}, {0.1, 0, 0}, {0, 0.01, 0}, false},
      {"ccw at the threshold (area 0.001)", {0, 0, 0}, {0.25, 0, 0}, {0, 0.008, 0}, true},
      {"degenerate", {0, 0, 0}, {1, 1, 0}, {2, 2, 0}, false},
      // The corner behind the eye is tested at (0, 0): here that keeps it ccw...
      {"behind corner kept ccw", {5, 5, 600}, {10, 0, 0}, {10, 10, 0}, true},
      // ...and here makes it clockwise.
      {"behind corner made cw", {-10, 0, 0}, {10, 10, 0}, {5, -5, 600}, false},
  };
  // The tiny case has area 0.1 * 0.01 / 2 = 0.0005, under the threshold, while 0.25 * 0.008 / 2 =
  // 0.001 is kept. A corner at z 600 projects to (0, 0), and that position decides the winding.
  for (const auto& c : cases) EXPECT_EQ(TriVisible(m, c.a, c.b, c.c), c.visible) << c.name;
}

TEST(InvertCoords, UndoesBuiltTransforms) {
  Matrix ms[] = {
      Identity(),
      Translate(RotateX(Scale(projected(), 2, 3, 0.5), 0.3), 5, -7, 11),
      RotateZ(LookAt(Identity(), {3, 4, 50}, {1, 0, 0}, {0, 1, 0}), 1.1),
      Scale(RotateY(Translate(Identity(), 100, 0, -3), 2.5), -4, 4, 4),
  };
  Point ps[] = {{0, 0, 0}, {1, 2, 3}, {-50, 0.25, 1e3}};
  // The tolerance scales with |Z|, so the point at depth 1e3 is allowed about 1e-6.
  for (const auto& m : ms)
    for (const auto& p : ps) expectNear(InvertCoords(m, Coords(m, p)), p, 1e-9 * (1 + std::abs(p.Z)));
}

TEST(InvertCoords, SingularMatrixGivesAFiniteValue) {
  // Scaling z by 0 makes the 3x3 block singular, so InvertCoords gives the origin. The NaN matrix
  // has a NaN determinant and takes the same path.
  Matrix flat = Scale(Translate(Identity(), 1, 2, 3), 1, 1, 0);
  Matrix zero = Scale(Identity(), 0, 0, 0);
  Matrix nan = Identity();
  nan[5] = std::numeric_limits<double>::quiet_NaN();
  for (const auto& m : {flat, zero, nan}) {
    Point r = InvertCoords(m, {0, 0, 512});
    EXPECT_TRUE(std::isfinite(r.X) && std::isfinite(r.Y) && std::isfinite(r.Z));
  }
}

}  // namespace
}  // namespace gfx::matrix
