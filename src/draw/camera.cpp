/*
 * Sets one of three views, storing a scale in the game and applying its gfx transform: the map
 * zoom, unit scale centred on item n, or a view from behind item n along its angle TmpA.
 */
#include <cmath>

#include "draw/draw.h"
#include "gfx/gfx.h"

namespace draw {

void CameraDefault(models::Game& g) {
  g.Scale = MapScale;
  gfx::Scale(MapScale);
}

void CameraAttack(models::Game& g, int64_t n) {
  g.Scale = 1;
  gfx::Scale(1);
  if (auto o = g.Get(n)) gfx::Translate(-o->X, -o->Y, 0);
}

void CameraFly(models::Game& g, int64_t n) {
  g.Scale = 0;
  gfx::Scale(2);
  auto o = g.Get(n);
  if (!o) return;
  double dx = std::cos(o->TmpA), dy = std::sin(o->TmpA);
  gfx::LookAt({o->X - 64 * dx, o->Y - 64 * dy, 12}, {o->X + 32 * dx, o->Y + 32 * dy, -24}, {0, 0, 1});
  gfx::Translate(0, 0, -48);
}

}  // namespace draw
