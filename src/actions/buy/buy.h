#pragma once
// Buying ships: they join the buyer's fleet and their price is paid at the
// start of the turn's animation.
#include <cstdint>
#include <map>
#include <string>

#include "models/game.h"

namespace actions::buy {

// order: ship class key to the number of ships; the action keeps its own copy.
models::ActionP NewAction(models::Game* g, int64_t actorN, std::map<std::string, int64_t> order);

}  // namespace actions::buy
