#pragma once
// The animated part of a turn: a batch of actions played together, and the
// completion of a quest played alone until "continue".
#include <cstdint>
#include <memory>
#include <vector>

#include "models/game.h"
#include "ui/menu/menu.h"
#include "util/callbacks.h"

namespace states::action {

// Plays one batch of actions on one clock, then calls next.
class ActionState : public models::State, public std::enable_shared_from_this<ActionState> {
 public:
  ActionState(models::Game* g, util::Fn next, std::vector<models::ActionP> todo);
  void Draw(const gfx::rect::Rect& view) override;
  void Loop(double dt) override;
  // Recomputes the focus, the batch length and the menu.
  void rebuild();
  // The "cancel flight" button: the flight ends after this batch.
  void cancelFlight();

  bool first = true;
  double t = 0;
  models::Game* game;
  util::Fn next;
  std::vector<models::ActionP> todo;
  double maxT = 1;
  ui::menu::MenuP menu;
  models::ActionP focus;
  bool cancelledFlight = false;

 private:
  double lt() const;
};

// Plays one action alone and waits at its end for "continue".
class InterruptState : public models::State,
                       public std::enable_shared_from_this<InterruptState> {
 public:
  static constexpr int64_t phaseBegin = 0;
  static constexpr int64_t phaseMid = 1;
  static constexpr int64_t phaseEnd = 2;

  InterruptState(models::Game* g, util::Fn next, models::ActionP focus);
  void Draw(const gfx::rect::Rect& view) override;
  void Loop(double dt) override;
  void rebuild();

  int64_t phase = phaseBegin;
  double t = 0;
  models::Game* game;
  util::Fn next;
  models::ActionP focus;
  double maxT = 1;
  ui::menu::MenuP menu;

 private:
  double lt() const;
};

std::shared_ptr<ActionState> NewState(models::Game* g, util::Fn next,
                                      std::vector<models::ActionP> todo);
std::shared_ptr<InterruptState> NewInterrupt(models::Game* g, util::Fn next,
                                             models::ActionP focus);

}  // namespace states::action
