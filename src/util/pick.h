#pragma once
// Weighted random choice and angle arithmetic.
#include <cstdint>
#include <map>

namespace util {

// A key drawn at random in proportion to its weight, from the process-wide
// random source, walking the map in key order. -1 when the weights do not
// add up to a positive sum (nothing is drawn then).
int64_t PickWeightedKey(const std::map<int64_t, int64_t>& weights);

// a - b brought into [-pi, pi] by whole turns.
double DiffA(double a, double b);

}  // namespace util
