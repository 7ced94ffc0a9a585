// The star screen, the map and the zoom through the real engine, kept as
// screenshots to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "gfx/gfx.h"
#include "lorrik/capture.h"
#include "states/navigate/navigate.h"
#include "states/navigate/tests/fixture.h"
#include "states/navigate/tests/helpers.h"
#include "states/navigate/tests/start_game.h"

namespace states::navigate::testing {
namespace {

struct Shot {
  lorrik::Capture c;
  double w = 0, h = 0;  // the view in view units

  // Lit pixels inside the box, given in view units (y up, origin centred):
  // those whose red, green and blue add up to more than floor.
  int Lit(double x0, double y0, double x1, double y1, int floor = 60) const {
    int n = 0;
    for (int py = 0; py < c.H; py++) {
      for (int px = 0; px < c.W; px++) {
        double x = (px + 0.5) / c.W * w - w / 2, y = h / 2 - (py + 0.5) / c.H * h;
        if (x < x0 || x >= x1 || y < y0 || y >= y1) continue;
        size_t k = (static_cast<size_t>(py) * static_cast<size_t>(c.W) + static_cast<size_t>(px)) * 4;
        if (c.RGBA[k] + c.RGBA[k + 1] + c.RGBA[k + 2] > floor) n++;
      }
    }
    return n;
  }
};

// Runs the game's tick (screen Loop, then Draw) for a number of frames;
// before each frame `input` may feed the input state.
Shot RunFrames(models::Game& g, int frames, const std::string& png,
         const std::function<void(int frame)>& input = nullptr) {
  Shot s;
  int frame = 0;
  s.c = lorrik::RunAndCapture(
      frames,
      [&](double w, double h) {
        s.w = w;
        s.h = h;
        gfx::Reset();
        if (input) input(frame);
        frame++;
        g.T += 1.0 / 60;
        if (auto st = g.State) st->Loop(1.0 / 60);
        if (auto st = g.State) st->Draw({-w / 2, -h / 2, w, h});
        ui::dev::Tick();
      },
      png);
  return s;
}

class Screens : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetInput();
    g = NewStartGame(11);
    player = g->PlayerItem();
  }
  void TearDown() override { ResetInput(); }
  models::GameP g;
  models::ItemP player;
};

TEST_F(Screens, StarScreen) {
  int64_t ord = OrdinaryStar(*g);
  player->AtLocation = ord;
  player->Visited[ord] = true;
  for (auto& [n, it] : g->Items)
    if (it->IsPod) it->AtLocation = ord;
  player->Inventory["goats"] = 4;
  auto s = std::dynamic_pointer_cast<StarState>(NewStarState(g.get()));
  g->State = s;
  // The pointer goes to the disabled "trade" once the bar has its places.
  auto shot = RunFrames(*g, 30, KORVANE_SCREENS_DIR "/star.png", [&](int frame) {
    if (frame != 2) return;
    const auto& r = s->menu->items.at(0).rect;
    Motion(r.CenterX(), r.CenterY());
  });
  ASSERT_EQ(shot.c.Err, "");
  EXPECT_GT(shot.Lit(-30, -30, 30, 30), 100) << "planet";
  EXPECT_GT(shot.Lit(-125, 100, 125, 125), 50) << "title band";
  EXPECT_GT(shot.Lit(-125, -128, 125, -100), 50) << "menu band";
  EXPECT_GT(shot.Lit(-125, -96, -60, 96), 30) << "imports and to-dos";
  const auto& r = s->menu->items.at(0).rect;
  EXPECT_GT(shot.Lit(r.X, -111, r.X + r.W, -102), 5) << "tip";
}

TEST_F(Screens, Map) {
  AddShip(*g, 1)->Inventory["goats"] = 2;
  auto home = g->Get(1);
  int64_t a = home->Routes.at(0);
  player->Visited[a] = true;
  g->Get(a)->Imports = {{"apples", 1}};
  g->Get(a)->Exports = {{"bananas", 1}};
  // The longest names with a seven-digit purse.
  home->Name = "Abcdefghijkl";
  player->Coins = 1'234'567;
  auto m = std::dynamic_pointer_cast<MapState>(NewMapState(g.get()));
  g->State = m;
  double sx = 0, sy = 0;
  auto shot = RunFrames(*g, 20, KORVANE_SCREENS_DIR "/map.png", [&](int frame) {
    if (frame != 2) return;
    const auto& r = g->Get(a)->TmpRect;
    if (!r) return;
    sx = r->CenterX();
    sy = r->CenterY();
    Motion(sx, sy);
  });
  ASSERT_EQ(shot.c.Err, "");
  ASSERT_TRUE(m->hover);
  EXPECT_EQ(m->hover->N, a);
  EXPECT_EQ(m->path, (std::vector<int64_t>{1, a}));
  // The hover circle's rim, radius + 4 galaxy units around the star.
  auto star = g->Get(a);
  double rr = (star->Radius + 4) * 0.032;
  EXPECT_GT(shot.Lit(sx - rr - 1, sy - rr - 1, sx + rr + 1, sy + rr + 1), 4) << "hover circle";
  // The path runs from the port at the centre toward the star.
  EXPECT_GT(shot.Lit(sx / 2 - 1.5, sy / 2 - 1.5, sx / 2 + 1.5, sy / 2 + 1.5), 0) << "path";
  EXPECT_GT(shot.Lit(-125, 100, 125, 125), 50) << "title band";
  EXPECT_GT(shot.Lit(-125, -128, 125, -100), 50) << "menu band";
  // The hovered star's panels inside the view, whatever its width.
  const double edge = shot.w / 2;
  EXPECT_GT(shot.Lit(-edge, 80, -edge + 40, 97), 20) << "imports";
  EXPECT_GT(shot.Lit(edge - 40, -97, edge, -80), 20) << "exports";
  // Between the location's name and the coins only the glow of their lines.
  EXPECT_EQ(shot.Lit(40.2, 106, 41.1, 118, 300), 0) << "name clear of the coins";
}

TEST_F(Screens, ZoomJustAboveOneSixteenth) {
  AddShip(*g, 1);
  for (auto& [n, it] : g->Items)
    if (it->IsLocation) player->Visited[n] = true;
  auto z = std::dynamic_pointer_cast<ZoomState>(
      NewZoomState(g.get(), 1, 0.032, 1, NewStarState(g.get())));
  // 1/s = 31.25 - 30.25 p; s a little above 1/16.
  z->t = (31.25 - 15.9) / 30.25;
  ASSERT_GT(z->scale(), 1.0 / 16);
  ASSERT_LT(z->scale(), 0.064);
  g->State = z;
  auto shot = RunFrames(*g, 4, KORVANE_SCREENS_DIR "/zoom.png", [&](int) { z->t = (31.25 - 15.9) / 30.25; });
  ASSERT_EQ(shot.c.Err, "");
  ASSERT_EQ(g->State, z);
  // Planets everywhere in view, the port near the middle.
  EXPECT_GT(shot.Lit(-128, -128, 128, 128), 2000);
  EXPECT_GT(shot.Lit(-20, -20, 20, 20), 20);
}

}  // namespace
}  // namespace states::navigate::testing
