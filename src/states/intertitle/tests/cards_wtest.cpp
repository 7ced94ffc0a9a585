// The welcome and love cards through the real engine, kept as screenshots.
#include <gtest/gtest.h>

#include "gfx/gfx.h"
#include "logic/visit/visit.h"
#include "lorrik/capture.h"
#include "platform/random.h"
#include "states/intertitle/intertitle.h"

namespace {

struct Shot {
  lorrik::Capture c;
  double scale() const { return std::min(c.W, c.H) / 256.0; }
  // Pixels in the box of view units (y up) passing the test.
  template <typename F>
  int count(double x0, double y0, double x1, double y1, F f) const {
    int n = 0;
    int px0 = int(c.W / 2.0 + x0 * scale()), px1 = int(c.W / 2.0 + x1 * scale());
    int py0 = int(c.H / 2.0 - y1 * scale()), py1 = int(c.H / 2.0 - y0 * scale());
    for (int y = std::max(0, py0); y <= std::min(c.H - 1, py1); y++) {
      for (int x = std::max(0, px0); x <= std::min(c.W - 1, px1); x++) {
        const uint8_t* p = &c.RGBA[(size_t(y) * size_t(c.W) + size_t(x)) * 4];
        n += f(p[0], p[1], p[2]);
      }
    }
    return n;
  }
};

Shot show(const models::StateP& scene, const char* file) {
  Shot s;
  s.c = lorrik::RunAndCapture(
      10,
      [&](double vw, double vh) {
        gfx::Reset();
        scene->Draw({-vw / 2, -vh / 2, vw, vh});
      },
      std::string(KORVANE_SCREENS_DIR "/") + file);
  return s;
}

models::GameP galaxy() {
  auto g = models::NewGame();
  for (int64_t n : {1, 2}) {
    auto s = std::make_shared<models::Item>();
    s->N = n;
    s->IsLocation = true;
    s->IsPort = n == 1;
    s->Name = n == 1 ? "starport" : "Zeta Vey";
    s->X = 100.0 * double(n - 1);
    s->Radius = 20;
    s->Color = 0xFFAA00;
    s->Seed = int32_t(n * 77);
    g->Items[n] = s;
  }
  auto a = std::make_shared<models::Item>();
  a->N = 5;
  a->IsActor = true;
  g->Items[5] = a;
  g->Player = 5;
  return g;
}

auto white = [](int r, int g, int b) { return r > 150 && std::abs(r - g) < 40 && std::abs(r - b) < 40; };
auto pink = [](int r, int g, int b) { return r > 150 && g > 60 && g < r - 25 && std::abs(g - b) < 40; };
auto red = [](int r, int g, int b) { return r > 150 && g < 0.55 * r && b < 0.55 * r; };

TEST(Cards, Welcome) {
  auto g = galaxy();
  g->Items[5]->AtLocation = 1;
  logic::visit::Visit(*g, 5);
  ASSERT_EQ(g->Scenes.size(), 1u);
  Shot s = show(g->Scenes[0], "card-welcome.png");
  ASSERT_EQ(s.c.Err, "");
  // Twelve lines 16 apart, centred: "welcome to starport" on top, "(G.O.AT)"
  // at the bottom, and nothing beyond the first line's reach.
  EXPECT_GT(s.count(-80, 82, 80, 94, white), 30);
  EXPECT_GT(s.count(-35, -94, 35, -82, white), 15);
  EXPECT_GT(s.count(-90, -8, 90, 8, white), 30);
  EXPECT_EQ(s.count(100, -128, 128, 128, white), 0);
  EXPECT_EQ(s.count(-128, -128, 128, 128, red), 0);
}

TEST(Cards, Love) {
  auto g = galaxy();
  g->Items[5]->AtLocation = 2;
  // A seed whose draw gives the love card.
  for (uint64_t seed = 1;; seed++) {
    platform::random::Seed(seed);
    if (platform::random::Intn(15) / 5 == 1) {
      platform::random::Seed(seed);
      break;
    }
  }
  logic::visit::Visit(*g, 5);
  ASSERT_EQ(g->Scenes.size(), 1u);
  Shot s = show(g->Scenes[0], "card-love.png");
  ASSERT_EQ(s.c.Err, "");
  // Three lines: pink text, the word love in red on the last one only.
  EXPECT_GT(s.count(-100, 10, 100, 22, pink), 30);
  EXPECT_GT(s.count(-100, -6, 100, 6, pink), 20);
  EXPECT_GT(s.count(0, -22, 100, -10, red), 10);
  EXPECT_EQ(s.count(-128, -6, 128, 22, red), 0);
}

}  // namespace
