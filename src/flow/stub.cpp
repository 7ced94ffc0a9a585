// Placeholder until the turn engine lands.
#include "flow/flow.h"
namespace flow {
void Resume(models::Game&) {}
void next(models::Game&) {}
// The returned callable captures nothing and does nothing when it is run.
util::Fn NextCallback(models::Game&) { return [] {}; }
void preTurn(models::Game&) {}
void shuffle(std::vector<int64_t>&) {}
bool process(models::Game&) { return false; }
void postTurn(models::Game&) {}
void hijack(models::Game&) {}
// Gives an empty state pointer for every game, so there is no state to switch to.
models::StateP toNavigate(models::Game&) { return nullptr; }
bool keepFlying(models::Game&) { return false; }
}  // namespace flow
