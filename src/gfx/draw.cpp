// Flat figures: segment lists, circles and dashed figures.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "gfx/gfx.h"

namespace gfx {

namespace {

constexpr double kTau = 2 * std::numbers::pi;

// Truncation toward zero, saturating; NaN gives 0.
int64_t toInt64(double v) {
  if (std::isnan(v)) return 0;
  // The literal rounds to 2^63, so every value too large for int64_t is caught before an undefined
  // cast.
  if (v >= 9223372036854775807.0) return INT64_MAX;
  if (v <= -9223372036854775808.0) return INT64_MIN;
  return static_cast<int64_t>(v);
}

// Rejects NaN and both infinities as well as zero and negatives; +infinity alone would pass v > 0.
bool positive(double v) { return std::isfinite(v) && v > 0; }

}  // namespace

void Draw(int64_t color, const Segments& data, double x, double y) {
  for (const auto& s : data) {
    if (s.size() < 4) continue;
    Line(color, s[0] + x, s[1] + y, s[2] + x, s[3] + y);
  }
}

void DrawColor(const ColorSegments& data, double x, double y) {
  for (const auto& s : data) {
    if (s.size() < 5) continue;
    Line(toInt64(s[0]), s[1] + x, s[2] + y, s[3] + x, s[4] + y);
  }
}

void Circle(int64_t color, double x, double y, double r, int n) {
  if (n < 3) n = 12;
  double step = kTau / n;
  double a = 0;
  // The first corner is computed once; each step draws from the previous corner to the next, so n
  // segments close the polygon back at angle tau.
  double px = x + r * std::cos(a), py = y + r * std::sin(a);
  for (int k = 0; k < n; k++) {
    a += step;
    double qx = x + r * std::cos(a), qy = y + r * std::sin(a);
    ZLine(color, px, py, qx, qy);
    px = qx;
    py = qy;
  }
}

void DottedCircle(int64_t color, double t, double s, double dl, double x, double y, double r) {
  // A zero, negative or non-finite slot or radius would give an endless or
  // meaningless loop of dashes.
  if (!positive(s) || !positive(r)) return;
  double c = kTau * r;
  // The slot count rounds up, so slots are at most s long: r = 10, s = 5 gives c ≈ 62.8 and 13
  // slots of tau/13 radians, each dash dl of that.
  double slots = std::ceil(c / s);
  if (!std::isfinite(slots)) return;
  int64_t n = std::max<int64_t>(3, toInt64(slots));
  double d = kTau / static_cast<double>(n);
  double a = -kTau * t * s / c;
  for (int64_t i = 0; i < n; i++) {
    ZLine(color, x + r * std::cos(a), y + r * std::sin(a), x + r * std::cos(a + dl * d),
          y + r * std::sin(a + dl * d));
    a += d;
  }
}

void DottedLine(int64_t color, double t, double s, double dl, double x1, double y1, double x2, double y2) {
  if (!positive(s)) return;
  double dx = x2 - x1, dy = y2 - y1;
  double l = std::sqrt(dx * dx + dy * dy);
  if (l == 0 || !std::isfinite(l)) return;
  double ux = dx / l, uy = dy / l;
  double count = std::floor(l / s);
  if (!std::isfinite(count)) return;
  // floor(l / s) + 2 dashes cover the partial ones at both ends: l = 10, s = 4, t = 0.25 gives b =
  // -0.25 and dashes starting at -1, 3, 7 and 11; they are clipped to 0..10, and the last is
  // skipped.
  int64_t n = 2 + toInt64(count);
  double b = t - std::floor(t) - 0.5;
  for (int64_t i = 0; i < n; i++) {
    double start = std::max(0.0, b * s);
    double end = std::min(l, (b + dl) * s);
    if (end >= 0 && start <= l) ZLine(color, x1 + start * ux, y1 + start * uy, x1 + end * ux, y1 + end * uy);
    b += 1;
  }
}

}  // namespace gfx
