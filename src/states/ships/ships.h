#pragma once
// Shipyard with its preview, fleet screen, repair shop.
#include "models/game.h"

namespace states::ships {

models::StateP NewBuyState(models::Game* g, models::StateP prev);
models::StateP NewFleetState(models::Game* g, models::StateP prev);
models::StateP NewRepairState(models::Game* g, models::StateP prev);

}  // namespace states::ships
