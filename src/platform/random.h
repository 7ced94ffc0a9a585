#pragma once
// The process-wide random source: one generator, seeded unpredictably at
// start. Tests seed it for reproducible runs. Our own generator (xoshiro256**)
// so that a seed gives the same numbers with every standard library.
#include <cstdint>
#include <vector>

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

// Test hook: while a script is set, Intn (for n > 0) and Float64 serve the
// given results in order instead of drawing, each clamped into its range, and
// the last result of a list repeats once the list is used up. An empty list
// leaves that function to the generator. Off unless set; ScriptOff ends it.
void Script(std::vector<int64_t> intns, std::vector<double> floats);
void ScriptOff();

}  // namespace platform::random
