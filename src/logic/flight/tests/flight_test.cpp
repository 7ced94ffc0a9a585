/*
 * Tests the route search on small star maps and the flight lifecycle on a three-star line. Galaxy
 * places numbered stars at chosen coordinates with explicit route lists. The Flight fixture adds
 * an actor with a ship and a pod that follow it, plus one item that does not, so each step can be
 * checked on followers and the bystander alike.
 */
#include "logic/flight/flight.h"
#include "models/tests/put.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/random.h"

namespace {

using logic::flight::RouteCalcFull;
using Route = std::optional<std::vector<int64_t>>;
using V = std::vector<int64_t>;

struct Galaxy {
  models::GameP g = models::NewGame();

  // A star numbered n at (x, y) with routes to the given numbers.
  models::ItemP star(int64_t n, double x, double y, V routes) {
    models::ItemP it = models::testing::PutItem(*g, n, x, y, 0, 1);
    it->IsLocation = true;
    it->Routes = std::move(routes);
    return it;
  }
  models::ItemP item(int64_t n, int64_t at, int64_t swarmTo) {
    models::ItemP it = models::testing::PutItem(*g, n, 0, 0, 0, 1);
    it->AtLocation = at;
    it->SwarmTo = swarmTo;
    return it;
  }
};

TEST(RouteCalcFull, Table) {
  // 1 - 2 - 3 along the x axis, and a longer way 1 - 4 - 3 above it; 5 is
  // cut off; 6 lists a route to no item before its real one.
  Galaxy s;
  s.star(1, 0, 0, {4, 2});
  s.star(2, 10, 0, {1, 3});
  s.star(3, 20, 0, {2, 4, 6});
  s.star(4, 10, 10, {1, 3});
  s.star(5, 50, 50, {});
  s.star(6, 30, 0, {99, 3});
  // noTwo removes star 2 from reach, so going from 1 to 3 must detour over 4. noStart leaves out
  // star 1, the start.
  std::set<int64_t> noTwo{1, 3, 4, 6};
  std::set<int64_t> noStart{2, 3};
  struct Case {
    const char* name;
    const std::set<int64_t>* reachable;
    int64_t a, b;
    Route want;
  };
  // Route 99 from star 6 names no item and is skipped, so the route from 6 to 1 runs 6, 3, 2, 1.
  const Case cases[] = {
      {"itself", nullptr, 1, 1, std::nullopt},
      {"neighbours", nullptr, 1, 2, V{1, 2}},
      {"two hops by the shorter way", nullptr, 1, 3, V{1, 2, 3}},
      {"reachable set forces the detour", &noTwo, 1, 3, V{1, 4, 3}},
      {"start outside the set, even as neighbours", &noStart, 1, 2, std::nullopt},
      {"goal outside the set", &noTwo, 3, 2, std::nullopt},
      {"unreachable", nullptr, 1, 5, std::nullopt},
      {"no such goal", nullptr, 1, 99, std::nullopt},
      {"a route to no item is skipped", nullptr, 6, 1, V{6, 3, 2, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RouteCalcFull(*s.g, c.reachable, c.a, c.b), c.want) << c.name;
  }
}

TEST(RouteCalcFull, EqualTotalsPickTheLowerStarFirst) {
  // A diamond: 2 and 3 lie at the same distance on both ways to 4; the open
  // set is walked in star order, so 2 is picked whatever the route order.
  for (V routes : {V{2, 3}, V{3, 2}}) {
    Galaxy s;
    s.star(1, 0, 0, routes);
    s.star(2, 10, 10, {1, 4});
    s.star(3, 10, -10, {1, 4});
    s.star(4, 20, 0, {2, 3});
    EXPECT_EQ(RouteCalcFull(*s.g, nullptr, 1, 4), (V{1, 2, 4}));
  }
}

TEST(RouteCalcFull, FindsRoutesWhateverTheSizeOfTheTotals) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    double x2, x3;
  };
  // Each map is the single chain 1-2-3-4, so any route found must be that chain. The cases push
  // the totals to huge, infinite and NaN values.
  const Case cases[] = {
      {"beyond 999999999", 2e9, 4e9},
      {"infinite", 1e308, -1e308},
      {"not a number", nan, 20},
      {"infinite coordinate", inf, 20},
  };
  for (const Case& c : cases) {
    Galaxy s;
    s.star(1, 0, 0, {2});
    s.star(2, c.x2, 0, {1, 3});
    s.star(3, c.x3, 0, {2, 4});
    s.star(4, 5, 5, {3});
    EXPECT_EQ(RouteCalcFull(*s.g, nullptr, 1, 4), (V{1, 2, 3, 4})) << c.name;
  }
}

class Flight : public ::testing::Test {
 protected:
  void SetUp() override {
    s = Galaxy{};
    // A fixed seed keeps the random source repeatable across runs.
    platform::random::Seed(3);
    s.star(1, 0, 0, {2});
    s.star(2, 10, 0, {1, 3});
    s.star(3, 20, 0, {2});
    // Actor 10 starts at star 1, which it has visited. Ship 11 and pod 12 have SwarmTo 10, and
    // other 13 does not.
    actor = s.item(10, 1, 0);
    actor->IsActor = true;
    actor->Visited[1] = true;
    ship = s.item(11, 1, 10);
    pod = s.item(12, 1, 10);
    other = s.item(13, 1, 0);
    s.g->Player = 10;
  }
  Galaxy s;
  models::ItemP actor, ship, pod, other;
};

