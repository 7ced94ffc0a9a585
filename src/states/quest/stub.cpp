// Placeholder until the quest screens land.
#include "states/quest/quest.h"
namespace states::quest {
models::StateP NewListState(models::Game*, models::StateP) { return nullptr; }
models::StateP NewQuestState(models::Game*, int64_t, std::string, models::StateP) { return nullptr; }
models::ActionP NewQuestAction(models::Game*, int64_t, int64_t) { return nullptr; }
}  // namespace states::quest
