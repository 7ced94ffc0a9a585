// Whole frames of a 12 by 8 order-screen grid with twelve turning ship
// models, a hovered cell, title and back bar: Loop, Draw and the hidden-line
// pass. Goal: under 4 ms. And the click path: rebuild the cells and Sync.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "gfx/gfx.h"
#include "lorrik/lorrik.h"
#include "lorrik/vpu/vpu.h"
#include "models/game.h"
#include "states/helpers/helpers.h"
#include "ui/dev/dev.h"
#include "ui/grid/grid.h"

namespace {

namespace helpers = states::helpers;
// One simulated frame at 60 frames per second; the same step moves the game clock and the grid's
// Loop, so models turn at their in-game speed.
constexpr double kDt = 1.0 / 60;
const lorrik::vpu::Rect kVpuView{-128, -128, 256, 256, 0};

// Twelve classes, each given a 3 by 2 cell below, fill 72 of the 96 squares of the 12 by 8 grid.
const char* const kClasses[] = {"cutter", "brig", "sloop", "post", "frigate", "frigateX2",
                                "frigateX3", "greatFrigate", "greatFrigateX2", "shipLine", "shipLineX2",
                                "warShip"};

// Builds the cell list for a given count of ordered ships: ordered picks the colour, the badge and
// the total text, and ordered == 0 is the last argument to ClearCell and CommitCell, so each value
// gives Sync a different list to reconcile.
std::vector<ui::grid::Choice> shipyard(models::Game* g, int64_t ordered) {
  std::vector<ui::grid::Choice> cells;
  for (const char* k : kClasses) {
    ui::grid::Choice c;
    c.Name = k;
    c.Header = "$1,000";
    c.Footer = k;
    c.W = 3;
    c.H = 2;
    c.Size = 6;
    c.Color = ordered > 0 ? helpers::kBlue : helpers::kGrey;
    c.Badge = ordered > 0 ? std::to_string(ordered) : "";
    c.Draw = helpers::ShipThumb(g, k);
    // Empty callbacks, because the benchmark never clicks a cell.
    c.Callback = [] {};
    cells.push_back(c);
  }
  ui::grid::Choice top;
  top.Body = "math is hard, let's go shopping!";
  // The title label spans the full 12-square width in one row at position 1,1.
  top.X = top.Y = 1;
  top.W = 12;
  top.H = 1;
  top.Label = true;
  cells.push_back(top);
  cells.push_back(helpers::ClearCell("clear", "Clear", [] {}, ordered == 0));
  cells.push_back(helpers::TotalCell(ordered > 0 ? std::to_string(ordered) + " ships, $1,000" : ""));
  cells.push_back(helpers::CommitCell("buy", "Buy", [] {}, ordered == 0));
  return cells;
}

// Owns the game, grid and VPU for one benchmark; the constructor installs the lorrik singleton and
// the destructor clears it, so only one Scene may live at a time.
struct Scene {
  models::GameP g = models::NewGame();
  ui::grid::GridP grid;
  lorrik::vpu::VPU vpu;
  Scene() {
    lorrik::SetSingle(lorrik::New(nullptr));
    grid = ui::grid::New(shipyard(g.get(), 0), std::nullopt, 12, 8, "ShipYard|$1,000",
                         helpers::BackChoice("back", [] {}));
    // Puts the dev mouse on the centre of the brig's cell so every frame draws a hovered cell.
    const auto* c = grid->Find("brig");
    ui::dev::MX = c->rect.CenterX();
    ui::dev::MY = c->rect.CenterY();
  }
  ~Scene() { lorrik::SetSingle(nullptr); }
  // Resets gfx and the instruction list first so one frame's instructions never pile onto the
  // last; returns how many lines the VPU pass kept.
  size_t frame() {
    gfx::Reset();
    lorrik::ClearInstructions();
    g->T += kDt;
    grid->Loop(kDt);
    grid->Draw({-128, -100, 256, 200});
    ui::dev::Tick();
    return vpu.Process(kVpuView, lorrik::Instructions()).size();
  }
};

void BM_FrameGrid(benchmark::State& state) {
  Scene sc;
  for (int i = 0; i < 60; i++) sc.frame();  // meshes built and cached
  size_t lines = 0;
  // Only the last frame's line count is kept for the counter, since every timed frame draws the
  // same scene.
  for (auto _ : state) lines = sc.frame();
  state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_FrameGrid)->Unit(benchmark::kMillisecond);

void BM_GridRebuildAndSync(benchmark::State& state) {
  Scene sc;
  int64_t n = 0;
  // ++n % 4 runs 1, 2, 3, 0, so every fourth rebuild flips the cells back to grey with no badge
  // and the rest change the badge text.
  for (auto _ : state) sc.grid->Sync(shipyard(sc.g.get(), ++n % 4));
}
BENCHMARK(BM_GridRebuildAndSync)->Unit(benchmark::kMicrosecond);

}  // namespace
