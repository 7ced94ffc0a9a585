#pragma once
// Weighted random choice and angle arithmetic.
#include <cstdint>
#include <map>
#include <type_traits>

#include "platform/random.h"
#include "util/sat.h"

namespace util {

// A key drawn at random in proportion to its weight, from the process-wide
// random source, walking the map in key order. When the weights do not add up
// to a positive sum nothing is drawn and the result is -1 for number keys,
// the empty key (e.g. "") otherwise.
template <typename K = int64_t>
K PickWeightedKey(const std::map<K, int64_t>& weights) {
  auto none = [] {
    if constexpr (std::is_integral_v<K>) return K(-1);
    else return K{};
  };
  int64_t sum = 0;
  for (const auto& [k, w] : weights) sum = AddSat(sum, w);
  if (sum <= 0) return none();
  int64_t r = platform::random::Intn(sum);
  int64_t run = 0;
  for (const auto& [k, w] : weights) {
    run = AddSat(run, w);
    if (run > r) return k;
  }
  return none();
}

// a - b brought into [-pi, pi] by whole turns.
double DiffA(double a, double b);

}  // namespace util
