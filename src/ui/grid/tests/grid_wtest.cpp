// A grid showing every kind of cell through the real engine, kept as a
// screenshot to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gfx/gfx.h"
#include "lorrik/capture.h"
#include "states/helpers/tests/lit.h"
#include "ui/dev/dev.h"
#include "ui/grid/grid.h"

namespace {

using gfx::rect::Rect;
using ui::grid::Choice;

// Builds a cell at grid position (x, y) spanning w by h with the given colour and an empty
// callback, so a click on it does nothing.
Choice cell(const char* name, int64_t x, int64_t y, int64_t w, int64_t h, int64_t color) {
  Choice c;
  c.Name = name;
  c.X = x;
  c.Y = y;
  c.W = w;
  c.H = h;
  c.Color = color;
  c.Callback = [] {};
  return c;
}

// Draws one grid of 15 cells, each showing a different feature, through the real engine and checks
// the captured image. The cells' positions cover x from 1 to 12 and y from 1 to 8, matching the 12
// and 8 passed to New.
TEST(GridScreen, EveryCellFeature) {
  std::vector<Choice> cells;
  Choice head = cell("head", 1, 1, 12, 1, 0x555555);
  head.Label = true;
  head.Body = "every kind of cell";
  cells.push_back(head);

  Choice text = cell("text", 1, 2, 3, 2, 0x5555ff);
  text.Header = "header";
  text.Body = "body";
  text.Footer = "footer";
  cells.push_back(text);

  Choice badge = cell("badge", 4, 2, 3, 2, 0x55ff55);
  badge.Header = "badge";
  badge.Badge = "3";
  badge.Checked = true;
  badge.Footer = "checked";
  cells.push_back(badge);

  Choice hovered = cell("hovered", 7, 2, 3, 2, 0xff5555);
  hovered.Body = "hovered";
  cells.push_back(hovered);

  Choice off = cell("off", 10, 2, 3, 2, 0xff5555);
  off.Body = "disabled";
  off.Tip = "a tip";
  off.Disabled = true;
  cells.push_back(off);

  Choice left = cell("left", 1, 4, 3, 2, 0xffff55);
  left.Align = -1;
  left.Header = "left";
  left.Footer = "aligned";
  cells.push_back(left);

  Choice right = cell("right", 4, 4, 3, 2, 0xffff55);
  right.Align = 1;
  right.Header = "right";
  right.Footer = "aligned";
  cells.push_back(right);

  Choice picture = cell("picture", 7, 4, 3, 2, 0x888888);
  picture.Footer = "picture";
  // The circle is centred 3 above the cell's centre, with a radius of a quarter of the cell's
  // height.
  picture.Draw = [](const Rect& r) { gfx::Circle(0x55ffff, r.CenterX(), r.CenterY() + 3, r.H / 4, 16); };
  cells.push_back(picture);

  Choice blink = cell("blink", 10, 4, 3, 2, 0x5555ff);
  blink.Blink = true;
  blink.Body = "blinking";
  cells.push_back(blink);

  Choice edged = cell("edged", 1, 6, 6, 2, 0x555555);
  edged.Label = true;
  edged.Body = "label with edges";
  edged.TopEdge = 0xff5555;
  edged.LeftEdge = 0x55ff55;
  edged.BottomEdge = 0x5555ff;
  edged.RightEdge = 0xffff55;
  cells.push_back(edged);

  Choice checkedOff = cell("checkedOff", 7, 6, 3, 2, 0x55ff55);
  checkedOff.Body = "kept colour";
  checkedOff.Checked = true;
  checkedOff.Disabled = true;
  cells.push_back(checkedOff);

  Choice big = cell("big", 10, 6, 3, 2, 0x888888);
  big.Body = "size 12";
  big.Size = 12;
  cells.push_back(big);

  Choice clear = cell("clear", 1, 8, 3, 1, 0xff5555);
  clear.Body = "Clear";
  cells.push_back(clear);
  Choice total = cell("total", 4, 8, 6, 1, 0xffffff);
  total.Label = true;
  total.Size = 12;
  total.Body = "2 ships, $3,000";
  cells.push_back(total);
  Choice buy = cell("buy", 10, 8, 3, 1, 0x55ff55);
  buy.Body = "Buy";
  cells.push_back(buy);

  Choice back;
  back.Text = "back";
  back.Callback = [] {};
  auto g = ui::grid::New(cells, std::nullopt, 12, 8, "Cells|$1,234", back);
  // A body 256 wide from y -100 to 100, so the title band checked at y 104 to 124 and the back
  // button checked at y -128 to -100 fall outside it.
  const Rect body{-128, -100, 256, 200};
  // The target rect is read once, and every frame parks the pointer on its centre, so the
  // "hovered" cell shows its hover look in the capture.
  Rect target = g->Find("hovered")->rect;

  // The first frame advances zero time and later frames 1/60 s each, so the blink phase in the
  // capture is the same on every run.
  int frame = 0;
  auto c = lorrik::RunAndCapture(
      20,
      [&](double, double) {
        gfx::Reset();
        ui::dev::MX = target.CenterX();
        ui::dev::MY = target.CenterY();
        g->Loop(frame++ == 0 ? 0 : 1.0 / 60);
        g->Draw(body);
        // Input ticks after Loop and Draw, the same order a screen uses.
        ui::dev::Tick();
      },
      KORVANE_SCREENS_DIR "/grid.png");
  ASSERT_EQ(c.Err, "");
  ASSERT_GT(c.W, 0);
  // Shows that the parked pointer reached the grid's hover test and was not just drawn over it.
  EXPECT_TRUE(g->Find("hovered")->hover);

  auto litIn = [&](double x0, double y0, double x1, double y1) {
    return states::helpers::testing::LitIn(c, x0, y0, x1, y1);
  };
  auto peakIn = [&](double x0, double y0, double x1, double y1) {
    return states::helpers::testing::PeakIn(c, x0, y0, x1, y1);
  };
  // Inside every cell's border (past the glow of its lines), something drawn.
  for (const auto& cl : g->items) {
    const Rect& r = cl.rect;
    // Labels draw no border, so the inset check below would not apply to them.
    if (cl.Name == "head" || cl.Name == "edged" || cl.Name == "total") continue;  // labels: no border
    // The 3-unit inset keeps the sample off the border lines and their glow, so any light found
    // comes from the cell's own content.
    EXPECT_GT(litIn(r.X + 3, r.Y + 3, r.Right() - 3, r.Top() - 3), 20) << cl.Name;
  }
  EXPECT_GT(litIn(-120, 104, 120, 124), 50);    // title
  EXPECT_GT(litIn(-30, -128, 30, -100), 30);    // back button
  // A thin strip at the left of the "edged" label, where its LeftEdge line is drawn.
  EXPECT_GT(litIn(-124, -52, -116, -12), 10);   // the label's left edge
  // Between two cells only the glow of their borders: far below the lines themselves.
  EXPECT_LT(peakIn(-63, 34, -61, 96), peakIn(-67, 34, -65, 96) / 4);
}

}  // namespace
