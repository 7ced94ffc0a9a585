// The six planet kinds, every ship design and the star port, turning,
// through the real engine; the sheets are kept as screenshots to look at.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "art/planets/palette.h"
#include "art/planets/planets.h"
#include "art/ships/ships.h"
#include "data/designs.h"
#include "gfx/gfx.h"
#include "lorrik/capture.h"
#include "platform/random.h"
#include "util/rng.h"

namespace {

struct Cell {
  std::unique_ptr<gfx::Shape> shape;
  double x, y, r;  // centre and radius in view units
  double tilt;
};

// Draws every cell turning for a number of frames, then checks that each
// cell of the sheet has lit pixels.
void drawSheet(std::vector<Cell>& cells, double cellW, double cellH, const std::string& png) {
  int frame = 0;
  auto c = lorrik::RunAndCapture(
      40,
      [&](double, double) {
        double t = frame++ / 60.0;
        gfx::Reset();
        for (auto& cell : cells) {
          gfx::Push();
          gfx::Translate(cell.x, cell.y, 0);
          gfx::RotateX(cell.tilt);
          gfx::RotateY(0.6 + t * 1.5);
          gfx::Scale(cell.r);
          cell.shape->Draw();
          gfx::Pop();
        }
      },
      png);
  ASSERT_EQ(c.Err, "");
  ASSERT_GT(c.W, 0);
  ASSERT_GT(c.H, 0);
  double scale = std::min(c.W, c.H) / 256.0;
  for (size_t i = 0; i < cells.size(); i++) {
    const Cell& cell = cells[i];
    int lit = 0;
    for (int py = 0; py < c.H; py++) {
      for (int px = 0; px < c.W; px++) {
        double x = (px + 0.5 - c.W / 2.0) / scale, y = (c.H / 2.0 - py - 0.5) / scale;
        if (std::abs(x - cell.x) > cellW / 2 || std::abs(y - cell.y) > cellH / 2) continue;
        size_t k = (static_cast<size_t>(py) * static_cast<size_t>(c.W) + static_cast<size_t>(px)) * 4;
        if (c.RGBA[k] + c.RGBA[k + 1] + c.RGBA[k + 2] > 60) lit++;
      }
    }
    EXPECT_GT(lit, 200) << png << " cell " << i;
  }
}

TEST(ArtSheets, Planets) {
  using Maker = std::unique_ptr<gfx::Shape> (*)(art::planets::RNG&, int);
  const Maker makers[] = {art::planets::NewTerra,  art::planets::NewGaseous, art::planets::NewLayered,
                          art::planets::NewRivers, art::planets::NewRocky,   art::planets::NewRough};
  std::vector<Cell> cells;
  for (int i = 0; i < 6; i++) {
    // As the mesh cache does: one draw picks the kind, the same generator
    // then makes the planet and its palette.
    util::RNG rng = util::NewRNG(1000 + i);
    rng.Int();
    Cell c{makers[i](rng, 12), -85.0 + 85 * (i % 3), 45.0 - 90 * (i / 3), 21, 0.35};
    c.shape->Palette = art::planets::GenPal(rng);
    cells.push_back(std::move(c));
  }
  drawSheet(cells, 85, 90, KORVANE_SCREENS_DIR "/planets.png");
}

TEST(ArtSheets, ShipsAndStarPort) {
  platform::random::Seed(11);
  std::vector<std::pair<std::string, const art::ships::Spec*>> designs;
  for (const auto& [key, spec] : data::SHIP_SPECS()) designs.push_back({key, spec.get()});
  designs.push_back({"starport", data::STARPORT_SPEC().get()});
  ASSERT_EQ(designs.size(), 15u);
  std::vector<Cell> cells;
  for (size_t i = 0; i < designs.size(); i++) {
    bool port = designs[i].first == "starport";
    Cell c{art::ships::SpecToShape(*designs[i].second, port ? 5 : 4), -102.0 + 51 * static_cast<double>(i % 5),
           85.0 - 85 * static_cast<double>(i / 5), port ? 24.0 : 21.0, port ? 0.9 : 0.5};
    util::RNG rng = util::NewRNG(static_cast<int64_t>(platform::random::Uint32()));
    c.shape->Palette = art::planets::GenPal(rng);
    cells.push_back(std::move(c));
  }
  drawSheet(cells, 51, 85, KORVANE_SCREENS_DIR "/ships.png");
}

}  // namespace
