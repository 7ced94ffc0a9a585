// The battle report over the dimmed star through the real engine.
#include <gtest/gtest.h>

#include <cmath>

#include "actions/battle/tests/world.h"
#include "gfx/gfx.h"
#include "lorrik/capture.h"
#include "states/helpers/tests/lit.h"
#include "states/report/report.h"

namespace {

// Three destroyed wins with $1000 bounty each and one loss of 3 on a shield of 8, drawn for 10
// frames over a star at the origin and saved as a screenshot.
TEST(ReportScreen, WinsAndLossesOverTheStar) {
  testworld::World w;
  auto star = w.g->Get(w.star);
  star->X = star->Y = 0;
  std::vector<models::Report> lines;
  for (int i = 0; i < 3; i++) {
    models::Report r;
    r.DefenderShipN = 100 + i;
    r.AttackerOwnerN = w.player;
    r.DefenderTeam = "bots";
    r.DefenderKlass = "beast";
    r.DefenderDestroyed = true;
    r.DefenderCoinsLost = 1000;
    lines.push_back(r);
  }
  models::Report loss;
  loss.DefenderShipN = 200;
  loss.DefenderOwnerN = w.player;
  loss.DefenderName = "brig";
  loss.DefenderShield = 8;
  loss.DefenderDamageIncrease = 3;
  lines.push_back(loss);
  auto scene = states::report::NewScene(w.g.get(), lines, w.star);
  w.g->State = scene;

  auto c = lorrik::RunAndCapture(
      10,
      [&](double vw, double vh) {
        gfx::Reset();
        scene->Loop(1.0 / 60);
        scene->Draw({-vw / 2, -vh / 2, vw, vh});
      },
      KORVANE_SCREENS_DIR "/battle-report.png");
  ASSERT_EQ(c.Err, "");
  // Pixels per view unit, taking 256 units across the shorter side.
  double scale = std::min(c.W, c.H) / 256.0;
  // Lit pixels of a colour family inside a box of view units.
  auto count = [&](double x0, double y0, double x1, double y1, int channel) {
    int n = 0;
    states::helpers::testing::EachIn(c, x0, y0, x1, y1, [&](const uint8_t* p) {
      int other = channel == 0 ? 1 : 0;
      n += p[channel] > 150 && p[channel] > p[other] + 60;
    });
    return n;
  };
  EXPECT_GT(count(-120, 20, -10, 80, 1), 50);   // the wins, green
  EXPECT_GT(count(10, 60, 120, 80, 0), 50);     // the loss, red
  EXPECT_GT(count(-40, -100, -10, -82, 1), 20);  // total bounty
  // The title line over the grid.
  int title = 0;
  for (int py = 0; py < c.H; py++)
    for (int px = 0; px < c.W; px++) {
      // Maps the pixel's centre to view units, flipping y so that up is positive.
      double x = (px + 0.5 - c.W / 2.0) / scale, y = (c.H / 2.0 - py - 0.5) / scale;
      const uint8_t* p = &c.RGBA[(size_t(py) * size_t(c.W) + size_t(px)) * 4];
      // The title band lies between y 110 and 128, across the view's width; a pixel counts if its
      // summed RGB exceeds 200.
      if (y > 110 && y < 128 && std::abs(x) < 128) title += p[0] + p[1] + p[2] > 200;
    }
  EXPECT_GT(title, 50);
}

}  // namespace
