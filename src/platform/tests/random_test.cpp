/*
 * Checks that a seed repeats its sequence and that Intn, Float64 and Int31 stay in range, then
 * that a script is served in order and clamped, repeats its last entry, leaves the generator state
 * untouched, and gives way to real draws after ScriptOff.
 */
#include "platform/random.h"

#include <gtest/gtest.h>

#include <set>

namespace r = platform::random;

TEST(Random, SeedRepeatsAndRangesHold) {
  r::Seed(42);
  std::vector<uint64_t> first;
  for (int i = 0; i < 8; i++) first.push_back(r::Uint64());
  r::Seed(42);
  for (int i = 0; i < 8; i++) EXPECT_EQ(first[i], r::Uint64());

  std::set<int64_t> seen;
  for (int i = 0; i < 10000; i++) {
    int64_t v = r::Intn(7);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 7);
    seen.insert(v);
    double f = r::Float64();
    ASSERT_GE(f, 0.0);
    ASSERT_LT(f, 1.0);
    ASSERT_GE(r::Int31(), 0);
  }
  // 10000 draws of Intn(7) must hit each of the values 0 to 6.
  EXPECT_EQ(seen.size(), 7u);
  EXPECT_EQ(r::Intn(0), 0);
  EXPECT_EQ(r::Intn(-5), 0);
}

TEST(Random, ScriptServesInOrderClampedThenRepeatsAndTurnsOff) {
  r::Seed(7);
  uint64_t unscripted = r::Uint64();
  r::Seed(7);
  r::Script({3, 100, -4}, {0.25, 2.0});
  EXPECT_EQ(r::Intn(10), 3);
  EXPECT_EQ(r::Intn(10), 9);   // clamped to n - 1
  EXPECT_EQ(r::Intn(0), 0);    // no draw, the list does not move
  EXPECT_EQ(r::Intn(10), 0);   // -4 clamped up
  EXPECT_EQ(r::Intn(10), 0);   // the last result repeats
  EXPECT_EQ(r::Float64(), 0.25);
  // 2.0 is clamped to the double just below 1, and served again since it is the last entry.
  EXPECT_LT(r::Float64(), 1.0);
  EXPECT_LT(r::Float64(), 1.0);
  // Scripted draws leave the generator where it was.
  EXPECT_EQ(r::Uint64(), unscripted);
  r::ScriptOff();
  std::set<int64_t> seen;
  for (int i = 0; i < 200; i++) seen.insert(r::Intn(10));
  // More than 5 distinct values in 200 draws shows the results come from the generator again.
  EXPECT_GT(seen.size(), 5u);
}
