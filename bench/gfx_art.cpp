// Noise, and building and drawing planets.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "art/planets/palette.h"
#include "art/planets/planets.h"
#include "art/shapes/shapes.h"
#include "gfx/gfx.h"
#include "lorrik/lorrik.h"
#include "platform/noise.h"

namespace {

// The art's xorshift generator (the game's own one is a layer up).
class Xorshift : public art::planets::RNG {
 public:
  explicit Xorshift(uint32_t seed) : k(seed) {}
  uint32_t k;
  double Float64() override { return static_cast<double>(Int()) / 2147483648.0; }
  int64_t Int() override {
    k ^= k << 13;
    k ^= k >> 17;
    k ^= k << 5;
    return k & 0x7fffffff;
  }
  int64_t Intn(int64_t n) override { return Int() % n; }
  int64_t Random(int64_t min, int64_t max) override { return min + Int() % (max - min); }
  double Randomf(double min, double max) override {
    return min + static_cast<double>(Int()) / 2147483647.0 * (max - min);
  }
};

using Maker = std::unique_ptr<gfx::Shape> (*)(art::planets::RNG&, int);
const Maker kMakers[] = {art::planets::NewTerra,  art::planets::NewGaseous, art::planets::NewLayered,
                         art::planets::NewRivers, art::planets::NewRocky,   art::planets::NewRough};

void BM_NoiseEval(benchmark::State& state) {
  platform::noise::OpenSimplex n(1234);
  double x = 0.1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(n.Eval(x, x * 0.7, x * 1.3));
    x += 0.013;
  }
}
BENCHMARK(BM_NoiseEval);

// Seeds whose planet starts from sphere kind k (0 geodesic, 1 hexasphere, 2
// latitude-longitude): the first draw seeds the noise, the second picks it.
std::vector<uint32_t> seedsFor(int k, size_t count) {
  std::vector<uint32_t> out;
  for (uint32_t seed = 1; out.size() < count; seed++) {
    Xorshift rng(seed);
    rng.Int();
    if (rng.Intn(3) == k) out.push_back(seed);
  }
  return out;
}

// Planet kind 0..5 at a scale from one sphere kind, a few seeds cycled.
void BM_BuildPlanet(benchmark::State& state) {
  Maker make = kMakers[state.range(0)];
  int scale = static_cast<int>(state.range(1));
  const std::vector<uint32_t> seeds = seedsFor(static_cast<int>(state.range(2)), 4);
  size_t i = 0;
  for (auto _ : state) {
    Xorshift rng(seeds[i]);
    auto s = make(rng, scale);
    s->Palette = art::planets::GenPal(rng);
    benchmark::DoNotOptimize(s.get());
    i = (i + 1) % seeds.size();
  }
}
BENCHMARK(BM_BuildPlanet)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {4, 8, 12}, {0, 1, 2}})
    ->ArgNames({"kind", "scale", "sphere"})
    ->Unit(benchmark::kMillisecond);

// The bare sphere a planet starts from (0 geodesic, 1 hexasphere, 2
// latitude-longitude), for comparison with the whole build.
void BM_Sphere(benchmark::State& state) {
  using Maker0 = std::unique_ptr<gfx::Shape> (*)(int);
  const Maker0 makers[] = {art::shapes::NewGeodesicSphere, art::shapes::NewHexasphere, art::shapes::NewUVSphere};
  for (auto _ : state) benchmark::DoNotOptimize(makers[state.range(0)](static_cast<int>(state.range(1))).get());
}
BENCHMARK(BM_Sphere)->ArgsProduct({{0, 1, 2}, {4, 8, 12}})->ArgNames({"sphere", "depth"})->Unit(benchmark::kMillisecond);

// The heaviest level-2 planet per sphere kind: seeds chosen so each sphere
// maker is used (draw 2 of the seed's sequence picks it).
void BM_DrawPlanet(benchmark::State& state) {
  lorrik::SetSingle(lorrik::New(nullptr));
  Xorshift rng(static_cast<uint32_t>(state.range(1)));
  auto s = kMakers[state.range(0)](rng, 12);
  s->Palette = art::planets::GenPal(rng);
  gfx::Reset();
  gfx::Scale(100);
  gfx::RotateX(0.4);
  for (auto _ : state) {
    lorrik::ClearInstructions();
    s->Draw();
    benchmark::DoNotOptimize(lorrik::Instructions().size());
  }
  state.counters["faces"] = static_cast<double>(s->Faces.size());
  state.counters["instructions"] = static_cast<double>(lorrik::Instructions().size());
  lorrik::SetSingle(nullptr);
}
BENCHMARK(BM_DrawPlanet)
    ->ArgsProduct({{1, 5}, {1, 2, 3, 4, 5, 6}})
    ->ArgNames({"kind", "seed"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
