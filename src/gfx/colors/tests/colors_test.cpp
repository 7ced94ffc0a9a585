#include "gfx/colors/colors.h"

#include <gtest/gtest.h>

#include <cmath>

namespace gfx::colors {
namespace {

TEST(Colors, MulV) {
  struct Case {
    int64_t c;
    double v;
    int64_t want;
  } cases[] = {
      {0xffffff, 0.5, 0x777777}, {0x88aaff, 2, 0xffffff},  {0x123456, -1, 0},
      {0x1f2f3f, 1, 0x112233},   {0x808080, 1e30, 0xffffff}, {0x808080, std::nan(""), 0},
      {0x408000, 1.5, 0x66cc00}, {0xffffff, 0, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(MulV(c.c, c.v), c.want) << std::hex << c.c << " * " << c.v;
}

TEST(Colors, Mix) {
  struct Case {
    int64_t i, j;
    double w;
    int64_t want;
  } cases[] = {
      {0x000000, 0xffffff, 0.5, 0x777777}, {0x000000, 0xffffff, 1, 0xffffff},
      {0x000000, 0xffffff, 0, 0x000000},   {0x000000, 0xffffff, 7, 0xffffff},  // above 1 counts as 1
      {0x000000, 0xffffff, -3, 0x000000},  // below 0 counts as 0
      {0x1f2f3f, 0x1f2f3f, 0.3, 0x112233}, // low digits replaced
      {0xf00000, 0x00f000, 0.25, 0xbb3300},
  };
  for (const auto& c : cases) EXPECT_EQ(Mix(c.i, c.j, c.w), c.want) << std::hex << c.i << "/" << c.j << " " << c.w;
}

TEST(Colors, Blink) {
  EXPECT_EQ(Blink(0.3, 0x1f2f3f, false), 0x1f2f3f);  // untouched, low digits too
  EXPECT_EQ(Blink(0, 0x000000, true), 0x777777);     // halfway at t = 0
  EXPECT_EQ(Blink(0.125, 0x204080, true), 0xffffff); // white at 1/8
  EXPECT_EQ(Blink(0.375, 0x214385, true), 0x224488); // own colour, made plain, at 3/8
  EXPECT_EQ(Blink(0.5, 0x000000, true), 0x777777);   // halfway again after half a second
}

}  // namespace
}  // namespace gfx::colors
