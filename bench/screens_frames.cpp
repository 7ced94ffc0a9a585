// Whole frames of a late game, the ones a player sees most: every star
// visited, satellites at several stars, a fleet of six war ships against
// every rival. Each frame is what the engine does on the loop thread and in
// Paint short of the GL rasterisation: the screen's tick and drawing, the
// hidden-line pass and the glow quads' vertices. Goal: under 4 ms each, and
// a steady frame allocates nothing (the "allocs" counter).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "actions/battle/battle.h"
#include "actions/fly/fly.h"
#include "data/satellites.h"
#include "data/ships.h"
#include "draw/tests/late.h"
#include "flow/save.h"
#include "gfx/gfx.h"
#include "logic/flight/flight.h"
#include "lorrik/lorrik.h"
#include "lorrik/vpu/vpu.h"
#include "lorrik/zgfx.h"
#include "main/driver.h"
#include "platform/count_new.h"
#include "platform/random.h"
#include "quiet.h"
#include "states/action/action.h"
#include "states/navigate/navigate.h"
#include "states/ships/ships.h"
#include "ui/dev/dev.h"

namespace {

constexpr double kDt = 1.0 / 60;
const gfx::rect::Rect kView{-128, -128, 256, 256};
const lorrik::vpu::Rect kVpuView{-128, -128, 256, 256, 0};

models::ItemP add(models::Game& g, const std::function<void(models::Item&)>& f) {
  auto it = std::make_shared<models::Item>();
  f(*it);
  g.Add(it);
  return it;
}

// The late galaxy with the player's fleet made six war ships, goat ranches
// at four buildable stars, and every rival beast at the player's star.
struct Late {
  models::GameP g;
  int64_t battleStar = 0;
  lorrik::vpu::VPU vpu;
  lorrik::ZGfx glow;
  lorrik::Sprite line;

  Late() {
    lorrik::SetSingle(lorrik::New(nullptr));
    {
      bench::Quiet q;  // generation's progress lines
      g = draw::testing::LateGalaxy(11);
    }
    auto& G = *g;
    auto me = G.PlayerItem();
    std::vector<int64_t> gone;
    for (const auto& [n, it] : G.Items)
      if (it->IsShip && it->OwnerN == G.Player) gone.push_back(n);
    for (int64_t n : gone) G.Del(n);
    const auto& war = data::GetShip("warShip");
    for (int i = 0; i < 6; i++)
      add(G, [&](models::Item& s) {
        s.IsShip = s.IsWarship = true;
        s.Klass = "warShip";
        s.Name = war.Name;
        s.Attack = war.Attack;
        s.Shield = war.Shield;
        s.HoldSize = war.HoldSize;
        s.Radius = war.Radius;
        s.OwnerN = s.SwarmTo = G.Player;
        s.TeamN = me->TeamN;
        s.AtLocation = 1;
        s.X = me->X + i;
        s.Y = me->Y;
        s.Color = me->Color;
        s.Inventory = {{"bananas", 3}};
      });
    logic::stars::PodsSync(G, 1);

    int ranches = 0;
    for (const auto& [n, it] : G.Items) {
      if (!it->IsBuildable || logic::calc::SatelliteAt(G, n) || ranches >= 3) continue;
      ranches++;
      it->TeamN = me->TeamN;
      const auto& kit = data::SATELLITES().at("goatRanch");
      add(G, [&](models::Item& s) {
        s.IsSatellite = true;
        s.Klass = "goatRanch";
        s.OwnerN = G.Player;
        s.TeamN = me->TeamN;
        s.AtLocation = n;
        s.Imports = kit.Imports;
        s.Exports = kit.Exports;
        s.Production = kit.Production;
        s.Limits = kit.Limits;
        s.X = it->X + 1;
        s.Y = it->Y;
        s.Radius = 0.5;
        s.Color = me->Color;
      });
    }

    // The rivals: 24 beasts, as a new game has, all at one neighbour of the port.
    battleStar = G.Get(1)->Routes.at(0);
    auto star = G.Get(battleStar);
    int64_t bots = add(G, [](models::Item& t) {
                     t.IsTeam = true;
                     t.Name = "bots";
                     t.Color = 0xFFAA55;
                   })->N;
    const auto& beast = data::GetShip("beast");
    for (int i = 0; i < 24; i++) {
      auto s = add(G, [&](models::Item& s) {
        s.IsShip = s.IsActor = s.IsWarship = true;
        s.TeamN = bots;
        s.Color = 0xFFAA55;
        s.Coins = 1000;
        s.AtLocation = battleStar;
        s.X = star->X + 2;
        s.Y = star->Y + i * 0.1;
        s.Klass = "beast";
        s.Name = beast.Name;
        s.Attack = beast.Attack;
        s.Shield = beast.Shield;
        s.HoldSize = beast.HoldSize;
        s.Radius = beast.Radius;
      });
      s->OwnerN = s->N;
    }
    logic::hints::CalcHints(G);
    ui::dev::Clear();
  }
  ~Late() {
    g->State = nullptr;
    lorrik::SetSingle(nullptr);
  }

