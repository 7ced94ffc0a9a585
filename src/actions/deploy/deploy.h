#pragma once
// Moving ships between the player's fleet and the star it is at.
#include <cstdint>
#include <vector>

#include "models/game.h"

namespace actions::deploy {

// Each ship following the actor is parked at the actor's star; any other
// joins the fleet. The action keeps its own copy of the numbers.
models::ActionP NewDeployAction(models::Game* g, int64_t actorN, std::vector<int64_t> ships);

}  // namespace actions::deploy
