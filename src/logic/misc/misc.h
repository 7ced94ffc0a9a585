#pragma once
// A random point just outside an item, used to place new ships.
#include <utility>

#include "models/models.h"

namespace logic::misc {

// The point r + the item's radius + 1 from its centre, in a random direction.
std::pair<double, double> Nearby(const models::Item& item, double r);

}  // namespace logic::misc
