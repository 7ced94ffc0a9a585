// A battle the player starts, through the real turn: the runner plays it,
// the bounty is paid, the report shows and a click brings the star back.
#include <gtest/gtest.h>

#include "actions/battle/battle.h"
#include "main/driver.h"
#include "states/action/action.h"
#include "states/navigate/navigate.h"
#include "ui/dev/dev.h"

namespace {

TEST(BattleTurn, AttackPlaysReportsAndPays) {
  korvane::Driver d(9);
  ::testing::internal::CaptureStdout();
  d.Start();
  auto& g = d.game();
  auto atStar = [&] { return dynamic_cast<states::navigate::StarState*>(g.State.get()) != nullptr; };
  for (int i = 0; i < 300 && !atStar(); i++) d.Key(ui::dev::B);  // cards and incoming quests
  ASSERT_TRUE(atStar());
  auto player = g.PlayerItem();
  const int64_t port = player->AtLocation;

  // One rival at the port that does not plan, no quests; the player's war ship.
  std::vector<int64_t> gone;
  models::ItemP rival;
  for (const auto& [n, it] : g.Items) {
    if (it->IsQuest || (it->HasLogic && rival)) gone.push_back(n);
    if (it->HasLogic && !rival) rival = it;
  }
  for (int64_t n : gone) g.Del(n);
  rival->HasLogic = false;
  rival->AtLocation = port;
  rival->X = player->X + 5;
  rival->Y = player->Y;
  auto war = std::make_shared<models::Item>();
  war->IsShip = war->IsWarship = true;
  war->Klass = "warShip";
  war->Name = "war ship";
  war->Attack = war->Shield = 100;
  war->Radius = 36;
  war->OwnerN = war->SwarmTo = player->N;
  war->TeamN = player->TeamN;
  war->AtLocation = port;
  war->X = player->X;
  war->Y = player->Y;
  g.Add(war);
  const int64_t coins = player->Coins;
  const int64_t turn = g.Turn;

  g.AddAction(actions::battle::NewAction(&g, g.Player, port));
  bool sawRunner = false;
  ASSERT_TRUE(d.RunUntil(
      [&] {
        sawRunner |= dynamic_cast<states::action::ActionState*>(g.State.get()) != nullptr;
        return sawRunner && g.State && !dynamic_cast<states::action::ActionState*>(g.State.get());
      },
      900));
  // The report, over a battle that is over.
  EXPECT_FALSE(atStar());
  EXPECT_FALSE(g.Get(rival->N));
  EXPECT_EQ(player->Coins, coins + 1000);
  auto report = g.State;
  d.Tick();
  EXPECT_EQ(g.State, report);  // it waits for a press
  report.reset();
  d.Click(0, 0);
  ASSERT_TRUE(d.RunUntil([&] { return atStar() && g.Turn == turn + 1; }, 300));
  ::testing::internal::GetCapturedStdout();
  EXPECT_TRUE(g.Get(war->N));
  EXPECT_EQ(player->Coins, coins + 1000);
}

}  // namespace
