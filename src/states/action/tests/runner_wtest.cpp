// A hop of the player's fleet and the begging bar on the action runner,
// through the real engine, kept as screenshots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "actions/fly/fly.h"
#include "actions/progress/progress.h"
#include "gfx/gfx.h"
#include "logic/flight/flight.h"
#include "lorrik/capture.h"
#include "models/tests/put.h"
#include "platform/random.h"
#include "states/action/action.h"

namespace {

struct Shot {
  lorrik::Capture c;
  double scale() const { return std::min(c.W, c.H) / 256.0; }
  template <typename F>
  int count(double x0, double y0, double x1, double y1, F f) const {
    int n = 0;
    int px0 = int(std::lround(c.W / 2.0 + x0 * scale())), px1 = int(std::lround(c.W / 2.0 + x1 * scale()));
    int py0 = int(std::lround(c.H / 2.0 - y1 * scale())), py1 = int(std::lround(c.H / 2.0 - y0 * scale()));
    for (int y = std::max(0, py0); y <= std::min(c.H - 1, py1); y++) {
      for (int x = std::max(0, px0); x <= std::min(c.W - 1, px1); x++) {
        const uint8_t* p = &c.RGBA[(size_t(y) * size_t(c.W) + size_t(x)) * 4];
        n += f(p[0], p[1], p[2]);
      }
    }
    return n;
  }
  // Some lit pixel within r view units of (x, y).
  bool litNear(double x, double y, double r) const {
    return count(x - r, y - r, x + r, y + r, lit) > 0;
  }
  static bool lit(int r, int g, int b) { return std::max({r, g, b}) > 40; }
};

struct World {
  models::GameP g = models::NewGame();
  models::ItemP add(int64_t n, double x, double y, double r) {
    return models::testing::PutItem(*g, n, x, y, r, int32_t(n * 31));
  }
  models::ItemP star(int64_t n, double x, double y) {
    auto s = add(n, x, y, 12);
    s->IsLocation = true;
    s->Color = 0xFFAA55;
    s->Name = "star";
    return s;
  }
  models::ItemP player;
  World() {
    star(1, 0, 0)->Routes = {2};
    star(2, 320, 0)->Routes = {1, 3};
    star(3, 320, 320)->Routes = {2};
    auto team = add(9, 0, 0, 0);
    team->IsTeam = true;
    player = add(10, 0, 0, 1);
    player->IsActor = true;
    player->AtLocation = 1;
    player->TeamN = 9;
    player->Visited[1] = true;
    g->Player = 10;
  }
};

TEST(RunnerScreens, FleetMidFlight) {
  platform::random::Seed(5);
  World w;
  // A pod and five ships of growing size beside the star, all heading along
  // the flight; the pod apart from the others.
  std::vector<models::ItemP> fleet;
  const char* klass[] = {"pod", "brig", "brig", "warShip", "warShip", "warShip"};
  for (int i = 0; i < 6; i++) {
    auto s = w.add(20 + i, 20 + 6.0 * i, i == 0 ? 40 : -30 + 12.0 * i, i == 0 ? 0.5 : 1.5 + i);
    s->SwarmTo = s->OwnerN = 10;
    s->TeamN = 9;
    s->IsShip = i > 0;
    s->IsPod = i == 0;
    s->Klass = klass[i];
    s->AtLocation = 1;
    s->TmpA = 0;
    s->Color = 0x55AAFF;
    fleet.push_back(s);
  }
  ASSERT_TRUE(logic::flight::Begin(*w.g, 10, {1, 2, 3}));
  auto fly = actions::fly::NewAction(w.g.get(), 10);
  auto run = states::action::NewState(w.g.get(), [] {}, {fly});
  run->rebuild();
  w.g->State = run;
  // A fifth of the hop played frame by frame.
  for (int i = 0; i < 60; i++) run->Loop(1.0 / 60);
  ASSERT_LT(run->t, run->maxT);
  for (auto& s : fleet) s->TmpA = 0;
  w.player->TmpA = 0;

  // Where each follower's streak begins to run behind it, as the camera
  // shows it.
  struct Mark {
    gfx::ScreenPoint p;
    bool streaks;
  };
  std::vector<Mark> marks;
  Shot s;
  s.c = lorrik::RunAndCapture(
      20,
      [&](double vw, double vh) {
        gfx::Reset();
        run->Draw({-vw / 2, -vh / 2, vw, vh});
        if (marks.empty()) {
          gfx::Push();
          fly->Zoom();
          for (auto& f : fleet) marks.push_back({gfx::ToScreen(f->X - 12, f->Y), f->Radius >= 1});
          gfx::Pop();
        }
      },
      KORVANE_SCREENS_DIR "/fly-mid-flight.png");
  ASSERT_EQ(s.c.Err, "");
  int seen = 0;
  for (const Mark& m : marks) {
    if (!m.p.Ok || std::fabs(m.p.X) > 120 || std::fabs(m.p.Y) > 100) continue;
    if (m.streaks) {
      EXPECT_TRUE(s.litNear(m.p.X, m.p.Y, 2)) << m.p.X << " " << m.p.Y;
      seen++;
    } else {
      EXPECT_FALSE(s.litNear(m.p.X, m.p.Y, 1)) << "the pod draws no streak";
    }
  }
  EXPECT_GE(seen, 3);
  EXPECT_FALSE(marks[0].streaks);
}

TEST(RunnerScreens, BeggingBarAtHalfTime) {
  World w;
  auto beg = actions::progress::NewAction(w.g.get(), 10, "begging", nullptr);
  auto run = states::action::NewState(w.g.get(), [] {}, {beg});
  run->rebuild();
  run->Loop(0);
  run->t = 0.5 * run->maxT;
  Shot s;
  s.c = lorrik::RunAndCapture(
      20,
      [&](double vw, double vh) {
        gfx::Reset();
        run->Draw({-vw / 2, -vh / 2, vw, vh});
      },
      KORVANE_SCREENS_DIR "/begging-half.png");
  ASSERT_EQ(s.c.Err, "");
  // Both edges run from the left edge of the view to the middle.
  for (double y : {-120.0, -96.0}) {
    for (double x : {-120.0, -64.0, -8.0}) EXPECT_TRUE(s.litNear(x, y, 1)) << x << " " << y;
    EXPECT_EQ(s.count(6, y, 127, y, Shot::lit), 0) << y;
  }
  // The label at the left, "50%" at the right, between the edges.
  EXPECT_GT(s.count(-120, -113, -70, -103, Shot::lit), 20);
  EXPECT_GT(s.count(96, -113, 120, -103, Shot::lit), 10);
  EXPECT_EQ(s.count(-60, -113, 90, -103, Shot::lit), 0);
}

}  // namespace
