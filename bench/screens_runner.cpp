// Journeys: the route search between the two farthest stars of a generated
// galaxy, and a whole frame of the player's fleet on a hop (tick, drawing,
// hidden-line pass). Goals: the route under 0.05 ms, the frame under 4 ms.
#include <benchmark/benchmark.h>

#include <cmath>

#include "actions/fly/fly.h"
#include "gfx/gfx.h"
#include "logic/flight/flight.h"
#include "logic/generate/generate.h"
#include "lorrik/lorrik.h"
#include "lorrik/vpu/vpu.h"
#include "platform/random.h"
#include "quiet.h"
#include "states/action/action.h"

namespace {

// Generation prints its progress; keep it off the report.
models::GameP galaxy() {
  bench::Quiet q;
  platform::random::Seed(1);
  return logic::generate::BuildGalaxy();
}

std::pair<int64_t, int64_t> farthest(const models::Game& g) {
  std::pair<int64_t, int64_t> best{0, 0};
  double bestD = -1;
  for (const auto& [a, ia] : g.Items) {
    if (!ia->IsLocation) continue;
    for (const auto& [b, ib] : g.Items) {
      if (!ib->IsLocation || b <= a) continue;
      double d = std::hypot(ia->X - ib->X, ia->Y - ib->Y);
      if (d > bestD) bestD = d, best = {a, b};
    }
  }
  return best;
}

void BM_RouteCalcFull(benchmark::State& state) {
  auto g = galaxy();
  auto [a, b] = farthest(*g);
  size_t hops = 0;
  for (auto _ : state) {
    auto r = logic::flight::RouteCalcFull(*g, nullptr, a, b);
    hops = r ? r->size() - 1 : 0;
    benchmark::DoNotOptimize(r);
  }
  state.counters["hops"] = double(hops);
}
BENCHMARK(BM_RouteCalcFull)->Unit(benchmark::kMicrosecond);

// A fleet of one ship of each class and the pod leaving the port.
void BM_FrameFlyActionMixedFleet(benchmark::State& state) {
  lorrik::SetSingle(lorrik::New(nullptr));
  auto g = galaxy();
  auto port = g->Get(1);
  auto add = [&](auto f) {
    auto it = std::make_shared<models::Item>();
    f(*it);
    g->Add(it);
    return it;
  };
  auto team = add([](models::Item& t) { t.IsTeam = true; t.Name = "you"; t.Color = 0x55AAFF; });
  auto player = add([&](models::Item& p) {
    p.IsActor = true;
    p.TeamN = team->N;
    p.AtLocation = 1;
    p.X = port->X;
    p.Y = port->Y;
  });
  g->Player = player->N;
  const char* fleet[] = {"pod", "brig", "frigate", "warShip", "cutter", "sloop"};
  for (int i = 0; i < 6; i++) {
    add([&](models::Item& s) {
      s.Klass = fleet[i];
      s.IsPod = i == 0;
      s.IsShip = i > 0;
      s.IsWarship = i > 0;
      s.OwnerN = s.SwarmTo = player->N;
      s.TeamN = team->N;
      s.AtLocation = 1;
      s.Radius = i == 0 ? 0.5 : 2 + i;
      s.X = port->X + 10 * std::cos(i);
      s.Y = port->Y + 10 * std::sin(i);
      s.Color = 0x55AAFF;
    });
  }
  // A journey of at least two hops from the port.
  auto [a, b] = farthest(*g);
  auto route = logic::flight::RouteCalcFull(*g, nullptr, 1, a == 1 ? b : a);
  if (!route || route->size() < 3 || !logic::flight::Begin(*g, player->N, *route)) {
    state.SkipWithError("no journey");
    return;
  }
  auto fly = actions::fly::NewAction(g.get(), player->N);
  auto runner = states::action::NewState(g.get(), [] {}, {fly});
  g->State = runner;
  runner->rebuild();
  runner->Loop(1.0 / 60);
  lorrik::vpu::VPU vpu;
  const lorrik::vpu::Rect view{-128, -128, 256, 256, 0};
  size_t pieces = 0;
  for (auto _ : state) {
    lorrik::ClearInstructions();
    gfx::Reset();
    runner->t = 0.4 * runner->maxT;  // held mid-hop
    runner->Loop(1.0 / 60);
    runner->Draw({-128, -128, 256, 256});
    pieces = vpu.Process(view, lorrik::Instructions()).size();
  }
  state.counters["pieces"] = double(pieces);
  state.counters["instructions"] = double(lorrik::Instructions().size());
  lorrik::SetSingle(nullptr);
}
BENCHMARK(BM_FrameFlyActionMixedFleet)->Unit(benchmark::kMillisecond);

}  // namespace
