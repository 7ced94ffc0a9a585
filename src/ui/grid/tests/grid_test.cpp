/*
 * These tests check the grid through its public surface and the engine fixture's recorded draw
 * instructions. Layout and calcRect are checked with worked positions. New, Sync and Find are
 * checked by reading placed cells back. Loop is driven with synthetic pointer and button events,
 * and Draw is checked through the instruction list and a text draw hook. The cases pin down
 * several rules: how defaults are applied, which fields Sync copies, hover and click rules,
 * back-bar rebuilding, edge and colour order, and how text shrinks to fit beside badges and check
 * marks.
 */
#include "ui/grid/grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "gfx/tests/engine_fixture.h"
#include "gfx/text/text.h"
#include "ui/dev/dev.h"

namespace {

namespace dev = ui::dev;
using gfx::rect::Rect;
using ui::grid::Choice;
using ui::grid::GridP;

// The body view used throughout: 256 wide from x -128, and 200 high from y -100 to 100.
constexpr Rect kBody{-128, -100, 256, 200};

// Zero position and size leave placement and the size-1 default to Layout and New.
Choice cell(const char* name, int64_t x = 0, int64_t y = 0, int64_t w = 0, int64_t h = 0) {
  Choice c;
  c.Name = name;
  c.X = x;
  c.Y = y;
  c.W = w;
  c.H = h;
  return c;
}

class GridTest : public gfx::testing::EngineTest {
 protected:
  // Clears the dev input state between tests, so that held or pressed buttons and the pointer from
  // one test cannot leak into the next.
  void SetUp() override {
    EngineTest::SetUp();
    dev::btn().clear();
    dev::btnc().clear();
    dev::btnp().clear();
    dev::MX = dev::MY = 0;
  }
  void TearDown() override {
    dev::btnp().clear();
    EngineTest::TearDown();
  }
  static void pointAt(const Rect& r) { dev::Event({lorrik::kMotion, 0, r.CenterX(), r.CenterY(), 0}); }
  static void click() { dev::Event({lorrik::kDown, 0, 0, 0, lorrik::kMouseLeft}); }
  static void rightClick() { dev::Event({lorrik::kDown, 0, 0, 0, lorrik::kMouseRight}); }
  // Uses the body view, a 12 by 8 grid, no title and no back choice.
  static GridP make(std::vector<Choice> items, int64_t cols = 12, int64_t rows = 8) {
    return ui::grid::New(std::move(items), std::nullopt, cols, rows, "", std::nullopt);
  }
};

// The grid is 240 wide inside 8-unit margins. Eleven 8-unit gaps leave 152 for twelve columns, so
// each column is 152/12 wide. Seven gaps leave 144 for eight rows, so each row is 18 high. Cell d,
// at column 10 and row 2, spanning 3 by 2, starts at -120 + 9*(152/12 + 8) = 66. It is 3*152/12 +
// 16 = 54 wide and 2*18 + 8 = 44 high. Its top is 100 - 26 = 74, so its bottom is 30.
TEST(GridLayout, CellRectanglesInTheBody) {
  struct Case {
    Choice c;
    Rect want;
  } cases[] = {
      {cell("a", 1, 1, 1, 1), {-120, 82, 152.0 / 12, 18}},
      {cell("b", 4, 8, 6, 1), {-58, -100, 116, 18}},
      {cell("c", 1, 1, 12, 8), {-120, -100, 240, 200}},
      {cell("d", 10, 2, 3, 2), {66, 30, 54, 44}},
      {cell("below", 1, 9, 1, 1), {-120, -126, 152.0 / 12, 18}},  // past the last row
  };
  for (const auto& k : cases) {
    Rect r = ui::grid::calcRect(kBody, 12, 8, k.c);
    EXPECT_NEAR(r.X, k.want.X, 1e-9) << k.c.Name;
    EXPECT_NEAR(r.Y, k.want.Y, 1e-9) << k.c.Name;
    EXPECT_NEAR(r.W, k.want.W, 1e-9) << k.c.Name;
    EXPECT_NEAR(r.H, k.want.H, 1e-9) << k.c.Name;
  }
}

// Results come out grouped: cells with both X and Y fixed, then row-fixed, then column-fixed, then
// free. Within each group, list order is kept.
TEST(GridLayout, PlacesFixedThenRowThenColumnThenFreeCells) {
  struct Placed {
    std::string name;
    int64_t x, y;
  };
  struct Case {
    const char* what;
    std::vector<Choice> in;
    std::vector<Placed> want;  // in result order
  } cases[] = {
      {"a wide free cell skips the part-full first row",
       {cell("wide", 0, 0, 12), cell("fix", 1, 1)},
       {{"fix", 1, 1}, {"wide", 1, 2}}},
      {"too wide is dropped", {cell("huge", 0, 0, 13), cell("one")}, {{"one", 1, 1}}},
      {"a full row drops a row-fixed cell",
       {cell("row", 0, 1), cell("full", 1, 1, 12)},
       {{"full", 1, 1}}},
      {"row-fixed takes the first free column", {cell("row", 0, 3, 2), cell("fix", 1, 3)},
       {{"fix", 1, 3}, {"row", 2, 3}}},
      {"column-fixed from the first row with room", {cell("col", 1, 0), cell("top", 1, 1, 12), cell("fix", 1, 2)},
       {{"top", 1, 1}, {"fix", 1, 2}, {"col", 1, 3}}},
      {"column-fixed into a gap of a part-full row", {cell("col", 1, 0), cell("fix", 2, 1)},
       {{"fix", 2, 1}, {"col", 1, 1}}},
      {"groups keep list order",
       {cell("f1"), cell("c1", 3, 0), cell("r1", 0, 2), cell("x1", 5, 5), cell("f2")},
       {{"x1", 5, 5}, {"r1", 1, 2}, {"c1", 3, 1}, {"f1", 1, 1}, {"f2", 2, 1}}},
  };
  for (const auto& k : cases) {
    auto out = ui::grid::Layout(k.in, 1, 1, 12, 8);
    ASSERT_EQ(out.size(), k.want.size()) << k.what;
    for (size_t i = 0; i < out.size(); i++) {
      EXPECT_EQ(out[i].Name, k.want[i].name) << k.what;
      EXPECT_EQ(out[i].X, k.want[i].x) << k.what << " " << out[i].Name;
      EXPECT_EQ(out[i].Y, k.want[i].y) << k.what << " " << out[i].Name;
      // Every placed cell has had its zero width and height defaulted to at least 1.
      EXPECT_EQ(out[i].W == 0 || out[i].H == 0, false);
    }
  }
}

// 97 free cells in a 12 by 8 grid: the 97th has no free place inside, so it goes to column 1 of
// row 9, just below.
TEST(GridLayout, AFullGridPutsTheNextCellBelowIt) {
  std::vector<Choice> in(12 * 8 + 1);
  auto out = ui::grid::Layout(in, 1, 1, 12, 8);
  ASSERT_EQ(out.size(), in.size());
  EXPECT_EQ(out.back().X, 1);
  EXPECT_EQ(out.back().Y, 9);
}

TEST(GridLayout, NoColumnOrRowIsAProgrammingError) {
  const int64_t sizes[][2] = {{0, 8}, {12, 0}, {-1, 8}, {0, 0}};
  for (const auto& s : sizes) {
    EXPECT_THROW(ui::grid::New({cell("a")}, std::nullopt, s[0], s[1], "", std::nullopt), std::logic_error)
        << s[0] << " by " << s[1];
    EXPECT_THROW(ui::grid::Layout({cell("a")}, 1, 1, s[0], s[1]), std::logic_error);
  }
}

// A label is forced disabled, grey 0x555555 and size 8. Explicit colour and size on an ordinary
// cell survive. A zero width becomes 1 before the rectangle is computed, so x is -120.
TEST_F(GridTest, NewAppliesDefaults) {
  Choice label = cell("cap", 1, 1);
  label.Label = true;
  Choice coloured = cell("c", 2, 1);
  coloured.Color = 0x123456;
  coloured.Size = 12;
  auto g = make({label, coloured});
  const Choice* l = g->Find("cap");
  ASSERT_NE(l, nullptr);
  EXPECT_TRUE(l->Disabled);
  EXPECT_EQ(l->Color, 0x555555);
  EXPECT_EQ(l->Size, 8);
  EXPECT_EQ(l->W, 1);
  EXPECT_EQ(l->rect.X, -120);
  EXPECT_EQ(g->Find("c")->Color, 0x123456);
  EXPECT_EQ(g->Find("c")->Size, 12);
  EXPECT_EQ(g->Find("missing"), nullptr);
  EXPECT_EQ(g->rect.W, 256);
  EXPECT_EQ(g->menu->items.size(), 0u);  // no back choice, empty bar
}

// Sync matches cells by Name. It copies texts, tip, badge, colour, blink, check, size, align,
// callback and picture. It never copies position, size, edges, label or disabled. When a name
// appears twice in the fresh list, the later one wins. Fresh names with no cell are ignored. A
// placed named cell absent from the fresh list becomes a disabled label with colour 0 and empty
// body.
TEST_F(GridTest, SyncCopiesContentsByNameAndMovesNothing) {
  Choice divider = cell("", 1, 3, 12);
  divider.Body = "----";
  auto g = make({cell("a", 1, 1, 3, 2), cell("b", 4, 1), cell("gone", 5, 1), divider});
  Rect before = g->Find("a")->rect;

  int fired = 0;
  Choice a = cell("a", 7, 7, 1, 1);  // a new position is ignored
  a.Text = "t";
  a.Tip = "tip";
  a.Badge = "3";
  a.Color = 0;  // stays 0: defaults are not applied again
  a.Blink = true;
  a.Checked = true;
  a.Header = "h";
  a.Body = "b";
  a.Footer = "f";
  a.Callback = [&fired] { fired++; };
  a.Size = 0;
  a.Align = 1;
  a.Draw = [](const Rect&) {};
  a.TopEdge = 0xff0000;  // edges are not among the synced fields
  Choice older = cell("b");
  older.Body = "older";
  Choice later = cell("b");
  later.Body = "later";
  Choice stranger = cell("stranger");
  std::vector<Choice> fresh = {a, older, later, stranger, cell("", 0, 0)};
  fresh.back().Body = "nameless";
  g->Sync(fresh);

  const Choice* s = g->Find("a");
  EXPECT_TRUE(s->rect.Equals(before));
  EXPECT_EQ(s->X, 1);
  EXPECT_EQ(s->W, 3);
  EXPECT_EQ(s->Text, "t");
  EXPECT_EQ(s->Tip, "tip");
  EXPECT_EQ(s->Badge, "3");
  EXPECT_EQ(s->Color, 0);
  EXPECT_TRUE(s->Blink);
  EXPECT_TRUE(s->Checked);
  EXPECT_EQ(s->Header + s->Body + s->Footer, "hbf");
  EXPECT_EQ(s->Size, 0);
  EXPECT_EQ(s->Align, 1);
  EXPECT_TRUE(s->Draw);
  EXPECT_FALSE(s->Label);
  EXPECT_FALSE(s->Disabled);
  EXPECT_EQ(s->TopEdge, 0);
  ASSERT_TRUE(s->Callback);
  s->Callback();
  EXPECT_EQ(fired, 1);

  EXPECT_EQ(g->Find("b")->Body, "later");
  EXPECT_EQ(g->Find("stranger"), nullptr);
  const Choice* gone = g->Find("gone");
  EXPECT_TRUE(gone->Label);
  EXPECT_TRUE(gone->Disabled);
  EXPECT_EQ(gone->Color, 0);
  EXPECT_EQ(gone->Body, "");
  EXPECT_EQ(g->items.size(), 4u);
  EXPECT_EQ(g->items[3].Body, "----");  // an unnamed cell never syncs
}

// Both disabling and turning a hovered cell into a label must drop its hover flag during Sync
// itself.
TEST_F(GridTest, DisablingThroughSyncClearsHover) {
  for (bool label : {false, true}) {
    auto g = make({cell("a", 1, 1)});
    g->Draw(kBody);
    pointAt(g->Find("a")->rect);
    g->Loop(0);
    ASSERT_TRUE(g->Find("a")->hover);
    Choice off = cell("a");
    off.Disabled = !label;
    off.Label = label;
    g->Sync({off});
    EXPECT_FALSE(g->Find("a")->hover);
    EXPECT_TRUE(g->Find("a")->Disabled);
  }
}

// The back choice becomes the single menu item, marked Back and grey. A left click fires only an
// enabled, non-label cell. A right click fires the back choice. When a cell fires, the back bar is
// skipped that tick. A disabled cell still sets its own hover flag, but the grid's hover stays -1.
// A label never sets either.
TEST_F(GridTest, ClicksHoverAndTheBackBar) {
  std::string fired;
  auto cb = [&fired](const char* s) { return [&fired, s] { fired += s; }; };
  Choice a = cell("a", 1, 1);
  a.Callback = cb("a");
  Choice off = cell("off", 2, 1);
  off.Disabled = true;
  off.Callback = cb("off");
  Choice cap = cell("cap", 3, 1);
  cap.Label = true;
  cap.Callback = cb("cap");
  Choice back;
  back.Text = "back";
  back.Callback = cb("back");
  auto g = ui::grid::New({a, off, cap}, std::nullopt, 12, 8, "", back);
  g->Draw(kBody);
  ASSERT_EQ(g->menu->items.size(), 1u);
  EXPECT_TRUE(g->menu->items[0].Back);
  EXPECT_EQ(g->menu->items[0].Color, 0x555555);

  struct Case {
    const char* on;
    bool left, right;
    const char* fired;
    int64_t hover;
  } cases[] = {
      {"a", false, false, "", 0},
      {"a", true, false, "a", 0},
      {"a", true, true, "a", 0},  // a cell click skips the back bar this tick
      {"off", true, false, "", -1},
      {"cap", true, false, "", -1},
      {"off", false, true, "back", -1},
  };
  for (const auto& k : cases) {
    fired.clear();
    pointAt(g->Find(k.on)->rect);
    if (k.left) click();
    if (k.right) rightClick();
    g->Loop(1.0 / 60);
    g->Draw(kBody);
    EXPECT_EQ(fired, k.fired) << k.on;
    EXPECT_EQ(g->hover, k.hover) << k.on;
    EXPECT_EQ(g->Find("cap")->hover, false);
    EXPECT_EQ(g->Find("off")->hover, std::string(k.on) == "off");
    dev::btnp().clear();
  }
}

// The menu is replaced only when the hovered index changes. A fresh bar's items have zero-width
// rectangles, so they take no click until a Draw lays them out.
TEST_F(GridTest, ANewHoverRebuildsTheBackBar) {
  Choice back;
  back.Text = "back";
  auto g = ui::grid::New({cell("a", 1, 1), cell("b", 2, 1)}, std::nullopt, 12, 8, "", back);
  g->Draw(kBody);
  auto first = g->menu;
  pointAt(g->Find("a")->rect);
  g->Loop(0);
  EXPECT_NE(g->menu, first);
  EXPECT_EQ(g->menu->items[0].rect.W, 0);  // not clickable until drawn
  auto second = g->menu;
  g->Loop(0);
  EXPECT_EQ(g->menu, second);  // same hover, same bar
}

// A click on an enabled cell with no callback writes "click " and the cell's Text to stderr.
TEST_F(GridTest, CellWithoutCallbackPrintsItsText) {
  Choice a = cell("a", 1, 1);
  a.Text = "idle";
  auto g = make({a});
  pointAt(g->Find("a")->rect);
  click();
  ::testing::internal::CaptureStderr();
  g->Loop(0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "click idle\n");
}

// The handler replaces its own callback through Sync, then reads what it
// captured: run in place, that would read a destroyed closure.
TEST_F(GridTest, ClickHandlerMaySyncOrFreeItsOwnGrid) {
  // The closure owns longText. Sync replaces the cell's callback while the closure is still
  // running, and the closure then reads longText. The grid must therefore call a copy, not the
  // stored function, or seen would read freed memory.
  struct Screen {
    GridP grid;
    std::string seen;
    std::vector<Choice> items(const std::string& label) {
      Choice c = cell("a", 1, 1);
      std::string longText = "a text too long to sit inside the closure " + label;
      c.Callback = [this, longText] {
        grid->Sync(items(longText + "!"));
        seen = longText;
      };
      return {c};
    }
  };
  Screen s;
  s.grid = make(s.items("x"));
  pointAt(s.grid->Find("a")->rect);
  click();
  s.grid->Loop(0);
  EXPECT_EQ(s.seen, "a text too long to sit inside the closure x");

  // Here the callback drops the only owning pointer, so the grid is destroyed inside its own Loop.
  // Calling through a raw pointer keeps the test from holding a second reference.
  auto holder = std::make_shared<GridP>();
  Choice a = cell("a", 1, 1);
  a.Callback = [holder] { holder->reset(); };
  *holder = make({a});
  GridP* owner = holder.get();
  (*owner)->Loop(0);
  EXPECT_EQ(*holder, nullptr);
}

// The bottom side takes the colour rule: the cell's colour when plain, white when hovered,
// 0x333333 when disabled, and 0x555555 when disabled and hovered. A checked cell keeps its colour
// even when disabled. A checked cell adds two instructions for the tick.
TEST_F(GridTest, DrawnColoursAndLines) {
  // The bottom side is the first line of a cell that has no text.
  struct Case {
    const char* what;
    bool hovered, disabled, checked, label;
    int64_t color;
    uint32_t want;
  } cases[] = {
      {"plain", false, false, false, false, 0x55ff55, 0x55ff55},
      {"hovered", true, false, false, false, 0x55ff55, 0xffffff},
      {"disabled", false, true, false, false, 0x55ff55, 0x333333},
      {"disabled hovered", true, true, false, false, 0x55ff55, 0x555555},
      {"disabled checked", false, true, true, false, 0x55ff55, 0x55ff55},
      {"disabled checked hovered", true, true, true, false, 0x55ff55, 0x55ff55},
  };
  for (const auto& k : cases) {
    Choice c = cell("a", 1, 1);
    c.Color = k.color;
    c.Disabled = k.disabled;
    c.Checked = k.checked;
    auto g = make({c});
    g->Draw(kBody);
    pointAt(k.hovered ? g->Find("a")->rect : Rect{200, 200, 1, 1});
    g->Loop(0);
    lorrik::ClearInstructions();
    g->Draw(kBody);
    ASSERT_FALSE(ins().empty()) << k.what;
    EXPECT_EQ(ins()[0].Color, k.want) << k.what;
    EXPECT_EQ(ins().size(), k.checked ? 6u : 4u) << k.what;  // four sides and the tick
  }
}

// Each coloured edge is drawn right after a side, 4 units outside the cell, in the order bottom,
// right, top, left. A label draws no sides, so its one edge is the ninth instruction.
TEST_F(GridTest, EdgesLieFourUnitsOutsideAndLabelsHaveNoBorder) {
  Choice c = cell("a", 2, 2);
  c.TopEdge = 0x110000;
  c.LeftEdge = 0x001100;
  c.BottomEdge = 0x000011;
  c.RightEdge = 0x111111;
  Choice l = cell("l", 5, 5);
  l.Label = true;
  l.LeftEdge = 0x220000;
  auto g = make({c, l});
  g->Draw(kBody);
  Rect r = g->Find("a")->rect;
  struct Want {
    uint32_t color;
    float x1, y1, x2, y2;
  } want[] = {
      {0x000011, float(r.X - 4), float(r.Y - 4), float(r.Right() + 4), float(r.Y - 4)},
      {0x111111, float(r.Right() + 4), float(r.Y - 4), float(r.Right() + 4), float(r.Top() + 4)},
      {0x110000, float(r.Right() + 4), float(r.Top() + 4), float(r.X - 4), float(r.Top() + 4)},
      {0x001100, float(r.X - 4), float(r.Top() + 4), float(r.X - 4), float(r.Y - 4)},
  };
  // Sides and edges alternate: side, edge, side, edge...
  ASSERT_EQ(ins().size(), 9u);
  for (int i = 0; i < 4; i++) {
    const auto& e = ins()[size_t(2 * i + 1)];
    EXPECT_EQ(e.Color, want[i].color) << i;
    EXPECT_EQ(e.P1, gfx::testing::P(want[i].x1, want[i].y1, 0)) << i;
    EXPECT_EQ(e.P2, gfx::testing::P(want[i].x2, want[i].y2, 0)) << i;
  }
  EXPECT_EQ(ins()[8].Color, 0x220000u);  // the label's edge alone
}

// The header's drawn extent is measured from all recorded lines; its top should sit 3 units below
// the cell top.
TEST_F(GridTest, TextAnchorsFollowAlign) {
  // Header "HEAD" in a cell of ten columns: 3 inside the left edge, centred, or 3 inside the right.
  double w = gfx::text::Size("HEAD", 8).W;
  for (int64_t align : {-1, 0, 1}) {
    Choice c = cell("a", 1, 1, 10);
    c.Header = "HEAD";
    c.Align = align;
    c.Label = true;
    auto g = make({c});
    lorrik::ClearInstructions();
    g->Draw(kBody);
    Rect r = g->Find("a")->rect;
    float minX = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (const auto& i : ins()) {
      minX = std::min({minX, i.P1.X, i.P2.X});
      maxX = std::max({maxX, i.P1.X, i.P2.X});
      maxY = std::max({maxY, i.P1.Y, i.P2.Y});
    }
    // Align -1 centres the text at X + 3 + w/2, align 1 at Right - 3 - w/2, and align 0 at the
    // cell's centre.
    double want = align == -1 ? r.X + 3 + w / 2 : align == 1 ? r.Right() - 3 - w / 2 : r.CenterX();
    EXPECT_NEAR((minX + maxX) / 2, want, 1.5) << align;
    EXPECT_NEAR(maxX - minX, w, 1.5) << align;
    EXPECT_NEAR(maxY, r.Top() - 3, 1e-3) << align;  // the top of the header
  }
}

// Drawing into a view other than the stored one lays every cell out again in that view. The
// picture callback receives the new rectangle.
TEST_F(GridTest, ANewViewLaysTheCellsOutAgainAndDrawsPictures) {
  Rect seen{};
  Choice c = cell("a", 1, 1);
  c.Draw = [&seen](const Rect& r) { seen = r; };
  auto g = make({c});
  Rect other{-100, -50, 200, 100};
  g->Draw(other);
  EXPECT_TRUE(g->rect.Equals(other));
  Rect want = ui::grid::calcRect(other, 12, 8, *g->Find("a"));
  EXPECT_TRUE(g->Find("a")->rect.Equals(want));
  EXPECT_TRUE(seen.Equals(want));
}

// The text draws of one grid Draw, through the text hook.
struct Drawn {
  std::string text;
  gfx::text::Options o;
};
// Records each text draw through the hook, then removes the hook so later draws are not captured
// into a dead vector.
std::vector<Drawn> recordDraw(const GridP& g) {
  std::vector<Drawn> out;
  gfx::text::SetDrawHook([&out](std::string_view text, const gfx::text::Options& o, const auto&) {
    out.push_back({std::string(text), o});
  });
  g->Draw(kBody);
  gfx::text::SetDrawHook(nullptr);
  return out;
}

// Left and right of a drawn text's box in view units.
std::pair<double, double> span(const Drawn& d) {
  double w = gfx::text::Size(d.text, d.o.Size).W;
  double left = d.o.Align == 1 ? d.o.X : d.o.Align == 0 ? d.o.X - w / 2 : d.o.X - w;
  return {left, left + w};
}

// Whether the box of a drawn text keeps 3 units clear of the box x0..x1, y0..y1.
bool clearOf(const Drawn& d, double x0, double y0, double x1, double y1) {
  auto [left, right] = span(d);
  double h = gfx::text::Size(d.text, d.o.Size).H;
  // Valign works the same way on y: 1 anchors the bottom at Y, 0 the middle, and -1 the top.
  double bottom = d.o.Valign == 1 ? d.o.Y : d.o.Valign == 0 ? d.o.Y - h / 2 : d.o.Y - h;
  constexpr double eps = 1e-9;
  return right <= x0 - 3 + eps || left >= x1 + 3 - eps || bottom + h <= y0 - 3 + eps || bottom >= y1 + 3 - eps;
}

// Worked room, taking the badge case: the text must end by Right - 13. A centred line's middle is
// at Right - 27, so it may be 2*14 = 28 wide. A line from the left starts at X + 3 and gets 54 -
// 16 = 38. The mark box runs from Right - 11 to Right - 3, so text ends by Right - 14. That gives
// 2*13 = 26 centred and 54 - 3 - 14 = 37 from the left.
TEST_F(GridTest, TextsTooWideForTheirCellShrinkToFit) {
  // A 3-column card of the 12-column body grid is 54 wide: 48 for its text,
  // 3 units in from either side. Text beside a badge keeps 3 units clear of
  // its 10 by 10 box: 28 for a centred line, 38 for one from the left edge;
  // in a checked cell, text keeps 3 units clear of the mark, 3 to 11 in from
  // the right and the bottom: 26 for a centred line, 37 for one from the
  // left edge.
  enum Line { kHeader, kBody, kFooter };
  struct Case {
    const char* what;
    const char* text;
    Line line;
    int64_t w, h, align;
    const char* badge;
    bool checked;
    double size;
    double room;  // 0: drawn at its own size
  } cases[] = {
      {"ship of the line in the fleet", "SHIP OF THE LINE 100%", kHeader, 3, 2, 0, "", false, 8, 48},
      {"left-aligned", "SHIP OF THE LINE 100%", kHeader, 3, 2, -1, "", false, 8, 48},
      {"right-aligned", "SHIP OF THE LINE 100%", kHeader, 3, 2, 1, "", false, 8, 48},
      {"a footer", "GREAT FRIGATE 100%", kFooter, 3, 2, 0, "", false, 8, 48},
      {"a cutter stays", "CUTTER 100%", kHeader, 3, 2, 0, "", false, 8, 0},
      {"a header beside a badge", "0 BANANAS", kHeader, 3, 2, 0, "3", false, 8, 28},
      {"a header from the left edge beside a badge", "10 BANANAS", kHeader, 3, 2, -1, "3", false, 8, 38},
      {"a short header beside a badge stays", "BANANAS", kHeader, 3, 2, 0, "2", false, 8, 0},
      {"right-aligned under a badge, by design", "0 BANANAS", kHeader, 3, 2, 1, "3", false, 8, 0},
      {"a body beside a badge in one row", "0 BANANAS", kBody, 3, 1, 0, "3", false, 8, 28},
      {"a footer below a badge keeps its size", "ship of the line", kFooter, 3, 2, 0, "2", false, 6, 0},
      {"a footer over the mark", "2 BANANAS", kFooter, 3, 2, 0, "", true, 8, 26},
      {"a footer from the left edge over the mark", "11 APPLES 100%", kFooter, 3, 2, -1, "", true, 8, 37},
      {"a short footer beside the mark stays", "$1,000", kFooter, 3, 2, 0, "", true, 8, 0},
      {"a body over the mark in one row", "$1,000 WON", kBody, 3, 1, 0, "", true, 8, 26},
      {"a header far above the mark stays", "SHIP OF THE LINE", kHeader, 3, 2, 0, "", true, 6, 0},
      {"the widest of several lines", "PAXOREBUG-30\nGET 3 GEMS", kBody, 2, 2, 0, "", false, 8,
       2 * 152.0 / 12 + 8 - 6},
      {"two lines that fit", "BOUNTY\n$1,000", kBody, 3, 2, 0, "", false, 8, 0},
  };
  for (const auto& k : cases) {
    Choice c = cell("a", 2, 2, k.w, k.h);
    (k.line == kHeader ? c.Header : k.line == kBody ? c.Body : c.Footer) = k.text;
    c.Align = k.align;
    c.Badge = k.badge;
    c.Checked = k.checked;
    c.Size = k.size;
    auto g = make({c});
    auto drawn = recordDraw(g);
    const Choice& placed = *g->Find("a");
    const Rect& r = placed.rect;
    EXPECT_EQ(placed.Size, k.size) << k.what;  // the field is left alone
    auto it = std::find_if(drawn.begin(), drawn.end(), [&](const Drawn& d) { return d.text == k.text; });
    ASSERT_NE(it, drawn.end()) << k.what << ": drawn whole, in one call";
    const Drawn& d = *it;
    // The anchor and alignment are as for any text.
    EXPECT_DOUBLE_EQ(d.o.X, r.CenterX() + double(k.align) * (r.W / 2 - 3)) << k.what;
    EXPECT_EQ(d.o.Align, -k.align) << k.what;
    if (k.room == 0) {
      EXPECT_EQ(d.o.Size, k.size) << k.what;
      continue;
    }
    double w = gfx::text::Size(k.text, d.o.Size).W;
    EXPECT_LT(d.o.Size, k.size) << k.what;
    EXPECT_LE(w, k.room) << k.what;
    // Shrinking picks the size at which the width equals the room, not just any size under it.
    EXPECT_NEAR(w, k.room, 1e-6) << k.what << ": the largest size that fits";
    auto [left, right] = span(d);
    EXPECT_GE(left, r.X + 3 - 1e-9) << k.what;
    EXPECT_LE(right, r.Right() - 3 + 1e-9) << k.what;
    // A right-aligned text is allowed under the badge, so only other alignments are checked
    // against it.
    if (*k.badge && k.align != 1) {
      EXPECT_TRUE(clearOf(d, r.Right() - 10, r.Top() - 10, r.Right(), r.Top())) << k.what << ": by the badge";
    }
    if (k.checked) {
      EXPECT_TRUE(clearOf(d, r.Right() - 11, r.Bottom() + 3, r.Right() - 3, r.Bottom() + 11)) << k.what << ": by the mark";
    }
  }
}

// Cell a has Size 6, so each text band is 3 + 6*2/3 = 7 units. The mark corner starts 11 in from
// the right and 11 up from the bottom. Cell b's footer shrinks, so its band uses the shrunk drawn
// size, not 8.
TEST_F(GridTest, APictureLearnsTheRoomItsCellsTextsAndMarkLeave) {
  // A header and a footer take two thirds of their drawn size below the
  // top, and above the bottom, 3 units in; the mark its corner.
  std::vector<ui::grid::PictureRoom> seen;
  auto look = [&seen](const Rect& r) { seen.push_back(ui::grid::RoomFor(r)); };
  Choice a = cell("a", 1, 2, 3, 2), b = cell("b", 4, 2, 3, 2);
  a.Header = "$500,000";
  a.Footer = "BRIG";
  a.Size = 6;
  a.Checked = true;
  a.Draw = look;
  b.Footer = "SHIP OF THE LINE 100%";  // too wide at 8: drawn smaller
  b.Draw = look;
  auto g = make({a, b});
  auto drawn = recordDraw(g);
  ASSERT_EQ(seen.size(), 2u);
  const Rect &ra = g->Find("a")->rect, &rb = g->Find("b")->rect;
  EXPECT_TRUE(seen[0].Cell.Equals(ra));
  EXPECT_DOUBLE_EQ(seen[0].Top, ra.Top() - 3 - 4);
  EXPECT_DOUBLE_EQ(seen[0].Bottom, ra.Bottom() + 3 + 4);
  EXPECT_DOUBLE_EQ(seen[0].Left, ra.X + 3);
  EXPECT_DOUBLE_EQ(seen[0].Right, ra.Right() - 3);
  EXPECT_TRUE(seen[0].Mark);
  EXPECT_DOUBLE_EQ(seen[0].MarkX, ra.Right() - 11);
  EXPECT_DOUBLE_EQ(seen[0].MarkY, ra.Bottom() + 11);
  ASSERT_EQ(drawn.back().text, b.Footer);
  EXPECT_DOUBLE_EQ(seen[1].Top, rb.Top());  // no header, no band
  EXPECT_DOUBLE_EQ(seen[1].Bottom, rb.Bottom() + 3 + drawn.back().o.Size * 2 / 3);
  EXPECT_LT(drawn.back().o.Size, 8);
  EXPECT_FALSE(seen[1].Mark);
  // Outside the grid's drawing of that cell: the rectangle less its sides.
  ui::grid::PictureRoom plain = ui::grid::RoomFor(ra);
  EXPECT_DOUBLE_EQ(plain.Top, ra.Top());
  EXPECT_DOUBLE_EQ(plain.Bottom, ra.Bottom());
  EXPECT_DOUBLE_EQ(plain.Left, ra.X + 3);
  EXPECT_FALSE(plain.Mark);
}

TEST_F(GridTest, AShrunkTextStaysInsideItsCellAndOffTheBadgeAndTheMark) {
  // Through the engine: every line the texts draw lies inside the cell, 3
  // units in, and 3 units clear of the badge's 10 by 10 box and of the
  // mark's 8 by 8 one.
  Choice c = cell("a", 4, 2, 3, 2);
  // The first, text-free draw counts the badge and mark instructions. Because a label has no
  // border, these come last, so the loop below checks only the texts' lines.
  c.Label = true;  // no border: the texts come first, then the badge and the mark
  c.Badge = "3";
  c.Checked = true;
  lorrik::ClearInstructions();
  make({c})->Draw(kBody);
  size_t marks = ins().size();

  c.Header = "0 BANANAS";
  c.Body = "SHIP OF THE LINE 100%";
  c.Footer = "SLOOP-OF-WAR 100%";
  auto g = make({c});
  const Rect& r = g->Find("a")->rect;
  lorrik::ClearInstructions();
  g->Draw(kBody);
  ASSERT_GT(ins().size(), marks + 10);
  for (size_t n = 0; n < ins().size() - marks; n++) {
    const auto& i = ins()[n];
    for (const auto& p : {i.P1, i.P2}) {
      EXPECT_GE(p.X, r.X + 3 - 1e-4) << n;
      EXPECT_LE(p.X, r.Right() - 3 + 1e-4) << n;
      // The badge box is 10 in from the right and top, plus 3 clear, giving 13. The mark box
      // reaches 11 in, plus 3, giving 14.
      EXPECT_FALSE(p.X > r.Right() - 13 + 1e-4 && p.Y > r.Top() - 13 + 1e-4) << n << ": by the badge";
      EXPECT_FALSE(p.X > r.Right() - 14 + 1e-4 && p.Y < r.Bottom() + 14 - 1e-4) << n << ": by the mark";
    }
  }
}

// Sync copies Size 0 as it is. Fitting treats 0 as 8, so the long header shrinks to exactly 48. A
// text that fits is drawn with its size still 0.
TEST_F(GridTest, ASyncedCellOfSizeZeroFitsAsSizeEight) {
  auto g = make({cell("a", 1, 2, 3, 2), cell("b", 4, 2, 3, 2)});
  Choice a = cell("a"), b = cell("b");
  a.Header = "SHIP OF THE LINE 100%";
  b.Header = "CUTTER 100%";
  g->Sync({a, b});  // Size 0: synced as it is
  auto drawn = recordDraw(g);
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_NEAR(gfx::text::Size(drawn[0].text, drawn[0].o.Size).W, 48, 1e-6);
  EXPECT_EQ(drawn[1].o.Size, 0);  // a text that fits is drawn as before
}

}  // namespace
