#pragma once
// The turn engine.
#include <cstdint>
#include <string>
#include <vector>

#include "models/game.h"
#include "util/callbacks.h"

namespace flow {

void Resume(models::Game& g);
void next(models::Game& g);
// The "next" function of runners and scenes: runs next(g).
void nextCB(models::Game* g, int64_t actorN, const std::string& key, int64_t value);
util::Fn NextCallback(models::Game& g);
void preTurn(models::Game& g);
void shuffle(std::vector<int64_t>& list);
bool process(models::Game& g);
void postTurn(models::Game& g);
void hijack(models::Game& g);
models::StateP toNavigate(models::Game& g);
bool keepFlying(models::Game& g);

}  // namespace flow
