/*
 * Tests the 2D figures that queue engine instructions. Segment lists become flat lines shifted by
 * an offset, optionally with a colour per element. Circles and dotted circles become closed chains
 * of depth lines. Dotted lines are split into dashes that move with time. The fixture gives every
 * test a fresh headless engine and transform, and the tests read the queued instructions back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "gfx/gfx.h"
#include "gfx/tests/engine_fixture.h"

namespace gfx {
namespace {

using lorrik::vpu::kFlatLine;
using lorrik::vpu::kZLine;
using testing::EngineTest;
using testing::P;

using FigureTest = EngineTest;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST_F(FigureTest, SegmentListsAreOffsetFlatLines) {
  // Each element is x1, y1, x2, y2 with 10 and 20 added to the x and y values; numbers past the
  // fourth are ignored, so 6 and 7 land at 16 and 27.
  Draw(0x123456, {{0, 0, 1, 1}, {2, 3}, {4, 5, 6, 7, 99}}, 10, 20);
  ASSERT_EQ(ins().size(), 2u);  // the short element is skipped
  EXPECT_EQ(ins()[0].Type, kFlatLine);
  EXPECT_EQ(ins()[0].Color, 0x123456u);
  EXPECT_EQ(ins()[0].P1, P(10, 20, 0));
  EXPECT_EQ(ins()[1].P2, P(16, 27, 0));

  lorrik::ClearInstructions();
  // Here an element's first number is the colour word, converted to an integer: 255.9 becomes 255
  // and NaN becomes 0. The four point numbers follow it.
  DrawColor({{static_cast<double>(0xff0000), 0, 0, 1, 0}, {255.9, 1, 1, 2, 2}, {kNaN, 0, 0, 1, 1}}, 0, 0);
  ASSERT_EQ(ins().size(), 3u);
  EXPECT_EQ(ins()[0].Color, 0xff0000u);
  EXPECT_EQ(ins()[1].Color, 255u);  // truncated
  EXPECT_EQ(ins()[2].Color, 0u);
}

TEST_F(FigureTest, SegmentWithAPointBehindTheEyeIsDropped) {
  RotateX(M_PI / 2);  // y now points toward the viewer
  // After the turn, the first segment's end at y 600 lies past the eye, so only that segment is
  // dropped. The second segment is still queued.
  Draw(0xffffff, {{0, 0, 0, 600}, {0, 0, 10, 10}}, 0, 0);
  ASSERT_EQ(ins().size(), 1u);
}

// Corner counts below three (2 and -1 here) fall back to twelve segments. Three or more give
// exactly that many segments.
TEST_F(FigureTest, CircleCorners) {
  struct Case {
    int n, segments;
  } cases[] = {{2, 12}, {-1, 12}, {3, 3}, {7, 7}};
  for (const auto& c : cases) {
    lorrik::ClearInstructions();
    Circle(0xffffff, 5, 5, 10, c.n);
    ASSERT_EQ(ins().size(), static_cast<size_t>(c.segments)) << c.n;
    EXPECT_EQ(ins()[0].Type, kZLine);
    EXPECT_EQ(ins()[0].FaceN, 0u);
    EXPECT_EQ(ins()[0].P1, P(15, 5, 0));  // first corner at angle 0
    // Each segment starts where the one before it ended, so the circle is a single unbroken chain.
    for (size_t i = 1; i < ins().size(); i++) EXPECT_EQ(ins()[i].P1, ins()[i - 1].P2);
    EXPECT_NEAR(ins().back().P2.X, 15, 1e-4);  // closes the loop
    EXPECT_NEAR(ins().back().P2.Y, 5, 1e-4);
  }
  lorrik::ClearInstructions();
  Circle(0xffffff, 0, 0, 10, 3);
  EXPECT_NEAR(ins()[0].P2.X, -5, 1e-4);
  // The second corner of a triangle of radius 10 is at 120 degrees, (-5, 8.66). That places it
  // above the x axis, so corners run counter-clockwise.
  EXPECT_NEAR(ins()[0].P2.Y, 10 * std::sqrt(3) / 2, 1e-4);  // counter-clockwise
}

TEST_F(FigureTest, DottedCircleSlots) {
  DottedCircle(0xffffff, 0, 4, 0.5, 0, 0, 10);
  // A radius of 10 gives a circumference of 62.83. With spacing 4 that makes 15.7 slots, rounded
  // up to 16, so each slot spans pi/8.
  ASSERT_EQ(ins().size(), 16u);  // ceil(62.83 / 4)
  EXPECT_EQ(ins()[0].P1, P(10, 0, 0));  // t 0 starts at angle 0
  double half = M_PI / 16;               // half a slot
  EXPECT_NEAR(ins()[0].P2.X, 10 * std::cos(half), 1e-4);
  EXPECT_NEAR(ins()[0].P2.Y, 10 * std::sin(half), 1e-4);

  lorrik::ClearInstructions();
  // At t 1 the start has moved to angle -0.4, which is 4 units of arc on a radius of 10.
  DottedCircle(0xffffff, 1, 4, 0.5, 0, 0, 10);  // one second later: turned clockwise by 4 units of arc
  EXPECT_NEAR(ins()[0].P1.X, 10 * std::cos(-0.4), 1e-4);
  EXPECT_NEAR(ins()[0].P1.Y, 10 * std::sin(-0.4), 1e-4);

  lorrik::ClearInstructions();
  // A circumference of 6.28 with spacing 4 would give two slots, but the count never goes below
  // three.
  DottedCircle(0xffffff, 0, 100, 0.5, 0, 0, 1);  // circumference below 3 slots
  EXPECT_EQ(ins().size(), 3u);
}

TEST_F(FigureTest, DottedLineDashes) {
  // Length 10, spacing 4: 4 dash positions, starting at b = -0.5 at t 0.
  DottedLine(0xffffff, 0, 4, 0.5, 0, 0, 10, 0);
  // b = -0.5: [0, 0] kept (end 0); 0.5: [2, 4]; 1.5: [6, 8]; 2.5: [10, 10] kept.
  ASSERT_EQ(ins().size(), 4u);
  EXPECT_EQ(ins()[0].P1, P(0, 0, 0));
  EXPECT_EQ(ins()[0].P2, P(0, 0, 0));
  EXPECT_EQ(ins()[1].P1, P(2, 0, 0));
  EXPECT_EQ(ins()[1].P2, P(4, 0, 0));
  EXPECT_EQ(ins()[2].P1, P(6, 0, 0));
  EXPECT_EQ(ins()[3].P1, P(10, 0, 0));

  lorrik::ClearInstructions();
  // t 0.1: b = -0.4, so the first dash lies wholly before the start and the
  // fourth wholly past the end.
  DottedLine(0xffffff, 0.1, 4, 0.25, 0, 0, 0, 10);
  // A dash spans b times the spacing to that plus the fraction times the spacing. For b 0.6 that
  // is 2.4 to 3.4, and for b 1.6 it starts at 6.4.
  ASSERT_EQ(ins().size(), 2u);
  EXPECT_NEAR(ins()[0].P1.Y, 2.4, 1e-5);
  EXPECT_NEAR(ins()[0].P2.Y, 3.4, 1e-5);
  EXPECT_NEAR(ins()[1].P1.Y, 6.4, 1e-5);

  lorrik::ClearInstructions();
  DottedLine(0xffffff, 0, 4, 0.5, 3, 3, 3, 3);  // zero length
  EXPECT_TRUE(ins().empty());
}

TEST_F(FigureTest, DashedFiguresWithABadSizeDrawNothing) {
  // Zero, negative, infinite, NaN and subnormal spacings all queue nothing, for both the circle
  // and the line.
  double bad[] = {0, -4, kInf, -kInf, kNaN, 1e-320};
  for (double s : bad) {
    DottedCircle(0xffffff, 0.3, s, 0.5, 0, 0, 10);
    DottedLine(0xffffff, 0.3, s, 0.5, 0, 0, 10, 0);
    EXPECT_TRUE(ins().empty()) << s;
  }
  // The same holds for the circle's radius.
  for (double r : {0.0, -10.0, kInf, kNaN}) {
    DottedCircle(0xffffff, 0.3, 4, 0.5, 0, 0, r);
    EXPECT_TRUE(ins().empty()) << r;
  }
  DottedLine(0xffffff, 0.3, 4, 0.5, 0, 0, kInf, 0);
  EXPECT_TRUE(ins().empty());
}

}  // namespace
}  // namespace gfx
