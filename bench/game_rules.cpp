// The rules that run every tick or at every turn step: galaxy generation,
// item movement, circle separation and hints.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

#include "logic/generate/generate.h"
#include "logic/hints/hints.h"
#include "logic/items/items.h"
#include "logic/misc/misc.h"
#include "logic/swarm/swarm.h"
#include "platform/random.h"
#include "quiet.h"

namespace {

using models::Item;
using models::ItemP;

// Standard output is sent to /dev/null while q lives, so generation's progress lines stay out of
// the report.
models::GameP galaxy() {
  bench::Quiet q;
  return logic::generate::BuildGalaxy();
}

// f fills in the item before g.Add sees it. The shared pointer is returned so callers can read the
// item's N afterwards, as the team and player numbers are read below.
ItemP add(models::Game& g, std::function<void(Item&)> f) {
  auto it = std::make_shared<Item>();
  f(*it);
  g.Add(it);
  return it;
}

// A new game as the start-up builds it: player, pod, quests and 24 rivals.
models::GameP newGame() {
  // Item 1 serves as the starting port: the player, pod and first quests are all placed at
  // location 1, next to it.
  auto g = galaxy();
  auto port = g->Get(1);
  auto team = add(*g, [](Item& t) {
    t.IsTeam = true;
    t.Name = "player";
    t.Color = 0x55aaff;
  });
  auto player = add(*g, [&](Item& p) {
    p.IsActor = true;
    p.IsPodEquipable = true;
    p.TeamN = team->N;
    p.Coins = 150;
    p.AtLocation = 1;
    auto [x, y] = logic::misc::Nearby(*port, 0);
    p.X = x, p.Y = y;
    p.Radius = 0.125;
    p.Visited[1] = true;
  });
  // The player's N is only known after add, so Player is set here rather than inside the lambda.
  g->Player = player->N;
  add(*g, [&](Item& p) {
    p.IsPod = true;
    // The chained assignment gives the pod the player's N as its owner, its swarm target and its
    // team.
    p.OwnerN = p.SwarmTo = p.TeamN = player->N;
    p.AtLocation = 1;
    p.Radius = 0.5;
  });
  add(*g, [](Item& q) {
    q.IsQuest = true;
    q.QuestPrimary = true;
    q.QuestRequires = {{"postcard", 7}};
    q.QuestResults = {{"staycation", 1}};
    q.AtLocation = 1;
  });
  add(*g, [](Item& q) {
    q.IsQuest = true;
    q.QuestAuto = true;
    q.QuestRequires = {{"ships", 1}};
    q.QuestResults = {{".tut2", 1}, {"coins", 50}};
    q.AtLocation = 1;
  });
  // Seven coin-for-postcard quests are spread nine locations apart, at 2, 11, 20 and so on up to
  // 56.
  for (int i = 0; i < 7; i++)
    add(*g, [&](Item& q) {
      q.IsQuest = true;
      q.QuestRequires = {{"coins", 1}};
      q.QuestResults = {{"postcard", 1}, {"coins", -1}};
      q.AtLocation = 2 + i * 9;
    });
  auto bots = add(*g, [](Item& t) {
    t.IsTeam = true;
    t.Name = "bots";
  });
  for (int i = 0; i < 24; i++)
    add(*g, [&](Item& s) {
      s.IsShip = s.IsActor = s.HasLogic = s.IsWarship = true;
      s.Klass = s.LogicFunc = "beast";
      s.TeamN = bots->N;
      s.Coins = 1000;
      s.Radius = 4;
      // The location comes from platform::random, so where the rivals sit depends on the seed each
      // benchmark sets before calling newGame.
      s.AtLocation = 1 + platform::random::Intn(73);
      auto at = g->Get(s.AtLocation);
      auto [x, y] = logic::misc::Nearby(*at, 0);
      s.X = x, s.Y = y;
    });
  // Any ship still without an owner, which here means each of the 24 rivals, becomes its own
  // owner.
  for (auto& [n, it] : g->Items)
    if (it->IsShip && it->OwnerN == 0) it->OwnerN = n;
  return g;
}

void BM_BuildGalaxy(benchmark::State& state) {
  // LastAttempts is read after every build and summed, so the "attempts" counter is the mean
  // number of attempts per galaxy.
  platform::random::Seed(1);
  int64_t attempts = 0, builds = 0;
  bench::Quiet q;
  for (auto _ : state) {
    auto g = logic::generate::BuildGalaxy();
    benchmark::DoNotOptimize(g.get());
    attempts += logic::generate::LastAttempts();
    builds++;
  }
  state.counters["attempts"] = static_cast<double>(attempts) / static_cast<double>(builds);
}
BENCHMARK(BM_BuildGalaxy)->Unit(benchmark::kMillisecond);

void BM_ItemsLoop(benchmark::State& state) {
  platform::random::Seed(2);
  auto g = newGame();
  // Argument 0 runs the loop without action, labelled "star screen", and argument 1 runs it with
  // action.
  bool action = state.range(0) != 0;
  // Let the ships settle first: a steady star screen.
  for (int i = 0; i < 600; i++) logic::items::Loop(*g, 1.0 / 60, action);
  // Each iteration is one 1/60 s tick on the same game, so later iterations keep simulating from
  // where the earlier ones left off.
  for (auto _ : state) logic::items::Loop(*g, 1.0 / 60, action);
  state.SetLabel(action ? "action" : "star screen");
}
BENCHMARK(BM_ItemsLoop)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ItemsLoopCrowdedStar(benchmark::State& state) {
  platform::random::Seed(3);
  auto g = newGame();
  auto port = g->Get(1);
  // The range(0) extra ships cycle their radius through 4 to 11 and are placed by Nearby at
  // distance 50 from the port.
  for (int i = 0; i < state.range(0); i++)
    add(*g, [&](Item& s) {
      s.IsShip = true;
      s.Radius = 4 + i % 8;
      s.AtLocation = 1;
      auto [x, y] = logic::misc::Nearby(*port, 50);
      s.X = x, s.Y = y;
    });
  for (auto _ : state) logic::items::Loop(*g, 1.0 / 60, false);
}
BENCHMARK(BM_ItemsLoopCrowdedStar)->Arg(60)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_Settle(benchmark::State& state) {
  platform::random::Seed(4);
  const int n = static_cast<int>(state.range(0));
  std::vector<Item> start(n);
  // The side grows with the square root of n, so each circle gets about 1,600 square units
  // whatever n is. For example, n = 16 gives a side of 160 and an area of 25,600, which is 1,600
  // per circle.
  double side = 40 * std::sqrt(n);
  for (auto& c : start) {
    c.X = platform::random::Float64() * side;
    c.Y = platform::random::Float64() * side;
    c.Radius = 5 + platform::random::Float64() * 15;
  }
  // list points into work, so work must not be resized once list is built.
  std::vector<Item> work = start;
  std::vector<Item*> list;
  for (auto& c : work) list.push_back(&c);
  for (auto _ : state) {
    // Only X and Y are restored, so every Settle call starts from the same overlapping layout.
    for (int i = 0; i < n; i++) {
      work[i].X = start[i].X;
      work[i].Y = start[i].Y;
    }
    logic::swarm::Settle(list);
    // ClobberMemory keeps the position writes made through list from being treated as dead.
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Settle)->Arg(16)->Arg(17)->Arg(73)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_CalcHints(benchmark::State& state) {
  platform::random::Seed(5);
  auto g = newGame();
  for (auto _ : state) {
    logic::hints::CalcHints(*g);
    // DoNotOptimize on Hints.data keeps CalcHints from being discarded as having no effect.
    benchmark::DoNotOptimize(g->Hints.data());
  }
}
BENCHMARK(BM_CalcHints)->Unit(benchmark::kMicrosecond);

}  // namespace
