/*
 * Returns a point at a uniformly random angle, r plus one unit beyond the item's rim.
 */
#include "logic/misc/misc.h"

#include <cmath>
#include <numbers>

#include "platform/random.h"

namespace logic::misc {

std::pair<double, double> Nearby(const models::Item& item, double r) {
  double a = platform::random::Float64() * 2 * std::numbers::pi;
  double d = r + item.Radius + 1;
  return {item.X + std::cos(a) * d, item.Y + std::sin(a) * d};
}

}  // namespace logic::misc
