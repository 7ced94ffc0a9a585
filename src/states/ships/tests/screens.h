#pragma once
// Driving an order screen through its cells as a player would: the pointer
// on a cell's rectangle and a click, with the game the only owner of the
// current screen.
#include <stdexcept>

#include <string>

#include "lorrik/events.h"
#include "models/game.h"
#include "states/helpers/helpers.h"
#include "ui/dev/dev.h"

namespace shiptest {

inline ui::grid::Grid& gridOf(models::Game& g) {
  auto* s = dynamic_cast<states::helpers::OrderState*>(g.State.get());
  if (!s || !s->grid) throw std::runtime_error("no order screen");
  return *s->grid;
}

inline const ui::grid::Choice& cell(models::Game& g, const std::string& name) {
  const auto* c = gridOf(g).Find(name);
  if (!c) throw std::runtime_error("no cell " + name);
  return *c;
}

inline void press(models::Game& g, int64_t button, double x, double y) {
  lorrik::Event m;
  m.Type = "motion";
  m.X = x;
  m.Y = y;
  ui::dev::Event(m);
  lorrik::Event d;
  d.Type = "down";
  d.Value = button;
  ui::dev::Event(d);
  // No copy of the screen held here: a screen that replaces itself must keep
  // itself alive.
  g.State->Loop(1.0 / 60);
  ui::dev::Tick();
  lorrik::Event u = d;
  u.Type = "up";
  ui::dev::Event(u);
  ui::dev::Tick();
}

// A left click on the named cell of the current screen.
inline void click(models::Game& g, const std::string& name) {
  auto r = cell(g, name).rect;
  press(g, 1, r.X + r.W / 2, r.Y + r.H / 2);
}

// The right button: the back bar's button.
inline void back(models::Game& g) { press(g, 2, 0, 0); }

// Plays the queued actions as the runner does: Lerp 0 first, 1 last.
inline void play(models::Game& g) {
  auto todo = g.Actions;
  g.Actions.clear();
  for (auto& a : todo) a->Lerp(0);
  for (auto& a : todo) a->Lerp(0.5);
  for (auto& a : todo) a->Lerp(1);
}

// A placeholder for the screen the order screens go back to.
struct Prev : models::State {
  int loops = 0;
  void Draw(const gfx::rect::Rect&) override {}
  void Loop(double) override { loops++; }
};

}  // namespace shiptest
