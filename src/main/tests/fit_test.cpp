// Every text of every screen of a late game inside the view and clear of
// every other, in the windows the game is played in; and the layouts that
// fit kept as they are drawn.
#include "main/tests/fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/goods.h"

namespace korvane::fit {
namespace {

// What one frame drew: its texts and its meshes.
struct Seen {
  std::vector<Drawn> drawn;
  std::vector<Thumb> thumbs;
};

// One frame at the view's size, after one that lays the screen out for it
// (and builds its meshes).
Seen Frame(LateGame& w, const View& v) {
  w.d.W = v.w;
  w.d.H = v.h;
  w.d.Tick();
  Recorder rec;
  ThumbRecorder meshes(w.g());
  w.d.Tick();
  return {std::move(rec.drawn), std::move(meshes.thumbs)};
}

void ExpectFits(LateGame& w, const Seen& seen, const View& v, const std::string& where) {
  const std::vector<ui::grid::Choice> cells = w.Cells();
  for (const std::string& p : Problems(Boxes(seen.drawn, cells), v.w, v.h)) ADD_FAILURE() << where << ": " << p;
  for (const std::string& p : ThumbProblems(seen.thumbs, seen.drawn, cells)) ADD_FAILURE() << where << ": " << p;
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

// Ship thumbnails and check marks are checked wherever they are drawn: the
// shipyard, fleet, repair, trade and dock screens draw ships, and all but
// the shipyard, with the upgrade and quest screens, checked cells.
TEST(Fit, EveryScreenOfALateGameFitsEveryWindow) {
  LateGame w;
  size_t thumbs = 0, marks = 0;
  for (const Screen& s : Screens()) {
    std::vector<std::string> shows = s.open(w);
    for (const View& v : kViews) {
      const std::string where = s.name + " in " + v.window;
      Seen seen = Frame(w, v);
      for (const std::string& t : shows) {
        bool found = false;
        for (const Drawn& d : seen.drawn) found = found || (InViewUnits(d.m) && d.text.find(t) != std::string::npos);
        EXPECT_TRUE(found) << where << " draws no '" << t << "'";
      }
      ExpectFits(w, seen, v, where);
      for (const auto& c : w.Cells()) marks += c.Checked && !c.Label;
      thumbs += seen.thumbs.size();
    }
  }
  // The checks had something to check.
  EXPECT_GT(thumbs, 50u);
  EXPECT_GT(marks, 20u);
}

// The widest and tallest hulls, the war ship's and the ships of the line,
// in the fleet: on every screen that draws the fleet's ships, and with one
// of them checked wherever a screen checks one.
TEST(Fit, TheLargestShipsStayInTheirCells) {
  LateGame w(1'234'567, {"warShip", "shipLine", "shipLineX2", "frigateX3", "greatFrigateX2", "brig"});
  for (const Screen& s : Screens()) {
    if (s.name != "fleet" && s.name != "repair" && s.name != "trade" && s.name != "dock") continue;
    s.open(w);
    for (const View& v : kViews) {
      const std::string where = s.name + " in " + v.window;
      Seen seen = Frame(w, v);
      // With no ship drawn there would be nothing to find wrong.
      const std::vector<ui::grid::Choice> cells = w.Cells();
      size_t inCells = 0;
      for (const Thumb& t : seen.thumbs)
        for (const auto& c : cells)
          inCells += c.Draw && std::abs(t.x - c.rect.CenterX()) < 1e-9 && std::abs(t.y - c.rect.CenterY()) < 1e-9;
      EXPECT_GT(inCells, 0u) << where << " draws no ship thumbnail in a cell";
      ExpectFits(w, seen, v, where);
    }
  }
}

// A text as it must be drawn: its anchor, size and alignment; or a ship
// thumbnail: its centre and scale (as the size).
struct Want {
  std::string text;  // the start of the text; the ship's class for a thumbnail
  double x, y, size;
  int align = 0, valign = 0;
  bool thumb = false;
};

void ExpectDrawn(const Seen& frame, const Want& s, const std::string& where) {
  std::string seen;
  if (s.thumb) {
    for (const Thumb& t : frame.thumbs) {
      if (std::abs(t.x - s.x) < 1e-9 && std::abs(t.y - s.y) < 1e-9 && std::abs(t.scale - s.size) < 1e-9) return;
      seen += " (" + std::to_string(t.x) + ", " + std::to_string(t.y) + ") scale " + std::to_string(t.scale) + ";";
    }
    ADD_FAILURE() << where << ": no " << s.text << " thumbnail at (" << s.x << ", " << s.y << ") scale " << s.size
                  << "; drawn:" << (seen.empty() ? " none" : seen);
    return;
  }
  for (const Drawn& d : frame.drawn) {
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
         // The brig first, the stronger; a cutter in the second slot, its
         // hull as large as the card makes it, (W + H) / 6.
         return {{"Fleet", -120, 120, 16, 1, -1},
                 {"$54,321", 120, 120, 16, -1, -1},
                 {"brig 100%", -93, 71, 8, 0, -1},
                 {"cutter 100%", -31, 71, 8, 0, -1},
                 {"cutter", -31, 52, 98.0 / 6, 0, 0, true}};
       }},
      {"shipyard's cutter", all,
       [](LateGame& w) -> std::vector<Want> {
         w.Open(states::ships::NewBuyState(&w.g(), w.Star()));
         return {{"ShipYard", -120, 120, 16, 1, -1},
                 {"$100", -93, 71, 6, 0, -1},
                 {"cutter", -93, 33, 6, 0, 1},
                 {"cutter", -93, 52, 98.0 / 6, 0, 0, true}};
       }},
      {"an owned upgrade's price beside its mark", all,
       [](LateGame& w) -> std::vector<Want> {
         w.MoveTo(w.dockStar);
         w.Open(states::satellite::NewUpgradeState(&w.g(), w.Star()));
         // The first capacity and production upgrades are the ranch's.
         return {{"$1,000", -93, 33, 8, 0, 1}, {"$1,000", -31, 33, 8, 0, 1}};
       }},
      // Last: the player stays at the trading star.
      {"a good beside its badge", all,
       [](LateGame& w) -> std::vector<Want> {
         w.MoveTo(w.tradeStar);
         auto hold = w.g().Get(w.fleet.back());  // a hold to fill
         hold->Inventory.clear();
         hold->UsedStorage = 0;
         w.Open(states::trade::NewState(&w.g(), w.Star()));
         const std::string& good = w.g().Get(w.tradeStar)->Exports.begin()->first;
         w.Click("buy-" + good);
         if (w.Cell("buy-" + good).Badge.empty()) throw std::runtime_error("nothing bought");
         return {{data::GOODS().at(good).Name, -93, 71, 8, 0, -1}};
       }},
  };
  for (const FitCase& c : cases) {
    std::vector<Want> wants = c.open(world);
    for (const View& v : c.views) {
      const std::string where = std::string(c.name) + " in " + v.window;
      Seen seen = Frame(world, v);
      for (const Want& want : wants) ExpectDrawn(seen, want, where);
      ExpectFits(world, seen, v, where);
    }
  }
}

}  // namespace
}  // namespace korvane::fit
