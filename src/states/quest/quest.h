#pragma once
// Quest list, quest detail and quest completion.
#include <cstdint>
#include <string>

#include "models/game.h"

namespace states::quest {

models::StateP NewListState(models::Game* g, models::StateP prev);
// prev may be null.
models::StateP NewQuestState(models::Game* g, int64_t questN, std::string backText,
                             models::StateP prev);
models::ActionP NewQuestAction(models::Game* g, int64_t actorN, int64_t questN);

}  // namespace states::quest
