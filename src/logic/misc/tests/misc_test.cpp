/*
 * Seeds the random source and checks that ten calls of Nearby with r 2 around a radius-100 star
 * each lie 103 units from its centre, at ten distinct angles.
 */
#include "logic/misc/misc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/random.h"

namespace {

using models::Item;

TEST(Nearby, LiesJustOutsideTheItem) {
  platform::random::Seed(4);
  Item star;
  star.X = 10;
  star.Y = -20;
  star.Radius = 100;
  std::set<double> angles;
  for (int i = 0; i < 10; i++) {
    auto [x, y] = logic::misc::Nearby(star, 2);
    EXPECT_NEAR(std::hypot(x - 10, y + 20), 103, 1e-9);
    angles.insert(std::atan2(y + 20, x - 10));
  }
  EXPECT_EQ(angles.size(), 10u);  // a fresh direction each time
}

}  // namespace
