// The quest detail screen over a crowded star and the trade screen with six
// ships, as whole frames (Loop, Draw, hidden-line pass); a trade click's
// items() and Sync, and the Lerp that applies six trade orders.
// Goals: frames under 4 ms, the click and the Lerp under 0.1 ms.
#include <benchmark/benchmark.h>

#include "actions/trade/trade.h"
#include "data/ships.h"
#include "draw/tests/late.h"
#include "gfx/gfx.h"
#include "lorrik/lorrik.h"
#include "lorrik/vpu/vpu.h"
#include "quiet.h"
#include "states/helpers/tests/screen.h"
#include "states/quest/screens.h"
#include "states/quest/tests/world.h"
#include "states/trade/screens.h"
#include "ui/dev/dev.h"

namespace {

const lorrik::vpu::Rect kVpuView{-128, -128, 256, 256, 0};
const gfx::rect::Rect kView{-128, -128, 256, 256};

void frames(benchmark::State& state, models::Game& g) {
  lorrik::vpu::VPU vpu;
  ui::dev::MX = 0;
  ui::dev::MY = 127;  // off every cell
  size_t queued = 0, pieces = 0;
  auto frame = [&] {
    states::helpers::testing::ScreenTick(g, kView, 1.0 / 60);
    queued = lorrik::Instructions().size();
    pieces = vpu.Process(kVpuView, lorrik::Instructions()).size();
  };
  for (int i = 0; i < 3; i++) frame();  // meshes built and cached
  for (auto _ : state) {
    frame();
    benchmark::DoNotOptimize(pieces);
  }
  state.counters["instructions"] = static_cast<double>(queued);
  state.counters["lines"] = static_cast<double>(pieces);
}

// Six fleet ships, two rivals and the ranch at the ranch's star.
void BM_FrameQuestDetail(benchmark::State& state) {
  lorrik::SetSingle(lorrik::New(nullptr));
  models::GameP g;
  {
    bench::Quiet q;  // generation's progress lines
    g = draw::testing::LateGalaxy();
  }
  int64_t ranchStar = 0, questN = 0;
  for (const auto& [n, it] : g->Items) {
    if (it->IsSatellite) ranchStar = it->AtLocation;
    if (it->IsQuest) questN = n;
  }
  models::ItemP player = g->PlayerItem();
  for (const char* klass : {"frigate", "sloop", "greatFrigateX2"}) {
    auto ship = std::make_shared<models::Item>();
    ship->IsShip = ship->IsWarship = true;
    ship->Klass = klass;
    ship->OwnerN = ship->SwarmTo = g->Player;
    ship->TeamN = player->TeamN;
    ship->Radius = 0.5;
    ship->Color = 0x55AAFF;
    g->Add(ship);
  }
  for (int i = 0; i < 2; i++) {
    auto b = std::make_shared<models::Item>();
    b->IsShip = b->IsWarship = b->IsActor = b->HasLogic = true;
    b->Klass = "beast";
    b->Radius = data::GetShip("beast").Radius;
    b->Color = 0xFF5555;
    int64_t n = g->Add(b);
    b->OwnerN = b->SwarmTo = n;
    b->AtLocation = ranchStar;
    b->X = g->Get(ranchStar)->X - 2 - i;
    b->Y = g->Get(ranchStar)->Y + 1;
  }
  draw::testing::MoveTo(*g, ranchStar);
  g->Get(questN)->AtLocation = ranchStar;
  g->State = states::quest::NewQuestState(g.get(), questN, "back", nullptr);
  frames(state, *g);
  g->State.reset();
  lorrik::SetSingle(nullptr);
}
BENCHMARK(BM_FrameQuestDetail)->Unit(benchmark::kMillisecond);

// The small world with six ships, some holding goods, one order placed.
struct TradeWorld {
  states::testing::World w;
  std::shared_ptr<states::trade::TradeState> screen;
  TradeWorld() {
    w.ship("greatFrigateX2", "great frigate", 9);
    w.ship("brig", "brig", 2);
    w.ship("cutter", "cutter", 3);
    w.ship("warShip", "war ship", 5);
    w.hold(w.sloopN, "melons", 4);
    w.hold(w.frigateN, "gems", 2);
    w.g->State = states::trade::NewState(w.g.get(), nullptr);
    screen = std::static_pointer_cast<states::trade::TradeState>(w.g->State);
    screen->sellAll("gems", 0);
    screen->buy("apples", w.frigateN);  // the frigate sells its gems, so it takes the apples
  }
};

void BM_FrameTrade(benchmark::State& state) {
  lorrik::SetSingle(lorrik::New(nullptr));
  {
    TradeWorld t;
    frames(state, *t.w.g);
    t.w.g->State.reset();
  }
  lorrik::SetSingle(nullptr);
}
BENCHMARK(BM_FrameTrade)->Unit(benchmark::kMillisecond);

void BM_TradeClickItemsSync(benchmark::State& state) {
  TradeWorld t;
  for (auto _ : state) {
    t.screen->Rebuild();
    benchmark::DoNotOptimize(t.screen->grid->items.data());
  }
  t.w.g->State.reset();
}
BENCHMARK(BM_TradeClickItemsSync)->Unit(benchmark::kMicrosecond);

// Six ships each selling its apples and buying as many back at the same
// price: the world is the same after every Lerp.
void BM_TradeLerp(benchmark::State& state) {
  states::testing::World w;
  std::vector<int64_t> ships = {w.frigateN, w.sloopN};
  for (int i = 0; i < 4; i++) ships.push_back(w.ship("frigate", "extra", 5));
  states::helpers::Orders orders;
  for (int64_t n : ships) {
    w.hold(n, "apples", 3);
    orders[n] = {"apples", 100, 3, "apples", 100, 3};
  }
  auto a = actions::trade::NewTradeAction(w.g.get(), w.g->Player, orders);
  for (auto _ : state) {
    a->Lerp(1);
    benchmark::DoNotOptimize(w.player->Coins);
  }
}
BENCHMARK(BM_TradeLerp)->Unit(benchmark::kMicrosecond);

}  // namespace
