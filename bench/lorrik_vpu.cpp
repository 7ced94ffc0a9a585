// The hidden-line pass on four synthetic scenes, one VPU reused frame after
// frame as the renderer does. Goal: every scene under 4 ms per frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "lorrik/vpu/vpu.h"

namespace {

using lorrik::vpu::Instruction;
using lorrik::vpu::Point;

// The view is a 256-unit square from -128 to 128 on both axes.
const lorrik::vpu::Rect kView{-128, -128, 256, 256, 0};

// Our own small generator so every machine builds the same scenes.
struct Rng {
  // The state starts at a fixed value, and each scene builder makes its own Rng, so every scene
  // comes out the same regardless of which scenes are built first.
  uint64_t s = 0x9e3779b97f4a7c15ull;
  float next() {  // [0, 1)
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    // The top 24 bits divided by 2^24 give at most (2^24 - 1)/2^24. A float holds 24 bits exactly,
    // so the result never rounds up to 1.
    return static_cast<float>(s >> 40) / static_cast<float>(1 << 24);
  }
  // The result maps [0, 1) onto [a, b).
  float in(float a, float b) { return a + (b - a) * next(); }
};

// Flat lines carry no face number, while z-lines and triangles carry face number f.
Instruction flat(uint32_t c, Point a, Point b) { return {lorrik::vpu::kFlatLine, c, a, b, {}, 0}; }
Instruction zline(uint32_t c, Point a, Point b, uint32_t f) { return {lorrik::vpu::kZLine, c, a, b, {}, f}; }
Instruction tri(Point a, Point b, Point c, uint32_t f) { return {lorrik::vpu::kTriangle, 0, a, b, c, f}; }

std::vector<Instruction> flatLines() {
  Rng r;
  std::vector<Instruction> out;
  // The 5,000 segments start anywhere in ±180, wider than the ±128 view, and reach up to 60
  // further on each axis, so many of them cross the view's edge or lie wholly outside it.
  for (int i = 0; i < 5000; i++) {
    Point a{r.in(-180, 180), r.in(-180, 180), 0};
    Point b{a.X + r.in(-60, 60), a.Y + r.in(-60, 60), 0};
    out.push_back(flat(0x55aaff, a, b));
  }
  return out;
}

// Twelve corners and twenty faces of an icosahedron.
struct Ico {
  float v[12][3];
  int f[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
                  {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
                  {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
  Ico() {
    // t is the golden ratio. The twelve points (±1, ±t, 0) and their cyclic shifts are scaled to
    // unit length, so multiplying by rad puts every corner at distance rad from the centre.
    const float t = (1 + std::sqrt(5.0f)) / 2;
    const float raw[12][3] = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                              {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    for (int i = 0; i < 12; i++) {
      float n = std::sqrt(raw[i][0] * raw[i][0] + raw[i][1] * raw[i][1] + raw[i][2] * raw[i][2]);
      for (int k = 0; k < 3; k++) v[i][k] = raw[i][k] / n;
    }
  }
};

// A galaxy view: 1,000 small bodies of 20 triangles and 10 edges each.
std::vector<Instruction> galaxy() {
  Rng r;
  Ico ico;
  std::vector<Instruction> out;
  // Face numbers start at 1 and each body takes 20 consecutive ones: body 0 uses 1 to 20 and body
  // 1 uses 21 to 40.
  uint32_t face = 1;
  for (int body = 0; body < 1000; body++) {
    float cx = r.in(-130, 130), cy = r.in(-130, 130), cz = r.in(-300, 100), rad = r.in(1, 4);
    auto corner = [&](int i) { return Point{cx + rad * ico.v[i][0], cy + rad * ico.v[i][1], cz + rad * ico.v[i][2]}; };
    for (int k = 0; k < 20; k++) out.push_back(tri(corner(ico.f[k][0]), corner(ico.f[k][1]), corner(ico.f[k][2]), face + k));
    for (int k = 0; k < 10; k++) {
      // The first edge of every second face, 0, 2, ..., 18, gives ten lines, each tagged with that
      // face's number.
      const int* f = ico.f[k * 2];
      out.push_back(zline(0x55aaff, corner(f[0]), corner(f[1]), face + k * 2));
    }
    face += 20;
  }
  return out;
}

// A planet seen close: a sphere of 2,500 quads filling the view's middle, and 3,000 of
// its edges.
std::vector<Instruction> closePlanet() {
  // The 50 by 50 grid runs theta from 0 to pi and phi from 0 to 2pi. The sphere of radius 125 is
  // centred at z = -300, so it nearly fills the ±128 view.
  const int rings = 50, segs = 50;
  const float rad = 125, pi = 3.14159265f;
  auto at = [&](int i, int j) {
    float th = pi * static_cast<float>(i) / rings, ph = 2 * pi * static_cast<float>(j) / segs;
    return Point{rad * std::sin(th) * std::cos(ph), rad * std::cos(th), rad * std::sin(th) * std::sin(ph) - 300};
  };
  std::vector<Instruction> out;
  int edges = 0;
  for (int i = 0; i < rings; i++) {
    for (int j = 0; j < segs; j++) {
      // Both triangles of a quad share one face number, running from 1 to 2,500.
      uint32_t face = static_cast<uint32_t>(i * segs + j + 1);
      Point a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
      out.push_back(tri(a, b, c, face));
      out.push_back(tri(a, c, d, face));
      // Every quad adds edge a-b, while a-d is skipped when (i + j) % 5 is 0. That gives 50 + 40 =
      // 90 edges per ring, so the 3,000 cap is reached about 34 rings in, and later rings get no
      // edges.
      if (edges < 3000) out.push_back(zline(0xaa8844, a, b, face)), edges++;
      if (edges < 3000 && (i + j) % 5 != 0) out.push_back(zline(0xaa8844, a, d, face)), edges++;
    }
  }
  return out;
}

// 200 tilted triangles each larger than the view, and 2,000 lines among them.
std::vector<Instruction> fullViewTris() {
  Rng r;
  std::vector<Instruction> out;
  for (int i = 0; i < 200; i++) {
    // The corners sit 2pi/3 apart on a circle of radius 900, so the triangle's inscribed circle
    // has radius 450 and covers the whole view. Each corner draws its own z, which tilts the
    // triangle.
    float a = r.in(0, 6.2831853f);
    auto corner = [&](float off) {
      return Point{900 * std::cos(a + off), 900 * std::sin(a + off), r.in(-400, 400)};
    };
    out.push_back(tri(corner(0), corner(2.0943951f), corner(4.1887902f), static_cast<uint32_t>(i + 1)));
  }
  for (int i = 0; i < 2000; i++) {
    // The lines start inside the view and all carry face number 1000.
    Point p{r.in(-128, 128), r.in(-128, 128), r.in(-400, 500)};
    Point q{p.X + r.in(-100, 100), p.Y + r.in(-100, 100), p.Z + r.in(-50, 50)};
    out.push_back(zline(0xffffff, p, q, 1000));
  }
  return out;
}

void run(benchmark::State& state, const std::vector<Instruction>& todos) {
  // One VPU is reused for every iteration, and pieces keeps the output size of the last one.
  lorrik::vpu::VPU vpu;
  size_t pieces = 0;
  for (auto _ : state) {
    pieces = vpu.Process(kView, todos).size();
    benchmark::DoNotOptimize(pieces);
  }
  state.counters["pieces"] = static_cast<double>(pieces);
}

// The scene is built when its argument is evaluated, before run's loop starts, so building it is
// never timed.
void BM_FlatLines(benchmark::State& s) { run(s, flatLines()); }
void BM_Galaxy(benchmark::State& s) { run(s, galaxy()); }
void BM_ClosePlanet(benchmark::State& s) { run(s, closePlanet()); }
void BM_FullViewTriangles(benchmark::State& s) { run(s, fullViewTris()); }

BENCHMARK(BM_FlatLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Galaxy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClosePlanet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullViewTriangles)->Unit(benchmark::kMillisecond);

}  // namespace
