// The satellite screens' clicks and their actions' effects: a click's cell
// rebuild and Sync on the dock and upgrade screens, the Lerp that moves six
// ships' cargo, and the one that applies all twelve upgrades.
// Goal: each under 0.1 ms. Also a whole frame of the dock screen with six
// ships (Loop, Draw, the hidden-line pass), under 4 ms.
#include <benchmark/benchmark.h>

#include "gfx/gfx.h"
#include "lorrik/lorrik.h"
#include "lorrik/vpu/vpu.h"

#include "actions/manage/manage.h"
#include "actions/upgrade/upgrade.h"
#include "states/satellite/screens.h"
#include "states/satellite/tests/world.h"

namespace {

using states::satellite::testing::World;

// Six fleet ships (the most a fleet holds), the dock stocked, cargo aboard.
void crowd(World& w, models::ItemP& dock) {
  dock = w.ranch();
  dock->Inventory = {{"goats", 40}, {"apples", 3}};
  for (const char* k : {"post", "brig", "cutter", "brig"}) w.ship(k, k, 6);
  w.hold(w.sloopN, "bananas", 4);
}

void BM_DockClickItemsSync(benchmark::State& state) {
  World w;
  models::ItemP dock;
  crowd(w, dock);
  auto s = std::static_pointer_cast<states::satellite::ManageState>(
      states::satellite::NewManageState(w.g.get(), nullptr));
  s->buy("goats", s->ships[0]);
  for (auto _ : state) s->Rebuild();
}
BENCHMARK(BM_DockClickItemsSync);

void BM_UpgradeClickItemsSync(benchmark::State& state) {
  World w;
  w.ranch();
  w.player->Coins = 100000;
  auto s = std::static_pointer_cast<states::satellite::UpgradeState>(
      states::satellite::NewUpgradeState(w.g.get(), nullptr));
  s->todo = {"c1", "p1"};
  for (auto _ : state) s->Rebuild();
}
BENCHMARK(BM_UpgradeClickItemsSync);

void BM_TransferLerpSixOrders(benchmark::State& state) {
  World w;
  models::ItemP dock;
  crowd(w, dock);
  std::vector<int64_t> ships = states::helpers::FleetByHoldSize(*w.g);
  states::helpers::Orders orders;
  for (int64_t n : ships) {
    models::Trade o;
    o.SellItem = "bananas";
    o.SellQuantity = 1;
    o.BuyItem = "goats";
    o.BuyQuantity = 2;
    orders[n] = o;
  }
  actions::manage::ManageAction a(w.g.get(), w.g->Player, dock->N, orders);
  for (auto _ : state) a.Lerp(1);
  state.counters["orders"] = double(orders.size());
}
BENCHMARK(BM_TransferLerpSixOrders);

void BM_UpgradeLerpTwelve(benchmark::State& state) {
  World w;
  models::ItemP dock = w.ranch();
  w.player->Coins = 1LL << 50;
  std::vector<std::string> all;
  for (const char* c : {"c", "p", "e", "i"})
    for (int m = 1; m <= 3; m++) all.push_back(c + std::to_string(m));
  actions::upgrade::UpgradeAction a(w.g.get(), w.g->Player, dock->N, all);
  for (auto _ : state) a.Lerp(0);
}
BENCHMARK(BM_UpgradeLerpTwelve);

void BM_FrameManageState(benchmark::State& state) {
  lorrik::SetSingle(lorrik::New(nullptr));
  {
    World w;
    models::ItemP dock;
    crowd(w, dock);
    models::StateP s = states::satellite::NewManageState(w.g.get(), nullptr);
    lorrik::vpu::VPU vpu;
    const gfx::rect::Rect view{-128, -128, 256, 256};
    const lorrik::vpu::Rect vpuView{-128, -128, 256, 256, 0};
    size_t lines = 0;
    auto frame = [&] {
      gfx::Reset();
      lorrik::ClearInstructions();
      w.g->T += 1.0 / 60;
      s->Loop(1.0 / 60);
      s->Draw(view);
      lines = vpu.Process(vpuView, lorrik::Instructions()).size();
    };
    frame();  // meshes cached
    for (auto _ : state) frame();
    state.counters["lines"] = double(lines);
  }
  lorrik::SetSingle(nullptr);
}
BENCHMARK(BM_FrameManageState)->Unit(benchmark::kMillisecond);

}  // namespace
