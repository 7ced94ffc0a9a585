#pragma once
// Start-up and the tick driver: the game from the last save or a new galaxy,
// and the engine's two handlers.
#include <cstdint>
#include <functional>

#include "flow/folderlock.h"
#include "lorrik/events.h"
#include "models/game.h"

namespace korvane {

class Main {
 public:
  // Wall-clock milliseconds since 1970; tests put a fake one here.
  std::function<int64_t()> clock;

  Main();

  // Restarts from the save file, or with a new game when there is none that
  // can be played (a damaged one is moved aside first). Takes the save
  // folder's lock first: while another copy of the game holds it, this one
  // changes nothing there and does not save.
  void Reset();
  // The engine's event handler.
  void Event(lorrik::Event* e);
  // Seconds since the last reading (0 when the clock went back, at most 1).
  double calcDT();
  // The engine's tick handler: one frame of the current screen.
  void Tick(double w, double h);

  const models::GameP& Game() const { return game; }
  uint32_t TS() const { return ts; }

 private:
  models::GameP game;
  uint32_t ts = 0;
  // Held from the first Reset until this Main goes.
  flow::FolderLock folder;
};

// A new game before the first visit: the galaxy, the player, quests and rivals.
models::GameP NewGalaxyGame();

// A new game: the galaxy, the player at the star port with an escape pod,
// the quests, the rival fleet and the welcome card as the current screen.
models::GameP NewGame();

// What the program does: the game prepared before the window opens, then
// the engine run with Main's handlers. Returns the exit status.
int Run();

}  // namespace korvane
