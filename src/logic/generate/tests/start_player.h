#pragma once
// The player of a new game, for the tests and benchmarks that build one by
// hand on a generated galaxy: its team and its actor at the home port.
#include <memory>

#include "logic/misc/misc.h"
#include "models/models.h"

namespace logic::generate::testing {

// The team "player" and its pod-equipable actor with 150 coins, near star 1
// where a new game puts it; the game's Player. Draws its spot from the
// random source, as a new game does.
inline models::ItemP AddStartPlayer(models::Game& g) {
  auto [x, y] = logic::misc::Nearby(*g.Get(1), 2);
  auto team = std::make_shared<models::Item>();
  team->IsTeam = true;
  team->Name = "player";
  team->Color = 0x55AAFF;
  int64_t teamN = g.Add(team);
  auto actor = std::make_shared<models::Item>();
  actor->IsActor = true;
  actor->IsPodEquipable = true;
  actor->TeamN = teamN;
  actor->Coins = 150;
  actor->AtLocation = 1;
  actor->X = x;
  actor->Y = y;
  actor->Radius = 0.125;
  actor->Color = team->Color;
  g.Player = g.Add(actor);
  return actor;
}

}  // namespace logic::generate::testing
