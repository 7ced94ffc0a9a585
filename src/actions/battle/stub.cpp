// Placeholder until battles land.
#include "actions/battle/battle.h"
namespace actions::battle {
models::ActionP NewAction(models::Game*, int64_t, int64_t) { return nullptr; }
}  // namespace actions::battle
