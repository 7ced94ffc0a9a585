#include "util/pick.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "platform/random.h"

namespace util {

int64_t PickWeightedKey(const std::map<int64_t, int64_t>& weights) {
  int64_t sum = 0;
  for (const auto& [k, w] : weights) {
    if (__builtin_add_overflow(sum, w, &sum)) sum = std::numeric_limits<int64_t>::max();
  }
  if (sum <= 0) return -1;
  int64_t r = platform::random::Intn(sum);
  int64_t run = 0;
  for (const auto& [k, w] : weights) {
    if (__builtin_add_overflow(run, w, &run)) run = std::numeric_limits<int64_t>::max();
    if (run > r) return k;
  }
  return -1;
}

double DiffA(double a, double b) {
  constexpr double pi = std::numbers::pi;
  // The loops below would never end on an infinite angle.
  if (!std::isfinite(a) || !std::isfinite(b)) return a - b;
  // Far apart, whole turns added one by one could stop changing the sum.
  if (std::fabs(a - b) > 64 * pi) return std::remainder(a - b, 2 * pi);
  while (a - b > pi) b += 2 * pi;
  while (a - b < -pi) a += 2 * pi;
  return a - b;
}

}  // namespace util