  // The glow vertices of what the hidden-line pass kept.
  size_t paint() {
    const auto& lines = vpu.Process(kVpuView, lorrik::Instructions());
    for (const auto& l : lines) lorrik::drawFancyLineZ(glow, &line, l.P1.X, l.P1.Y, 0, l.P2.X, l.P2.Y, 0, l.Color, 255);
    size_t n = glow.data.size();
    glow.data.clear();
    return n;
  }
  // One frame of the current screen, as Main::Tick runs it.
  size_t frame(double dt = kDt) {
    lorrik::ClearInstructions();
    gfx::Reset();
    models::StateP s = g->State;
    g->T += dt;
    if (s) s->Loop(dt);
    if (models::StateP d = g->State) d->Draw(kView);
    ui::dev::Tick();
    return paint();
  }
};

// Warm frames first (meshes built, buffers grown), then the timed ones; the
// allocations of one more steady frame are reported.
void steady(benchmark::State& state, Late& w, const std::function<size_t()>& frame) {
  platform::countnew::counting = false;
  for (int i = 0; i < 120; i++) frame();
  size_t vertices = 0;
  for (auto _ : state) vertices = frame();
  long before = platform::countnew::allocations.load();
  platform::countnew::counting = true;
  frame();
  platform::countnew::counting = false;
  state.counters["allocs"] = double(platform::countnew::allocations.load() - before);
  state.counters["vertex_floats"] = double(vertices);
  (void)w;
}

void BM_FrameMap(benchmark::State& state) {
  Late w;
  w.g->State = states::navigate::NewMapState(w.g.get());
  w.frame();
  auto star = w.g->Get(w.battleStar);
  if (star->TmpRect) ui::dev::Event({lorrik::kMotion, 0, star->TmpRect->CenterX(), star->TmpRect->CenterY(), 0});
  steady(state, w, [&] { return w.frame(); });
}
BENCHMARK(BM_FrameMap)->Unit(benchmark::kMillisecond);

// Where the most of the galaxy is drawn closest: the scale just above the
// map's level-of-detail step.
void BM_FrameZoom(benchmark::State& state) {
  Late w;
  auto z = std::make_shared<states::navigate::ZoomState>(w.g.get(), 1, 0.032, 1, nullptr);
  w.g->State = z;
  z->t = (31.25 - 15.9) / 30.25;
  steady(state, w, [&] { return w.frame(0); });
}
BENCHMARK(BM_FrameZoom)->Unit(benchmark::kMillisecond);

void BM_FrameStarScreen(benchmark::State& state) {
  Late w;
  w.g->State = states::navigate::NewStarState(w.g.get());
  steady(state, w, [&] { return w.frame(); });
}
BENCHMARK(BM_FrameStarScreen)->Unit(benchmark::kMillisecond);

void BM_FrameShipyard(benchmark::State& state) {
  Late w;
  w.g->State = states::ships::NewBuyState(w.g.get(), states::navigate::NewStarState(w.g.get()));
  steady(state, w, [&] { return w.frame(); });
}
BENCHMARK(BM_FrameShipyard)->Unit(benchmark::kMillisecond);

// The fleet mid-hop to the rivals' star, in the chase camera.
void BM_FrameFlyAction(benchmark::State& state) {
  Late w;
  auto& g = *w.g;
  if (!logic::flight::Begin(g, g.Player, {1, w.battleStar})) {
    state.SkipWithError("no hop");
    return;
  }
  auto fly = actions::fly::NewAction(w.g.get(), g.Player);
  auto runner = std::make_shared<states::action::ActionState>(w.g.get(), [] {}, std::vector{fly});
  g.State = runner;
  runner->rebuild();
  runner->Loop(0);
  steady(state, w, [&] {
    runner->t = 0.4 * runner->maxT;  // held mid-hop
    return w.frame();
  });
}
BENCHMARK(BM_FrameFlyAction)->Unit(benchmark::kMillisecond);

// Six war ships against all 24 rivals, mid-way through the first phase.
void BM_FrameBattle(benchmark::State& state) {
  Late w;
  auto& g = *w.g;
  draw::testing::MoveTo(g, w.battleStar);
  platform::random::Seed(2);
  auto a = actions::battle::NewAction(w.g.get(), g.Player, w.battleStar);
  auto& b = static_cast<actions::battle::BattleAction&>(*a);
  auto runner = std::make_shared<states::action::ActionState>(w.g.get(), [] {}, std::vector{a});
  g.State = runner;
  runner->rebuild();
  runner->Loop(0);
  double t = 0.5 / double(b.NumPhases);
  steady(state, w, [&] {
    runner->t = t * runner->maxT;  // held there: no phase is applied
    return w.frame();
  });
}
BENCHMARK(BM_FrameBattle)->Unit(benchmark::kMillisecond);

// Launch to the first frame drawn with a save to load: the static tables,
// Main::Reset reading save.tsv, and one frame (no window).
void BM_StartUpFromSave(benchmark::State& state) {
  std::string bytes;
  {
    Late w;
    bytes = flow::serialize(*w.g);
  }
  for (auto _ : state) {
    korvane::Driver d(1);
    {
      std::FILE* f = std::fopen(d.SavePath().c_str(), "wb");
      std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
    }
    auto t0 = std::chrono::steady_clock::now();
    d.Start();
    d.Tick();
    lorrik::vpu::VPU vpu;
    benchmark::DoNotOptimize(vpu.Process(kVpuView, lorrik::Instructions()).size());
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  state.counters["save_bytes"] = double(bytes.size());
}
BENCHMARK(BM_StartUpFromSave)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
