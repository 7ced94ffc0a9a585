/*
 * Tests the battle action on a small World fixture. Scripted random draws pin every shot to the
 * low or high end of its range, thirty seeded runs check invariants of the simulation and of
 * playback, and saves with odd numbers check saturation and the shot cap. An engine fixture checks
 * what Draw emits. The ScriptOff fixture turns scripting off in TearDown, so a failed assertion
 * cannot leave scripted draws behind for later tests.
 */
#include "actions/battle/battle.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "actions/battle/tests/world.h"
#include "gfx/tests/engine_fixture.h"
#include "gfx/text/text.h"
#include "platform/random.h"
#include "states/report/report.h"

namespace {

namespace r = platform::random;
using actions::battle::BattleAction;
using testworld::World;

// Used as the scripted Intn draw for maximum shots and as extreme stats.
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

// Null if NewAction returns null or a different action type; tests check this before use.
std::shared_ptr<BattleAction> fight(World& w) {
  return std::dynamic_pointer_cast<BattleAction>(actions::battle::NewAction(w.g.get(), w.player, w.star));
}

// A missing cell yields a readable placeholder instead of failing, so the comparison's failure
// message names the cell.
std::string body(const std::vector<ui::grid::Choice>& cells, const std::string& name) {
  for (const auto& c : cells) {
    if (c.Name == name) return c.Body;
  }
  return "(missing " + name + ")";
}

struct ScriptOff : ::testing::Test {
  void TearDown() override { r::ScriptOff(); }
};

using BattleRuns = ScriptOff;

// The brig against one beast of 1,000 coins, all draws at one end of their range.
TEST_F(BattleRuns, BrigAgainstBeast) {
  // intn and f are the values each scripted draw returns. The case also gives the expected
  // NumPhases, two times that bracket the bounty, and the brig's report text.
  struct Case {
    const char* name;
    int64_t intn;
    double f;
    int64_t phases;  // NumPhases
    double before, after;  // the bounty lands between these times
    const char* brigDamage;
  };
  for (const Case& c : {Case{"minimum", 0, 0.0, 3, 0.6, 0.7, "25%\ndamage"},
                        Case{"maximum", kMax, 1.0, 2, 0.49, 0.5, "25%\ndamage"}}) {
    SCOPED_TRACE(c.name);
    World w;
    auto brig = w.ship("brig");
    auto beast = w.beast(1000);
    // Scripting wraps only the constructor, where the simulation draws all its random numbers.
    r::Script({c.intn}, {c.f});
    auto b = fight(w);
    r::ScriptOff();
    ASSERT_TRUE(b);
    EXPECT_EQ(b->NumPhases, c.phases);
    EXPECT_EQ(b->AllShips.size(), 2u);
    // Nothing changes until the battle is played.
    EXPECT_EQ(brig->Damage, 0);
    EXPECT_TRUE(w.g->Get(beast->N));

    auto about = b->About();
    EXPECT_EQ(about.Category, "battle");
    EXPECT_EQ(about.ActorN, w.player);
    EXPECT_EQ(about.At, w.star);
    EXPECT_EQ(about.To, 0);
    EXPECT_EQ(about.Duration, 2.0 * double(c.phases));

    // Lerp(0) applies nothing, since no phase lies below floor(0).
    b->Lerp(0);
    b->Lerp(c.before);
    EXPECT_EQ(w.me().Coins, 5000);
    EXPECT_TRUE(w.g->Get(beast->N));
    b->Lerp(c.after);
    EXPECT_EQ(w.me().Coins, 6000);
    EXPECT_FALSE(w.g->Get(beast->N));
    EXPECT_EQ(brig->Damage, 2);
    // The report scene appears only at t == 1.
    EXPECT_TRUE(w.g->Scenes.empty());
    b->Lerp(1);
    EXPECT_EQ(w.me().Coins, 6000);  // paid once
    EXPECT_EQ(w.g->Scenes.size(), 1u);

    // The beast's line is kept because the player's brig attacked it.
    auto cells = states::report::Cells(w.player, b->Reports);
    EXPECT_EQ(body(cells, "win-0"), "bots\nbeast");
    EXPECT_EQ(body(cells, "win-damage-0"), "ship\nDestroyed");
    EXPECT_EQ(body(cells, "win-coins-0"), "$1,000\nbounty");
    EXPECT_EQ(body(cells, "loss-0"), "your\nbrig");
    EXPECT_EQ(body(cells, "loss-damage-0"), c.brigDamage);
    EXPECT_EQ(body(cells, "loss-cargo-0"), "0\ncargo");
    EXPECT_EQ(body(cells, "total-coins"), "Total\n$1,000");
    EXPECT_EQ(body(cells, "total-cargo"), "Total\n0");
  }
}

// The beast is the weaker ship, so it fires first and destroys the brig. The brig is then skipped
// by the alive check, and the war ship's only enemy is the beast.
TEST_F(BattleRuns, ShipDestroyedEarlierInPhaseHoldsFire) {
  World w;
  auto brig = w.ship("brig", 7);  // one point of shield left
  auto war = w.ship("warShip");
  auto beast = w.beast();
  r::Script({0}, {0});  // the beast picks the brig (first by number) and hits for 1
  auto b = fight(w);
  ASSERT_FALSE(b->BattleEvents.empty());
  const auto& first = b->BattleEvents.front();
  EXPECT_EQ(first.AttackerN, beast->N);
  EXPECT_EQ(first.DefenderN, brig->N);
  EXPECT_TRUE(first.IsDestroyed);
  for (const auto& e : b->BattleEvents) {
    EXPECT_NE(e.AttackerN, brig->N);
    if (e.Phase == 0 && e.AttackerN == war->N) {
      EXPECT_EQ(e.DefenderN, beast->N);
    }
  }
}

// Thirty seeds with three teams; a non-warship and a ship at another location must stay out. Each
// event is checked against a replayed running total, and the game after playback against the
// simulation.
TEST(Battle, NoTeamFiresAtItselfAndEveryShotIsSound) {
  for (uint64_t seed = 1; seed <= 30; seed++) {
    SCOPED_TRACE(seed);
    r::Seed(seed);
    World w;
    int64_t third = w.addTeam("pirates", 0xffff55);
    w.ship("cutter");
    w.ship("brig", 3);
    w.ship("gunBrig");
    for (int i = 0; i < 5; i++) w.beast();
    auto pirate = w.ship("sloop");
    pirate->TeamN = third;
    // The pirate sits on its own third team, with owner and swarm target 0.
    pirate->OwnerN = pirate->SwarmTo = 0;
    // Not a warship, or elsewhere: never in the battle.
    auto trader = w.ship("cutter");
    trader->IsWarship = false;
    auto away = w.ship("cutter");
    away->AtLocation = w.port;

    auto b = fight(w);
    std::map<int64_t, int64_t> team, damage;
    for (const auto& s : b->AllShips) {
      EXPECT_NE(s->N, trader->N);
      EXPECT_NE(s->N, away->N);
      team[s->N] = s->TeamN;
      damage[s->N] = s->Damage;
    }
    std::set<int64_t> destroyed;
    int64_t lastPhase = 0;
    for (const auto& e : b->BattleEvents) {
      EXPECT_NE(team.at(e.AttackerN), team.at(e.DefenderN));
      EXPECT_FALSE(destroyed.count(e.AttackerN));
      EXPECT_FALSE(destroyed.count(e.DefenderN));
      EXPECT_GE(e.Damage, 1);
      EXPECT_GE(e.Phase, lastPhase);
      lastPhase = e.Phase;
      damage[e.DefenderN] += e.Damage;
      auto def = w.g->Get(e.DefenderN);
      // A shot destroys its target exactly when the accumulated damage reaches the shield.
      EXPECT_EQ(e.IsDestroyed, damage[e.DefenderN] >= def->Shield);
      if (e.IsDestroyed) destroyed.insert(e.DefenderN);
    }
    // The last shooting phase is Phases - 1 and NumPhases is Phases + 1, hence the 2.
    EXPECT_EQ(b->NumPhases, b->BattleEvents.back().Phase + 2);
    // It ends when at most one team is left standing.
    std::set<int64_t> standing;
    for (const auto& s : b->AllShips) {
      if (!destroyed.count(s->N)) standing.insert(s->TeamN);
    }
    EXPECT_EQ(standing.size(), 1u);

    // Played through, the game agrees with the simulation.
    int64_t coins = w.me().Coins;
    int64_t bounty = 0;
    for (const auto& e : b->BattleEvents) {
      auto att = w.g->Get(e.AttackerN);
      // Bounty counts only kills by the player's own non-actor ships; the defender's coins are
      // read here, while it is still in the game.
      if (e.IsDestroyed && att->OwnerN == w.player && !att->IsActor) bounty += w.g->Get(e.DefenderN)->Coins;
    }
    b->Lerp(0);
    b->Lerp(1);
    for (const auto& s : b->AllShips) {
      EXPECT_EQ(bool(w.g->Get(s->N)), !destroyed.count(s->N));
      if (!destroyed.count(s->N)) {
        // AllShips shares the game's items, so their Damage shows what Lerp wrote.
        EXPECT_EQ(s->Damage, damage[s->N]);
      }
    }
    EXPECT_EQ(w.me().Coins, coins + bounty);
  }
}

// Reports are in ascending defender number: the loaded cutter, the plain cutter, then the beast
// they hit.
TEST(Battle, RivalTakesNoBountyAndCargoLossIsReported) {
  World w;
  auto cutter = w.ship("cutter", 3);
  cutter->Inventory["bananas"] = 12;
  auto plain = w.ship("cutter", 3);
  cutter->Coins = 700;
  auto beast = w.beast();
  beast->Shield = 100;  // outlives both cutters
  int64_t beastCoins = beast->Coins;
  r::Seed(3);
  auto b = fight(w);
  b->Lerp(0);
  b->Lerp(1);
  // Both cutters fall to the first shot each takes; no bounty for a rival.
  EXPECT_FALSE(w.g->Get(cutter->N));
  EXPECT_FALSE(w.g->Get(plain->N));
  EXPECT_EQ(beast->Coins, beastCoins);
  // The player lost every ship: an escape pod.
  bool pod = false;
  for (const auto& [n, it] : w.g->Items) pod |= it->IsPod && it->OwnerN == w.player;
  EXPECT_TRUE(pod);

  auto cells = states::report::Cells(w.player, b->Reports);
  EXPECT_EQ(body(cells, "loss-cargo-0"), "12\nbananas");
  EXPECT_EQ(body(cells, "loss-cargo-1"), "0\ncargo");
  EXPECT_EQ(body(cells, "total-cargo"), "Total\n12");
  ASSERT_EQ(b->Reports.size(), 3u);  // and the beast they hit
  EXPECT_EQ(b->Reports[0].DefenderCoinsLost, 700);
  EXPECT_EQ(b->Reports[0].AttackerTeam, "bots");
  EXPECT_EQ(b->Reports[0].DefenderOwner, "you");
}

// The war ship was made first, so its line is Reports[0] and the beasts follow in order. The cells
// show only six wins, and the coin total counts just those six.
TEST_F(BattleRuns, EightWinsShowTheFirstSix) {
  World w;
  w.ship("warShip");
  std::vector<int64_t> beasts;
  for (int i = 0; i < 8; i++) beasts.push_back(w.beast(1000)->N);
  // Maximum draws: the war ship kills with every shot.
  r::Script({kMax}, {1.0});
  auto b = fight(w);
  r::ScriptOff();
  auto cells = states::report::Cells(w.player, b->Reports);
  for (int i = 0; i < 6; i++) EXPECT_EQ(body(cells, "win-" + std::to_string(i)), "bots\nbeast");
  EXPECT_EQ(body(cells, "win-6"), "(missing win-6)");
  EXPECT_EQ(body(cells, "total-coins"), "Total\n$6,000");
  EXPECT_EQ(body(cells, "loss-0"), "your\nwar ship");
  ASSERT_EQ(b->Reports.size(), 9u);
  for (int i = 0; i < 8; i++) EXPECT_EQ(b->Reports[size_t(i) + 1].DefenderShipN, beasts[size_t(i)]);
}

// Numbers from an edited save.
TEST_F(BattleRuns, OddStatsFromASave) {
  {
    // The beast's only target weighs Attack plus damage = -10, so it never fires. The brig's two
    // phases of 1-point shots plus the quiet phase give NumPhases 3.
    SCOPED_TRACE("attack below 1 still shoots 1; weights that sum to nothing hold fire");
    World w;
    auto weak = w.ship("brig");
    weak->Attack = -10;
    auto beast = w.beast();
    r::Script({0}, {0});
    auto b = fight(w);
    ASSERT_FALSE(b->BattleEvents.empty());
    for (const auto& e : b->BattleEvents) {
      EXPECT_EQ(e.AttackerN, weak->N);  // the beast's only target weighs -10
      EXPECT_EQ(e.Damage, 1);
    }
    EXPECT_EQ(b->NumPhases, 3);
  }
  {
    // With shields this large no one falls, and the cap ends the battle. Four ships fire at most
    // four shots per phase, so the total stays below kMaxShots + 4. The 10,000th shot falls in the
    // last shooting phase, NumPhases - 2.
    SCOPED_TRACE("a 10^15 shield: capped at the phase of the 10,000th shot");
    World w;
    auto wall = w.ship("brig");
    wall->Shield = 1'000'000'000'000'000;
    auto foe = w.beast();
    foe->Shield = 1'000'000'000'000'000;
    foe->Damage = -5;
    w.beast();
    w.beast();
    auto b = fight(w);
    int64_t n = int64_t(b->BattleEvents.size());
    EXPECT_GE(n, actions::battle::kMaxShots);
    EXPECT_LT(n, actions::battle::kMaxShots + 4);
    EXPECT_EQ(b->BattleEvents[size_t(actions::battle::kMaxShots - 1)].Phase, b->NumPhases - 2);
    b->Lerp(0);
    b->Lerp(1);
    EXPECT_TRUE(w.g->Get(wall->N));
    EXPECT_TRUE(w.g->Get(foe->N));
    EXPECT_EQ(w.g->Scenes.size(), 1u);
  }
  {
    // Both ships have the same Attack, so the more damaged foe fires first. Its shot saturates at
    // kMax, and the giant's total AddSat(kMax - 2, kMax) stays at kMax, which destroys it. One
    // team is left, so there is one event.
    SCOPED_TRACE("damage, weights and shots saturate");
    World w;
    auto giant = w.ship("warShip");
    giant->Attack = kMax;
    giant->Shield = kMax;
    giant->Damage = kMax - 2;
    auto foe = w.beast();
    foe->Attack = kMax;
    foe->Shield = kMax;
    foe->Damage = kMax - 1;
    r::Script({kMax}, {0.5});
    auto b = fight(w);
    ASSERT_EQ(b->BattleEvents.size(), 1u);  // the more damaged foe fires first
    EXPECT_EQ(b->BattleEvents[0].Damage, kMax);
    EXPECT_TRUE(b->BattleEvents[0].IsDestroyed);
    ASSERT_EQ(b->Reports.size(), 1u);
    EXPECT_EQ(b->Reports[0].DefenderDamageIncrease, kMax);
    EXPECT_EQ(b->Reports[0].DefenderDamageTotal, kMax);
    b->Lerp(0);
    b->Lerp(1);
    EXPECT_FALSE(w.g->Get(giant->N));
  }
  {
    // Owner 999 is not in the game, so Get finds no one to pay.
    SCOPED_TRACE("a killer whose owner is gone pays no one");
    World w;
    auto ship = w.ship("warShip");
    ship->OwnerN = 999;
    auto beast = w.beast();
    r::Script({kMax}, {1.0});
    auto b = fight(w);
    b->Lerp(0);
    b->Lerp(1);
    EXPECT_FALSE(w.g->Get(beast->N));
    EXPECT_EQ(w.me().Coins, 5000);
  }
}

class BattleDraw : public gfx::testing::EngineTest {
 protected:
  void TearDown() override {
    r::ScriptOff();
    EngineTest::TearDown();
  }
  // Counts recorded instructions of type 0 in the given colour.
  static int64_t count(int64_t color) {
    int64_t n = 0;
    for (const auto& i : ins()) n += i.Type == 0 && int64_t(i.Color) == color;
    return n;
  }
};

TEST_F(BattleDraw, LasersSweepAndLabelsFollowTheLivingShips) {
  World w;
  auto brig = w.ship("brig");
  brig->Color = 0x00ff00;
  auto beast = w.beast();
  beast->Color = 0x0000ff;
  auto zero = w.ship("cutter");
  // Its damage 0 is not below its shield 0, so it never fires or is hit, yet it still gets a
  // label.
  zero->Shield = 0;  // an edited save: labelled 0 %, no division
  zero->Color = 0xffff00;
  // Two float values, so each laser's start and end angles differ.
  r::Script({0}, {0.0, 0.25});
  auto b = fight(w);
  ASSERT_EQ(b->NumPhases, 3);

  lorrik::ClearInstructions();
  // floor(3 * 0.1) = 0, so phase 0 lasers are drawn.
  b->Draw(0.1);
  // Phase 0: the beast's and the brig's shots.
  EXPECT_EQ(count(0xff5500), 2);
  EXPECT_GT(count(0x00ff00), 0);
  EXPECT_GT(count(0x0000ff), 0);
  EXPECT_GT(count(0xffff00), 0);
  // Every Push in the label loop must be matched by a Pop.
  EXPECT_EQ(gfx::StackDepth(), 0);

  // The laser's end moves across the defender during the phase.
  const auto& e = b->BattleEvents.front();
  EXPECT_NE(e.StartX, e.EndX);

  b->Lerp(0);
  // floor(3 * 0.7) = 2 applies phases 0 and 1; Draw(0.5) then shows phase 1, whose beast-fired
  // laser has no attacker left.
  b->Lerp(0.7);  // the beast is gone
  lorrik::ClearInstructions();
  b->Draw(0.5);
  EXPECT_EQ(count(0x0000ff), 0);
  EXPECT_EQ(count(0xff5500), 1);  // only the brig's laser remains
}

TEST_F(BattleDraw, ShieldLabels) {
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  struct Case {
    int64_t shield, damage;
    double heading;
    const char* text;
    int valign;
  };
  // 5 * 100 / 8 = 62. A positive heading flips Valign to -1. Shields below 1 show 0. Damage kMin
  // negates to kMax and saturates.
  for (const Case& c : {Case{8, 3, 0.0, "62%", 1}, Case{8, 3, 0.5, "62%", -1}, Case{0, 0, 0.0, "0%", 1},
                        Case{-4, 2, 0.0, "0%", 1}, Case{1, kMin, 0.0, "9223372036854775807%", 1}}) {
    SCOPED_TRACE(c.text);
    World w;
    auto s = w.ship("brig", c.damage);
    s->Shield = c.shield;
    s->TmpA = c.heading;
    s->Color = 0x123456;
    // One team only: the loop never runs, so there is one quiet phase.
    actions::battle::BattleAction b(w.g.get(), w.player, w.star);  // no foes: no shots
    EXPECT_TRUE(b.BattleEvents.empty());
    EXPECT_EQ(b.NumPhases, 1);
    std::vector<std::pair<std::string, gfx::text::Options>> seen;
    gfx::text::SetDrawHook([&](std::string_view text, const gfx::text::Options& o, const gfx::matrix::Matrix&) {
      seen.emplace_back(std::string(text), o);
    });
    b.Draw(0.5);
    // The hook is cleared before the assertions, so a failure cannot leave it installed.
    gfx::text::SetDrawHook(nullptr);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, c.text);
    EXPECT_EQ(seen[0].second.Size, 6);
    EXPECT_EQ(seen[0].second.Valign, c.valign);
    EXPECT_EQ(seen[0].second.Y, (s->Radius + 3) * c.valign);
    EXPECT_EQ(seen[0].second.Color, 0x123456);
  }
}

}  // namespace
