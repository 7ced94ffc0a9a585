/*
 * Hit tests on half-open rectangles: a point on a shared edge belongs to one side only, and
 * rectangles that merely touch never collide.
 */
#include "gfx/rect/rect.h"

namespace gfx::rect {

bool Rect::CollidePoint(const Rect& p) const { return X <= p.X && p.X < X + W && Y <= p.Y && p.Y < Y + H; }

bool Rect::CollideRect(const Rect& b) const {
  return b.X < X + W && X < b.X + b.W && b.Y < Y + H && Y < b.Y + b.H;
}

}  // namespace gfx::rect
