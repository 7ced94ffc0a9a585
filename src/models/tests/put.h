#pragma once
// Hand-placed items for tests that number their own: item n at (x, y).
#include <cstdint>
#include <memory>

#include "models/game.h"

namespace models::testing {

// Item n at (x, y) of radius r and the seed, in the game's items under n (a
// previous item n is replaced).
inline ItemP PutItem(Game& g, int64_t n, double x, double y, double r, int32_t seed) {
  auto it = std::make_shared<Item>();
  it->N = n;
  it->X = x;
  it->Y = y;
  it->Radius = r;
  it->Seed = seed;
  g.Items[n] = it;
  return it;
}

}  // namespace models::testing
