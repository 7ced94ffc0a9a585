// The galaxy map's hint overlay through the real engine: dotted rings around
// the hinted stars, dotted lines between them and the hovered star's labels,
// kept as a screenshot to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "draw/tests/late.h"
#include "gfx/text/text.h"
#include "lorrik/capture.h"

namespace {

struct Seen {
  std::string text;
  gfx::text::Options o;
  gfx::matrix::Matrix top;
};

}  // namespace

TEST(Screens, Hints) {
  auto g = draw::testing::LateGalaxy();
  // Hover the star most hints end at, so that its labels stack.
  std::map<int64_t, int> ends;
  for (const auto& h : g->Hints)
    if (h->Ok && h->Cur == "to" && h->To != g->Player) ends[h->To]++;
  ASSERT_FALSE(ends.empty());
  int64_t hover = ends.begin()->first;
  for (const auto& [n, count] : ends)
    if (count > ends[hover]) hover = n;
  auto star = g->Get(hover);

  std::vector<Seen> seen;
  gfx::text::SetDrawHook([&](std::string_view s, const gfx::text::Options& o, const gfx::matrix::Matrix& top) {
    seen.push_back({std::string(s), o, top});
  });
  int frame = 0;
  auto c = lorrik::RunAndCapture(
      20,
      [&](double, double) {
        seen.clear();
        g->T = frame++ / 60.0;
        gfx::Reset();
        draw::testing::GalaxyFrame(*g, draw::MapScale, 0, 0, hover, true);
        gfx::Push();
        gfx::Scale(draw::MapScale);
        gfx::Circle(0x55FFFF, star->X, star->Y, star->Radius + 4, 12);
        gfx::Pop();
      },
      KORVANE_SCREENS_DIR "/hints.png");
  gfx::text::SetDrawHook(nullptr);
  ASSERT_EQ(c.Err, "");
  ASSERT_GT(c.W, 0);

  double scale = std::min(c.W, c.H) / 256.0;
  auto lit = [&](double x, double y) {
    int px = static_cast<int>(std::floor(x * scale + c.W / 2.0)), py = static_cast<int>(std::floor(c.H / 2.0 - y * scale));
    if (px < 0 || py < 0 || px >= c.W || py >= c.H) return false;
    size_t i = (size_t(py) * size_t(c.W) + size_t(px)) * 4;
    return c.RGBA[i] + c.RGBA[i + 1] + c.RGBA[i + 2] > 30;
  };
  auto litNear = [&](double x, double y, double r) {
    int n = 0;
    for (double dy = -r; dy <= r; dy += 1 / scale)
      for (double dx = -r; dx <= r; dx += 1 / scale) n += lit(x + dx, y + dy);
    return n;
  };

  // The hovered star's ring of dashes: lit along most of its circle.
  const double pad = 2 / draw::MapScale;
  const double ringR = (star->Radius + pad) * draw::MapScale;
  const double sx = star->X * draw::MapScale, sy = star->Y * draw::MapScale;
  int onRing = 0;
  for (int k = 0; k < 24; k++) {
    double a = k * 2 * M_PI / 24;
    onRing += litNear(sx + ringR * std::cos(a), sy + ringR * std::sin(a), 0.6) > 0;
  }
  EXPECT_GE(onRing, 12) << "ring of radius " << ringR << " at " << sx << "," << sy;

  // Labels of the hovered star: lit where the hook says they are, through
  // the transform each was drawn under (route labels are turned).
  int labels = 0;
  for (const auto& s : seen) {
    if (s.text.empty() || s.text.starts_with("$")) continue;
    const auto& m = s.top;
    gfx::text::Extent e = gfx::text::Size(s.text, s.o.Size);
    double x0 = s.o.X - e.W * (1 - s.o.Align) / 2, y1 = s.o.Y + e.H * (1 + s.o.Valign) / 2;
    double lx = x0 + e.W / 2, ly = y1 - e.H / 2;
    double cx = lx * m[0] + ly * m[1] + m[3], cy = lx * m[4] + ly * m[5] + m[7];
    double half = e.H * std::hypot(m[0], m[1]) / 2;
    EXPECT_GT(litNear(cx, cy, half), 10) << s.text;
    labels++;
  }
  EXPECT_GT(labels, 0);
  // And the hover circle around the star.
  const double hoverR = (star->Radius + 4) * draw::MapScale;
  EXPECT_GT(litNear(sx + hoverR, sy, 0.6) + litNear(sx - hoverR, sy, 0.6), 0);
}
