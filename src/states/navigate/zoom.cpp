// The one-second zoom between the star screen and the map.
#include <algorithm>

#include "draw/draw.h"
#include "gfx/gfx.h"
#include "states/navigate/navigate.h"

namespace states::navigate {

ZoomState::ZoomState(models::Game* g, int64_t focus, double prev, double next, models::StateP ns)
    : game(g), focus(focus), prev(prev), next(next), nextState(std::move(ns)) {}

models::StateP NewZoomState(models::Game* g, int64_t focus, double prev, double next,
                            models::StateP ns) {
  return std::make_shared<ZoomState>(g, focus, prev, next, std::move(ns));
}

double ZoomState::scale() const {
  double p = duration > 0 ? std::min(t / duration, 1.0) : 1.0;
  // The formula only approximates its ends in floating point; the map must
  // land on its scale exactly.
  if (p <= 0) return prev;
  if (p >= 1) return next;
  // The width of galaxy seen, 1/s, changes linearly.
  return 1 / (p / next + (1 - p) / prev);
}

std::pair<double, double> ZoomState::center() const {
  auto star = game->Get(focus);
  if (!star) return {0, 0};
  double p = duration > 0 ? std::min(t / duration, 1.0) : 1.0;
  // Zooming in heads for the star, zooming out leaves it for the origin.
  double k = prev != 1 ? p : 1 - p;
  return {k * star->X, k * star->Y};
}

void ZoomState::Loop(double dt) {
  auto keep = weak_from_this().lock();
  t += dt;
  if (t >= duration) {
    game->State = nextState;
    return;
  }
  // While only symbols show, build the planets that appear once the scale
  // crosses 1/16, a few a frame rather than all in that one frame.
  if (scale() < 1.0 / 16) draw::WarmStars(*game, 4);
}

void ZoomState::Draw(const gfx::rect::Rect&) {
  double s = scale();
  auto [cx, cy] = center();
  gfx::Push();
  game->Scale = s;
  gfx::Scale(s);
  gfx::Translate(-cx, -cy, 0);
  draw::ItemsDraw(*game, game->Items, false);
  draw::Hints(*game, focus, false);
  gfx::Pop();
}

}  // namespace states::navigate
