// Whole galaxy frames of a late game (all 72 stars visited, meshes cached):
// ItemsDraw and the overlay, then the hidden-line pass over what they queued.
#include <benchmark/benchmark.h>

#include "draw/tests/late.h"
#include "lorrik/lorrik.h"
#include "lorrik/vpu/vpu.h"
#include "quiet.h"

namespace {

const lorrik::vpu::Rect kView{-192, -128, 384, 256, 0};

template <typename Draw>
void frames(benchmark::State& state, Draw draw) {
  lorrik::SetSingle(lorrik::New(nullptr));
  gfx::Reset();
  models::GameP g;
  {
    bench::Quiet q;  // generation's progress lines
    g = draw::testing::LateGalaxy();
  }
  lorrik::vpu::VPU vpu;
  size_t queued = 0, pieces = 0;
  auto frame = [&] {
    lorrik::ClearInstructions();
    g->T += 1.0 / 60;
    draw(*g);
    queued = lorrik::Instructions().size();
    pieces = vpu.Process(kView, lorrik::Instructions()).size();
  };
  frame();  // meshes built and cached
  for (auto _ : state) {
    frame();
    benchmark::DoNotOptimize(pieces);
  }
  state.counters["instructions"] = static_cast<double>(queued);
  state.counters["lines"] = static_cast<double>(pieces);
  lorrik::SetSingle(nullptr);
}

void BM_FrameGalaxyMap(benchmark::State& state) {
  frames(state, [](models::Game& g) { draw::testing::GalaxyFrame(g, draw::MapScale, 0, 0, 0, true); });
}

// The zoom from the map toward the player's star, just past 1/16: every
// visited star shows its level-0 planet.
void BM_FrameGalaxyZoom(benchmark::State& state) {
  frames(state, [](models::Game& g) {
    auto here = g.Get(g.PlayerItem()->AtLocation);
    // 1/s linear in p from 1/0.032 to 1: p where s is 0.0626.
    double s = 0.0626, p = (1 / draw::MapScale - 1 / s) / (1 / draw::MapScale - 1);
    draw::testing::GalaxyFrame(g, s, p * here->X, p * here->Y, here->N, false);
  });
}

void BM_FrameStarPanels(benchmark::State& state) {
  frames(state, [](models::Game& g) { draw::testing::StarFrame(g); });
}

}  // namespace

BENCHMARK(BM_FrameGalaxyMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameGalaxyZoom)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameStarPanels)->Unit(benchmark::kMillisecond);
