// Drawing a depth-12 sphere per frame: every face tested, visible edges and
// occluders projected and queued. The camera turns a little each iteration.
#include <benchmark/benchmark.h>

#include <functional>

#include "art/shapes/shapes.h"
#include "gfx/gfx.h"
#include "lorrik/lorrik.h"

namespace {

// The depth-12 sphere, its palette, its colours and Calc are all set up once before timing, so
// each iteration measures only the transform setup and Draw.
void drawSphere(benchmark::State& state, const std::function<std::unique_ptr<gfx::Shape>(int)>& build) {
  lorrik::SetSingle(lorrik::New(nullptr));
  auto s = build(12);
  s->Palette = {0, 0x224466, 0x4488cc, 0x66aaee, 0x88ccff, 0x335577};
  s->SetColors(2, 3, 1);
  s->Calc();
  double a = 0;
  size_t queued = 0;
  for (auto _ : state) {
    lorrik::ClearInstructions();
    // Reset comes first in every iteration so the transforms do not pile up from frame to frame;
    // after it the camera is set, then the two rotations, then the scale.
    gfx::Reset();
    gfx::LookAt({0, 60, 300}, {0, 0, 0}, {0, 1, 0});
    gfx::RotateY(a);
    gfx::RotateX(a * 0.3);
    gfx::Scale(100);
    s->Draw();
    queued = lorrik::Instructions().size();
    benchmark::DoNotOptimize(queued);
    // The angle advances 0.01 per frame, so after 100 iterations it reaches 1, with a different
    // side of the sphere facing the camera each frame.
    a += 0.01;
  }
  state.counters["faces"] = static_cast<double>(s->Faces.size());
  // queued holds the instruction count of the last frame drawn.
  state.counters["instructions"] = static_cast<double>(queued);
  lorrik::SetSingle(nullptr);
}

// The three benchmarks share one body and differ only in the sphere builder they pass.
void BM_DrawGeodesic12(benchmark::State& state) { drawSphere(state, art::shapes::NewGeodesicSphere); }
void BM_DrawHexasphere12(benchmark::State& state) { drawSphere(state, art::shapes::NewHexasphere); }
void BM_DrawUVSphere12(benchmark::State& state) { drawSphere(state, art::shapes::NewUVSphere); }

BENCHMARK(BM_DrawGeodesic12)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawHexasphere12)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawUVSphere12)->Unit(benchmark::kMicrosecond);

}  // namespace
