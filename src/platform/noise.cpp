#include "platform/noise.h"

#include <cmath>
#include <limits>

namespace platform::noise {
namespace {

constexpr double kStretch = -1.0 / 6;
constexpr double kSquish = 1.0 / 3;
constexpr double kNorm = 103;

constexpr int8_t kGradients[72] = {
    -11, 4,   4,   -4, 11,  4,   -4, 4,   11,  11, 4,   4,   4,  11,  4,   4,  4,   11,
    -11, -4,  4,   -4, -11, 4,   -4, -4,  11,  11, -4,  4,   4,  -11, 4,   4,  -4,  11,
    -11, 4,   -4,  -4, 11,  -4,  -4, 4,   -11, 11, 4,   -4,  4,  11,  -4,  4,  4,   -11,
    -11, -4,  -4,  -4, -11, -4,  -4, -4,  -11, 11, -4,  -4,  4,  -11, -4,  4,  -4,  -11,
};

// Lattice offsets (in stretched space, from the cell's base corner) that can
// lie within reach of a point of the cell whose in-cell coordinates satisfy
// fx >= fy >= fz, by the band of their sum: [0, 1], [1, 1.5], [1.5, 2],
// [2, 3]. Other orderings use the same offsets with their axes permuted.
// Found by a dense search of each region; a contribution needs
// 2 - distance^2 > 0.
struct Offset {
  int8_t c[3];
};
constexpr Offset kBand0[] = {{{0, 0, 0}}, {{0, 0, 1}},  {{0, 1, -1}}, {{0, 1, 0}},
                             {{0, 1, 1}}, {{1, -1, 0}}, {{1, 0, -1}}, {{1, 0, 0}},
                             {{1, 0, 1}}, {{1, 1, -1}}, {{1, 1, 0}},  {{2, 0, 0}}};
constexpr Offset kBand1[] = {{{0, 0, 0}},  {{0, 0, 1}}, {{0, 1, 0}},  {{0, 1, 1}},
                             {{1, -1, 0}}, {{1, 0, -1}}, {{1, 0, 0}}, {{1, 0, 1}},
                             {{1, 1, -1}}, {{1, 1, 0}},  {{2, 0, 0}}};
constexpr Offset kBand2[] = {{{0, 0, 1}},  {{0, 1, 0}}, {{0, 1, 1}}, {{1, 0, 0}},
                             {{1, 0, 1}},  {{1, 1, -1}}, {{1, 1, 0}}, {{1, 1, 1}},
                             {{1, 2, 0}},  {{2, 0, 0}}, {{2, 1, 0}}};
constexpr Offset kBand3[] = {{{0, 0, 1}}, {{0, 1, 0}},  {{0, 1, 1}}, {{1, 0, 0}},
                             {{1, 0, 1}}, {{1, 1, -1}}, {{1, 1, 0}}, {{1, 1, 1}},
                             {{1, 2, 0}}, {{2, 0, 0}},  {{2, 0, 1}}, {{2, 1, 0}}};
constexpr int kBands = 4;

// Every table holds kSlots candidates, so the falloffs can be worked out for
// all of them in one fixed-length pass. Unused slots sit at a NaN offset, so
// their falloff is never positive and they are skipped like out-of-reach ones.
constexpr int kSlots = 12;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
struct Table {
  // The lattice offsets, and the same in real space: x + (x + y + z) * kSquish
  // and so on.
  int8_t x[kSlots]{}, y[kSlots]{}, z[kSlots]{};
  double ox[kSlots]{}, oy[kSlots]{}, oz[kSlots]{};
};

// Orderings: axes sorted by falling in-cell coordinate.
constexpr int kOrders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};

constexpr int orderOf(bool xy, bool yz, bool xz) {
  if (xy) {
    if (yz) return 0;
    return xz ? 1 : 4;
  }
  if (xz) return 2;
  return yz ? 3 : 5;
}

struct Tables {
  // By ordering, indexed by (fx >= fy, fy >= fz, fx >= fz) as bits 2, 1, 0,
  // then by band.
  Table t[8][kBands];
  constexpr Tables() {
    const Offset* bands[kBands] = {kBand0, kBand1, kBand2, kBand3};
    const int sizes[kBands] = {static_cast<int>(std::size(kBand0)), static_cast<int>(std::size(kBand1)),
                               static_cast<int>(std::size(kBand2)), static_cast<int>(std::size(kBand3))};
    for (int k = 0; k < 8; k++) {
      const int o = orderOf(k & 4, k & 2, k & 1);
      for (int b = 0; b < kBands; b++) {
        Table& tab = t[k][b];
        int n = 0;
        for (int i = 0; i < sizes[b]; i++) {
          int8_t a[3] = {0, 0, 0};
          for (int j = 0; j < 3; j++) a[kOrders[o][j]] = bands[b][i].c[j];
          double sq = (a[0] + a[1] + a[2]) * kSquish;
          tab.x[n] = a[0], tab.y[n] = a[1], tab.z[n] = a[2];
          tab.ox[n] = a[0] + sq, tab.oy[n] = a[1] + sq, tab.oz[n] = a[2] + sq;
          n++;
        }
        for (; n < kSlots; n++) tab.ox[n] = tab.oy[n] = tab.oz[n] = kNaN;
      }
    }
  }
};

constexpr Tables kTables{};

// The gradients as doubles, so a term takes no conversions.
constexpr auto kGradientValues = [] {
  std::array<double, std::size(kGradients)> g{};
  for (size_t i = 0; i < g.size(); i++) g[i] = kGradients[i];
  return g;
}();

// Saturating floor; NaN gives 0.
inline int64_t floorToInt(double v) {
  if (v > -1e9 && v < 1e9) [[likely]] {
    auto i = static_cast<int64_t>(v);
    return i - (v < static_cast<double>(i));
  }
  if (v != v) return 0;
  if (v <= -9.0e18) return INT64_MIN / 2;
  if (v >= 9.0e18) return INT64_MAX / 2;
  return static_cast<int64_t>(std::floor(v));
}

// Cells saturated near the ends of the range can sum past int64; the sum then
// wraps (the point is far from every candidate either way) rather than
// overflowing.
inline int64_t wrappingSum(int64_t a, int64_t b, int64_t c) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b) + static_cast<uint64_t>(c));
}

}  // namespace

