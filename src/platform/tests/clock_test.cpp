/*
 * Checks that the real clock advances across a sleep and ignores a negative one, and that the fake
 * clock moves only by its sleeps and Advance, recording each requested sleep.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
namespace clk = platform::clock;

TEST(Clock, RealMovesForwardAndFakeOnlyWhenTold) {
  auto a = clk::Real().Now();
  clk::Real().Sleep(1ms);
  clk::Real().Sleep(-5ms);  // returns at once
  EXPECT_GE(clk::Real().Now() - a, 1ms);
  EXPECT_GT(clk::UnixMillis(), 1600000000000);

  clk::Fake f(10s);
  EXPECT_EQ(f.Now(), 10s);
  f.Sleep(5ms);
  f.Sleep(-3ms);
  f.Advance(1ms);
  // 10 s + 5 ms - 3 ms + 1 ms.
  EXPECT_EQ(f.Now(), 10s + 6ms);
  ASSERT_EQ(f.sleeps.size(), 2u);
  EXPECT_EQ(f.sleeps[1], -3ms);
}
