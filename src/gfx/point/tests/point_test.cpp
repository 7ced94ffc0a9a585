/*
 * Pins Point::Key's exact outputs, its cell rounding and its tolerance of non-finite input, and
 * checks the basic vector operations.
 */
#include "gfx/point/point.h"

#include <gtest/gtest.h>

#include <cmath>

namespace gfx::point {
namespace {

TEST(PointKey, KnownValues) {
  struct Case {
    Point p;
    uint32_t key;
  } cases[] = {
      {{0, 0, 0}, 0xc822158bu},
      {{-0.0, -0.0, -0.0}, 0xc822158bu},  // -0 hashes like 0
      {{1, 0, 0}, 0xa05e0575u},
      {{1, 2, 3}, 0x58f0b96eu},
  };
  // The expected keys are fixed, so any change to Key's arithmetic fails here. -0 hashes like 0
  // because the offset is added before truncation.
  for (const auto& c : cases) EXPECT_EQ(c.p.Key(), c.key) << c.p.X << "," << c.p.Y << "," << c.p.Z;
}

TEST(PointKey, NearbyPointsUsuallyShareAKeyFarOnesDoNot) {
  Point a{0.25, 0.5, 0.75};
  // A 1e-9 shift moves X's scaled value by about 6e-5, which leaves its integer cell unchanged
  // here. The 1e-3 shifts below move X by about 64 and Z by about 49.
  EXPECT_EQ(a.Key(), Point({0.25 + 1e-9, 0.5 - 1e-9, 0.75 + 1e-9}).Key());
  EXPECT_NE(a.Key(), Point({0.25 + 1e-3, 0.5, 0.75}).Key());
  EXPECT_NE(a.Key(), Point({0.25, 0.5, 0.75 + 1e-3}).Key());
}

TEST(PointKey, NonFiniteCoordinatesDoNotTrap) {
  // Saturating conversion: these just give some key.
  (void)Point({1e300, -1e300, 0}).Key();
  (void)Point({std::nan(""), 0, 0}).Key();
}

TEST(Point, VectorArithmetic) {
  Point x{1, 0, 0}, y{0, 1, 0};
  EXPECT_EQ(x.Cross(y), Point({0, 0, 1}));
  EXPECT_EQ(y.Cross(x), Point({0, 0, -1}));
  Point a{3, 4, 0};
  EXPECT_DOUBLE_EQ(a.Dist({0, 0, 0}), 5);
  EXPECT_EQ(a.Normalize(), Point({0.6, 0.8, 0}));
  EXPECT_EQ(a.Mid({1, 0, 2}), Point({2, 2, 1}));
  EXPECT_EQ(a, Point({3, 4, 0}));  // operands untouched
}

}  // namespace
}  // namespace gfx::point
