#include "platform/noise.h"

#include <cmath>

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

struct Candidate {
  int8_t x = 0, y = 0, z = 0;
  // The offset in real space: x + (x + y + z) * kSquish, and so on.
  double ox = 0, oy = 0, oz = 0;
};

struct Table {
  Candidate c[12]{};
  int n = 0;
};

// Orderings: axes sorted by falling in-cell coordinate.
constexpr int kOrders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};

struct Tables {
  Table t[6][kBands];
  constexpr Tables() {
    const Offset* bands[kBands] = {kBand0, kBand1, kBand2, kBand3};
    const int sizes[kBands] = {static_cast<int>(std::size(kBand0)), static_cast<int>(std::size(kBand1)),
                               static_cast<int>(std::size(kBand2)), static_cast<int>(std::size(kBand3))};
    for (int o = 0; o < 6; o++) {
      for (int b = 0; b < kBands; b++) {
        Table& tab = t[o][b];
        for (int i = 0; i < sizes[b]; i++) {
          int8_t a[3] = {0, 0, 0};
          for (int j = 0; j < 3; j++) a[kOrders[o][j]] = bands[b][i].c[j];
          double sq = (a[0] + a[1] + a[2]) * kSquish;
          tab.c[tab.n++] = {a[0], a[1], a[2], a[0] + sq, a[1] + sq, a[2] + sq};
        }
      }
    }
  }
};

constexpr Tables kTables{};

// Saturating floor; NaN gives 0.
int64_t floorToInt(double v) {
  if (v > -1e9 && v < 1e9) {
    auto i = static_cast<int64_t>(v);
    return v < static_cast<double>(i) ? i - 1 : i;
  }
  if (v != v) return 0;
  if (v <= -9.0e18) return INT64_MIN / 2;
  if (v >= 9.0e18) return INT64_MAX / 2;
  return static_cast<int64_t>(std::floor(v));
}

int orderOf(double fx, double fy, double fz) {
  if (fx >= fy) {
    if (fy >= fz) return 0;
    return fx >= fz ? 1 : 4;
  }
  if (fx >= fz) return 2;
  return fy >= fz ? 3 : 5;
}

}  // namespace

OpenSimplex::OpenSimplex(int64_t seed) {
  // 64-bit linear congruential shuffle of 0..255.
  constexpr uint64_t kMul = 6364136223846793005ull, kAdd = 1442695040888963407ull;
  std::array<int16_t, 256> source{};
  for (int i = 0; i < 256; i++) source[i] = static_cast<int16_t>(i);
  uint64_t s = static_cast<uint64_t>(seed);
  s = s * kMul + kAdd;
  s = s * kMul + kAdd;
  s = s * kMul + kAdd;
  for (int i = 255; i >= 0; i--) {
    s = s * kMul + kAdd;
    int64_t r = static_cast<int64_t>(s + 31) % (i + 1);
    if (r < 0) r += i + 1;
    perm_[i] = source[r];
    permGradIndex_[i] = static_cast<int16_t>((perm_[i] % 24) * 3);
    source[r] = source[i];
  }
}

double OpenSimplex::extrapolate(int64_t xsb, int64_t ysb, int64_t zsb, double dx, double dy,
                                double dz) const {
  int idx = permGradIndex_[(perm_[(perm_[xsb & 0xFF] + ysb) & 0xFF] + zsb) & 0xFF];
  return kGradients[idx] * dx + kGradients[idx + 1] * dy + kGradients[idx + 2] * dz;
}

double OpenSimplex::Eval(double x, double y, double z) const {
  double so = (x + y + z) * kStretch;
  double xs = x + so, ys = y + so, zs = z + so;
  int64_t xsb = floorToInt(xs), ysb = floorToInt(ys), zsb = floorToInt(zs);
  double sq = static_cast<double>(xsb + ysb + zsb) * kSquish;
  double dx0 = x - (static_cast<double>(xsb) + sq);
  double dy0 = y - (static_cast<double>(ysb) + sq);
  double dz0 = z - (static_cast<double>(zsb) + sq);
  double fx = xs - static_cast<double>(xsb), fy = ys - static_cast<double>(ysb),
         fz = zs - static_cast<double>(zsb);
  double inSum = fx + fy + fz;
  int band = inSum <= 1 ? 0 : inSum <= 1.5 ? 1 : inSum < 2 ? 2 : 3;
  const Table& tab = kTables.t[orderOf(fx, fy, fz)][band];
  double value = 0;
  for (int i = 0; i < tab.n; i++) {
    const Candidate& c = tab.c[i];
    double dx = dx0 - c.ox, dy = dy0 - c.oy, dz = dz0 - c.oz;
    double attn = 2 - dx * dx - dy * dy - dz * dz;
    if (attn > 0) {
      attn *= attn;
      value += attn * attn * extrapolate(xsb + c.x, ysb + c.y, zsb + c.z, dx, dy, dz);
    }
  }
  return value / kNorm;
}

double OpenSimplex::EvalEveryPoint(double x, double y, double z) const {
  double so = (x + y + z) * kStretch;
  int64_t xsb = floorToInt(x + so), ysb = floorToInt(y + so), zsb = floorToInt(z + so);
  double value = 0;
  for (int a = -2; a <= 3; a++) {
    for (int b = -2; b <= 3; b++) {
      for (int c = -2; c <= 3; c++) {
        int64_t px = xsb + a, py = ysb + b, pz = zsb + c;
        double sq = static_cast<double>(px + py + pz) * kSquish;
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
  return (Eval(x, y, z) + 0.9871048542519545) * 0.506595297177236;
}

}  // namespace platform::noise
