/*
 * Checks the fly action through its public entry points: which paths give a hop, where
 * calcTargetPoint parks the followers, how the actor and followers move over two hops, the
 * followers' order, that no position turns NaN, and how many streaks Draw emits and where they
 * point. Each case builds a fresh World.
 */
#include "actions/fly/fly.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "gfx/tests/engine_fixture.h"
#include "models/tests/put.h"
#include "platform/random.h"

namespace {

using actions::fly::calcTargetPoint;
using actions::fly::Disc;
using gfx::point::Point;
using V = std::vector<int64_t>;

struct World {
  models::GameP g = models::NewGame();
  models::ItemP add(int64_t n, double x, double y, double r, int64_t swarmTo = 0) {
    models::ItemP it = models::testing::PutItem(*g, n, x, y, r, 1);
    it->SwarmTo = swarmTo;
    return it;
  }
  // Stars 1 (0, 0), 2 (100, 0) and 3 (100, 100); actor 10 on its way 1, 2, 3.
  models::ItemP actor;
  World() {
    add(1, 0, 0, 4);
    add(2, 100, 0, 6);
    add(3, 100, 100, 5);
    actor = add(10, 0, 0, 2);
    actor->IsActor = true;
    actor->AtLocation = 1;
    actor->Path = {1, 2, 3};
    actor->IsFlying = true;
    g->Player = 10;
  }
};

bool finite(const models::Item& s) { return std::isfinite(s.X) && std::isfinite(s.Y); }

TEST(FlyAction, OnlyAHopWithANextStarPlays) {
  struct Case {
    const char* name;
    int64_t actorN;
    V path;
    int64_t pathN;
    bool plays;
  };
  // A hop needs a path index with a star after it. pathN 1 on a path of three is the last hop that
  // plays; pathN 2 is already at the end.
  const Case cases[] = {
      {"first hop", 10, {1, 2, 3}, 0, true},
      {"last hop", 10, {1, 2, 3}, 1, true},
      {"no actor", 11, {1, 2, 3}, 0, false},
      {"empty path", 10, {}, 0, false},
      {"at the destination", 10, {1, 2, 3}, 2, false},
      {"index below the path", 10, {1, 2, 3}, -1, false},
      {"index far past the path", 10, {1, 2}, std::numeric_limits<int64_t>::max(), false},
      {"next star missing", 10, {1, 40}, 0, false},
      {"this star missing", 10, {40, 2}, 0, false},
  };
  for (const Case& c : cases) {
    World w;
    w.actor->Path = c.path;
    w.actor->PathN = c.pathN;
    auto a = actions::fly::NewAction(w.g.get(), c.actorN);
    EXPECT_EQ(a != nullptr, c.plays) << c.name;
    if (!a) continue;
    models::About ab = a->About();
    EXPECT_EQ(ab.Category, "flying");
    EXPECT_EQ(ab.ActorN, 10);
    // About reports the entry at the path index as where the hop starts, and the next entry as
    // where it goes.
    EXPECT_EQ(ab.At, c.path[size_t(c.pathN)]);
    EXPECT_EQ(ab.To, c.path[size_t(c.pathN + 1)]);
    EXPECT_EQ(ab.Duration, 5);
  }
}

TEST(CalcTargetPoint, Table) {
  const Disc fleet{0, 0, 3};
  const Disc star{100, 0, 7};
  const Disc up{100, 50, 1}, back{0, 0, 1}, ahead{200, 0, 1};
  const double s = std::sqrt(0.5);
  struct Case {
    const char* name;
    Disc a;
    const Disc* prev;
    const Disc* next;
    Point want;
  };
  // Reach is 3 + 7 = 10 in every case. Without a usable bisector the point is 10 short of the
  // star's centre on the line from the fleet: (90, 0) from the origin, (110, 0) from (130, 0).
  const Case cases[] = {
      // Between the routes: the bisector of (down the way back) and (up).
      {"continuing hop", fleet, &back, &up, {100 - 10 * s, 10 * s, 0}},
      {"last hop", fleet, &back, nullptr, {90, 0, 0}},
      {"no star before", fleet, nullptr, &up, {90, 0, 0}},
      {"routes in opposite directions", fleet, &back, &ahead, {90, 0, 0}},
      {"fleet beyond the star", Disc{130, 0, 3}, nullptr, nullptr, {110, 0, 0}},
      {"next star on this star", fleet, &back, &star, {90, 0, 0}},
      {"coincident centres", Disc{100, 0, 3}, nullptr, nullptr, {90, 0, 0}},
  };
  for (const Case& c : cases) {
    Point p = calcTargetPoint(c.a, star, c.prev, c.next);
    EXPECT_NEAR(p.X, c.want.X, 1e-9) << c.name;
    EXPECT_NEAR(p.Y, c.want.Y, 1e-9) << c.name;
  }
}

TEST(FlyAction, ActorFlightAndFollowers) {
  World w;
  auto big = w.add(20, -10, 5, 3, 10);
  auto small = w.add(21, -12, -4, 1, 10);
  auto pod = w.add(22, -8, -8, 0.5, 10);
  auto a = actions::fly::NewAction(w.g.get(), 10);
  ASSERT_TRUE(a);

  // The test expects Lerp(0) to move the path index to 1 and put every follower at star 2, while
  // the actor itself has not moved yet.
  a->Lerp(0);
  EXPECT_EQ(w.actor->PathN, 1);
  for (const auto& it : {w.actor, big, small, pod}) EXPECT_EQ(it->AtLocation, 2);
  EXPECT_EQ(w.actor->X, 0);

  // The followers aim half as far again beyond their parking point, seen from
  // their area-weighted centre.
  double area = 9 + 1 + 0.25;
  // Weights are the squared radii, with π cancelling out, and the disc radius is the square root
  // of their sum. With the index now 1, star 1 is the previous star and star 3 the next.
  double cx = (-10 * 9 - 12 * 1 - 8 * 0.25) / area, cy = (5 * 9 - 4 * 1 - 8 * 0.25) / area;
  Disc next{100, 100, 5};
  Disc star1{0, 0, 4};
  Point p = calcTargetPoint({cx, cy, std::sqrt(area)}, {100, 0, 6}, &star1, &next);
  for (const auto& it : {big, small, pod}) {
    EXPECT_NEAR(it->TmpFocusX, p.X + (p.X - cx) * 0.5, 1e-9);
    EXPECT_NEAR(it->TmpFocusY, p.Y + (p.Y - cy) * 0.5, 1e-9);
    EXPECT_NEAR(it->TmpDx, p.X - it->TmpPrevX, 1e-9);
    EXPECT_EQ(it->TmpSmooth, 0);
  }

  double lastBigX = big->X;
  // Followers only ever move toward their aim, so each frame's x is at least the last.
  for (int i = 1; i < 60; i++) {
    a->Lerp(i / 60.0);
    EXPECT_GE(big->X, lastBigX);  // closing in, never back
    lastBigX = big->X;
  }
  EXPECT_TRUE(w.actor->IsFlying);
  a->Lerp(1);
  // The actor stops exactly at the star's radius + its own + 1 from it.
  EXPECT_EQ(w.actor->X, 100 - (6 + 2 + 1));
  EXPECT_EQ(w.actor->Y, 0);
  // The followers lag behind.
  EXPECT_LT(big->X, big->TmpFocusX - 1);
  // Not the last hop: the flight goes on.
  EXPECT_TRUE(w.actor->IsFlying);
  // The path stays whole after a hop that is not the last.
  EXPECT_EQ(w.actor->Path, (V{1, 2, 3}));

  // The last hop ends the flight at its end.
  auto last = actions::fly::NewAction(w.g.get(), 10);
  ASSERT_TRUE(last);
  // The index now points at star 2, so this hop flies from 2 to 3, the last leg of the path.
  last->Lerp(0);
  last->Lerp(1);
  EXPECT_FALSE(w.actor->IsFlying);
  EXPECT_FALSE(pod->IsFlying);
  EXPECT_EQ(w.actor->AtLocation, 3);
}

TEST(FlyAction, FollowersOrderedByRadiusThenNumber) {
  models::Item a, b;
  a.N = 5, a.Radius = 2;
  b.N = 3, b.Radius = 1;
  // Larger radius comes first. With equal radius 2, the lower number 3 comes first, and an item
  // never comes before itself.
  EXPECT_TRUE(actions::fly::sortFlagShip(a, b));
  EXPECT_FALSE(actions::fly::sortFlagShip(b, a));
  b.Radius = 2;
  EXPECT_TRUE(actions::fly::sortFlagShip(b, a));
  EXPECT_FALSE(actions::fly::sortFlagShip(a, a));
}

TEST(FlyAction, NoPositionIsEverNaN) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    std::vector<std::vector<double>> ships;  // x, y, radius
  };
  // The cases reach the divisions in start and follow: zero total area, a NaN radius making the
  // area non-finite, and a follower whose distance to its aim is zero.
  const Case cases[] = {
      {"followers of no area", {{-5, 0, 0}, {-3, 2, 0}}},
      // Alone and of no area, its parking point 94 is its aim.
      {"a follower already at its aim", {{94, 0, 0}}},
      {"all at one point", {{0, 0, 1}, {0, 0, 1}}},
      {"a radius not a number", {{-5, 0, nan}, {-3, 2, 1}}},
  };
  for (const Case& c : cases) {
    World w;
    // Path 1, 2 leaves no next star, so parking falls back to the line from the followers to star
    // 2.
    w.actor->Path = {1, 2};
    std::vector<models::ItemP> ships;
    int64_t n = 20;
    for (const auto& s : c.ships) ships.push_back(w.add(n++, s[0], s[1], s[2], 10));
    auto a = actions::fly::NewAction(w.g.get(), 10);
    ASSERT_TRUE(a);
    for (int i = 0; i <= 60; i++) a->Lerp(i / 60.0);
    for (const auto& s : ships) EXPECT_TRUE(finite(*s)) << c.name;
    EXPECT_TRUE(finite(*w.actor)) << c.name;
  }
}