TEST_F(Flight, ThreeStarJourney) {
  // TmpAInit is set beforehand so the test can see Begin clear it on the actor and its followers.
  ship->TmpAInit = pod->TmpAInit = actor->TmpAInit = true;
  ASSERT_TRUE(logic::flight::Begin(*s.g, 10, {1, 2, 3}));
  for (const auto& it : {actor, ship, pod}) {
    EXPECT_TRUE(it->IsFlying);
    EXPECT_FALSE(it->TmpAInit);
  }
  EXPECT_FALSE(other->IsFlying);
  EXPECT_EQ(actor->PathN, 0);

  logic::flight::StepBegin(*s.g, 10);
  EXPECT_EQ(actor->PathN, 1);
  for (const auto& it : {actor, ship, pod}) EXPECT_EQ(it->AtLocation, 2);
  // The bystander stays behind at star 1.
  EXPECT_EQ(other->AtLocation, 1);

  // Mid-journey the end of a hop changes nothing.
  logic::flight::StepEnd(*s.g, 10);
  EXPECT_TRUE(actor->IsFlying);
  EXPECT_EQ(actor->Path, (V{1, 2, 3}));

  // The second hop reaches star 3, the last index.
  logic::flight::StepBegin(*s.g, 10);
  // No next star: a further start of a hop does nothing.
  logic::flight::StepBegin(*s.g, 10);
  EXPECT_EQ(actor->PathN, 2);
  EXPECT_EQ(actor->AtLocation, 3);

  logic::flight::StepEnd(*s.g, 10);
  for (const auto& it : {actor, ship, pod}) EXPECT_FALSE(it->IsFlying);
  EXPECT_TRUE(actor->Path.empty());
  EXPECT_EQ(actor->PathN, 0);
  // Only the star where the journey ended counts as visited and shows a card.
  EXPECT_TRUE(actor->HasVisited(3));
  EXPECT_FALSE(actor->HasVisited(2));
  EXPECT_EQ(s.g->Scenes.size(), 1u);
}

TEST_F(Flight, EndVisitsOnlyNewStarsAndOnlyForThePlayer) {
  struct Case {
    const char* name;
    int64_t player;
    int64_t endAt;
    size_t scenes;
  };
  const Case cases[] = {
      {"new star", 10, 2, 1},
      {"visited star", 10, 1, 0},
      {"a rival's flight", 99, 2, 0},
  };
  for (const Case& c : cases) {
    // SetUp runs again so each case starts from a fresh galaxy and fixture.
    SetUp();
    s.g->Player = c.player;
    ASSERT_TRUE(logic::flight::Begin(*s.g, 10, {1, 2, 3}));
    // End visits wherever the actor stands, so the arrival star is set directly instead of flying
    // there.
    actor->AtLocation = c.endAt;
    logic::flight::End(*s.g, 10);
    EXPECT_FALSE(actor->IsFlying) << c.name;
    EXPECT_EQ(s.g->Scenes.size(), c.scenes) << c.name;
    // Ending again does nothing.
    logic::flight::End(*s.g, 10);
    EXPECT_EQ(s.g->Scenes.size(), c.scenes) << c.name;
  }
}

TEST_F(Flight, NoFlightWithoutANextStar) {
  EXPECT_FALSE(logic::flight::Begin(*s.g, 10, {}));
  EXPECT_FALSE(logic::flight::Begin(*s.g, 10, {1}));
  EXPECT_FALSE(logic::flight::Begin(*s.g, 77, {1, 2}));
  EXPECT_FALSE(logic::flight::Prepare(*s.g, 10, 1));   // to itself
  EXPECT_FALSE(logic::flight::Prepare(*s.g, 10, 99));  // to nothing
  // Failed starts leave the actor and its followers grounded.
  EXPECT_FALSE(actor->IsFlying);
  EXPECT_FALSE(ship->IsFlying);

  ASSERT_TRUE(logic::flight::Prepare(*s.g, 10, 2));
  // Stars 1 and 2 share a route, so the computed path holds just those two stars.
  EXPECT_EQ(actor->Path, (V{1, 2}));
  EXPECT_TRUE(pod->IsFlying);

  // A saved path pointing nowhere gives no hop.
  struct Case {
    V path;
    int64_t pathN;
  };
  const int64_t top = std::numeric_limits<int64_t>::max();
  // The cases are an index before the start, at the last star, past the end, a next star with no
  // item, and both int64 extremes. None of them may move the actor or its ship.
  for (const Case& c : {Case{{1, 2}, -1}, Case{{1, 2}, 1}, Case{{1, 2}, 5}, Case{{1, 98}, 0},
                        Case{{1, 2}, top}, Case{{1, 2}, -top - 1}}) {
    actor->Path = c.path;
    actor->PathN = c.pathN;
    actor->AtLocation = 1;
    logic::flight::StepBegin(*s.g, 10);
    EXPECT_EQ(actor->PathN, c.pathN);
    EXPECT_EQ(actor->AtLocation, 1);
    EXPECT_EQ(ship->AtLocation, 1);
    logic::flight::StepEnd(*s.g, 10);
    EXPECT_EQ(actor->IsFlying, c.pathN != 1) << "only the destination ends it";
    // Restored so the next case starts mid-flight again.
    actor->IsFlying = true;
  }
}

}  // namespace
