#pragma once
// Window tests of the screens: counting lit pixels in a box of view units of
// a captured frame (the view spans 256 units across the window's shorter side,
// centred, y up), and the shots of a screen that every order screen's test takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/gfx.h"
#include "gfx/rect/rect.h"
#include "lorrik/capture.h"
#include "ui/dev/dev.h"
#include "ui/grid/grid.h"

namespace states::helpers::testing {

// Calls f with each pixel in the box: its red, green, blue and alpha bytes.
template <class F>
void EachIn(const lorrik::Capture& c, double x0, double y0, double x1, double y1, F f) {
  if (c.W <= 0 || c.H <= 0) return;
  double scale = std::min(c.W, c.H) / 256.0;
  for (int py = 0; py < c.H; py++)
    for (int px = 0; px < c.W; px++) {
      double x = (px + 0.5 - c.W / 2.0) / scale, y = (c.H / 2.0 - py - 0.5) / scale;
      if (x < x0 || x > x1 || y < y0 || y > y1) continue;
      f(&c.RGBA[(size_t(py) * size_t(c.W) + size_t(px)) * 4]);
    }
}

// Pixels whose red, green and blue add up to more than `floor`.
inline int LitIn(const lorrik::Capture& c, double x0, double y0, double x1, double y1,
                 int floor = 30) {
  int n = 0;
  EachIn(c, x0, y0, x1, y1, [&](const uint8_t* p) {
    if (p[0] + p[1] + p[2] > floor) n++;
  });
  return n;
}

// The largest red + green + blue sum in the box; 0 for an empty one.
inline int PeakIn(const lorrik::Capture& c, double x0, double y0, double x1, double y1) {
  int peak = 0;
  EachIn(c, x0, y0, x1, y1, [&](const uint8_t* p) { peak = std::max(peak, p[0] + p[1] + p[2]); });
  return peak;
}

// Inside the rectangle, `inset` units from each side (past the glow of a border).
inline int LitInside(const lorrik::Capture& c, const gfx::rect::Rect& r, double inset = 3) {
  return LitIn(c, r.X + inset, r.Y + inset, r.X + r.W - inset, r.Y + r.H - inset);
}

// Runs frame() for 30 frames with the pointer off every cell, each between a
// fresh draw list and the end of the frame's input, and keeps the last one as
// `file` in the screenshots folder.
template <class F>
lorrik::Capture Shoot(const std::string& file, F frame) {
  auto c = lorrik::RunAndCapture(
      30,
      [&](double, double) {
        gfx::Reset();
        ui::dev::MX = 0;
        ui::dev::MY = 127;
        frame();
        ui::dev::Tick();
      },
      KORVANE_SCREENS_DIR "/" + file);
  EXPECT_EQ(c.Err, "");
  EXPECT_GT(c.W, 0);
  return c;
}

// The grid's title along the top and its back button at the bottom show.
inline void ExpectTitleAndBack(const lorrik::Capture& c) {
  EXPECT_GT(LitIn(c, -120, 104, 120, 124), 50) << "title";
  EXPECT_GT(LitIn(c, -30, -128, 30, -100), 30) << "back button";
}

// Every cell that is not a blank label shows something inside.
inline void ExpectCellsLit(const lorrik::Capture& c, const std::vector<ui::grid::Choice>& cells) {
  for (const auto& cl : cells) {
    if (cl.Label && cl.Body.empty()) continue;
    EXPECT_GT(cl.Label ? LitInside(c, cl.rect, 0) : LitInside(c, cl.rect), 10) << cl.Name;
  }
}

}  // namespace states::helpers::testing
