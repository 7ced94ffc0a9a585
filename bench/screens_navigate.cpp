// Whole frames of a new game's star screen, map and zoom at the home port:
// the screen's Loop and Draw, then the hidden-line pass over what they
// queued, with all 72 stars visited and the first ship bought. Goal: a cached frame under 4 ms, every zoom frame from an
// empty mesh cache under 16 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "gfx/gfx.h"
#include "logic/stars/stars.h"
#include "lorrik/lorrik.h"
#include "lorrik/vpu/vpu.h"
#include "states/helpers/tests/screen.h"
#include "states/navigate/navigate.h"
#include "states/navigate/tests/start_game.h"
#include "ui/dev/dev.h"

namespace {

using states::navigate::MapState;
using states::navigate::ZoomState;

constexpr double kDt = 1.0 / 60;
const gfx::rect::Rect kView{-128, -128, 256, 256};
const lorrik::vpu::Rect kVpuView{-128, -128, 256, 256, 0};

struct Scene {
  models::GameP g;
  lorrik::vpu::VPU vpu;

  Scene() {
    lorrik::SetSingle(lorrik::New(nullptr));
    g = states::navigate::testing::NewStartGame(11);
    auto p = g->PlayerItem();
    for (auto& [n, it] : g->Items)
      if (it->IsLocation) p->Visited[n] = true;
    // A ship of the player's, so its pod goes and the neighbours open up.
    auto s = std::make_shared<models::Item>();
    s->IsShip = s->IsWarship = true;
    s->Klass = "cutter";
    s->Radius = 4;
    s->AtLocation = 1;
    s->OwnerN = s->SwarmTo = g->Player;
    s->TeamN = p->TeamN;
    g->Add(s);
    logic::stars::PodsSync(*g, 1);
  }
  ~Scene() { lorrik::SetSingle(nullptr); }

  size_t frame(double dt = kDt) {
    states::helpers::testing::ScreenTick(*g, kView, dt);
    return vpu.Process(kVpuView, lorrik::Instructions()).size();
  }
};

void steady(benchmark::State& state, Scene& sc) {
  for (int i = 0; i < 240; i++) sc.frame();  // meshes built, tables warm
  size_t lines = 0;
  for (auto _ : state) lines = sc.frame();
  state.counters["lines"] = static_cast<double>(lines);
}

void BM_FrameStarScreenNewGame(benchmark::State& state) {
  Scene sc;
  sc.g->State = states::navigate::NewStarState(sc.g.get());
  steady(state, sc);
}
BENCHMARK(BM_FrameStarScreenNewGame)->Unit(benchmark::kMillisecond);

void BM_FrameMapNewGame(benchmark::State& state) {
  Scene sc;
  auto m = std::dynamic_pointer_cast<MapState>(states::navigate::NewMapState(sc.g.get()));
  sc.g->State = m;
  sc.frame();
  // Point at a neighbour of the port, so its route is offered.
  auto star = sc.g->Get(sc.g->Get(1)->Routes.at(0));
  if (star->TmpRect) ui::dev::Event({lorrik::kMotion, 0, star->TmpRect->CenterX(), star->TmpRect->CenterY(), 0});
  steady(state, sc);
  if (!m->hover) state.SkipWithError("no star hovered");
}
BENCHMARK(BM_FrameMapNewGame)->Unit(benchmark::kMillisecond);

// 1/s = 31.25 - 30.25 p; 15.9 puts s just above 1/16.
constexpr double kJustAbove = (31.25 - 15.9) / 30.25;

void BM_FrameZoomNewGame(benchmark::State& state) {
  Scene sc;
  auto z = std::make_shared<ZoomState>(sc.g.get(), 1, 0.032, 1, nullptr);
  sc.g->State = z;
  z->t = kJustAbove;
  for (int i = 0; i < 10; i++) sc.frame(0);
  size_t lines = 0;
  for (auto _ : state) lines = sc.frame(0);
  state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_FrameZoomNewGame)->Unit(benchmark::kMillisecond);

// Every frame of a whole zoom, in or out, starting with no mesh built; the
// slowest zoom frame is what counts. The frame that hands over draws the
// next screen for the first time and builds what may not be built ahead
// (ship and star-port meshes take their colours from the shared random
// source), so it is reported apart. One untimed zoom first grows the
// engine's and the hidden-line pass's buffers, as any frame of play has.
void zoomFromEmpty(benchmark::State& state, bool in) {
  Scene sc;
  auto zoom = [&](double* worst, double* handover) {
    sc.g->Shapes.clear();
    auto next = in ? states::navigate::NewStarState(sc.g.get()) : states::navigate::NewMapState(sc.g.get());
    sc.g->State = in ? states::navigate::NewZoomState(sc.g.get(), 1, 0.032, 1, next)
                     : states::navigate::NewZoomState(sc.g.get(), 1, 1, 0.032, next);
    while (sc.g->State != next) {
      auto t0 = std::chrono::steady_clock::now();
      sc.frame();
      double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      double& slot = sc.g->State == next ? *handover : *worst;
      slot = std::max(slot, ms);
    }
  };
  double worst = 0, handover = 0, ignored = 0;
  zoom(&ignored, &ignored);
  for (auto _ : state) zoom(&worst, &handover);
  state.counters["worst_zoom_frame_ms"] = worst;
  state.counters["handover_frame_ms"] = handover;
}

void BM_FrameZoomInFromEmptyCache(benchmark::State& state) { zoomFromEmpty(state, true); }
BENCHMARK(BM_FrameZoomInFromEmptyCache)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FrameZoomOutFromEmptyCache(benchmark::State& state) { zoomFromEmpty(state, false); }
BENCHMARK(BM_FrameZoomOutFromEmptyCache)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
