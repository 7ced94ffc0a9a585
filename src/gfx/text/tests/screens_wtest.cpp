// Every glyph, marked-up text, the good icons and the three spheres through
// the real engine, kept as a screenshot to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "art/shapes/shapes.h"
#include "gfx/gfx.h"
#include "gfx/text/text.h"
#include "lorrik/capture.h"

namespace text = gfx::text;

namespace {

// A box in view units (256 by 256, y up, centred on the origin).
struct Box {
  // Edges count as inside, and margin widens the box on every side.
  double x0, y0, x1, y1;
  bool contains(double x, double y, double margin) const {
    return x >= x0 - margin && x <= x1 + margin && y >= y0 - margin && y <= y1 + margin;
  }
};

struct Label {
  std::string s;
  text::Options o;
  Box box() const {
    text::Extent e = text::Size(s, o.Size);
    // Align 0 centres the box on X, 1 puts its left edge at X and -1 its right edge. Valign does
    // the same for the top edge along y.
    double x0 = o.X - e.W * (1 - o.Align) / 2, y1 = o.Y + e.H * (1 + o.Valign) / 2;
    return {x0, y1 - e.H, x0 + e.W, y1};
  }
};

const char* const kIcons[] = {"goats", "hotdogs", "candy", "oranges", "gems", "bananas", "apples", "melons"};

}  // namespace

TEST(Screens, TextAndSpheres) {
  std::vector<Label> labels = {
      {"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ", {0, 118, 9, 0, -1, 0, 0}},
      {"abcdefghijklmnopqrstuvwxyz !\"#$%&'()*+,-./", {0, 102, 9, 0, -1, 0x88ccff, 0}},
      {"{#f80}Trade {/}goods, {!0f0}blink{/} and {#f4f}{bananas} colour", {0, 84, 9, 0, -1, 0, 0}},
  };
  std::vector<Box> iconBoxes;
  // Eight icons sit 30 units apart, from x -105 to 105, each checked in a 24-unit square around y
  // 52.
  for (int i = 0; i < 8; i++) {
    double x = -105 + 30 * i;
    labels.push_back({std::string("{") + kIcons[i] + "}", {x, 52, 18, 0, 0, 0, 0}});
    iconBoxes.push_back({x - 12, 40, x + 12, 64});
  }

  struct Sphere {
    std::unique_ptr<gfx::Shape> s;
    double x, r;
  };
  std::vector<Sphere> spheres;
  spheres.push_back({art::shapes::NewGeodesicSphere(6), -80, 34});
  spheres.push_back({art::shapes::NewHexasphere(5), 0, 34});
  spheres.push_back({art::shapes::NewUVSphere(10), 80, 34});
  // Index 0 never draws. SetColors(1, 1, 2) gives cells and regions index 1 and the horizon index
  // 2.
  const int64_t palettes[3][3] = {{0, 0x224466, 0x88ccff}, {0, 0x553311, 0xffaa44}, {0, 0x225522, 0x88ff88}};
  for (size_t i = 0; i < spheres.size(); i++) {
    auto& s = *spheres[i].s;
    s.Palette = {palettes[i][0], palettes[i][1], palettes[i][2]};
    s.SetColors(1, 1, 2);
    // Calc runs once, before any frame, because Draw relies on the neighbours and triangles it
    // builds.
    s.Calc();
  }
  const double sphereY = -50;

  int frame = 0;
  auto c = lorrik::RunAndCapture(
      30,
      [&](double, double) {
        // The lambda counts its own frames and ignores its two arguments, so t advances 1/60 per
        // frame.
        double t = frame++ / 60.0;
        gfx::Reset();
        for (auto& l : labels) {
          text::Options o = l.o;
          o.Timer = t;
          text::Draw(l.s, o);
        }
        for (auto& sp : spheres) {
          // Builders act before earlier ones, so each point is scaled, spun about y, tipped about
          // x, then moved to its slot. Push and Pop keep this from leaking into the next sphere.
          gfx::Push();
          gfx::Translate(sp.x, sphereY, 0);
          gfx::RotateX(0.4);
          gfx::RotateY(t * 2);
          gfx::Scale(sp.r);
          sp.s->Draw();
          gfx::Pop();
        }
      },
      KORVANE_SCREENS_DIR "/text-and-spheres.png");
  ASSERT_EQ(c.Err, "");
  ASSERT_GT(c.W, 0);
  ASSERT_GT(c.H, 0);

  // View units to pixels: the 256-unit square fills the shorter side.
  double scale = std::min(c.W, c.H) / 256.0;
  auto lit = [&](int px, int py) {
    // Pixels are stored row by row, four bytes each: red, green, blue, alpha.
    size_t i = (size_t(py) * size_t(c.W) + size_t(px)) * 4;
    return c.RGBA[i] + c.RGBA[i + 1] + c.RGBA[i + 2] > 30;
  };
  auto litIn = [&](const Box& b) {
    int n = 0;
    for (int py = 0; py < c.H; py++)
      for (int px = 0; px < c.W; px++) {
        // Maps the pixel centre to view units, flipping y so that up is positive.
        double x = (px + 0.5 - c.W / 2.0) / scale, y = (c.H / 2.0 - py - 0.5) / scale;
        if (b.contains(x, y, 0) && lit(px, py)) n++;
      }
    return n;
  };

  std::vector<Box> boxes;
  for (size_t i = 0; i < 3; i++) boxes.push_back(labels[i].box());
  for (const Box& b : iconBoxes) boxes.push_back(b);
  for (auto& sp : spheres) boxes.push_back({sp.x - sp.r, sphereY - sp.r, sp.x + sp.r, sphereY + sp.r});
  // Each of the three labels, eight icons and three spheres must light more than 50 pixels.
  for (size_t i = 0; i < boxes.size(); i++) EXPECT_GT(litIn(boxes[i]), 50) << "box " << i;

  // Black outside them, allowing for the glow around the lines.
  const double kGlow = 8;
  int stray = 0;
  for (int py = 0; py < c.H; py++)
    for (int px = 0; px < c.W; px++) {
      double x = (px + 0.5 - c.W / 2.0) / scale, y = (c.H / 2.0 - py - 0.5) / scale;
      bool inside = false;
      // A lit pixel counts as stray only when it lies outside every box widened by the glow
      // margin.
      for (const Box& b : boxes) inside = inside || b.contains(x, y, kGlow);
      if (!inside && lit(px, py)) stray++;
    }
  EXPECT_EQ(stray, 0);
}
