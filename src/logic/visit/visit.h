#pragma once
// First visits of stars.
#include <cstdint>

#include "models/game.h"

namespace logic::visit {

// The first-visit rule for the actor's current star.
void Visit(models::Game& g, int64_t actorN);

}  // namespace logic::visit
