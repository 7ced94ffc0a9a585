/*
 * Runs the animated part of a turn as game states. ActionState plays a batch of actions on one
 * shared clock: rebuild picks the action whose camera is used and the batch length, Loop moves
 * every action's Lerp to the common progress and calls next once the length is reached, and Draw
 * shows the galaxy and every action. InterruptState plays one action through a begin, middle and
 * end phase, and only at the end offers a "continue" button that clears the state. The
 * constructors leave no focus, a length of 1 and an empty menu until rebuild runs.
 */
#include "states/action/action.h"

#include <algorithm>

#include "draw/draw.h"
#include "gfx/gfx.h"
#include "logic/flight/flight.h"
#include "logic/hints/hints.h"
#include "logic/items/items.h"

namespace states::action {

namespace {

// Elapsed fraction of the length, clamped to [0, 1]; the 0.001 floor keeps a zero length from
// dividing by zero, e.g. t = 0.5 and maxT = 0 give 500, clamped to 1.
double progress(double t, double maxT) {
  return std::clamp(t / std::max(0.001, maxT), 0.0, 1.0);
}

// The galaxy under the actions, through the focused action's camera (the
// default one without a focus). The caller draws its actions, then pops.
void pushScene(models::Game& g, const models::ActionP& focus) {
  gfx::Push();
  if (focus) {
    focus->Zoom();
  } else {
    draw::CameraDefault(g);
  }
  draw::ItemsDraw(g, g.Items, false);
  draw::Hints(g, -1, false);
}

}  // namespace

ActionState::ActionState(models::Game* g, util::Fn nx, std::vector<models::ActionP> td)
    : game(g), next(std::move(nx)), todo(std::move(td)), menu(ui::menu::New({})) {}

double ActionState::lt() const { return progress(t, maxT); }

void ActionState::rebuild() {
  models::Game& g = *game;
  models::ItemP player = g.PlayerItem();
  // maxT is not reset, so a second rebuild, as cancelFlight makes, starts from the length found
  // before.
  focus = nullptr;
  for (const models::ActionP& a : todo) {
    if (!a) continue;
    models::About ab = a->About();
    // The first action at the player's location takes the focus and can only raise the length,
    // e.g. a battle of 8 s gives 8, capped to 5 below.
    if (!focus && player && ab.At == player->AtLocation) {
      focus = a;
      if (ab.Duration > maxT) maxT = ab.Duration;
    }
    // Any action of the player overrides that focus, the last one winning, and sets the length to
    // its own duration when above 1 even if lower; e.g. durations 4 then 3 leave 3, while a
    // duration of 0 leaves the length as it was.
    if (ab.ActorN == g.Player) {
      focus = a;
      if (ab.Duration > 1) maxT = ab.Duration;
    }
  }
  std::vector<ui::menu::Choice> choices;
  // Offered while flying with path size - 2 above PathN, i.e. at least two path entries beyond the
  // current one: a path of 4 qualifies at PathN 0 or 1 but not 2. The signed cast keeps a short
  // path from wrapping, and once cancelled the button is not offered again.
  if (!cancelledFlight && player && player->IsFlying &&
      int64_t(player->Path.size()) - 2 > player->PathN) {
    ui::menu::Choice c;
    c.Text = "cancel flight";
    c.Back = true;
    ActionState* self = this;
    c.Callback = [self] { self->cancelFlight(); };
    choices.push_back(std::move(c));
  }
  menu = ui::menu::New(std::move(choices));
  // The cap comes last, so every batch lasts at most 5 s.
  if (maxT > 5) maxT = 5;
}

void ActionState::cancelFlight() {
  // The flag hides the button on this rebuild and makes the end of the batch end the flight.
  cancelledFlight = true;
  rebuild();
}

void ActionState::Loop(double dt) {
  // next installs the following screen, which drops this one.
  auto self = shared_from_this();
  models::Game& g = *game;
  logic::items::Loop(g, dt, true);
  // The first frame applies progress 0 and adds an extra 1/60 s on top of its dt; later frames
  // lerp at the time reached before their own dt is added.
  if (first) {
    for (const models::ActionP& a : todo) {
      if (a) a->Lerp(0);
    }
    t += 1.0 / 60;
    first = false;
    logic::hints::CalcHints(g);
  } else {
    double p = lt();
    for (const models::ActionP& a : todo) {
      if (a) a->Lerp(p);
    }
  }
  // "cancel flight" replaces the menu from inside its own Loop.
  ui::menu::MenuP m = menu;
  m->Loop(dt);
  t += dt;
  // The frame that reaches the length sets every action to exactly 1, ends a cancelled flight, and
  // only then calls next, so next sees the final positions.
  if (t >= maxT) {
    for (const models::ActionP& a : todo) {
      if (a) a->Lerp(1);
    }
    if (cancelledFlight) logic::flight::End(g, g.Player);
    util::Fn n = next;
    if (n) n();
  }
}

// Every action is drawn at the same progress inside the scene's camera; the pop comes before the
// menu, so the menu is drawn outside that camera.
void ActionState::Draw(const gfx::rect::Rect& view) {
  models::Game& g = *game;
  double p = lt();
  pushScene(g, focus);
  for (const models::ActionP& a : todo) {
    if (a) a->Draw(p);
  }
  gfx::Pop();
  ui::menu::MenuP m = menu;
  m->Draw(view);
}

InterruptState::InterruptState(models::Game* g, util::Fn nx, models::ActionP f)
    : game(g), next(std::move(nx)), focus(std::move(f)), menu(ui::menu::New({})) {}

double InterruptState::lt() const { return progress(t, maxT); }

void InterruptState::rebuild() {
  // The length is the focus's duration clamped to [1, 5], or 1 without a focus; e.g. 0 gives 1 and
  // 8 gives 5.
  double d = focus ? focus->About().Duration : 0;
  maxT = std::clamp(d, 1.0, 5.0);
  if (!(maxT >= 1)) maxT = 1;  // a NaN duration
  std::vector<ui::menu::Choice> choices;
  // The button exists only in the end phase; rebuilding earlier gives an empty menu, so no input
  // can fire before the end.
  if (phase == phaseEnd) {
    ui::menu::Choice c;
    c.Text = "continue";
    c.Back = true;
    // Shown after a turn, the turn engine moves on once the screen is
    // cleared; calling next here would start a turn nobody asked for.
    c.Callback = util::Goto(game, nullptr);
    choices.push_back(std::move(c));
  }
  menu = ui::menu::New(std::move(choices));
}

void InterruptState::Loop(double dt) {
  auto self = shared_from_this();
  models::Game& g = *game;
  logic::items::Loop(g, dt, true);
  // phaseBegin applies progress 0 and adds 1/60 s; phaseMid lerps until progress reaches 1, then
  // switches to phaseEnd and builds the button; phaseEnd only runs the menu.
  if (phase == phaseBegin) {
    if (focus) focus->Lerp(0);
    t += 1.0 / 60;
    logic::hints::CalcHints(g);
    phase = phaseMid;
  } else if (phase == phaseMid) {
    double p = lt();
    if (focus) focus->Lerp(p);
    // Exact equality holds because progress clamps to 1 once t >= maxT, so Lerp(1) happens once,
    // in the frame that switches phase.
    if (p == 1) {
      phase = phaseEnd;
      rebuild();
    }
  } else {
    ui::menu::MenuP m = menu;
    m->Loop(dt);
  }
  // t keeps growing in phaseEnd; Draw still shows the end because progress clamps to 1.
  t += dt;
}

void InterruptState::Draw(const gfx::rect::Rect& view) {
  models::Game& g = *game;
  pushScene(g, focus);
  if (focus) focus->Draw(lt());
  gfx::Pop();
  ui::menu::MenuP m = menu;
  m->Draw(view);
}

// Shared ownership is required, since Loop calls shared_from_this.
std::shared_ptr<ActionState> NewState(models::Game* g, util::Fn next,
                                      std::vector<models::ActionP> todo) {
  return std::make_shared<ActionState>(g, std::move(next), std::move(todo));
}

std::shared_ptr<InterruptState> NewInterrupt(models::Game* g, util::Fn next,
                                             models::ActionP focus) {
  return std::make_shared<InterruptState>(g, std::move(next), std::move(focus));
}

}  // namespace states::action
