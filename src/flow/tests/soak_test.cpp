// Many turns of random legal play through the real screens, checking the
// game's references and the save after every one.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "actions/fly/fly.h"
#include "actions/progress/progress.h"
#include "flow/flow.h"
#include "flow/save.h"
#include "flow/tests/checks.h"
#include "logic/flight/flight.h"
#include "main/driver.h"
#include "platform/random.h"
#include "platform/sanitized.h"
#include "states/action/action.h"
#include "states/intertitle/intertitle.h"
#include "states/navigate/navigate.h"
#include "ui/dev/dev.h"

namespace flow {
namespace {

// Closes cards, completions and incoming quests until the star screen shows between
// turns; false when it never does.
bool toStarScreen(korvane::Driver& d, double dt) {
  for (int i = 0; i < 2000; i++) {
    models::Game& g = d.game();
    if (g.Step == 0 && std::dynamic_pointer_cast<states::navigate::StarState>(g.State)) return true;
    // Cards close with A or B, incoming quests with their "continue", a
    // back choice: B does both.
    if (g.State && !std::dynamic_pointer_cast<states::action::ActionState>(g.State)) {
      d.Key(ui::dev::B);
    } else {
      d.Tick(dt);
    }
  }
  return false;
}

TEST(Soak, RandomPlayKeepsTheGameAndTheSaveWhole) {
  korvane::Driver d(2024);
  std::string lastSave;
  int saves = 0;
  ::testing::internal::CaptureStdout();
  d.Start();
  ::testing::internal::GetCapturedStdout();
  Options().onSave = [&](const std::string& bytes) {
    lastSave = bytes;
    saves++;
  };
  // Long ticks keep the run short; the runners cap a frame at one second.
  const double dt = 0.25;
  // A third of the turns under the sanitizers, where each costs several
  // times as much; the other builds play them all.
  const int turns = platform::kSanitized ? 100 : 300;
  int flights = 0, begs = 0, cancels = 0, resets = 0;
  for (int turn = 0; turn < turns; turn++) {
    SCOPED_TRACE("turn " + std::to_string(turn));
    ASSERT_TRUE(toStarScreen(d, dt));
    models::Game& g = d.game();
    checks::References(g);
    if (saves > 0) {
      ASSERT_EQ(d.SaveBytes(), lastSave);
      EXPECT_EQ(serialize(*deserialize(lastSave)), lastSave);
    }
    auto p = g.PlayerItem();
    int64_t r = platform::random::Intn(10);
    if (r == 0 && saves > 0) {
      ::testing::internal::CaptureStdout();
      d.Reset();
      ::testing::internal::GetCapturedStdout();
      EXPECT_EQ(serialize(d.game()), lastSave);
      resets++;
      continue;
    }
    bool flew = false;
    if (r < 6) {
      // A flight to a random star the routes reach.
      std::vector<int64_t> stars;
      for (const auto& [n, it] : g.Items)
        if (it->IsLocation && n != p->AtLocation) stars.push_back(n);
      int64_t to = stars[size_t(platform::random::Intn(int64_t(stars.size())))];
      auto path = logic::flight::RouteCalcFull(g, nullptr, p->AtLocation, to);
      if (path && logic::flight::Begin(g, g.Player, *path)) {
        g.AddAction(actions::fly::NewAction(&g, g.Player));
        flights++;
        flew = true;
      }
    }
    if (!flew) {
      models::Game* gp = &g;
      g.AddAction(actions::progress::NewAction(&g, g.Player, "begging", [gp] {
        states::navigate::starMenuBegCallback(*gp);
      }));
      begs++;
    }
    int64_t before = g.Turn;
    // Plays the turn; long flights are cancelled now and then.
    bool cancel = flew && platform::random::Intn(4) == 0;
    ASSERT_TRUE(d.RunUntil(
        [&] {
          models::Game& now = d.game();
          if (cancel) {
            if (auto run = std::dynamic_pointer_cast<states::action::ActionState>(now.State)) {
              auto pl = now.PlayerItem();
              if (pl->IsFlying && int64_t(pl->Path.size()) > pl->PathN + 2) {
                run->cancelFlight();
                cancel = false;
                cancels++;
              }
            }
          }
          if (std::dynamic_pointer_cast<states::intertitle::IntertitleScene>(now.State)) d.Key(ui::dev::B);
          return now.Turn > before && now.Step == 0 && !now.PlayerItem()->IsFlying;
        },
        4000, dt));
  }
  ASSERT_TRUE(toStarScreen(d, dt));
  checks::References(d.game());
  EXPECT_GT(flights, turns / 6);
  EXPECT_GT(begs, turns / 6);
  EXPECT_GT(resets, turns / 60);
  EXPECT_GT(cancels, 0);
  std::printf("soak: %d flights, %d begs, %d cancels, %d resets, %d saves, turn %lld\n", flights, begs,
              cancels, resets, saves, static_cast<long long>(d.game().Turn));
}

}  // namespace
}  // namespace flow
