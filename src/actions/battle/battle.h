#pragma once
// A battle at a star, simulated in full when made.
#include <cstdint>
#include <vector>

#include "models/game.h"

namespace actions::battle {

models::ActionP NewAction(models::Game* g, int64_t actorN, int64_t atLocation);

// One shot.
struct battleEvent {
  int64_t Phase = 0;
  int64_t AttackerN = 0, DefenderN = 0;
  int64_t Damage = 0;  // at least 1
  bool IsDestroyed = false;
  // Where the laser's end point starts and ends its sweep, galaxy units.
  double StartX = 0, StartY = 0, EndX = 0, EndY = 0;
  bool wasApplied = false;
};

// A battle is over at the end of the phase in which this many shots have
// fallen: huge shields or negative damage from an edited save would
// otherwise fight for billions of phases.
inline constexpr int64_t kMaxShots = 10000;

struct Simulation {
  std::vector<models::ItemP> AllShips;
  std::vector<battleEvent> Events;
  int64_t Phases = 0;  // phases with shots
};

// Fights the battle at the location on copies of the damage; the game is
// not changed. Draws from the process-wide random source.
Simulation simulateBattle(models::Game& g, int64_t location);

class BattleAction : public models::Action {
 public:
  BattleAction(models::Game* g, int64_t actorN, int64_t atLocation);

  models::About About() override;
  void Draw(double t) override;
  void Lerp(double t) override;
  void Zoom() override;

  // The lines of the player's ships and of the ships they hit, by
  // ascending defender number, from the items as they are before the battle.
  std::vector<models::Report> GenerateReports() const;

  int64_t actorN = 0;
  int64_t atLocation = 0;
  models::Game* game = nullptr;
  std::vector<battleEvent> BattleEvents;
  int64_t NumPhases = 1;
  std::vector<models::ItemP> AllShips;
  std::vector<models::Report> Reports;
};

}  // namespace actions::battle