class FlyDraw : public gfx::testing::EngineTest {};

TEST_F(FlyDraw, StreaksPerFollowerRadius) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::set<uint32_t> palette{0xFFFFFF, 0x55FFFF, 0x55AAFF, 0x5555FF, 0x00AAAA,
                                   0x0055AA, 0x0000AA, 0x005555, 0x000055};
  struct Case {
    double radius;
    size_t streaks;
  };
  // A radius below 1 draws none and 4.9 draws 4. Negative and NaN radii draw none, and huge or
  // infinite radii stop at 64.
  for (Case c : {Case{0.5, 0}, Case{0.99, 0}, Case{1, 1}, Case{4, 4}, Case{4.9, 4}, Case{-3, 0},
                 Case{nan, 0}, Case{1e18, 64}, Case{INFINITY, 64}}) {
    World w;
    auto s = w.add(20, 30, 40, c.radius, 10);
    s->TmpA = 0.5;
    auto a = actions::fly::NewAction(w.g.get(), 10);
    ASSERT_TRUE(a);
    lorrik::ClearInstructions();
    platform::random::Seed(1);
    a->Draw(0.5);
    // 16 steps of colour make 15 depth-tested segments a streak.
    ASSERT_EQ(ins().size(), c.streaks * 15) << c.radius;
    auto from = gfx::ToScreen(30, 40);
    // Each streak starts at the follower's screen point, in one of the nine exhaust colours.
    for (size_t i = 0; i < ins().size(); i += 15) {
      EXPECT_EQ(ins()[i].Type, lorrik::vpu::kZLine);
      EXPECT_TRUE(palette.count(ins()[i].Color)) << std::hex << ins()[i].Color;
      EXPECT_NEAR(ins()[i].P1.X, from.X, 1e-3);
      EXPECT_NEAR(ins()[i].P1.Y, from.Y, 1e-3);
    }
    // With no path left there is nothing to draw.
    w.actor->Path.clear();
    lorrik::ClearInstructions();
    a->Draw(0.5);
    EXPECT_TRUE(ins().empty());
  }
}

TEST_F(FlyDraw, StreaksPointBehindTheHeadingAndChangeColour) {
  World w;
  auto s = w.add(20, 0, 0, 4, 10);
  s->TmpA = 0;  // heading along +x: streaks run toward -x, 128 long
  auto a = actions::fly::NewAction(w.g.get(), 10);
  std::set<uint32_t> colours;
  gfx::Identity();
  // Twenty frames of random picks from nine colours should show more than three of them.
  for (int frame = 0; frame < 20; frame++) {
    lorrik::ClearInstructions();
    a->Draw(0.5);
    ASSERT_EQ(ins().size(), 60u);
    for (size_t i = 0; i < 60; i += 15) {
      colours.insert(ins()[i].Color);
      auto end = ins()[i + 14].P2;
      // The far end lies within a quarter of radius 4, which is 1, of the point 128 behind the
      // follower, so its x is between -129 and -127.
      auto tip = gfx::ToScreen(-128 - 1, 0), tip2 = gfx::ToScreen(-128 + 1, 0);
      EXPECT_GE(end.X, tip.X - 1e-3);
      EXPECT_LE(end.X, tip2.X + 1e-3);
    }
  }
  EXPECT_GT(colours.size(), 3u);
}

}  // namespace
