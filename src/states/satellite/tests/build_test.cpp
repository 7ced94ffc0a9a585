/*
 * Tests the build screen and its kit preview against the small world: the kit cells, the preview's
 * text list and where it is drawn, back navigation, the coin check at and just below the price,
 * the satellite item that a played build creates, and a build action whose actor or star is gone
 * before it plays.
 */
#include <gtest/gtest.h>

#include "actions/build/build.h"
#include "data/satellites.h"
#include "flow/flow.h"
#include "gfx/text/text.h"
#include "logic/calc/calc.h"
#include "states/satellite/tests/fixture.h"

namespace states::satellite::testing {
namespace {

using BuildTest = SatTest;

TEST_F(BuildTest, KitsComeGoatThenElephantInPlace) {
  g->State = NewBuildState(g.get(), home);
  tick();
  // The player's 20,000 coins follow the bar.
  EXPECT_EQ(screen()->grid->title, "build|$20,000");
  const auto& head = cell("header");
  EXPECT_EQ(head.Body, "build anything you want, as long as it's on the list");
  struct Want {
    const char* key;
    int64_t x;
    const char* header;
    const char* footer;
  };
  for (const Want& w : {Want{"goatRanch", 1, "goat ranch", "$10,000"},
                        Want{"elephantRanch", 5, "elephant ranch", "$10,000,000"}}) {
    SCOPED_TRACE(w.key);
    const auto& c = cell(w.key);
    // Kits are 4 wide and side by side, so the elephant kit starts 4 columns after the goat kit.
    EXPECT_EQ(c.X, w.x);
    EXPECT_EQ(c.Y, 2);
    EXPECT_EQ(c.W, 4);
    EXPECT_EQ(c.H, 3);
    EXPECT_EQ(c.Header, w.header);
    EXPECT_EQ(c.Footer, w.footer);
    EXPECT_EQ(c.Color, 0xeeffff);
  }
}

TEST_F(BuildTest, PreviewListsProductsMaterialsAndPrice) {
  g->State = NewBuildState(g.get(), home);
  click("goatRanch");
  auto* p = dynamic_cast<PreviewState*>(g->State.get());
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->grid->title, "goat ranch|$20,000");
  EXPECT_EQ(cell("caption").Body, "finally, own your own goat ranch!");
  EXPECT_EQ(p->extra,
            "{#555555}product\n{#ffffff}goats\n{#555555}materials\n{#ffffff}apples\n"
            "{#ffffff}bananas\n{#ffffff}melons\n{#555555}price\n{#ffffff}$10,000");

  std::vector<std::pair<std::string, gfx::text::Options>> drawn;
  // Records every text draw of the next tick. The preview's list must be the last one drawn, after
  // the grid, at X 120 and Y 0 of kView.
  gfx::text::SetDrawHook([&](std::string_view t, const gfx::text::Options& o, const auto&) {
    drawn.emplace_back(std::string(t), o);
  });
  tick();
  gfx::text::SetDrawHook(nullptr);
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn.back().first, p->extra);  // after the grid
  EXPECT_EQ(drawn.back().second.X, 120);
  EXPECT_EQ(drawn.back().second.Y, 0);
  EXPECT_EQ(drawn.back().second.Size, 12);
  EXPECT_EQ(drawn.back().second.Align, -1);
}

TEST_F(BuildTest, BackGoesPreviewToBuildToHomeWithScreensOnlyHeldByTheGame) {
  g->State = NewBuildState(g.get(), home);
  click("elephantRanch");
  ASSERT_NE(dynamic_cast<PreviewState*>(g->State.get()), nullptr);
  back();  // the preview was the only owner of itself: it must outlive its Loop
  ASSERT_NE(dynamic_cast<BuildState*>(g->State.get()), nullptr);
  back();
  EXPECT_EQ(g->State, home);
  EXPECT_TRUE(g->Actions.empty());
  // Backing out queues nothing and spends nothing.
  EXPECT_EQ(player->Coins, 20000);
}

TEST_F(BuildTest, TooFewCoinsDisablesBuildAndQueuesNothing) {
  // One coin short of the goat kit's 10,000.
  player->Coins = 9999;
  g->State = NewBuildState(g.get(), home);
  click("goatRanch");
  const auto& buy = cell("buy");
  EXPECT_TRUE(buy.Disabled);
  EXPECT_EQ(buy.Tip, "insufficient funds");
  click("buy");
  flow::Resume(*g);  // the turn engine finds nothing to start
  EXPECT_TRUE(g->Actions.empty());
  EXPECT_EQ(g->Step, 0);
  EXPECT_NE(dynamic_cast<PreviewState*>(g->State.get()), nullptr);
  // The action itself refuses as well.
  EXPECT_EQ(actions::build::NewAction(g.get(), g->Player, "goatRanch"), nullptr);
}

