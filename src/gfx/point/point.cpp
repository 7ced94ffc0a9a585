/*
 * Implements the out-of-line point operations, chiefly Key. Key offsets and scales each
 * coordinate, truncates it to an integer, and folds the three results through Xorshift, so points
 * in the same scaled cell share a key.
 */
#include "gfx/point/point.h"

#include <cmath>

namespace gfx::point {

namespace {
// Low 32 bits of v truncated toward zero; saturating, so no value is UB.
uint32_t low32(double v) {
  int64_t i;
  // NaN and out-of-range inputs are clamped before the cast, which would otherwise be undefined
  // behaviour.
  if (std::isnan(v)) {
    i = 0;
  } else if (v >= 9223372036854775807.0) {
    i = INT64_MAX;
  } else if (v <= -9223372036854775808.0) {
    i = INT64_MIN;
  } else {
    i = static_cast<int64_t>(v);
  }
  return static_cast<uint32_t>(static_cast<uint64_t>(i));
}
}  // namespace

double Point::Dist(const Point& b) const {
  double dx = X - b.X, dy = Y - b.Y, dz = Z - b.Z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

Point Point::Normalize() const {
  double l = std::sqrt(X * X + Y * Y + Z * Z);
  return {X / l, Y / l, Z / l};
}

uint32_t Point::Key() const {
  uint32_t k = low32((X + 23599) * 63541);
  k = Xorshift(k);
  k ^= low32((Y + 31051) * 54421);
  k = Xorshift(k);
  k ^= low32((Z + 41579) * 48883);
  return k;
}

}  // namespace gfx::point
