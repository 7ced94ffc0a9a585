#include "util/pick.h"

#include <cmath>
#include <numbers>

namespace util {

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