OpenSimplex::OpenSimplex(int64_t seed) {
  // 64-bit linear congruential shuffle of 0..255.
  constexpr uint64_t kMul = 6364136223846793005ull, kAdd = 1442695040888963407ull;
  std::array<uint8_t, 256> source{};
  for (int i = 0; i < 256; i++) source[i] = static_cast<uint8_t>(i);
  uint64_t s = static_cast<uint64_t>(seed);
  s = s * kMul + kAdd;
  s = s * kMul + kAdd;
  s = s * kMul + kAdd;
  for (int i = 255; i >= 0; i--) {
    s = s * kMul + kAdd;
    int64_t r = static_cast<int64_t>(s + 31) % (i + 1);
    if (r < 0) r += i + 1;
    perm_[i] = source[r];
    permGradIndex_[i] = static_cast<uint8_t>((perm_[i] % 24) * 3);
    source[r] = source[i];
  }
}

double OpenSimplex::extrapolate(int64_t xsb, int64_t ysb, int64_t zsb, double dx, double dy,
                                double dz) const {
  int idx = permGradIndex_[(perm_[(perm_[xsb & 0xFF] + ysb) & 0xFF] + zsb) & 0xFF];
  return kGradientValues[idx] * dx + kGradientValues[idx + 1] * dy + kGradientValues[idx + 2] * dz;
}

// The sum over the cell's candidate table: the falloffs first, in a pass the
// compiler can vectorise, then the terms of the points in reach.
[[gnu::always_inline]] inline double OpenSimplex::eval(double x, double y, double z) const {
  double so = (x + y + z) * kStretch;
  double xs = x + so, ys = y + so, zs = z + so;
  int64_t xsb = floorToInt(xs), ysb = floorToInt(ys), zsb = floorToInt(zs);
  double sq = static_cast<double>(wrappingSum(xsb, ysb, zsb)) * kSquish;
  double dx0 = x - (static_cast<double>(xsb) + sq);
  double dy0 = y - (static_cast<double>(ysb) + sq);
  double dz0 = z - (static_cast<double>(zsb) + sq);
  double fx = xs - static_cast<double>(xsb), fy = ys - static_cast<double>(ysb),
         fz = zs - static_cast<double>(zsb);
  double inSum = fx + fy + fz;
  // 0 for inSum <= 1, 1 up to 1.5, 2 below 2, else (NaN too) 3.
  int band = 3 - (inSum < 2) - (inSum <= 1.5) - (inSum <= 1);
  int order = (fx >= fy) * 4 + (fy >= fz) * 2 + (fx >= fz);
  const Table& tab = kTables.t[order][band];
  // Only the low byte of a lattice coordinate reaches the permutation.
  const unsigned xb = static_cast<unsigned>(xsb & 0xFF), yb = static_cast<unsigned>(ysb & 0xFF),
                 zb = static_cast<unsigned>(zsb & 0xFF);
  double attn[kSlots];
  for (int i = 0; i < kSlots; i++) {
    double dx = dx0 - tab.ox[i], dy = dy0 - tab.oy[i], dz = dz0 - tab.oz[i];
    attn[i] = 2 - dx * dx - dy * dy - dz * dz;
  }
  double value = 0;
  for (int i = 0; i < kSlots; i++) {
    if (attn[i] > 0) {
      double dx = dx0 - tab.ox[i], dy = dy0 - tab.oy[i], dz = dz0 - tab.oz[i];
      unsigned h = perm_[(xb + tab.x[i]) & 0xFF];
      h = perm_[(h + yb + tab.y[i]) & 0xFF];
      const double* g = &kGradientValues[permGradIndex_[(h + zb + tab.z[i]) & 0xFF]];
      double a2 = attn[i] * attn[i];
      value += a2 * a2 * (g[0] * dx + g[1] * dy + g[2] * dz);
    }
  }
  return value / kNorm;
}

double OpenSimplex::Eval(double x, double y, double z) const { return eval(x, y, z); }

double OpenSimplex::EvalEveryPoint(double x, double y, double z) const {
  double so = (x + y + z) * kStretch;
  int64_t xsb = floorToInt(x + so), ysb = floorToInt(y + so), zsb = floorToInt(z + so);
  double value = 0;
  for (int a = -2; a <= 3; a++) {
    for (int b = -2; b <= 3; b++) {
      for (int c = -2; c <= 3; c++) {
        int64_t px = xsb + a, py = ysb + b, pz = zsb + c;
        double sq = static_cast<double>(wrappingSum(px, py, pz)) * kSquish;
        double dx = x - (static_cast<double>(px) + sq), dy = y - (static_cast<double>(py) + sq),
               dz = z - (static_cast<double>(pz) + sq);
        double attn = 2 - dx * dx - dy * dy - dz * dz;
        if (attn > 0) {
          attn *= attn;
          value += attn * attn * extrapolate(px, py, pz, dx, dy, dz);
        }
      }
    }
  }
  return value / kNorm;
}

double OpenSimplex::Normalized(double x, double y, double z) const {
  return (eval(x, y, z) + 0.9871048542519545) * 0.506595297177236;
}

}  // namespace platform::noise
