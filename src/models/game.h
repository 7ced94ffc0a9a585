#pragma once
// Game: the state of one play. Owns every item by number.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "models/item.h"
#include "models/records.h"
#include "models/state.h"

namespace gfx {
struct Shape;
}

namespace models {

// The state of one play.
struct Game {
  int64_t AutoN = 0;  // last item number given out
  std::map<int64_t, ItemP> Items;
  int64_t Player = 0;
  int64_t Turn = 0;
  double T = 0;      // seconds of play in this run
  double Scale = 0;  // zoom of the current camera
  std::vector<HintP> Hints;
  std::map<std::string, std::shared_ptr<gfx::Shape>, std::less<>> Shapes;  // looked up by string_view
  std::vector<PartP> Parts;
  std::shared_ptr<models::State> State;  // the current screen, or null
  int64_t Focus = 0;
  bool StarZoom = false;
  int64_t Step = 0;  // 0 the player's turn, 1 the actions, 2 the end of the turn
  std::vector<ActionP> Actions;
  std::vector<ActionP> Battles;
  std::vector<StateP> Scenes;  // first in first out

  // The item numbered n, or null when there is none; 0 is never an item's
  // number, whatever Items holds. Never inserts.
  ItemP Get(int64_t n) const;
  // The player's actor, or null.
  ItemP PlayerItem() const { return Get(Player); }

  // Enters a new item: Init, the next number, a nonzero Seed when it has
  // none; returns the number (0 for a null item).
  int64_t Add(const ItemP& item);
  // Removes item n, if there is one.
  void Del(int64_t n);

  // Queue an action / a scene; null is ignored.
  void AddAction(const ActionP& a);
  void AddScene(const StateP& s);
};
using GameP = std::shared_ptr<Game>;

// A new game with empty maps and every other field zero.
GameP NewGame();

}  // namespace models
