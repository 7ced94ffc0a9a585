#pragma once
// Pushes overlapping circles (item centres and radii) apart. The list's order
// matters: pairs are resolved in list order. Writes the items' extents and
// weights (TmpMin*, TmpMax*, TmpWeight) and moves X and Y.
#include <vector>

#include "models/models.h"

namespace logic::swarm {

using models::Item;

void Settle(const std::vector<Item*>& items);

// The steps of Settle, open for tests: split a list along x or y at the
// middle of its box (x0, y0, x1, y1); the 0 forms handle the high half
// first, the 1 forms the low half.
void collide_split_x0(const std::vector<Item*>& items, double x0, double y0, double x1, double y1);
void collide_split_x1(const std::vector<Item*>& items, double x0, double y0, double x1, double y1);
void collide_split_y0(const std::vector<Item*>& items, double x0, double y0, double x1, double y1);
void collide_split_y1(const std::vector<Item*>& items, double x0, double y0, double x1, double y1);
// Resolves every overlapping pair of the list directly.
void collide_do(const std::vector<Item*>& items);

}  // namespace logic::swarm
