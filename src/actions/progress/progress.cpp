/*
 * Shows a labelled bar that fills with t, with its rounded percentage, but only when the actor is
 * the player. When Lerp reaches t == 1 it runs the optional callback. About and Zoom look the
 * actor up on each call and use location 0 once it is gone. DrawBar is a free function, so other
 * actions can draw the same bar under their own text.
 */
#include "actions/progress/progress.h"

#include <cmath>
#include <cstdio>

#include "draw/draw.h"
#include "gfx/gfx.h"
#include "gfx/text/text.h"

namespace actions::progress {

ProgressAction::ProgressAction(models::Game* game, int64_t actorN, std::string text,
                               util::Fn callback)
    : actorN_(actorN), game_(game), text_(std::move(text)), callback_(std::move(callback)) {}

models::About ProgressAction::About() {
  models::ItemP o = game_->Get(actorN_);
  // Only ActorN and At are filled in; the text and the other fields stay empty or 0.
  return {"", actorN_, o ? o->AtLocation : 0, 0, 0};
}

void ProgressAction::Zoom() {
  models::ItemP o = game_->Get(actorN_);
  draw::CameraAttack(*game_, o ? o->AtLocation : 0);
}

void ProgressAction::Lerp(double t) {
  if (t != 1 || !callback_) return;
  // The callback may drop this action's last owner.
  util::Fn f = callback_;
  f();
}

void ProgressAction::Draw(double t) {
  // A rival's progress draws nothing at all, neither text nor lines.
  if (actorN_ != game_->Player) return;
  gfx::Push();
  // Drawn in screen space, whatever the camera's scale.
  gfx::Identity();
  gfx::text::Options o;
  o.X = -120;
  o.Y = -108;
  o.Size = 16;
  o.Align = 1;
  o.Color = 0xFFFFFF;
  gfx::text::Draw(text_, o);

  // The bar's two lines lie 12 units below and above the label's row at -108.
  DrawBar(o, t, -120, -96);
  gfx::Pop();
}

void DrawBar(gfx::text::Options o, double frac, double bottom, double top) {
  char pct[32];
  // std::round rounds halves away from zero: frac 0.005 gives 0.5, then "1%".
  std::snprintf(pct, sizeof pct, "%lld%%", static_cast<long long>(std::round(100 * frac)));
  o.X = 120;
  o.Align = -1;
  o.Color = 0;
  gfx::text::Draw(pct, o);

  // Maps frac 0..1 onto -128..128: 0.5 gives 0, and 0.005 gives -126.72.
  double x = 256 * frac - 128;
  gfx::Line(0xFFFFFF, -128, bottom, x, bottom);
  gfx::Line(0xFFFFFF, -128, top, x, top);
}

std::shared_ptr<ProgressAction> NewAction(models::Game* g, int64_t actorN, std::string text,
                                          util::Fn callback) {
  return std::make_shared<ProgressAction>(g, actorN, std::move(text), std::move(callback));
}

}  // namespace actions::progress
