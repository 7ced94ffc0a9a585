// Each ship screen's commit played through the real turn: start-up, the star
// screen, the screen's cells, the turn engine and the action runner.
#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "main/driver.h"
#include "states/navigate/navigate.h"
#include "states/ships/ships.h"
#include "states/ships/tests/screens.h"

namespace {

using shiptest::cell;

// Everything of the player's a ship screen could touch.
struct Holdings {
  int64_t coins = 0;
  int64_t pods = 0;
  std::map<int64_t, std::tuple<std::string, int64_t, int64_t, models::IntMap>> ships;  // klass, damage, leader, cargo
  bool operator==(const Holdings&) const = default;
};

class ShipTurns : public ::testing::Test {
 protected:
  korvane::Driver d{3};
  models::Game* g = nullptr;

  void SetUp() override {
    ::testing::internal::CaptureStdout();
    d.Start();
    g = &d.game();
    for (int i = 0; i < 300 && !atStar(); i++) d.Key(ui::dev::B);  // cards and incoming quests  // past the welcome card
    ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(atStar());
    // No rivals and no quests: nothing but the order changes the player's holdings.
    std::vector<int64_t> gone;
    for (const auto& [n, it] : g->Items) {
      if (it->HasLogic || it->IsQuest) gone.push_back(n);
    }
    for (int64_t n : gone) g->Del(n);
    g->PlayerItem()->Coins = 1500;
  }

  bool atStar() { return dynamic_cast<states::navigate::StarState*>(d.game().State.get()); }

  Holdings holdings() const {
    Holdings h;
    h.coins = g->PlayerItem()->Coins;
    for (const auto& [n, it] : g->Items) {
      if (it->IsPod && it->OwnerN == g->Player) h.pods++;
      if (it->IsShip && it->OwnerN == g->Player) h.ships[n] = {it->Klass, it->Damage, it->SwarmTo, it->Inventory};
    }
    return h;
  }

  void click(const std::string& name) {
    auto r = cell(*g, name).rect;
    d.Click(r.X + r.W / 2, r.Y + r.H / 2);
  }

  // Plays the turn the commit started, to the next star screen.
  void playTurn() {
    int64_t turn = g->Turn;
    ::testing::internal::CaptureStdout();
    bool done = d.RunUntil([&] { return g->Turn == turn + 1 && g->Step == 0 && atStar(); }, 900);
    ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(done);
  }
};

TEST_F(ShipTurns, BuyRepairDeployAndBack) {
  const int64_t port = g->PlayerItem()->AtLocation;
  auto before = holdings();
  ASSERT_EQ(before.pods, 1);
  ASSERT_TRUE(before.ships.empty());

  // Buy two cutters and a brig: 1,200 of 1,500 coins.
  g->State = states::ships::NewBuyState(g, g->State);
  click("cutter");
  click("add");
  click("add");
  click("ok");
  click("brig");
  click("add");
  click("ok");
  click("buy");
  playTurn();
  auto after = holdings();
  EXPECT_EQ(after.coins, before.coins - 1200);
  EXPECT_EQ(after.pods, 0);
  std::map<std::string, int> classes;
  for (const auto& [n, s] : after.ships) {
    classes[std::get<0>(s)]++;
    EXPECT_EQ(std::get<1>(s), 0);
    EXPECT_EQ(std::get<2>(s), g->Player);
  }
  EXPECT_EQ(classes, (std::map<std::string, int>{{"brig", 1}, {"cutter", 2}}));

  // Repair the brig's 3 damage: 188.
  int64_t brig = 0;
  for (const auto& [n, s] : after.ships) {
    if (std::get<0>(s) == "brig") brig = n;
  }
  g->Get(brig)->Damage = 3;
  before = holdings();
  g->State = states::ships::NewRepairState(g, g->State);
  click("inFleet-0");
  click("repair");
  playTurn();
  after = holdings();
  EXPECT_EQ(after.coins, before.coins - 188);
  std::get<1>(before.ships[brig]) = 0;
  before.coins = after.coins;
  EXPECT_EQ(after, before);

  // Park every ship at the port: the player flies a pod again.
  g->State = states::ships::NewFleetState(g, g->State);
  for (int i = 0; i < 3; i++) click("inSwarm-0");
  click("apply");
  playTurn();
  after = holdings();
  EXPECT_EQ(after.pods, 1);
  for (auto& [n, s] : before.ships) std::get<2>(s) = port;
  before.pods = 1;
  EXPECT_EQ(after, before);

  // Back leaves everything as it was and starts no turn.
  before = holdings();
  int64_t turn = g->Turn;
  auto star = g->State;
  g->State = states::ships::NewBuyState(g, star);
  click("cutter");
  click("add");
  d.Key(ui::dev::B);  // cancel the preview
  d.Key(ui::dev::B);  // back to the star screen
  EXPECT_EQ(g->State, star);
  for (int i = 0; i < 30; i++) d.Tick();
  EXPECT_EQ(g->Turn, turn);
  EXPECT_EQ(holdings(), before);
}

}  // namespace
