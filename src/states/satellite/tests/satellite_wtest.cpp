// The satellite screens through the real engine, kept as screenshots.
#include <gtest/gtest.h>

#include <string>

#include "states/helpers/tests/lit.h"
#include "states/satellite/tests/fixture.h"

namespace states::satellite::testing {
namespace {

using helpers::testing::LitIn;

class SatelliteScreens : public SatTest {
 protected:
  // Runs the current screen for some frames with the pointer off every cell.
  lorrik::Capture shoot(const std::string& file) {
    int frame = 0;
    auto c = helpers::testing::Shoot(file, [&] {
      double dt = frame++ == 0 ? 0 : 1.0 / 60;
      g->T += dt;
      if (auto s = g->State) s->Loop(dt);
      if (auto s = g->State) s->Draw(kView);
    });
    helpers::testing::ExpectTitleAndBack(c);
    return c;
  }
  // Every cell that is not a blank label shows something inside.
  void cellsLit(const lorrik::Capture& c) { helpers::testing::ExpectCellsLit(c, screen()->grid->items); }
};

TEST_F(SatelliteScreens, BuildScreenAndBothPreviews) {
  g->State = NewBuildState(g.get(), home);
  auto build = shoot("satellite-build.png");
  cellsLit(build);
  // Below the kits (rows 5 to 8) the screen is black.
  EXPECT_LT(LitIn(build, -128, -99, 128, -4), 5);

  for (const char* kit : {"goatRanch", "elephantRanch"}) {
    SCOPED_TRACE(kit);
    g->State = NewPreviewState(g.get(), g->State, kit);
    auto c = shoot(std::string("satellite-preview-") + kit + ".png");
    cellsLit(c);
    // The list of products, materials and price at the right.
    EXPECT_GT(LitIn(c, 60, -60, 120, 60), 50);
  }
}

TEST_F(SatelliteScreens, Dock) {
  models::ItemP dock = ranch();
  dock->Inventory = {{"goats", 10}, {"apples", 1}};
  int64_t brigN = w->ship("brig", "brig", 2);
  hold(brigN, "bananas", 2);
  g->State = NewManageState(g.get(), home);
  click("buy-goats");
  auto c = shoot("satellite-dock.png");
  cellsLit(c);
  // The goat icon in the frigate's cell, the ship model in the sloop's, the
  // bananas in the brig's.
  for (int64_t n : {frigateN, sloopN, brigN}) {
    const auto& r = cell("ship-" + std::to_string(n)).rect;
    EXPECT_GT(LitIn(c, r.X + 4, r.Y + 8, r.X + r.W - 4, r.Y + r.H - 8), 10) << n;
  }
}

TEST_F(SatelliteScreens, Upgrade) {
  models::ItemP dock = ranch();
  dock->Upgrades["c1"] = 1;
  g->State = NewUpgradeState(g.get(), home);
  click("p1");
  click("i1");
  auto c = shoot("satellite-upgrade.png");
  cellsLit(c);
}

}  // namespace
}  // namespace states::satellite::testing
