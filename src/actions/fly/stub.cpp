// Placeholder until the fly action lands.
#include "actions/fly/fly.h"
namespace actions::fly {
models::ActionP NewAction(models::Game*, int64_t) { return nullptr; }
}  // namespace actions::fly
