#pragma once
// Satellite build screen with its kit preview, dock and upgrade screens.
#include "models/game.h"

namespace states::satellite {

models::StateP NewBuildState(models::Game* g, models::StateP prev);
models::StateP NewManageState(models::Game* g, models::StateP prev);
models::StateP NewUpgradeState(models::Game* g, models::StateP prev);

}  // namespace states::satellite
