// Placeholder until the battle report lands.
#include "states/report/report.h"
namespace states::report {
models::StateP NewScene(models::Game*, std::vector<models::Report>, int64_t) { return nullptr; }
}  // namespace states::report