TEST_F(BuildTest, ExactlyThePriceBuildsTheTablesSatellite) {
  // Exactly the price must be enough, and the build then spends all of it.
  player->Coins = 10000;
  g->State = NewBuildState(g.get(), home);
  click("goatRanch");
  EXPECT_FALSE(cell("buy").Disabled);
  EXPECT_TRUE(cell("buy").Tip.empty());
  click("buy");
  ASSERT_EQ(g->Actions.size(), 1u);
  EXPECT_EQ(player->Coins, 10000);  // nothing before the turn
  g->State.reset();  // the turn replaces the screen
  playTurn();
  EXPECT_EQ(player->Coins, 0);

  // The new satellite is found at the player's star and copies the kit table's fields, with an
  // empty inventory and no upgrades.
  int64_t n = logic::calc::SatelliteAt(*g, starN);
  ASSERT_NE(n, 0);
  const models::Item& s = *g->Get(n);
  const data::Satellite& kit = data::SATELLITES().at("goatRanch");
  EXPECT_EQ(s.OwnerN, g->Player);
  EXPECT_EQ(s.TeamN, teamN);
  EXPECT_EQ(s.Color, kit.Color);
  EXPECT_TRUE(s.IsSatellite);
  EXPECT_EQ(s.Klass, "goatRanch");
  EXPECT_EQ(s.Name, "goat ranch");
  EXPECT_EQ(s.Radius, 1);
  EXPECT_EQ(s.Imports, kit.Imports);
  EXPECT_EQ(s.Exports, kit.Exports);
  EXPECT_EQ(s.Production, kit.Production);
  EXPECT_EQ(s.Limits, kit.Limits);
  EXPECT_TRUE(s.Inventory.empty());
  EXPECT_TRUE(s.Upgrades.empty());
  EXPECT_EQ(s.ProductionRate, 1);
  // The star's place; the runner's item step may have nudged it since.
  EXPECT_NEAR(s.X, 30, 2);
  EXPECT_NEAR(s.Y, -20, 2);
  EXPECT_EQ(s.SwarmTo, starN);
  EXPECT_EQ(s.AtLocation, starN);
  EXPECT_EQ(s.Coins, 0);
  EXPECT_FALSE(s.IsShip || s.IsLocation || s.HasLogic);
}

TEST_F(BuildTest, ASecondRanchStartsFromTheTableAfterTheFirstIsUpgraded) {
  models::ItemP first = ranch();
  // Upgrading and stocking the first ranch must leave the kit table unchanged, so the second ranch
  // starts from the table's limits and rate.
  for (const char* id : {"c1", "p1", "e1", "i1"})
    data::FindUpgrade(data::SATELLITES().at("goatRanch").Upgrades, id).Result.Apply(*first);
  first->Inventory["goats"] = 3;
  models::ItemP second = ranch();
  const data::Satellite& kit = data::SATELLITES().at("goatRanch");
  EXPECT_EQ(kit.Limits, (models::IntMap{{"goats", 5}}));
  EXPECT_EQ(kit.Rate, 1);
  EXPECT_EQ(second->Limits, kit.Limits);
  EXPECT_EQ(second->Production, kit.Production);
  EXPECT_EQ(second->ProductionRate, 1);
  EXPECT_TRUE(second->Inventory.empty());
  EXPECT_TRUE(second->Upgrades.empty());
  EXPECT_EQ(second->X, 30);
  EXPECT_EQ(second->Y, -20);
  EXPECT_NE(first->Limits, second->Limits);
}

TEST_F(BuildTest, ActionWithoutActorOrStarBuildsNothing) {
  for (bool dropStar : {false, true}) {
    SCOPED_TRACE(dropStar ? "no star" : "no actor");
    // Each case gets a fresh world, because the previous case deleted an item.
    SetUp();
    auto a = actions::build::NewAction(g.get(), g->Player, "goatRanch");
    ASSERT_NE(a, nullptr);
    size_t before = g->Items.size();
    if (dropStar) g->Del(starN); else g->Del(g->Player);
    // The action was made while both the actor and the star existed. Lerp must then create
    // nothing, leaving itemN at 0 and one item fewer than before.
    a->Lerp(0);
    EXPECT_EQ(a->itemN, 0);
    EXPECT_EQ(g->Items.size(), before - 1);
  }
}

}  // namespace
}  // namespace states::satellite::testing
