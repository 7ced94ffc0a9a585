/*
 * Tests angle difference wrapping and weighted key picking; the picking tests seed the
 * process-wide random source so that a draw can be repeated and compared.
 */
#include "util/pick.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "platform/random.h"

namespace {

constexpr double pi = std::numbers::pi;

// Wrapping subtracts whole turns: 7*pi + 0.25 less four turns (8*pi) gives -pi + 0.25.
TEST(DiffA, Table) {
  struct Case {
    double a, b, want;
  } cases[] = {
      {0.5, 0.2, 0.3},
      {pi - 0.1, -pi + 0.1, -0.2},
      {-pi + 0.1, pi - 0.1, 0.2},
      {3, -3, 6 - 2 * pi},
      {-3, 3, 2 * pi - 6},
      {0, 0, 0},
      {7 * pi + 0.25, 0, -pi + 0.25},
      {0, 5 * pi + 0.5, pi - 0.5},
  };
  for (const auto& c : cases) EXPECT_NEAR(util::DiffA(c.a, c.b), c.want, 1e-9) << c.a << " " << c.b;
}

TEST(DiffA, EndsOnFarApartAngles) {
  double d = util::DiffA(1e20, 0);
  EXPECT_LE(std::fabs(d), pi);
  EXPECT_FALSE(std::isfinite(util::DiffA(INFINITY, 0)));  // returns at all
}

TEST(PickWeightedKey, FollowsTheWeightsWithASeededSource) {
  platform::random::Seed(12345);
  std::map<int64_t, int64_t> w{{3, 1}, {5, 0}, {9, 3}};
  std::map<int64_t, int> got;
  const int n = 8000;
  // With weights 1 and 3 out of 4, 8000 draws expect about 2000 of key 3 and 6000 of key 9; the
  // tolerance is 200.
  for (int i = 0; i < n; i++) got[util::PickWeightedKey(w)]++;
  EXPECT_EQ(got.count(5), 0u);  // weight 0 is never drawn
  EXPECT_NEAR(got[3], n / 4, n / 40);
  EXPECT_NEAR(got[9], 3 * n / 4, n / 40);
}

TEST(PickWeightedKey, WalksKeysInOrderAgainstTheDraw) {
  // The same seed gives the same draw: r below the first weight picks the
  // first key, anything else the second.
  platform::random::Seed(99);
  // The weights below sum to 10, so PickWeightedKey draws Intn(10) too; reseeding with 99 makes it
  // see this same r.
  int64_t r = platform::random::Intn(10);
  platform::random::Seed(99);
  EXPECT_EQ(util::PickWeightedKey({{1, 4}, {2, 6}}), r < 4 ? 1 : 2);
}

TEST(PickWeightedKey, NoPositiveSumGivesMinusOne) {
  EXPECT_EQ(util::PickWeightedKey({}), -1);
  EXPECT_EQ(util::PickWeightedKey({{4, 0}, {6, 0}}), -1);
  EXPECT_EQ(util::PickWeightedKey({{4, 7}}), 4);
}

}  // namespace

TEST(PickWeightedKey, TextKeysDrawLikeNumberKeys) {
  // The same draw walks text keys in their order; no positive sum gives "".
  std::map<std::string, int64_t> w{{"fight", 5}, {"love", 5}, {"party", 5}};
  platform::random::Seed(7);
  // Three weights of 5 sum to 15: r in 0..4 picks "fight", 5..9 "love", 10..14 "party".
  int64_t r = platform::random::Intn(15);
  platform::random::Seed(7);
  const char* want = r < 5 ? "fight" : r < 10 ? "love" : "party";
  EXPECT_EQ(util::PickWeightedKey(w), want);
  EXPECT_EQ(util::PickWeightedKey(std::map<std::string, int64_t>{}), "");
  EXPECT_EQ(util::PickWeightedKey(std::map<std::string, int64_t>{{"a", 0}, {"b", -3}}), "");
}
