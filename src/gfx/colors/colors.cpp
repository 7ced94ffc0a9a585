#include "gfx/colors/colors.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace gfx::colors {

namespace {
// vf * 256 truncated toward zero, clamped to [lo, hi]; NaN gives lo.
int64_t weight(double vf, int64_t lo, int64_t hi) {
  double w = vf * 256;
  if (!(w >= static_cast<double>(lo))) return lo;
  if (w >= static_cast<double>(hi)) return hi;
  return static_cast<int64_t>(w);
}
}  // namespace

Digits Parse(int64_t c) {
  return {static_cast<int>((c >> 20) & 0xf), static_cast<int>((c >> 12) & 0xf), static_cast<int>((c >> 4) & 0xf)};
}

int64_t Plain(int r, int g, int b) {
  return (static_cast<int64_t>(r) * 0x11 << 16) | (static_cast<int64_t>(g) * 0x11 << 8) | (b * 0x11);
}

int64_t MulV(int64_t c, double vf) {
  // No upper bound in principle; past 16 * 256 every nonzero digit is capped anyway.
  int64_t w = weight(vf, 0, 16 * 256);
  Digits d = Parse(c);
  auto f = [w](int n) { return static_cast<int>(std::min<int64_t>(15, n * w / 256)); };
  return Plain(f(d.R), f(d.G), f(d.B));
}

int64_t Mix(int64_t i, int64_t j, double jvf) {
  int64_t w = weight(jvf, 0, 256);
  Digits a = Parse(i), b = Parse(j);
  auto f = [w](int ni, int nj) { return static_cast<int>((ni * (256 - w) + nj * w) / 256); };
  return Plain(f(a.R, b.R), f(a.G, b.G), f(a.B, b.B));
}

int64_t Blink(double t, int64_t clr, bool blink) {
  if (!blink) return clr;
  return Mix(clr, 0xffffff, (std::sin(4 * std::numbers::pi * t) + 1) / 2);
}

}  // namespace gfx::colors
