#pragma once
// What the screens' tests and benchmarks share: a fresh input state, a screen
// to go back to, pointer and button events, one tick of the current screen,
// and the pieces of a small hand-made game (team, player, fleet ship, cargo).
#include <cstdint>
#include <memory>
#include <string>

#include "gfx/gfx.h"
#include "gfx/rect/rect.h"
#include "lorrik/events.h"
#include "lorrik/lorrik.h"
#include "models/game.h"
#include "ui/dev/dev.h"

namespace states::helpers::testing {

// No button held, pressed or counted, no typed text, the pointer still at 0, 0.
inline void ResetInput() {
  ui::dev::btn().clear();
  ui::dev::btnc().clear();
  ui::dev::btnp().clear();
  ui::dev::CH.clear();
  ui::dev::MM = false;
  ui::dev::MX = ui::dev::MY = 0;
}

inline void PointAt(double x, double y) { ui::dev::Event({lorrik::kMotion, 0, x, y, 0}); }
inline void MouseDown(int64_t bits) { ui::dev::Event({lorrik::kDown, 0, 0, 0, bits}); }
inline void MouseUp(int64_t bits) { ui::dev::Event({lorrik::kUp, 0, 0, 0, bits}); }

// One tick of the current screen, without the turn engine: Loop, then Draw,
// then the end of the tick's input.
inline void ScreenTick(models::Game& g, const gfx::rect::Rect& view, double dt) {
  gfx::Reset();
  lorrik::ClearInstructions();
  g.T += dt;
  if (auto s = g.State) s->Loop(dt);
  if (auto s = g.State) s->Draw(view);
  ui::dev::Tick();
}

// A screen the tests go back to.
class Home : public models::State {
 public:
  void Draw(const gfx::rect::Rect&) override {}
  void Loop(double) override { loops++; }
  int loops = 0;
};

inline int64_t AddTeam(models::Game& g, const std::string& name) {
  auto team = std::make_shared<models::Item>();
  team->IsTeam = true;
  team->Name = name;
  return g.Add(team);
}

// The player "you" of the team, at star `at` (visited) with the coins.
inline models::ItemP AddPlayer(models::Game& g, int64_t teamN, int64_t at, int64_t coins) {
  auto p = std::make_shared<models::Item>();
  p->IsActor = true;
  p->Name = "you";
  p->TeamN = teamN;
  p->AtLocation = at;
  p->Visited[at] = true;
  p->Coins = coins;
  g.Player = g.Add(p);
  return p;
}

// A warship of the player's fleet at star `at`.
inline int64_t AddFleetShip(models::Game& g, int64_t teamN, int64_t at, const std::string& klass,
                            const std::string& name, int64_t hold) {
  auto s = std::make_shared<models::Item>();
  s->IsShip = s->IsWarship = true;
  s->Klass = klass;
  s->Name = name;
  s->HoldSize = hold;
  s->Shield = s->Attack = 20;
  s->Radius = 8;
  s->OwnerN = s->SwarmTo = g.Player;
  s->TeamN = teamN;
  s->AtLocation = at;
  return g.Add(s);
}

// n of the good aboard, and the ship's used storage set to n.
inline void Hold(models::Game& g, int64_t shipN, const std::string& good, int64_t n) {
  g.Get(shipN)->Inventory[good] = n;
  g.Get(shipN)->UsedStorage = n;
}

}  // namespace states::helpers::testing
