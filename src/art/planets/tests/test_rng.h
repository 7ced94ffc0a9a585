#pragma once
// Random sources for the planet tests: the art's xorshift (the game's own
// generator lives a layer up) and a scripted one.
#include <cstdint>
#include <deque>

#include "art/planets/rng.h"

namespace art::planets::testing {

// Int() values from a fixed list; derived draws as the game's generator
// defines them. Counts the draws.
class ScriptedRNG : public RNG {
 public:
  explicit ScriptedRNG(std::deque<int64_t> v) : values(std::move(v)) {}
  std::deque<int64_t> values;
  int draws = 0;
  double Float64() override { return static_cast<double>(Int()) / 2147483648.0; }
  int64_t Int() override {
    draws++;
    if (values.empty()) return 0;
    int64_t v = values.front();
    values.pop_front();
    return v;
  }
  int64_t Intn(int64_t n) override { return Int() % n; }
  int64_t Random(int64_t min, int64_t max) override { return min + Int() % (max - min); }
  double Randomf(double min, double max) override {
    return min + static_cast<double>(Int()) / 2147483647.0 * (max - min);
  }
};

class XorshiftRNG : public ScriptedRNG {
 public:
  explicit XorshiftRNG(uint32_t seed) : ScriptedRNG({}), k(seed ? seed : 1) {}
  uint32_t k;
  int64_t Int() override {
    draws++;
    k ^= k << 13;
    k ^= k >> 17;
    k ^= k << 5;
    return k & 0x7fffffff;
  }
};

}  // namespace art::planets::testing
