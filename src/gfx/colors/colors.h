#pragma once
// Colour arithmetic on 0xRRGGBB words. Only the high hex digit of each
// channel is read, and every result is a plain colour (both digits of a
// channel equal), so the engine draws it without a gradient.
#include <cstdint>

namespace gfx::colors {

struct Digits {
  int R = 0, G = 0, B = 0;
};

// The high digit of each channel (bits 20-23, 12-15, 4-7).
Digits Parse(int64_t c);
// The plain colour of three digits, each repeated in both halves of its byte.
int64_t Plain(int r, int g, int b);

// Brightness: each digit times vf, capped at 15; vf below 0 gives black.
int64_t MulV(int64_t c, double vf);
// Blend from i (weight 0) to j (weight 1); the weight is clamped to 0..1.
int64_t Mix(int64_t i, int64_t j, double jvf);
// A pulse toward white twice a second over time t; clr untouched when blink is false.
int64_t Blink(double t, int64_t clr, bool blink);

}  // namespace gfx::colors
