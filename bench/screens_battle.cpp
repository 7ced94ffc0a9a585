// Battles: the simulation with its reports at three sizes, and a whole frame
// of a battle at a close-up star (tick, drawing, hidden-line pass); whole
// frames of the shipyard's twelve turning models and of the war ship's preview.
// Goals: 24 rivals against twelve ships under 0.15 ms, 48 a side under 1 ms,
// every frame under 4 ms.
#include <benchmark/benchmark.h>

#include "actions/battle/battle.h"
#include "actions/battle/tests/world.h"
#include "gfx/gfx.h"
#include "lorrik/lorrik.h"
#include "lorrik/vpu/vpu.h"
#include "platform/random.h"
#include "states/action/action.h"
#include "states/ships/ships.h"
#include "states/ships/tests/screens.h"

namespace {

using testworld::World;

// The player's ships of the given classes against that many beasts.
void muster(World& w, int64_t wars, int64_t cutters, int64_t beasts) {
  for (int64_t i = 0; i < wars; i++) w.ship("warShip");
  for (int64_t i = 0; i < cutters; i++) w.ship("cutter");
  for (int64_t i = 0; i < beasts; i++) w.beast();
}

void simulate(benchmark::State& state, World& w) {
  platform::random::Seed(1);
  int64_t shots = 0;
  for (auto _ : state) {
    auto a = actions::battle::NewAction(w.g.get(), w.player, w.star);
    shots = int64_t(static_cast<actions::battle::BattleAction&>(*a).BattleEvents.size());
    benchmark::DoNotOptimize(a);
  }
  state.counters["shots"] = double(shots);
}

void BM_Battle24Rivals(benchmark::State& state) {
  World w;
  muster(w, 6, 6, 24);
  simulate(state, w);
}
BENCHMARK(BM_Battle24Rivals);

void BM_Battle48ASide(benchmark::State& state) {
  World w;
  muster(w, 12, 36, 48);
  simulate(state, w);
}
BENCHMARK(BM_Battle48ASide);

// Shields no shot gets through: the battle runs to its shot cap.
void BM_BattleCapped(benchmark::State& state) {
  World w;
  w.ship("brig")->Shield = 1'000'000'000'000'000;
  w.beast()->Shield = 1'000'000'000'000'000;
  simulate(state, w);
}
BENCHMARK(BM_BattleCapped)->Unit(benchmark::kMillisecond);

// Six war ships and six cutters against 24 beasts.
void BM_FrameBattle24Rivals(benchmark::State& state) {
  lorrik::SetSingle(lorrik::New(nullptr));
  World w;
  muster(w, 6, 6, 24);
  platform::random::Seed(2);
  auto a = actions::battle::NewAction(w.g.get(), w.player, w.star);
  auto& b = static_cast<actions::battle::BattleAction&>(*a);
  // Mid-way through the first phase: every first shot's laser is on screen.
  double t = 0.5 / double(b.NumPhases);
  lorrik::vpu::VPU vpu;
  const lorrik::vpu::Rect view{-128, -128, 256, 256, 0};
  size_t pieces = 0;
  auto runner = std::make_shared<states::action::ActionState>(w.g.get(), [] {}, std::vector{a});
  w.g->State = runner;
  runner->rebuild();
  runner->Loop(0);
  for (auto _ : state) {
    lorrik::ClearInstructions();
    gfx::Reset();
    runner->t = t * runner->maxT;  // held there: no phase is applied
    runner->Loop(1.0 / 60);
    runner->Draw({-128, -128, 256, 256});
    pieces = vpu.Process(view, lorrik::Instructions()).size();
  }
  state.counters["pieces"] = double(pieces);
  lorrik::SetSingle(nullptr);
}
BENCHMARK(BM_FrameBattle24Rivals)->Unit(benchmark::kMillisecond);

// One whole frame of the current screen: tick, drawing, hidden-line pass.
void screenFrames(benchmark::State& state, World& w) {
  auto& g = *w.g;
  lorrik::vpu::VPU vpu;
  const lorrik::vpu::Rect view{-128, -128, 256, 256, 0};
  size_t pieces = 0;
  for (auto _ : state) {
    lorrik::ClearInstructions();
    gfx::Reset();
    g.T += 1.0 / 60;
    g.State->Loop(1.0 / 60);
    g.State->Draw({-128, -128, 256, 256});
    pieces = vpu.Process(view, lorrik::Instructions()).size();
  }
  state.counters["pieces"] = double(pieces);
}

// The shipyard at a bare star, the player with no ship yet.
void BM_FrameShipyardBareStar(benchmark::State& state) {
  lorrik::SetSingle(lorrik::New(nullptr));
  World w;
  w.g->State = states::ships::NewBuyState(w.g.get(), std::make_shared<shiptest::Prev>());
  screenFrames(state, w);
  w.g->State = nullptr;
  lorrik::SetSingle(nullptr);
}
BENCHMARK(BM_FrameShipyardBareStar)->Unit(benchmark::kMillisecond);

void BM_FrameShipPreview(benchmark::State& state) {
  lorrik::SetSingle(lorrik::New(nullptr));
  World w;
  w.me().Coins = 3'000'000;
  w.g->State = states::ships::NewBuyState(w.g.get(), std::make_shared<shiptest::Prev>());
  shiptest::click(*w.g, "warShip");
  screenFrames(state, w);
  w.g->State = nullptr;
  lorrik::SetSingle(nullptr);
}
BENCHMARK(BM_FrameShipPreview)->Unit(benchmark::kMillisecond);

}  // namespace
