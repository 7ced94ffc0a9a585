#pragma once
// Window tests of the screens: counting lit pixels in a box of view units of
// a captured frame (the view spans 256 units across the window's shorter side,
// centred, y up).
#include <algorithm>
#include <cstddef>

#include "gfx/rect/rect.h"
#include "lorrik/capture.h"

namespace states::helpers::testing {

// Pixels whose red, green and blue add up to more than `floor`.
inline int LitIn(const lorrik::Capture& c, double x0, double y0, double x1, double y1,
                 int floor = 30) {
  if (c.W <= 0 || c.H <= 0) return 0;
  double scale = std::min(c.W, c.H) / 256.0;
  int n = 0;
  for (int py = 0; py < c.H; py++)
    for (int px = 0; px < c.W; px++) {
      double x = (px + 0.5 - c.W / 2.0) / scale, y = (c.H / 2.0 - py - 0.5) / scale;
      if (x < x0 || x > x1 || y < y0 || y > y1) continue;
      size_t i = (size_t(py) * size_t(c.W) + size_t(px)) * 4;
      if (c.RGBA[i] + c.RGBA[i + 1] + c.RGBA[i + 2] > floor) n++;
    }
  return n;
}

// Inside the rectangle, `inset` units from each side (past the glow of a border).
inline int LitInside(const lorrik::Capture& c, const gfx::rect::Rect& r, double inset = 3) {
  return LitIn(c, r.X + inset, r.Y + inset, r.X + r.W - inset, r.Y + r.H - inset);
}

}  // namespace states::helpers::testing
