// Placeholder until the star screen lands.
#include "states/navigate/navigate.h"
namespace states::navigate {
models::StateP NewStarState(models::Game*) { return nullptr; }
models::StateP NewMapState(models::Game*) { return nullptr; }
models::StateP NewZoomState(models::Game*, int64_t, double, double, models::StateP) { return nullptr; }
}  // namespace states::navigate
