#pragma once
// Per-tick movement of the galaxy's items: drift toward their location (star
// screen only), no overlaps around a location, headings that turn smoothly,
// and the particles.
#include "models/models.h"

namespace logic::items {

// One tick of t seconds. With action set the items' positions belong to the
// running actions, so nothing drifts toward its location.
void Loop(models::Game& game, double t, bool action);

// Ages and moves the particles; keeps at most the newest 1024.
void LoopParts(models::Game& game, double t);

}  // namespace logic::items
