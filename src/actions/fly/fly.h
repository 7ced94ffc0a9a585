#pragma once
// One hop of a flight.
#include <cstdint>

#include "models/game.h"

namespace actions::fly {

// The actor's next hop, or null when its path has no next star.
models::ActionP NewAction(models::Game* g, int64_t actorN);

}  // namespace actions::fly
