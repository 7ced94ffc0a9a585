#pragma once
// The star screen, the galaxy map and the zoom between them.
#include <cstdint>

#include "models/game.h"

namespace states::navigate {

// A star screen whose menu is built.
models::StateP NewStarState(models::Game* g);
models::StateP NewMapState(models::Game* g);
models::StateP NewZoomState(models::Game* g, int64_t focus, double prev, double next,
                            models::StateP ns);

}  // namespace states::navigate
