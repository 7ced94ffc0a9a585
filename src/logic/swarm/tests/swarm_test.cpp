#include "logic/swarm/swarm.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/random.h"

namespace {

using logic::swarm::Item;
using logic::swarm::Settle;

struct Circles {
  std::vector<std::unique_ptr<Item>> owned;
  std::vector<Item*> items;
  Item* add(double x, double y, double r) {
    owned.push_back(std::make_unique<Item>());
    owned.back()->X = x;
    owned.back()->Y = y;
    owned.back()->Radius = r;
    items.push_back(owned.back().get());
    return items.back();
  }
  // The deepest overlap left, as a fraction of the pair's radii.
  double worstOverlap() const {
    double worst = 0;
    for (size_t i = 0; i < items.size(); i++)
      for (size_t j = i + 1; j < items.size(); j++) {
        double d = std::hypot(items[i]->X - items[j]->X, items[i]->Y - items[j]->Y);
        double R = items[i]->Radius + items[j]->Radius;
        worst = std::max(worst, (R - d) / R);
      }
    return worst;
  }
};

TEST(Settle, TwoCirclesEndTouchingTheLighterMovingMore) {
  Circles c;
  Item* small = c.add(0, 0, 1);
  Item* large = c.add(2, 0, 3);
  Settle(c.items);
  EXPECT_NEAR(large->X - small->X, 4, 1e-12);
  EXPECT_NEAR(small->X, -1.8, 1e-12);
  EXPECT_NEAR(large->X, 2.2, 1e-12);
  EXPECT_EQ(small->Y, 0);
  EXPECT_EQ(small->TmpWeight, 1);
  EXPECT_EQ(large->TmpMinX, -1);  // extents of the start position
  EXPECT_EQ(large->TmpMaxY, 3);
}

TEST(Settle, CoincidentCentresNudgeOneAxisEach) {
  platform::random::Seed(3);
  for (int k = 0; k < 20; k++) {
    Circles c;
    Item* a = c.add(5, 5, 2);
    Item* b = c.add(5, 5, 2);
    Settle(c.items);
    EXPECT_EQ(a->Y, 5);
    EXPECT_EQ(b->X, 5);
    EXPECT_LE(std::abs(a->X - 5), 0.25);
    EXPECT_LE(std::abs(b->Y - 5), 0.25);
  }
}

TEST(Settle, OneItemIsLeftAlone) {
  Circles c;
  Item* a = c.add(1, 2, 3);
  Settle(c.items);
  EXPECT_EQ(a->X, 1);
  EXPECT_EQ(a->TmpWeight, 0);
  EXPECT_EQ(a->TmpMaxX, 0);
  Settle({});
}

TEST(Settle, RandomCirclesEndWithoutOverlap) {
  // 16 resolve in one list, 17 and more split; all must come apart when
  // settled repeatedly, as the callers do.
  for (int n : {16, 17, 73, 200}) {
    for (uint64_t seed = 1; seed <= 5; seed++) {
      platform::random::Seed(seed);
      Circles c;
      double side = 40 * std::sqrt(n);  // about half the area covered
      for (int i = 0; i < n; i++)
        c.add(platform::random::Float64() * side, platform::random::Float64() * side,
              5 + platform::random::Float64() * 15);
      for (int round = 0; round < 200 && c.worstOverlap() > 1e-6; round++) Settle(c.items);
      EXPECT_LT(c.worstOverlap(), 1e-6) << n << " circles, seed " << seed;
    }
  }
}

TEST(Settle, CrowdsAtOnePointEndAndSpread) {
  // Every item straddles every split here; halving must not run away.
  platform::random::Seed(9);
  for (int n : {17, 64}) {
    Circles c;
    for (int i = 0; i < n; i++) c.add(0, 0, 300);
    for (int round = 0; round < 300 && c.worstOverlap() > 1e-6; round++) Settle(c.items);
    EXPECT_LT(c.worstOverlap(), 1e-6);
  }
  // Out of range boxes resolve directly rather than halving without end.
  Circles huge;
  for (int i = 0; i < 20; i++) huge.add(i == 0 ? -1e308 : 1e308, i, 1e307);
  Settle(huge.items);
  Circles inf;
  for (int i = 0; i < 20; i++) inf.add(i == 0 ? -INFINITY : i, 0, 1);
  Settle(inf.items);
}

}  // namespace
