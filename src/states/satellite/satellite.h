#pragma once
// Satellite build screen with its kit preview, dock and upgrade screens.
#include <string>

#include "models/game.h"

namespace states::satellite {

models::StateP NewBuildState(models::Game* g, models::StateP prev);
models::StateP NewManageState(models::Game* g, models::StateP prev);
models::StateP NewUpgradeState(models::Game* g, models::StateP prev);
// The preview of kit klass, returning to prev (the build screen).
models::StateP NewPreviewState(models::Game* g, models::StateP prev, const std::string& klass);

}  // namespace states::satellite
