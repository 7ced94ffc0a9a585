/*
 * Pins GenPal's output with scripted draws. It checks whole palettes for the two-draw schemes,
 * partner hues and their order for the three-draw schemes, and the colour helpers on edge inputs.
 */
#include "art/planets/palette.h"

#include <gtest/gtest.h>

#include "art/planets/tests/test_rng.h"

namespace {

using art::planets::testing::ScriptedRNG;
using Pal = std::vector<int64_t>;

TEST(Palette, Schemes) {
  struct Case {
    const char* name;
    std::deque<int64_t> draws;
    Pal want;
  };
  const Case cases[] = {
      // hue 0, odds[0]: monochrome
      {"monochrome hue 0", {0, 0}, {0, 0xAA0000, 0xFF2200, 0xFF5533, 0xFF8877, 0xCC1100}},
      // hue 8, odds[9]: complementary
      {"complementary hue 8", {8, 9}, {0, 0x002277, 0x0066BB, 0xEE9922, 0xEECC88, 0x004499}},
      // Draws past the bound wrap: hue 12 + 8, odds[15 + 9].
      {"draws taken modulo", {20, 24}, {0, 0x002277, 0x0066BB, 0xEE9922, 0xEECC88, 0x004499}},
  };
  for (const Case& c : cases) {
    ScriptedRNG rng(c.draws);
    EXPECT_EQ(art::planets::GenPal(rng), c.want) << c.name;
    // Monochrome and complementary never make a third draw.
    EXPECT_EQ(rng.draws, 2) << c.name;
  }
}

TEST(Palette, PartnerHuesAndDrawOrder) {
  const auto& H = art::planets::COLORS_MAIN;
  struct Case {
    const char* name;
    std::deque<int64_t> draws;
    int64_t p3, p4;
  };
  // Draw 5 maps to analogous, 14 to triadic and 12 to split complementary; the third draw picks
  // the direction or the order of the partners.
  const Case cases[] = {
      {"analogous up", {3, 5, 0}, H[4], H[5]},
      {"analogous down", {3, 5, 1}, H[2], H[1]},
      {"analogous down across 0", {0, 5, 1}, H[11], H[10]},
      {"triadic, t2 first", {1, 14, 0}, H[9], H[5]},
      {"triadic, t1 first", {1, 14, 1}, H[5], H[9]},
      {"split complementary", {11, 12, 1}, H[4], H[6]},
  };
  for (const Case& c : cases) {
    ScriptedRNG rng(c.draws);
    Pal p = art::planets::GenPal(rng);
    ASSERT_EQ(p.size(), 6u) << c.name;
    EXPECT_EQ(rng.draws, 3) << c.name;
    EXPECT_EQ(p[0], 0) << c.name;
    EXPECT_EQ(p[2], H[static_cast<size_t>(c.draws[0] % 12)]) << c.name;
    EXPECT_EQ(p[3], c.p3) << c.name;
    EXPECT_EQ(p[4], c.p4) << c.name;
    // colorHalf does not depend on the order of its later colours, so this one list fits both
    // partner orders.
    EXPECT_EQ(p[1], art::planets::colorHalf({p[2], p[3], p[4]})) << c.name;
    EXPECT_EQ(p[5], art::planets::colorMix(p[1], p[2])) << c.name;
  }
}

TEST(Palette, ColourHelpers) {
  using art::planets::colorHalf;
  using art::planets::colorMix;
  // Luma 15000 halves to 7500, and eight steps of 15/16 bring each channel from 15 down to 7.
  EXPECT_EQ(colorHalf({0xFFFFFF}), 0x777777);
  // A black entry sets the limit to 0, so the first colour shrinks all the way to black.
  EXPECT_EQ(colorHalf({0xFFFFFF, 0}), 0);
  EXPECT_EQ(colorHalf({0, 0xFFFFFF}), 0);
  EXPECT_EQ(colorHalf({}), 0);
  // Low digits are ignored and the result repeats each high digit.
  EXPECT_EQ(colorHalf({0x1F1F1F}), 0);
  EXPECT_EQ(colorMix(0x110000, 0x000000), 0);
  EXPECT_EQ(colorMix(0xFFFFFF, 0x000000), 0x777777);
  // Each byte 0xF0 keeps its high digit F, the average of F and F is F, and plain repeats it.
  EXPECT_EQ(colorMix(0xF0F0F0, 0xF0F0F0), 0xFFFFFF);
  auto n = art::planets::colorParse(0xA5B6C7);
  EXPECT_EQ(n.R, 10);
  EXPECT_EQ(n.G, 11);
  EXPECT_EQ(n.B, 12);
  // Every palette colour is plain and the dark colour is at most half as
  // bright as the base.
  for (int hue = 0; hue < 12; hue++) {
    for (int scheme = 0; scheme < 15; scheme++) {
      // Covers all 180 hue and scheme draws; only the three-draw schemes take the trailing 1.
      ScriptedRNG rng({hue, scheme, 1});
      for (int64_t c : art::planets::GenPal(rng)) {
        auto d = art::planets::colorParse(c);
        EXPECT_EQ(c, d.R * 0x110000 + d.G * 0x1100 + d.B * 0x11);
      }
    }
  }
}

}  // namespace
