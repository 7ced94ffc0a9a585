#pragma once
// Repairing ships: their damage is cleared and paid for at the start of the
// turn's animation.
#include <cstdint>
#include <vector>

#include "models/game.h"

namespace actions::repair {

// The action keeps its own copy of the numbers.
models::ActionP NewAction(models::Game* g, int64_t actorN, std::vector<int64_t> order);

}  // namespace actions::repair
