#include <gtest/gtest.h>

#include <cmath>

#include "lorrik/zgfx.h"

using lorrik::ZGfx;

TEST(Glow, ColourSplitAndMix) {
  EXPECT_EQ(lorrik::colorSplit(0x55aaff), std::make_pair(0x55aaffu, 0x55aaffu));
  EXPECT_EQ(lorrik::colorSplit(0xff0f0f0), std::make_pair(0xffffffu, 0u));
  EXPECT_EQ(lorrik::colorSplit(0x1f2e3d), std::make_pair(0x1122330u >> 4, 0xffeeddu));
  EXPECT_EQ(lorrik::colorMix(0x55aaff, 0x55aaff, 128), 0x54a9ffu);
  EXPECT_EQ(lorrik::colorMix(0xffffff, 0, 128), 0x7f7f7fu);
  EXPECT_EQ(lorrik::colorMix(0xff0000, 0x0000ff, 0), 0xff0000u);
  EXPECT_EQ(lorrik::colorMix(0xff0000, 0x0000ff, 255), 0x0000ffu);
}

namespace {
struct Vtx {
  float x, y, z, u, v, r, g, b, a;
};
std::vector<Vtx> vertices(const ZGfx& g) {
  std::vector<Vtx> out;
  for (size_t i = 0; i + 9 <= g.data.size(); i += 9)
    out.push_back({g.data[i], g.data[i + 1], g.data[i + 2], g.data[i + 3], g.data[i + 4], g.data[i + 5],
                   g.data[i + 6], g.data[i + 7], g.data[i + 8]});
  return out;
}
}  // namespace

TEST(Glow, QuadsPerLineLength) {
  lorrik::Sprite base;
  struct Case {
    double length;
    size_t vertices;
  };
  const Case cases[] = {{0, 12}, {12, 12}, {12.1, 18}, {100, 18}};
  for (const auto& c : cases) {
    ZGfx g;
    lorrik::drawFancyLineZ(g, &base, 10, 20, 0, 10 + c.length, 20, 0, 0x55aaff, 255);
    EXPECT_EQ(g.data.size(), c.vertices * 9) << c.length;
    float minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const auto& v : vertices(g)) {
      minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
      minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
      EXPECT_EQ(v.z, 0);
      EXPECT_EQ(v.a, 1);
    }
    // Extended 6 units at each end, 12 wide.
    EXPECT_NEAR(minX, 4, 1e-4) << c.length;
    EXPECT_NEAR(maxX, 16 + c.length, 1e-4) << c.length;
    EXPECT_NEAR(minY, 14, 1e-4) << c.length;
    EXPECT_NEAR(maxY, 26, 1e-4) << c.length;
  }
  ZGfx none;
  lorrik::drawFancyLineZ(none, nullptr, 0, 0, 0, 50, 0, 0, 0xffffff, 255);
  EXPECT_TRUE(none.data.empty());
}

TEST(Glow, ShortLineColoursAndTexture) {
  // 0xf0f0f0 fades from white at P1 to black at P2; the middle is 0x7f7f7f.
  lorrik::Sprite base;
  ZGfx g;
  lorrik::drawFancyLineZ(g, &base, 0, 0, 0, 6, 0, 0, 0xf0f0f0, 255);
  auto v = vertices(g);
  ASSERT_EQ(v.size(), 12u);
  // First half: corner 0 at the start (u 0) white, corner 1 at the middle grey.
  EXPECT_FLOAT_EQ(v[0].x, -6);
  EXPECT_FLOAT_EQ(v[0].r, 1);
  EXPECT_FLOAT_EQ(v[0].u, 0);
  EXPECT_FLOAT_EQ(v[1].x, 3);
  EXPECT_FLOAT_EQ(v[1].r, 127.f / 255);
  EXPECT_FLOAT_EQ(v[1].u, 18.f / 24);
  // Second half runs from the end inward: corner 0 black at x 12.
  EXPECT_FLOAT_EQ(v[6].x, 12);
  EXPECT_FLOAT_EQ(v[6].r, 0);
  EXPECT_FLOAT_EQ(v[6].u, 0);
  // Premultiplied by half alpha.
  ZGfx h;
  lorrik::drawFancyLineZ(h, &base, 0, 0, 0, 6, 0, 0, 0xffffff, 51);
  EXPECT_FLOAT_EQ(vertices(h)[0].r, 0.2f);
  EXPECT_FLOAT_EQ(vertices(h)[0].a, 0.2f);
}

TEST(Glow, LongLineCapsAndMiddle) {
  lorrik::Sprite base;
  ZGfx g;
  lorrik::drawFancyLineZ(g, &base, 0, 0, 0, 0, 88, 0, 0xf0f0f0, 255);  // dd = 100, upward
  auto v = vertices(g);
  ASSERT_EQ(v.size(), 18u);
  // Start cap: from y -6 to y 3, u 0 to 0.75; its inner colour mixed by 22.
  EXPECT_NEAR(v[0].y, -6, 1e-4);
  EXPECT_NEAR(v[1].y, 3, 1e-4);
  EXPECT_FLOAT_EQ(v[1].u, 0.75f);
  EXPECT_FLOAT_EQ(v[1].r, float(255 - 22) / 255 * 1);  // colorMix(white, black, 22) = 0xe9
  // Middle: u 0.75 to 1, from y 3 to y 85.
  EXPECT_FLOAT_EQ(v[6].u, 0.75f);
  EXPECT_FLOAT_EQ(v[7].u, 1.f);
  EXPECT_NEAR(v[7].y, 85, 1e-4);
  // End cap drawn from the end inward.
  EXPECT_NEAR(v[12].y, 94, 1e-4);
  EXPECT_FLOAT_EQ(v[12].u, 0);
  EXPECT_FLOAT_EQ(v[12].r, 0);
}
