#pragma once
// The two interfaces of the turn: a screen or scene, and an animated step.
#include <memory>

#include "gfx/rect/rect.h"
#include "models/records.h"

namespace models {

// A screen or full-screen scene.
class State {
 public:
  virtual ~State() = default;
  // Draws the screen into the view rectangle; once per frame after Loop.
  virtual void Draw(const gfx::rect::Rect& view) = 0;
  // Advances the screen by t seconds and handles its input.
  virtual void Loop(double t) = 0;
};
using StateP = std::shared_ptr<State>;

// An animated step of a turn.
class Action {
 public:
  virtual ~Action() = default;
  virtual models::About About() = 0;
  // Draws the animation at batch time t (0 to 1).
  virtual void Draw(double t) = 0;
  // Applies the action at progress t: 0 on the first tick, 1 at the end.
  virtual void Lerp(double t) = 0;
  // Sets the camera while the action has the focus.
  virtual void Zoom() = 0;
};
using ActionP = std::shared_ptr<Action>;

}  // namespace models
