#pragma once
// The battle report scene.
#include <cstdint>
#include <vector>

#include "models/game.h"

namespace states::report {

models::StateP NewScene(models::Game* g, std::vector<models::Report> reports, int64_t atLocation);

}  // namespace states::report
