#pragma once
// Builds a new galaxy: the star port, 72 stars with names, sizes and trade
// goods, routes that connect every location, and up to five constellations.
// Progress and retries are printed on standard output.
#include <map>
#include <string>
#include <vector>

#include "models/models.h"

namespace logic::generate {

// A new game holding the galaxy; retries until every location is reachable.
models::GameP BuildGalaxy();

// The number of attempts the last BuildGalaxy took (1 when the first passed).
int LastAttempts();

// The steps, open for tests.
int64_t timeMs();
std::string genName();
// One of the keys holding the least value, drawn uniformly; empty for an
// empty map.
std::string pickLeastKey(const std::map<std::string, int64_t>& counts);
// Removes a random entry of the list (keeping the order of the rest) and
// returns it; null for an empty list.
models::ItemP pickPopItem(std::vector<models::ItemP>& list);
// Fills every location's Routes: a Gabriel test up to soft, a lune test up
// to hard, nothing longer.
void _network_items(models::Game& game, double soft, double hard);
void addConstellations2(models::Game& game);
// Whether every location can be reached from item 1 over routes (and item 1
// has a route at all).
bool allReachable(const models::Game& game);

}  // namespace logic::generate
