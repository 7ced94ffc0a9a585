// The turn outside its animation and the save file, on a late-game galaxy.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "data/satellites.h"
#include "data/ships.h"
#include "draw/tests/late.h"
#include "flow/flow.h"
#include "flow/save.h"
#include "flow/turnsave.h"
#include "logic/hints/hints.h"
#include "logic/misc/misc.h"
#include "lorrik/lorrik.h"
#include "quiet.h"

namespace {

// The late galaxy with the rival fleet, the postcard quests and more
// satellites: some 130 items.
models::GameP lateGame() {
  bench::Quiet q;
  models::GameP g = draw::testing::LateGalaxy(11);
  std::vector<models::ItemP> stars;
  for (const auto& [n, it] : g->Items)
    if (it->IsLocation) stars.push_back(it);
  auto bots = std::make_shared<models::Item>();
  bots->IsTeam = true;
  bots->Name = "bots";
  bots->Color = 0xFFAA55;
  g->Add(bots);
  const auto& beast = data::GetShip("beast");
  for (int i = 0; i < 24; i++) {
    auto at = stars[size_t(i * 3) % stars.size()];
    auto [x, y] = logic::misc::Nearby(*at, 2);
    auto s = std::make_shared<models::Item>();
    s->IsShip = s->IsActor = s->HasLogic = true;
    s->TeamN = bots->N;
    s->Coins = 1000;
    s->AtLocation = at->N;
    s->X = x;
    s->Y = y;
    s->LogicFunc = s->Klass = "beast";
    s->Name = beast.Name;
    s->Attack = beast.Attack;
    s->Shield = beast.Shield;
    s->Radius = beast.Radius;
    s->IsWarship = beast.IsWarship;
    s->OwnerN = g->Add(s);
  }
  for (int i = 0; i < 7; i++) {
    auto q = std::make_shared<models::Item>();
    q->IsQuest = true;
    q->AtLocation = stars[size_t(5 + i * 7) % stars.size()]->N;
    q->QuestRequires = {{"coins", 1}};
    q->QuestResults = {{"postcard", 1}, {"coins", -1}};
    q->QuestText = "Buy a postcard from " + stars[size_t(5 + i * 7) % stars.size()]->Name + ".";
    q->QuestShortText = "buy postcard";
    g->Add(q);
  }
  const auto& kit = data::SATELLITES().begin()->second;
  for (int i = 0; i < 6; i++) {
    auto at = stars[size_t(10 + i * 9) % stars.size()];
    auto s = std::make_shared<models::Item>();
    s->IsSatellite = true;
    s->OwnerN = g->Player;
    s->AtLocation = at->N;
    s->Production = kit.Production;
    s->Limits = kit.Limits;
    s->ProductionRate = 3;
    s->Inventory = {{"goats", 5}, {"apples", 40}};
    s->X = at->X + 1;
    s->Y = at->Y;
    s->Radius = 0.5;
    g->Add(s);
  }
  logic::hints::CalcHints(*g);
  return g;
}

struct Setup {
  models::GameP g;
  std::string dir;
  Setup() {
    lorrik::SetSingle(lorrik::New(nullptr));
    g = lateGame();
    dir = std::filesystem::temp_directory_path() / ("korvane-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    flow::Options().dir = dir;
  }
  ~Setup() { std::filesystem::remove_all(dir); }
};

Setup& setup() {
  static Setup s;
  return s;
}

// A file of exactly the size bound, as what the game last read: the check
// before a turn's save reads it all and compares it with that.
const std::string& atBound() {
  static const std::string path = [] {
    const std::string bytes = flow::serialize(*setup().g);
    std::string big;
    big.reserve(flow::kMaxSaveBytes);
    while (big.size() < flow::kMaxSaveBytes) big.append(bytes, 0, flow::kMaxSaveBytes - big.size());
    std::string at = setup().dir + "/at-bound.tsv";
    std::FILE* f = std::fopen(at.c_str(), "wb");
    if (!f || std::fwrite(big.data(), 1, big.size(), f) != big.size()) at.clear();
    if (f) std::fclose(f);
    return at;
  }();
  return path;
}

// Everything a turn does besides playing its animation: hints, the rivals'
// planning and batching, production, the save and the next star screen.
// The save as the turn engine makes it (save 1 and 2: what is at save.tsv
// first compared with what the game last read or wrote there; 2: that is a
// file at the size bound), or flow::Save alone (0).
void BM_Turn(benchmark::State& state) {
  auto& s = setup();
  models::Game& g = *s.g;
  const int64_t save = state.range(1);
  flow::Options().flush = false;
  if (auto err = flow::Save(flow::SavePath(), g)) state.SkipWithError(err.Text().c_str());
  std::string big;
  if (save == 2) {
    bool missing = false;
    auto err = flow::ReadBytes(atBound(), &big, &missing);
    if (err || big.size() != flow::kMaxSaveBytes) state.SkipWithError("no file at the bound");
  }
  flow::Options().flush = state.range(0) != 0;
  for (auto _ : state) {
    if (save == 2) {
      state.PauseTiming();
      ::unlink(flow::SavePath().c_str());
      if (::link(atBound().c_str(), flow::SavePath().c_str()) != 0) state.SkipWithError("link failed");
      flow::Options().reference = big;
      state.ResumeTiming();
    }
    logic::hints::CalcHints(g);
    flow::preTurn(g);
    g.Actions.clear();
    g.Battles.clear();
    flow::postTurn(g);
    g.Turn++;
    auto err = save == 0 ? flow::Save(flow::SavePath(), g) : flow::SaveTurn(g);
    if (err) state.SkipWithError(err.Text().c_str());
    g.State = flow::toNavigate(g);
    benchmark::DoNotOptimize(g.State);
  }
  flow::Options().flush = true;
  state.counters["items"] = double(g.Items.size());
}
BENCHMARK(BM_Turn)
    ->ArgNames({"flush", "save"})
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->Unit(benchmark::kMicrosecond);

void BM_Serialize(benchmark::State& state) {
  auto& s = setup();
  for (auto _ : state) benchmark::DoNotOptimize(flow::serialize(*s.g));
  state.counters["bytes"] = double(flow::serialize(*s.g).size());
}
BENCHMARK(BM_Serialize)->Unit(benchmark::kMicrosecond);

void BM_Load(benchmark::State& state) {
  auto& s = setup();
  flow::Options().flush = false;
  flow::Save(flow::SavePath(), *s.g);
  flow::Options().flush = true;
  for (auto _ : state) {
    flow::Loaded l = flow::Load(flow::SavePath());
    if (l.err) state.SkipWithError(l.err.Text().c_str());
    benchmark::DoNotOptimize(l.game);
  }
}
BENCHMARK(BM_Load)->Unit(benchmark::kMicrosecond);

void BM_Save(benchmark::State& state) {
  auto& s = setup();
  flow::Options().flush = state.range(0) != 0;
  for (auto _ : state) benchmark::DoNotOptimize(flow::Save(flow::SavePath(), *s.g));
  flow::Options().flush = true;
}
BENCHMARK(BM_Save)->ArgName("flush")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
