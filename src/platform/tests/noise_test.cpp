#include "platform/noise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace {

using platform::noise::OpenSimplex;

// A small deterministic point generator, so the test does not depend on the
// process-wide random source.
struct Points {
  uint64_t s = 88172645463325252ull;
  double next(double lo, double hi) {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return lo + (static_cast<double>(s >> 11) / 9007199254740992.0) * (hi - lo);
  }
};

TEST(Noise, SameSeedSameFieldOtherSeedOtherField) {
  OpenSimplex a(42), b(42), c(43);
  Points p;
  int differ = 0;
  for (int i = 0; i < 1000; i++) {
    double x = p.next(-50, 50), y = p.next(-50, 50), z = p.next(-50, 50);
    EXPECT_EQ(a.Eval(x, y, z), b.Eval(x, y, z));
    if (a.Eval(x, y, z) != c.Eval(x, y, z)) differ++;
  }
  EXPECT_GT(differ, 990);
  // At a lattice point every gradient term vanishes or nearly so.
  EXPECT_NEAR(a.Eval(0, 0, 0), 0.0, 1e-12);
  EXPECT_NE(a.Eval(0.3, 0.2, 0.1), 0.0);
}

TEST(Noise, RawRangeAndNormalisedRange) {
  OpenSimplex n(7);
  Points p;
  double lo = 1, hi = -1;
  for (int i = 0; i < 100000; i++) {
    double x = p.next(-100, 100), y = p.next(-100, 100), z = p.next(-100, 100);
    double v = n.Eval(x, y, z);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    double u = n.Normalized(x, y, z);
    ASSERT_GE(u, 0.0);
    ASSERT_LE(u, 1.0);
  }
  EXPECT_GE(lo, -0.98711);
  EXPECT_LE(hi, 0.98695);
  // The field spans most of its range, so thresholds near the ends can fire.
  RecordProperty("range", std::to_string(lo) + " " + std::to_string(hi));
  EXPECT_LT(lo, -0.7);
  EXPECT_GT(hi, 0.7);
}

TEST(Noise, ShortcutSumsEveryPointInReach) {
  // The fast evaluation picks the lattice points in reach from a table per
  // region of the cell; the slow one sums every nearby point.
  OpenSimplex n(-123456789);
  Points p;
  for (int i = 0; i < 100000; i++) {
    double x = p.next(-20, 20), y = p.next(-20, 20), z = p.next(-20, 20);
    ASSERT_NEAR(n.Eval(x, y, z), n.EvalEveryPoint(x, y, z), 1e-12) << x << " " << y << " " << z;
  }
  // Points on the region borders: cell faces and the planes where two
  // in-cell coordinates are equal or the coordinate sum is whole.
  for (double t : {0.0, 1.0 / 3, 0.5, 2.0 / 3, 1.0, 1.5, 2.0}) {
    for (double e : {-1e-9, 0.0, 1e-9}) {
      double x = t + e, y = t, z = 0.25;
      ASSERT_NEAR(n.Eval(x, y, z), n.EvalEveryPoint(x, y, z), 1e-12) << t << " " << e;
      ASSERT_NEAR(n.Eval(x, x, x), n.EvalEveryPoint(x, x, x), 1e-12) << t << " " << e;
    }
  }
}

TEST(Noise, PinnedValues) {
  // The field is part of every saved planet's look: any change to the bits it
  // gives, however small, shows here.
  // FNV-1a over the bits of Eval and Normalized at fixed points: random ones,
  // points on and beside the region borders of a cell (in-cell coordinates
  // whole, equal, or summing to 1, 1.5 or 2), negative ones, and magnitudes
  // where the floor saturates or the input is not finite.
  uint64_t hash = 14695981039346656037ull;
  auto add = [&hash](double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 8; i++) {
      hash ^= (bits >> (8 * i)) & 0xFF;
      hash *= 1099511628211ull;
    }
  };
  const double inf = std::numeric_limits<double>::infinity();
  const double odd[] = {1e9, -1e9, 3.5e12, -2.5e15, 9.5e18, -1e300, inf, -inf, std::nan("")};
  for (int64_t seed : {int64_t{0}, int64_t{1}, int64_t{-1}, int64_t{42}, INT64_MIN, INT64_MAX}) {
    OpenSimplex n(seed);
    auto both = [&](double x, double y, double z) {
      add(n.Eval(x, y, z));
      add(n.Normalized(x, y, z));
    };
    Points p;
    for (int i = 0; i < 200; i++) both(p.next(-40, 40), p.next(-40, 40), p.next(-40, 40));
    // In-cell coordinates (a, b, c) of cell (i, j, k), back in real space.
    auto cell = [&](double a, double b, double c, int i) {
      double xs = a + i, ys = b - 2 * i, zs = c + 3;
      double so = (xs + ys + zs) / 3;
      both(xs + so, ys + so, zs + so);
      both(std::nextafter(xs + so, -inf), ys + so, std::nextafter(zs + so, inf));
    };
    for (int i = -3; i <= 3; i++) {
      for (double t : {0.0, 1.0 / 3, 0.5, 2.0 / 3, 1.0}) {
        cell(t, t, 0.25, i);
        cell(t, 0.7, t, i);
        cell(t, 1 - t, 0, i);
        cell(t, 1.5 - t, 0, i);
        cell(1, t, 1 - t, i);
        cell(1, 1 - t / 2, 0.5 + t / 2, i);
      }
      both(i, -i, 2 * i);
    }
    for (double v : odd) {
      both(v, 0.3, -0.2);
      both(v, v, v);
      both(-0.1, v, 1e-3);
    }
  }
  EXPECT_EQ(hash, 0xbb2dabd0ca9dcd1aull);
}

TEST(Noise, ContinuousAcrossCells) {
  // Walk lines that cross many lattice cells; neighbouring samples stay close.
  OpenSimplex n(99);
  const double step = 1e-4;
  for (int line = 0; line < 3; line++) {
    double prev = n.Eval(0.1, 0.2 + line, 0.3);
    double maxJump = 0;
    for (int i = 1; i < 60000; i++) {
      double t = i * step;
      double v = n.Eval(0.1 + t, 0.2 + line + t * 0.7, 0.3 - t * 0.3);
      maxJump = std::max(maxJump, std::abs(v - prev));
      prev = v;
    }
    // The gradient of the field is a few units at most.
    EXPECT_LT(maxJump, 10 * step) << line;
  }
}

}  // namespace
