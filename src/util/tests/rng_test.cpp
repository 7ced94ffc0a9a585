#include "util/rng.h"

#include <gtest/gtest.h>

namespace {

TEST(RNG, XorshiftSequence) {
  util::RNG r = util::NewRNG(1);
  EXPECT_EQ(r.Int(), 270369);
  EXPECT_EQ(r.k, 270369u);
  // Int keeps the low 31 bits of the 32-bit state.
  util::RNG h;
  h.k = 0x80000000u;
  int64_t v = h.Int();
  EXPECT_EQ(static_cast<uint32_t>(v), h.k & 0x7fffffffu);
  EXPECT_GE(v, 0);
}

TEST(RNG, ZeroSeedIsReplaced) {
  // A state of 0 would give 0 for ever.
  for (int64_t seed : {int64_t{0}, int64_t{1} << 32, -(int64_t{1} << 40)}) {
    util::RNG r = util::NewRNG(seed);
    EXPECT_EQ(r.k, util::kZeroSeedState) << seed;
    EXPECT_NE(r.Int() | r.Int(), 0) << seed;
  }
  // Only the low 32 bits count otherwise.
  EXPECT_EQ(util::NewRNG((int64_t{5} << 32) | 7).k, 7u);
}

TEST(RNG, Ranges) {
  util::RNG r = util::NewRNG(12345);
  for (int i = 0; i < 2000; i++) {
    EXPECT_EQ(r.Random(5, 6), 5);
    int64_t n = r.Intn(7);
    EXPECT_GE(n, 0);
    EXPECT_LT(n, 7);
    int64_t m = r.Random(-3, 4);
    EXPECT_GE(m, -3);
    EXPECT_LT(m, 4);
    double f = r.Randomf(1.0625, 1.1875);
    EXPECT_GE(f, 1.0625);
    EXPECT_LE(f, 1.1875);
    double g = r.Float64();
    EXPECT_GE(g, 0.0);
    EXPECT_LT(g, 1.0);
  }
  // Bad bounds give the low end, still taking one step.
  util::RNG a = util::NewRNG(9), b = util::NewRNG(9);
  EXPECT_EQ(a.Intn(0), 0);
  EXPECT_EQ(a.Random(4, 4), 4);
  EXPECT_EQ(a.Random(4, -10), 4);
  b.Int();
  b.Int();
  b.Int();
  EXPECT_EQ(a.k, b.k);
}

TEST(RNG, DefinedFromTheSameStep) {
  // Each derived value is a function of the one step it takes.
  util::RNG a = util::NewRNG(77), b = util::NewRNG(77);
  int64_t v = a.Int();
  EXPECT_EQ(b.Intn(1000), v % 1000);
  v = a.Int();
  EXPECT_EQ(b.Random(10, 20), 10 + v % 10);
  v = a.Int();
  EXPECT_DOUBLE_EQ(b.Randomf(-1, 1), -1 + static_cast<double>(v) / 2147483647.0 * 2);
}

}  // namespace
