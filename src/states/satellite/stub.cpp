// Placeholder until the satellite screens land.
#include "states/satellite/satellite.h"
namespace states::satellite {
models::StateP NewBuildState(models::Game*, models::StateP) { return nullptr; }
models::StateP NewManageState(models::Game*, models::StateP) { return nullptr; }
models::StateP NewUpgradeState(models::Game*, models::StateP) { return nullptr; }
}  // namespace states::satellite
