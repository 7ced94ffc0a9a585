#pragma once
// Multi-hop journeys along the star routes.
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

#include "models/game.h"

namespace logic::flight {

// Start a flight of actor uid along path; false (nothing changes) when the
// path has fewer than two stars.
bool Begin(models::Game& g, int64_t uid, const std::vector<int64_t>& path);
// Start a flight of actor n to target along a computed route; false when none.
bool Prepare(models::Game& g, int64_t n, int64_t target);
void StepBegin(models::Game& g, int64_t uid);
void StepEnd(models::Game& g, int64_t uid);
void End(models::Game& g, int64_t uid);
// [a, ..., b], or none. reachable null means no restriction.
std::optional<std::vector<int64_t>> RouteCalcFull(const models::Game& g,
                                                  const std::set<int64_t>* reachable, int64_t a,
                                                  int64_t b);

}  // namespace logic::flight
