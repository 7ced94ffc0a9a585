#pragma once
// The trade screen.
#include "models/game.h"

namespace states::trade {

models::StateP NewState(models::Game* g, models::StateP prev);

}  // namespace states::trade
