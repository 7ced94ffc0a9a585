// A battle mid-phase through the real engine: lasers and shield labels at a
// star seen close up, kept as a screenshot to look at.
#include <gtest/gtest.h>

#include <cmath>

#include "actions/battle/battle.h"
#include "actions/battle/tests/world.h"
#include "gfx/gfx.h"
#include "lorrik/capture.h"
#include "platform/random.h"
#include "states/action/action.h"

namespace {

using testworld::World;

TEST(BattleScreen, LasersMidPhase) {
  platform::random::Seed(11);
  World w;
  for (int i = 0; i < 3; i++) w.ship("brig");
  w.ship("warShip");
  for (int i = 0; i < 6; i++) w.beast()->Color = 0x55ff55;
  // The star at the origin, its ships in two lines either side of it.
  auto star = w.g->Get(w.star);
  int64_t left = 0, right = 0;
  for (auto& [n, it] : w.g->Items) {
    if (it->IsShip) {
      bool mine = it->TeamN == w.team;
      int64_t k = mine ? left++ : right++;
      it->X = mine ? -70 : 70;
      it->Y = -75 + 30 * double(k);
      it->TmpA = mine ? 0 : 3.14159;
    }
  }
  star->X = star->Y = 0;
  auto a = actions::battle::NewAction(w.g.get(), w.player, w.star);
  auto& b = static_cast<actions::battle::BattleAction&>(*a);
  ASSERT_GT(b.NumPhases, 1);
  const double t = 0.6 / double(b.NumPhases);  // most of the way through phase 0

  // On the action runner, held at that moment of the batch.
  auto runner = std::make_shared<states::action::ActionState>(w.g.get(), [] {}, std::vector{a});
  w.g->State = runner;
  runner->rebuild();
  runner->Loop(0);
  auto c = lorrik::RunAndCapture(
      20,
      [&](double vw, double vh) {
        gfx::Reset();
        runner->t = t * runner->maxT;
        runner->Draw({-vw / 2, -vh / 2, vw, vh});
      },
      KORVANE_SCREENS_DIR "/battle-mid-phase.png");
  ASSERT_EQ(c.Err, "");
  double scale = std::min(c.W, c.H) / 256.0;
  auto orange = [&](double x, double y) {
    int px = int(c.W / 2.0 + x * scale), py = int(c.H / 2.0 - y * scale);
    int n = 0;
    for (int dy = -2; dy <= 2; dy++)
      for (int dx = -2; dx <= 2; dx++) {
        int qx = px + dx, qy = py + dy;
        if (qx < 0 || qy < 0 || qx >= c.W || qy >= c.H) continue;
        size_t i = (size_t(qy) * size_t(c.W) + size_t(qx)) * 4;
        n += c.RGBA[i] > 120 && c.RGBA[i] > c.RGBA[i + 2] + 60;
      }
    return n > 0;
  };
  // Each laser of phase 0 is lit half-way from its attacker to its end point.
  int seen = 0, lasers = 0;
  for (const auto& e : b.BattleEvents) {
    if (e.Phase != 0) break;
    auto att = w.g->Get(e.AttackerN);
    double ex = e.StartX + (e.EndX - e.StartX) * 0.6, ey = e.StartY + (e.EndY - e.StartY) * 0.6;
    lasers++;
    seen += orange((att->X + ex) / 2, (att->Y + ey) / 2);
  }
  EXPECT_GT(lasers, 0);
  EXPECT_EQ(seen, lasers);
}

}  // namespace
