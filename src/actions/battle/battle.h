#pragma once
// A battle at a star, simulated in full when made.
#include <cstdint>

#include "models/game.h"

namespace actions::battle {

models::ActionP NewAction(models::Game* g, int64_t actorN, int64_t atLocation);

}  // namespace actions::battle
