#include "logic/items/items.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "gfx/point/point.h"
#include "platform/random.h"

namespace {

using models::Item;
using models::ItemP;

constexpr double kTick = 1.0 / 60;

struct Scene {
  models::GameP game = models::NewGame();
  ItemP add(std::function<void(Item&)> f) {
    auto it = std::make_shared<Item>();
    f(*it);
    game->Add(it);
    return it;
  }
  ItemP star(double x, double y, double r) {
    return add([&](Item& s) {
      s.IsLocation = true;
      s.X = x, s.Y = y, s.Radius = r;
    });
  }
  ItemP ship(int64_t at, double x, double y, double r) {
    return add([&](Item& s) {
      s.IsShip = true;
      s.AtLocation = at;
      s.X = x, s.Y = y, s.Radius = r;
    });
  }
};

TEST(ItemsLoop, ShipDriftsToItsStarAndRestsAtTheRim) {
  Scene sc;
  auto star = sc.star(0, 0, 60);
  auto ship = sc.ship(star->N, 100, 0, 4);
  for (int i = 0; i < 10; i++) logic::items::Loop(*sc.game, kTick, false);
  EXPECT_NEAR(ship->X, 90, 1e-9);  // one unit per tick, straight in
  EXPECT_NEAR(ship->Y, 0, 1e-9);
  EXPECT_NEAR(ship->TmpX, 91, 1e-9);  // where the last step began
  for (int i = 0; i < 200; i++) logic::items::Loop(*sc.game, kTick, false);
  EXPECT_NEAR(std::hypot(ship->X, ship->Y), 64, 0.01);
  EXPECT_EQ(star->X, 0);  // the star itself never moves
  EXPECT_EQ(star->Y, 0);
}

TEST(ItemsLoop, FlyingShipDoesNotStopAtTheRim) {
  // A location of radius 0 pushes nothing, so only the move rule decides.
  for (bool flying : {false, true}) {
    Scene sc;
    auto star = sc.star(0, 0, 0);
    auto ship = sc.ship(star->N, 30.5, 0, 4);
    ship->IsFlying = flying;
    for (int i = 0; i < 60; i++) logic::items::Loop(*sc.game, kTick, false);
    if (flying)
      EXPECT_LE(std::abs(ship->X), 0.5 + 1e-9);  // about the centre, within a step
    else
      EXPECT_NEAR(ship->X, 3.5, 1e-9);  // first step that ends inside 4
  }
}

TEST(ItemsLoop, ActionModeOnlySeparatesAndTurns) {
  Scene sc;
  auto star = sc.star(0, 0, 10);
  auto a = sc.ship(star->N, 200, 0, 5);
  auto b = sc.ship(star->N, 206, 0, 5);
  logic::items::Loop(*sc.game, kTick, true);
  EXPECT_NEAR(b->X - a->X, 10, 1e-9);  // pushed apart
  EXPECT_NEAR((a->X + b->X) / 2, 203, 1e-9);
  EXPECT_EQ(a->Y, 0);
  // and headed for the star, not moved toward it
  EXPECT_NEAR(a->TmpA, std::numbers::pi, 1e-9);
}

TEST(ItemsLoop, NeighbourStarsPushButNeverMove) {
  Scene sc;
  auto star = sc.star(0, 0, 10);
  auto next = sc.star(40, 0, 20);
  auto away = sc.star(40, 0, 20);  // same place, but no route to it
  star->Routes = {next->N};
  auto ship = sc.ship(star->N, 25, 0, 2);
  logic::items::Loop(*sc.game, kTick, true);
  // Weighted by area: the copy of the neighbour gives way 1/101 of the overlap.
  EXPECT_NEAR(ship->X, 25 - 7 * 400.0 / 404, 1e-9);
  EXPECT_EQ(next->X, 40);
  (void)away;
  // Without the route only the star itself stands in the way.
  star->Routes.clear();
  ship->X = 25;
  logic::items::Loop(*sc.game, kTick, true);
  EXPECT_EQ(ship->X, 25);
}

TEST(ItemsLoop, HeadingsTurnTheShortWayAndSnapWhenCleared) {
  Scene sc;
  auto star = sc.star(0, 0, 10);
  auto ship = sc.ship(star->N, 50, 0, 1);
  ship->IsFlying = true;
  // Target 3 radians seen from the ship.
  ship->TmpFocusX = ship->X + std::cos(3.0);
  ship->TmpFocusY = ship->Y + std::sin(3.0);
  ship->TmpAInit = true;
  ship->TmpA = -3;
  logic::items::Loop(*sc.game, kTick, true);
  EXPECT_NEAR(ship->TmpA, -3 - std::numbers::pi / 60, 1e-12);
  for (int i = 0; i < 10; i++) logic::items::Loop(*sc.game, kTick, true);
  // Through -pi, it reaches the target (equal to 3 modulo a turn).
  EXPECT_NEAR(std::remainder(ship->TmpA - 3.0, 2 * std::numbers::pi), 0, 1e-12);

  ship->TmpAInit = false;
  ship->TmpFocusX = ship->X;
  ship->TmpFocusY = ship->Y + 1;
  logic::items::Loop(*sc.game, kTick, true);
  EXPECT_TRUE(ship->TmpAInit);
  EXPECT_NEAR(ship->TmpA, std::numbers::pi / 2, 1e-12);
}

TEST(ItemsLoop, MissingLocationsAreSkipped) {
  Scene sc;
  auto star = sc.star(0, 0, 10);
  star->Routes = {999, star->N};  // a route to nothing
  auto lost = sc.ship(12345, 7, 7, 2);
  auto ship = sc.ship(star->N, 50, 0, 1);
  logic::items::Loop(*sc.game, kTick, false);
  EXPECT_EQ(lost->X, 7);
  EXPECT_LT(ship->X, 50);
}

TEST(LoopParts, AgeMoveAndCap) {
  auto game = models::NewGame();
  auto p = std::make_shared<models::Part>();
  p->Vel = gfx::point::Point{1, 0, 0};
  p->Acc = gfx::point::Point{0, 1, 0};
  p->Timer = 0.5;
  game->Parts.push_back(p);
  int lived = 0;
  while (!game->Parts.empty() && lived < 100) {
    logic::items::LoopParts(*game, kTick);
    if (!game->Parts.empty()) lived++;
  }
  EXPECT_EQ(lived, 30);
  // Velocity and acceleration are per tick, whatever the frame time.
  EXPECT_EQ(p->Vel->Y, 30);
  EXPECT_EQ(p->Cur.X, 30);
  EXPECT_EQ(p->Cur.Y, 30 * 31 / 2);
  EXPECT_EQ(p->Prev.X, 29);

  for (int i = 0; i < 1100; i++) {
    auto q = std::make_shared<models::Part>();
    q->Timer = 10;
    q->Color = i;
    game->Parts.push_back(q);
  }
  logic::items::LoopParts(*game, kTick);
  ASSERT_EQ(game->Parts.size(), 1024u);
  EXPECT_EQ(game->Parts.front()->Color, 76);
}

}  // namespace
