#pragma once
// One hop of a flight.
#include <cstdint>

#include "gfx/point/point.h"
#include "models/game.h"

namespace actions::fly {

// The actor's next hop, or null when its path has no next star.
models::ActionP NewAction(models::Game* g, int64_t actorN);

// A circle in the galaxy plane: a star, or the followers taken together.
struct Disc {
  double X = 0, Y = 0, Radius = 0;
};

// Where the followers' disc a parks beside star b, given the star before and
// after b on the path (either may be null).
gfx::point::Point calcTargetPoint(const Disc& a, const Disc& b, const Disc* prev,
                                  const Disc* next);
// The followers' order: larger Radius first, then item number.
bool sortFlagShip(const models::Item& a, const models::Item& b);
// At most this many exhaust streaks per follower and frame.
inline constexpr int kMaxStreaks = 64;

}  // namespace actions::fly
