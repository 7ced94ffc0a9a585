#pragma once
// The process-wide random source: one generator, seeded unpredictably at
// start. Tests seed it for reproducible runs. Our own generator (xoshiro256**)
// so that a seed gives the same numbers with every standard library.
#include <cstdint>

namespace platform::random {

// Restarts the generator from a fixed seed (tests).
void Seed(uint64_t seed);

uint64_t Uint64();
uint32_t Uint32();
// A non-negative 31-bit value.
int32_t Int31();
// An integer in [0, n); 0 when n <= 0.
int64_t Intn(int64_t n);
// A float in [0, 1).
double Float64();

}  // namespace platform::random
