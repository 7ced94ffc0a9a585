// The shipyard with an order, the war ship's preview, the fleet screen and
// the repair shop through the real engine, kept as screenshots to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <string>

#include "actions/battle/tests/world.h"
#include "data/ships.h"
#include "gfx/gfx.h"
#include "gfx/text/text.h"
#include "lorrik/capture.h"
#include "states/helpers/tests/lit.h"
#include "states/ships/ships.h"
#include "states/ships/tests/screens.h"
#include "util/text.h"

namespace {

using namespace shiptest;
using testworld::World;

struct Shot {
  lorrik::Capture c;
  // Lit pixels inside a box of view units.
  int lit(const gfx::rect::Rect& r) const {
    return states::helpers::testing::LitIn(c, r.X, r.Y, r.X + r.W, r.Y + r.H);
  }
  // The brightest pixel inside a box, as the sum of its channels.
  int peak(const gfx::rect::Rect& r) const {
    return states::helpers::testing::PeakIn(c, r.X, r.Y, r.X + r.W, r.Y + r.H);
  }
};

Shot capture(models::Game& g, const char* file) {
  Shot s;
  s.c = lorrik::RunAndCapture(
      20,
      [&](double vw, double vh) {
        gfx::Reset();
        g.T += 1.0 / 60;
        g.State->Loop(1.0 / 60);
        g.State->Draw({-vw / 2, -vh / 2, vw, vh});
      },
      file);
  return s;
}

// The inside of a cell, clear of its border's glow.
gfx::rect::Rect inner(const ui::grid::Choice& c) { return {c.rect.X + 4, c.rect.Y + 4, c.rect.W - 8, c.rect.H - 8}; }

TEST(ShipScreens, ShipyardWithAnOrderAndTheWarShipPreview) {
  World w;
  w.me().Coins = 3'000'000;
  w.g->State = states::ships::NewBuyState(w.g.get(), std::make_shared<Prev>());
  click(*w.g, "cutter");
  click(*w.g, "add");
  click(*w.g, "add");
  click(*w.g, "ok");
  auto yard = capture(*w.g, KORVANE_SCREENS_DIR "/shipyard-order.png");
  ASSERT_EQ(yard.c.Err, "");
  for (const char* k : {"cutter", "brig", "sloop", "post", "frigate", "frigateX2", "frigateX3", "greatFrigate",
                        "greatFrigateX2", "shipLine", "shipLineX2", "warShip"}) {
    EXPECT_GT(yard.lit(inner(cell(*w.g, k))), 30) << k;
  }
  // Dark in the gaps between the columns of class cells: at most the borders' glow.
  const auto& a = cell(*w.g, "cutter").rect;
  const auto& b = cell(*w.g, "brig").rect;
  double mid = (a.X + a.W + b.X) / 2;
  EXPECT_LT(yard.peak({mid - 1, -70, 2, 140}), 120);

  click(*w.g, "warShip");
  auto preview = capture(*w.g, KORVANE_SCREENS_DIR "/warship-preview.png");
  ASSERT_EQ(preview.c.Err, "");
  EXPECT_GT(preview.lit({-40, -40, 80, 80}), 200);  // the model
  EXPECT_GT(preview.lit({70, -60, 50, 120}), 100);  // the figures
}

// Coloured pixels in a box of view units: the hulls' lines, not the white
// and grey texts.
int coloured(const lorrik::Capture& c, const gfx::rect::Rect& r) {
  int n = 0;
  states::helpers::testing::EachIn(c, r.X, r.Y, r.X + r.W, r.Y + r.H, [&](const uint8_t* p) {
    if (std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) > 40) n++;
  });
  return n;
}

// The previews of the biggest classes, with both tips over the bottom row
// showing, kept as screenshots to look at. Their hulls stay off every line
// of the figures (size 12, right edges at x 120, eleven lines centred on y 0).
TEST(ShipScreens, TheLargestHullsKeepOffTheFigures) {
  for (const char* k : {"greatFrigate", "greatFrigateX2", "shipLine", "shipLineX2", "warShip"}) {
    SCOPED_TRACE(k);
    World w;
    w.me().Coins = 3'000'000;
    for (int i = 0; i < 5; i++) w.ship("cutter");
    w.g->State = states::ships::NewBuyState(w.g.get(), std::make_shared<Prev>());
    click(*w.g, k);
    click(*w.g, "add");
    ASSERT_FALSE(cell(*w.g, "add").Tip.empty());
    ASSERT_FALSE(cell(*w.g, "ok").Tip.empty());
    auto shot = capture(*w.g, (std::string(KORVANE_SCREENS_DIR "/preview-") + k + ".png").c_str());
    ASSERT_EQ(shot.c.Err, "");
    EXPECT_GT(shot.lit({-40, -40, 80, 80}), 200);  // the model
    const auto& ship = data::GetShip(k);
    const std::string lines[] = {"attack", util::NumberFormat(ship.Attack), "", "shield",
                                 util::NumberFormat(ship.Shield), "", "cargo", util::NumberFormat(ship.HoldSize),
                                 "", "price", "$" + util::NumberFormat(ship.Price)};
    for (size_t i = 0; i < std::size(lines); i++) {
      const double w = gfx::text::Size(lines[i], 12).W, top = 64 - 12 * static_cast<double>(i);
      EXPECT_EQ(coloured(shot.c, {120 - w, top - 8, w, 8}), 0) << lines[i];
    }
  }
}

TEST(ShipScreens, FleetAndRepairShop) {
  World w;
  w.ship("warShip", 20);
  w.ship("brig", 3)->Inventory["apples"] = 12;
  w.ship("cutter");
  auto parked = w.ship("sloop", 4);
  parked->SwarmTo = w.star;
  w.g->State = states::ships::NewFleetState(w.g.get(), std::make_shared<Prev>());
  click(*w.g, "inSwarm-2");
  auto fleet = capture(*w.g, KORVANE_SCREENS_DIR "/fleet.png");
  ASSERT_EQ(fleet.c.Err, "");
  for (const char* k : {"inSwarm-0", "inSwarm-1", "atStar-0", "atStar-1"}) {
    EXPECT_GT(fleet.lit(inner(cell(*w.g, k))), 30) << k;
  }

  w.g->State = states::ships::NewRepairState(w.g.get(), std::make_shared<Prev>());
  click(*w.g, "inFleet-1");
  auto repair = capture(*w.g, KORVANE_SCREENS_DIR "/repair-shop.png");
  ASSERT_EQ(repair.c.Err, "");
  for (const char* k : {"inFleet-0", "inFleet-1", "inFleet-2"}) {
    EXPECT_GT(repair.lit(inner(cell(*w.g, k))), 30) << k;
  }
  const auto& a = cell(*w.g, "inFleet-0").rect;
  const auto& b = cell(*w.g, "inFleet-1").rect;
  double mid = (a.X + a.W + b.X) / 2;
  EXPECT_LT(repair.peak({mid - 1, -70, 2, 140}), 120);
}

}  // namespace
