#pragma once
// Two invariants of a location, kept after anything changed the ships there:
// an actor with no ship at its side travels in an escape pod, and a star
// belongs to the one team whose ships are parked there.
#include <cstdint>

#include "models/game.h"

namespace logic::stars {

// The colour of a star that no team holds.
inline constexpr int64_t kNeutralColor = 0x555555;

// Gives each pod-equipable actor at the location that no ship escorts an
// escape pod, and takes the pod away from one that ships escort.
void PodsSync(models::Game& game, int64_t atLocation);

// Hands a warzone star to the single team with ships parked there, or back
// to no team when none are; a change of hands empties the star's purse.
void TeamSync(models::Game& game, int64_t starN);

}  // namespace logic::stars
