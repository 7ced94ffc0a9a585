// A steady frame of a grid with a hovered cell allocates nothing.
#include <gtest/gtest.h>

#include "gfx/tests/engine_fixture.h"
#include "platform/count_new.h"
#include "ui/dev/dev.h"
#include "ui/grid/grid.h"

namespace {

using SteadyGrid = gfx::testing::EngineTest;

// Twelve 3-by-2 cells fill every text, badge and edge field, mixing blinking, checked and one
// disabled cell, so each frame draws all of these together.
TEST_F(SteadyGrid, HoveredFrameAllocatesNothing) {
  std::vector<ui::grid::Choice> cells;
  for (int i = 0; i < 12; i++) {
    ui::grid::Choice c;
    c.Name = "cell-" + std::to_string(i);
    c.W = 3;
    c.H = 2;
    c.Header = "a header line";
    c.Body = "the middle line of a cell";
    c.Footer = "$1,000";
    c.Badge = "12";
    c.Tip = "a tip above";
    c.Blink = i % 2 == 0;
    c.Checked = i % 3 == 0;
    c.Disabled = i == 5;
    c.LeftEdge = 0xff5555;
    c.Callback = [] {};
    c.Draw = [](const gfx::rect::Rect&) {};
    cells.push_back(c);
  }
  ui::grid::Choice back;
  back.Text = "back";
  auto g = ui::grid::New(cells, std::nullopt, 12, 8, "ShipYard|$1,000", back);
  gfx::rect::Rect body{-128, -100, 256, 200};
  // A single motion event points at (-100, 60), near the body's top-left, so a cell lies under the
  // pointer once the grid has been laid out.
  ui::dev::Event({lorrik::kMotion, 0, -100, 60, 0});
  auto frame = [&] {
    lorrik::ClearInstructions();
    g->Loop(1.0 / 60);
    g->Draw(body);
    ui::dev::Tick();
  };
  // Three warm-up frames let layout, hover and the back-bar rebuild do any allocating before the
  // count starts. The assert confirms that a cell really is hovered.
  for (int i = 0; i < 3; i++) frame();
  ASSERT_GE(g->hover, 0);
  // Only the allocations made during the next ten identical frames are compared.
  long before = platform::countnew::allocations.load();
  for (int i = 0; i < 10; i++) frame();
  EXPECT_EQ(platform::countnew::allocations.load() - before, 0);
}

}  // namespace
