// Placeholder until first visits land.
#include "logic/visit/visit.h"
namespace logic::visit {
void Visit(models::Game&, int64_t) {}
}  // namespace logic::visit
