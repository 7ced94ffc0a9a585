/*
 * Checks the half-open point test, the strict rectangle overlap and the derived measures.
 */
#include "gfx/rect/rect.h"

#include <gtest/gtest.h>

namespace gfx::rect {
namespace {

TEST(Rect, CollidePointEdges) {
  Rect r = New(0, 0, 10, 20);
  struct Case {
    double x, y;
    bool in;
  } cases[] = {
      {0, 0, true},   {5, 10, true},  {0, 19.9, true},  // left and lower edges inside
      {10, 5, false}, {5, 20, false},                   // right and upper edges outside
      {-0.1, 5, false}, {5, -0.1, false},
  };
  for (const auto& c : cases) EXPECT_EQ(r.CollidePoint(Point(c.x, c.y)), c.in) << c.x << "," << c.y;
}

TEST(Rect, CollideRectNeedsPositiveOverlap) {
  Rect r = New(0, 0, 10, 10);
  EXPECT_TRUE(r.CollideRect(New(5, 5, 10, 10)));
  EXPECT_TRUE(r.CollideRect(New(2, 2, 1, 1)));
  // The overlap here has width 0: b.X < X + W is 10 < 10, which is false.
  EXPECT_FALSE(r.CollideRect(New(10, 0, 5, 5)));  // shares the right edge
  EXPECT_FALSE(r.CollideRect(New(0, -5, 5, 5)));  // shares the lower edge
  EXPECT_FALSE(r.CollideRect(New(20, 20, 1, 1)));
}

TEST(Rect, Measures) {
  Rect r = New(-2, 4, 8, 4);
  EXPECT_EQ(r.Top(), 8);
  EXPECT_EQ(r.Right(), 6);
  // The centre is (-2 + 8/2, 4 + 4/2) = (2, 6), and Radius averages the half-extents: (8 + 4) / 4
  // = 3.
  EXPECT_EQ(r.Center(), std::make_pair(2.0, 6.0));
  EXPECT_EQ(r.Radius(), 3);
  EXPECT_TRUE(r.Equals(r.Copy()));
  EXPECT_FALSE(r.Equals(New(-2, 4, 8, 5)));
}

}  // namespace
}  // namespace gfx::rect
