// Every text of every screen of a late game inside the view and clear of
// every other, in the windows the game is played in; and the layouts that
// fit kept as they are drawn.
#include "main/tests/fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace korvane::fit {
namespace {

// One frame at the view's size, after one that lays the screen out for it.
std::vector<Drawn> Frame(LateGame& w, const View& v) {
  w.d.W = v.w;
  w.d.H = v.h;
  w.d.Tick();
  Recorder rec;
  w.d.Tick();
  return std::move(rec.drawn);
}

void ExpectFits(LateGame& w, const std::vector<Drawn>& drawn, const View& v, const std::string& where) {
  for (const std::string& p : Problems(Boxes(drawn, w.Cells()), v.w, v.h)) ADD_FAILURE() << where << ": " << p;
}

// The check itself, on a few draws in a 256 by 256 view: a line of n
// characters is (3n - 1) / 6 of the size wide, so "AB" at size 6 is 5 units
// wide and 4 high.
TEST(Fit, TheCheckFindsTextPastTheViewOverAnotherOrOutOfItsCell) {
  auto text = [](const char* t, double x, double y, int align = 1, int valign = -1, double size = 6) {
    return Drawn{t, {.X = x, .Y = y, .Size = size, .Align = align, .Valign = valign}, gfx::matrix::Identity()};
  };
  Drawn galaxy = text("AB", 500, 0);
  galaxy.m = gfx::matrix::Scale(galaxy.m, 0.032, 0.032, 0.032);
  // A cell 54 by 44: its header anchored 3 below the top, its body on the
  // middle, its badge's count in the top right corner.
  ui::grid::Choice cell;
  cell.rect = {-120, 30, 54, 44};
  cell.Header = "ab";
  cell.Body = "ab\nab\nab\nab";
  cell.Badge = "7";
  ui::grid::Choice wide = cell;
  wide.Header = "ship of the line 100%";
  const Drawn header = text("ab", -93, 71, 0, -1, 8), badge = text("7", -71, 69, 0, 0, 8);
  const struct {
    const char* what;
    std::vector<Drawn> drawn;
    const ui::grid::Choice& cell;
    size_t problems;
  } cases[] = {
      {"inside, apart", {text("AB", -128, 128), text("AB", 123, -124)}, cell, 0},
      {"one unit past the right edge", {text("AB", 124, 0)}, cell, 1},
      {"touching", {text("AB", 0, 0), text("AB", 5, 0)}, cell, 0},
      {"one unit over", {text("AB", 0, 0), text("AB", 4, 0)}, cell, 1},
      {"galaxy units, far out", {galaxy}, cell, 0},
      {"a cell's body over its own header", {header, text("ab\nab\nab\nab", -93, 52, 0, 0, 8)}, cell, 0},
      {"a short header clear of the badge", {header, badge}, cell, 0},
      // Past the view and out of the cell, over the badge's count and frame.
      {"a header too wide", {text("ship of the line 100%", -93, 71, 0, -1, 8), badge}, wide, 4},
  };
  for (const auto& c : cases) {
    std::vector<std::string> p = Problems(Boxes(c.drawn, {c.cell}), 256, 256);
    std::string all;
    for (const auto& line : p) all += "\n  " + line;
    EXPECT_EQ(p.size(), c.problems) << c.what << all;
  }
}

TEST(Fit, EveryScreenOfALateGameFitsEveryWindow) {
  LateGame w;
  for (const Screen& s : Screens()) {
    std::vector<std::string> shows = s.open(w);
    for (const View& v : kViews) {
      const std::string where = s.name + " in " + v.window;
      std::vector<Drawn> drawn = Frame(w, v);
      for (const std::string& t : shows) {
        bool found = false;
        for (const Drawn& d : drawn) found = found || (InViewUnits(d.m) && d.text.find(t) != std::string::npos);
        EXPECT_TRUE(found) << where << " draws no '" << t << "'";
      }
      ExpectFits(w, drawn, v, where);
    }
  }
}

// A text as it must be drawn: its anchor, size and alignment.
struct Want {
  std::string text;  // the start of the text
  double x, y, size;
  int align, valign;
};

void ExpectDrawn(const std::vector<Drawn>& drawn, const Want& s, const std::string& where) {
  std::string seen;
  for (const Drawn& d : drawn) {
    if (!InViewUnits(d.m) || !d.text.starts_with(s.text)) continue;
    double size = d.o.Size == 0 ? 8 : d.o.Size;
    if (std::abs(d.o.X - s.x) < 1e-9 && std::abs(d.o.Y - s.y) < 1e-9 && size == s.size && d.o.Align == s.align &&
        d.o.Valign == s.valign)
      return;
    seen += " (" + std::to_string(d.o.X) + ", " + std::to_string(d.o.Y) + ") size " + std::to_string(size) + " align " +
            std::to_string(d.o.Align) + " valign " + std::to_string(d.o.Valign) + ";";
  }
  ADD_FAILURE() << where << ": no '" << s.text << "' at (" << s.x << ", " << s.y << ") size " << s.size << " align "
                << s.align << " valign " << s.valign << "; drawn:" << (seen.empty() ? " none" : seen);
}

struct FitCase {
  const char* name;
  std::vector<View> views;
  // Makes the screen current; returns the draws it must make.
  std::function<std::vector<Want>(LateGame&)> open;
};

TEST(Fit, LayoutsThatFitKeepTheirPlacesAndSizes) {
  // Coins below a million leave room for the longest star name.
  LateGame world(54'321, {"cutter", "cutter", "brig"});
  const std::vector<View> all(std::begin(kViews), std::end(kViews));
  const std::vector<FitCase> cases = {
      {"hovered star's panels 64 units out",
       {{"1280x768", 1280 * 256 / 768.0, 256}},
       [](LateGame& w) -> std::vector<Want> {
         w.Open(states::navigate::NewMapState(&w.g()));
         w.PointAt(w.tradeStar);
         double n = double(w.g().Get(w.tradeStar)->Exports.size());
         return {{"imports", -184, 96, 8, 1, -1},
                 {"exports", 184, 8 * n - 96, 8, -1, 1},
                 {"{#aaaaaa}todos{/}", -184, -96, 8, 1, 1},
                 {"cargo", 184, 96, 8, -1, -1}};
       }},
      {"five-entry star menu", all,
       [](LateGame& w) -> std::vector<Want> {
         w.bot->AtLocation = w.tradeStar;
         w.MoveTo(w.tradeStar);
         w.Open(w.Star());
         // Labels 40, 40, 46, 40 and 28 wide, 8 apart, the row centred.
         return {{" trade ", -113, -120, 12, 1, 1},
                 {" fleet ", -65, -120, 12, 1, 1},
                 {" attack ", -17, -120, 12, 1, 1},
                 {" todos ", 37, -120, 12, 1, 1},
                 {" map ", 85, -120, 12, 1, 1}};
       }},
      {"fleet of cutters under a short title", all,
       [](LateGame& w) -> std::vector<Want> {
         w.Open(states::ships::NewFleetState(&w.g(), w.Star()));
         // The brig first, the stronger; a cutter in the second slot.
         return {{"Fleet", -120, 120, 16, 1, -1},
                 {"$54,321", 120, 120, 16, -1, -1},
                 {"brig 100%", -93, 71, 8, 0, -1},
                 {"cutter 100%", -31, 71, 8, 0, -1}};
       }},
      {"shipyard's cutter", all,
       [](LateGame& w) -> std::vector<Want> {
         w.Open(states::ships::NewBuyState(&w.g(), w.Star()));
         return {{"ShipYard", -120, 120, 16, 1, -1}, {"$100", -93, 71, 6, 0, -1}, {"cutter", -93, 33, 6, 0, 1}};
       }},
  };
  for (const FitCase& c : cases) {
    std::vector<Want> wants = c.open(world);
    for (const View& v : c.views) {
      const std::string where = std::string(c.name) + " in " + v.window;
      std::vector<Drawn> drawn = Frame(world, v);
      for (const Want& want : wants) ExpectDrawn(drawn, want, where);
      ExpectFits(world, drawn, v, where);
    }
  }
}

}  // namespace
}  // namespace korvane::fit
