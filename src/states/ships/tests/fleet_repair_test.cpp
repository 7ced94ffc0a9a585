/*
 * Drives the fleet and repair screens through their grid cells in a battle test world, then plays
 * the queued actions to check where ships end up, what repairs cost and who holds the star. Each
 * test opens a screen over a Prev state, clicks named cells and reads headers, footers and flags.
 * A last test calls the repair and deploy actions directly, with deleted, negative and unknown
 * inputs.
 */
#include <gtest/gtest.h>

#include "actions/battle/tests/world.h"
#include "actions/deploy/deploy.h"
#include "actions/repair/repair.h"
#include "logic/stars/stars.h"
#include "states/ships/ships.h"
#include "states/ships/tests/screens.h"

namespace {

using namespace shiptest;
using testworld::World;

// Each test gets a new world, and a Prev state the screens keep as their way back.
struct Screens : ::testing::Test {
  World w;
  models::Game& g = *w.g;
  std::shared_ptr<Prev> prev = std::make_shared<Prev>();

  // A ship of the player's parked at the star.
  models::ItemP parked(const std::string& klass, int64_t swarmTo) {
    auto s = w.ship(klass);
    s->SwarmTo = swarmTo;
    return s;
  }
  std::string header(const std::string& name) { return cell(g, name).Header; }
};

using Fleet = Screens;

// The war ship comes first despite its 30 damage. cutterB, made after cutterA, is third, with its
// apples footer.
TEST_F(Fleet, SidesInStrengthOrderAndMovesToTheEnd) {
  auto cutterA = w.ship("cutter");
  auto war = w.ship("warShip", 30);
  auto cutterB = w.ship("cutter");
  cutterB->Inventory["apples"] = 1200;
  auto sloop = parked("sloop", w.star);
  auto drifter = parked("brig", 0);  // follows no one: listed at the star
  parked("brig", w.port);            // parked elsewhere: not listed
  g.State = states::ships::NewFleetState(&g, prev);
  // The title shows the player's 5,000 coins after the bar.
  EXPECT_EQ(gridOf(g).title, "Fleet|$5,000");
  EXPECT_EQ(header("inSwarm-0"), "war ship 70%");
  EXPECT_EQ(header("inSwarm-1"), "cutter 100%");
  EXPECT_EQ(cell(g, "inSwarm-2").Footer, "1,200 apples");
  // Past the last ship, the column's cell reads as a label.
  EXPECT_TRUE(cell(g, "inSwarm-3").Label);
  EXPECT_EQ(header("atStar-0"), "sloop-of-war 100%");
  EXPECT_EQ(header("atStar-1"), "brig 100%");
  EXPECT_TRUE(cell(g, "atStar-2").Label);
  // The fleet side uses red and the star side uses blue.
  EXPECT_EQ(cell(g, "inSwarm-0").Color, 0xFF5555);
  EXPECT_EQ(cell(g, "atStar-0").Color, 0x5555FF);
  EXPECT_TRUE(cell(g, "apply").Disabled);
  EXPECT_TRUE(cell(g, "clear").Disabled);

  click(g, "inSwarm-0");  // the war ship to the star, at the end
  EXPECT_EQ(header("atStar-2"), "war ship 70%");
  EXPECT_TRUE(cell(g, "atStar-2").Checked);
  EXPECT_EQ(header("inSwarm-0"), "cutter 100%");
  EXPECT_EQ(cell(g, "total").Body, "1 order");
  // Moving the war ship back cancels its order rather than adding a second one.
  click(g, "atStar-2");  // and back: no order
  EXPECT_EQ(header("inSwarm-2"), "war ship 70%");
  EXPECT_EQ(cell(g, "total").Body, "");
  EXPECT_TRUE(cell(g, "apply").Disabled);

  click(g, "atStar-1");  // the drifter joins
  click(g, "inSwarm-0");  // a cutter parks
  click(g, "inSwarm-0");  // the other cutter parks
  EXPECT_EQ(cell(g, "total").Body, "3 orders");
  click(g, "clear");  // every one back, each at the end of its first side
  // Clear swaps in deployed's key order. cutterA and cutterB return behind the war ship, and the
  // drifter returns behind the sloop, which gives this order.
  EXPECT_EQ(header("inSwarm-0"), "war ship 70%");
  EXPECT_EQ(header("inSwarm-1"), "cutter 100%");
  EXPECT_EQ(header("inSwarm-2"), "cutter 100%");
  EXPECT_EQ(header("atStar-1"), "brig 100%");
  EXPECT_TRUE(cell(g, "clear").Disabled);

  // Drifter, then sloop, join the fleet and the war ship parks, so the fleet side reads cutter,
  // cutter, brig, sloop.
  click(g, "atStar-1");
  click(g, "atStar-0");
  click(g, "inSwarm-0");
  EXPECT_EQ(header("inSwarm-2"), "brig 100%");
  EXPECT_EQ(header("inSwarm-3"), "sloop-of-war 100%");
  click(g, "apply");
  ASSERT_EQ(g.Actions.size(), 1u);
  g.State = nullptr;
  play(g);
  // The drifter follows the player too: decided by whom it followed.
  EXPECT_EQ(drifter->SwarmTo, w.player);
  EXPECT_EQ(sloop->SwarmTo, w.player);
  EXPECT_EQ(war->SwarmTo, w.star);
  EXPECT_EQ(cutterA->SwarmTo, w.player);
  EXPECT_EQ(cutterB->SwarmTo, w.player);
}

// Six cutters already follow; one more makes seven on the fleet side.
TEST_F(Fleet, MoreThanSixOnASide) {
  for (int i = 0; i < 6; i++) w.ship("cutter");
  auto extra = parked("brig", w.star);
  g.State = states::ships::NewFleetState(&g, prev);
  click(g, "atStar-0");
  EXPECT_EQ(cell(g, "inSwarm-header").Body, "in fleet 6/7");
  EXPECT_EQ(cell(g, "total").Body, "too many in fleet");
  EXPECT_TRUE(cell(g, "apply").Disabled);
  // The seventh ship is beyond the six shown, so none of the visible headers is the brig.
  for (int i = 0; i < 6; i++) EXPECT_NE(header("inSwarm-" + std::to_string(i)), "brig 100%");
  // The sixth cutter parks, and the brig stays listed as the sixth entry.
  click(g, "inSwarm-5");  // one back to the star: six again
  EXPECT_EQ(cell(g, "inSwarm-header").Body, "in fleet");
  EXPECT_EQ(cell(g, "total").Body, "2 orders");
  EXPECT_FALSE(cell(g, "apply").Disabled);
  // Clear returns the cutter first and then the brig, so the brig is alone at the star and was
  // never moved.
  click(g, "clear");
  EXPECT_EQ(cell(g, "atStar-header").Body, "at star");
  EXPECT_EQ(header("atStar-0"), "brig 100%");
  EXPECT_EQ(extra->SwarmTo, w.star);
}

// Parking the only ship leaves a pod owned by the player and keeps the star with the player's
// team. Calling the ship back removes the pod, and the star's team becomes 0.
TEST_F(Fleet, PodsAndOwnershipFollowTheDeployment) {
  auto only = w.ship("brig");
  g.State = states::ships::NewFleetState(&g, prev);
  click(g, "inSwarm-0");
  click(g, "apply");
  g.State = nullptr;
  auto hasPod = [&] {
    for (const auto& [n, it] : g.Items) {
      if (it->IsPod && it->OwnerN == w.player) return true;
    }
    return false;
  };
  play(g);
  EXPECT_EQ(only->SwarmTo, w.star);
  EXPECT_TRUE(hasPod());
  EXPECT_EQ(g.Get(w.star)->TeamN, w.team);  // the parked ship holds the star

  g.State = states::ships::NewFleetState(&g, prev);
  click(g, "atStar-0");
  click(g, "apply");
  play(g);
  EXPECT_EQ(only->SwarmTo, w.player);
  EXPECT_FALSE(hasPod());
  EXPECT_EQ(g.Get(w.star)->TeamN, 0);
}

using Repair = Screens;

// The player has 200 coins, which is enough for the brig's $188 but not for it together with the
// cutter's $25.
TEST_F(Repair, SelectWithinTheCoinsAndPay) {
  auto brig = w.ship("brig", 3);      // 62 %, $188
  auto cutter = w.ship("cutter", 2);  // $25
  auto whole = w.ship("sloop");
  auto odd = w.ship("gunBrig", -4);   // an edited save
  parked("frigate", w.star)->Damage = 5;  // parked: not listed
  w.me().Coins = 200;
  g.State = states::ships::NewRepairState(&g, prev);
  EXPECT_EQ(gridOf(g).title, "Repair Shop|$200");
  // Strongest first: sloop 16, gun brig 12, brig 8, cutter 4.
  EXPECT_EQ(header("inFleet-0"), "sloop-of-war 100%");
  EXPECT_EQ(cell(g, "inFleet-0").Footer, "no damage");
  EXPECT_TRUE(cell(g, "inFleet-0").Disabled);
  EXPECT_TRUE(cell(g, "inFleet-1").Disabled);  // negative damage: nothing to repair
  EXPECT_EQ(header("inFleet-2"), "brig 62%");
  EXPECT_EQ(cell(g, "inFleet-2").Footer, "$188");
  EXPECT_EQ(cell(g, "inFleet-2").Color, 0x888888);
  EXPECT_TRUE(cell(g, "inFleet-4").Label);
  EXPECT_TRUE(cell(g, "repair").Disabled);
  EXPECT_EQ(cell(g, "total").Body, "");

  click(g, "inFleet-2");
  EXPECT_EQ(cell(g, "inFleet-2").Color, 0x5555FF);
  EXPECT_TRUE(cell(g, "inFleet-2").Checked);
  EXPECT_FALSE(cell(g, "inFleet-2").Disabled);  // can be deselected
  EXPECT_TRUE(cell(g, "inFleet-3").Disabled);   // 188 + 25 > 200
  EXPECT_EQ(cell(g, "total").Body, "1 ship, $188");
  click(g, "inFleet-2");
  EXPECT_EQ(cell(g, "inFleet-2").Color, 0x888888);
  EXPECT_FALSE(cell(g, "inFleet-3").Disabled);
  click(g, "inFleet-3");
  click(g, "clear");
  EXPECT_EQ(cell(g, "total").Body, "");

  // Selecting the brig alone and repairing it leaves 200 - 188 = 12 coins.
  click(g, "inFleet-2");
  click(g, "repair");
  g.State = nullptr;
  play(g);
  EXPECT_EQ(brig->Damage, 0);
  EXPECT_EQ(w.me().Coins, 12);
  EXPECT_EQ(cutter->Damage, 2);
  EXPECT_EQ(whole->Damage, 0);
  // Negative damage is never repaired and never paid out.
  EXPECT_EQ(odd->Damage, -4);
}

// The actions on their own, with orders a screen would never give.
TEST_F(Screens, ActionsSkipWhatIsMissingAndNeverPayOut) {
  auto neg = w.ship("brig", -8);
  auto gone = w.ship("cutter", 2);
  g.Del(gone->N);
  // Repair over a ship with negative damage, a deleted ship and an unknown id must take no coins
  // and keep the damage as it is.
  auto repair = actions::repair::NewAction(&g, w.player, {neg->N, gone->N, 999});
  repair->Lerp(0);
  EXPECT_EQ(w.me().Coins, 5000);
  EXPECT_EQ(neg->Damage, -8);

  // Deploy skips the unknown id and parks the following brig at the star over its two Lerp steps.
  auto deploy = actions::deploy::NewDeployAction(&g, w.player, {neg->N, 999});
  deploy->Lerp(0);
  deploy->Lerp(1);
  EXPECT_EQ(neg->SwarmTo, w.star);

  // No actor: nothing happens at all.
  auto orphan = actions::deploy::NewDeployAction(&g, 12345, {neg->N});
  // With an unknown actor, neither Lerp moves the ship, and the action reports location 0.
  orphan->Lerp(0);
  orphan->Lerp(1);
  EXPECT_EQ(neg->SwarmTo, w.star);
  EXPECT_EQ(orphan->About().At, 0);
}

}  // namespace
