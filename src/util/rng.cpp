/*
 * Implements the xorshift generator declared in rng.h: each public method calls Int once, so every
 * call advances the state by one step.
 */
#include "util/rng.h"

namespace util {

RNG NewRNG(int64_t seed) {
  RNG r;
  r.k = static_cast<uint32_t>(static_cast<uint64_t>(seed));
  if (r.k == 0) r.k = kZeroSeedState;
  return r;
}

int64_t RNG::Int() {
  k ^= k << 13;
  k ^= k >> 17;
  k ^= k << 5;
  return static_cast<int64_t>(k & 0x7fffffffu);
}

double RNG::Float64() { return static_cast<double>(Int()) / 2147483648.0; }

int64_t RNG::Intn(int64_t n) {
  int64_t v = Int();
  return n > 0 ? v % n : 0;
}

int64_t RNG::Random(int64_t min, int64_t max) {
  // The step comes before the bound check, so Random(4, 4) still advances the state.
  int64_t v = Int();
  if (max <= min) return min;
  // The span of two 64-bit values can overflow; work on unsigned.
  uint64_t span = static_cast<uint64_t>(max) - static_cast<uint64_t>(min);
  return static_cast<int64_t>(static_cast<uint64_t>(min) + static_cast<uint64_t>(v) % span);
}

double RNG::Randomf(double min, double max) {
  // Dividing by 2^31-1 rather than 2^31, as Float64 does, lets the result reach max.
  return min + static_cast<double>(Int()) / 2147483647.0 * (max - min);
}

}  // namespace util
