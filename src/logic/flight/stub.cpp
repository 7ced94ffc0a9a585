// Placeholder until flights land.
#include "logic/flight/flight.h"
namespace logic::flight {
// Each function here leaves the game untouched: Begin and Prepare report false, the step functions
// do nothing, and RouteCalcFull returns no route.
bool Begin(models::Game&, int64_t, const std::vector<int64_t>&) { return false; }
bool Prepare(models::Game&, int64_t, int64_t) { return false; }
void StepBegin(models::Game&, int64_t) {}
void StepEnd(models::Game&, int64_t) {}
void End(models::Game&, int64_t) {}
std::optional<std::vector<int64_t>> RouteCalcFull(const models::Game&, const std::set<int64_t>*, int64_t, int64_t) { return std::nullopt; }
}  // namespace logic::flight
