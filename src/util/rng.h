#pragma once
// The seeded generator of the procedural art: 32-bit xorshift (13, 17, 5).
// Every operation takes exactly one step, so a seed fixes a planet's look.
#include <cstdint>

#include "art/planets/rng.h"

namespace util {

class RNG final : public art::planets::RNG {
 public:
  // The generator state; 0 would stay 0 for ever, so NewRNG never makes it.
  uint32_t k = 1;

  double Float64() override;
  int64_t Int() override;
  // 0 when n <= 0 (after the step).
  int64_t Intn(int64_t n) override;
  // min when max <= min (after the step).
  int64_t Random(int64_t min, int64_t max) override;
  double Randomf(double min, double max) override;
};

// The state used in place of a seed whose low 32 bits are all 0.
inline constexpr uint32_t kZeroSeedState = 2463534242u;

// A generator whose state is the low 32 bits of seed.
RNG NewRNG(int64_t seed);

}  // namespace util
