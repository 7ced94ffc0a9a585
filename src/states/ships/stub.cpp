// Placeholder until the ship screens land.
#include "states/ships/ships.h"
namespace states::ships {
models::StateP NewBuyState(models::Game*, models::StateP) { return nullptr; }
models::StateP NewFleetState(models::Game*, models::StateP) { return nullptr; }
models::StateP NewRepairState(models::Game*, models::StateP) { return nullptr; }
}  // namespace states::ships
