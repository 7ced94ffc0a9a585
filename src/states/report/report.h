#pragma once
// The battle report scene.
#include <cstdint>
#include <vector>

#include "models/game.h"
#include "ui/grid/grid.h"

namespace states::report {

models::StateP NewScene(models::Game* g, std::vector<models::Report> reports, int64_t atLocation);

// The report's cells: the first six wins (ships the player's ships hit last)
// on the left, the first six losses on the right, in the order given.
std::vector<ui::grid::Choice> Cells(int64_t player, const std::vector<models::Report>& reports);

}  // namespace states::report
