#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "data/goods.h"
#include "data/satellites.h"
#include "draw/draw.h"
#include "draw/tests/fixture.h"
#include "gfx/colors/colors.h"
#include "logic/calc/calc.h"
#include "util/text.h"

namespace draw::testing {
namespace {

using lorrik::vpu::kZLine;

models::HintP hint(int64_t at, int64_t from, int64_t to, std::string item, std::string label, std::string action,
                   std::string payout, std::string cur, std::string getter = "") {
  auto h = std::make_shared<models::Hint>();
  h->Ok = true;
  h->At = at;
  h->From = from;
  h->To = to;
  h->Item = std::move(item);
  h->Label = std::move(label);
  h->Action = std::move(action);
  h->Payout = std::move(payout);
  h->Cur = std::move(cur);
  h->Getter = std::move(getter);
  return h;
}

class Overlay : public DrawTest {
 protected:
  const int64_t bananas = data::GOODS().at("bananas").Color;
  const double zinc = 6 / MapScale, pad = 2 / MapScale;

  void SetUp() override {
    DrawTest::SetUp();
    g->Scale = MapScale;  // on an identity transform: galaxy units
  }
  // Some dash in this colour lies on the segment a-b (strictly inside, on its line).
  bool dashedLine(int64_t color, double ax, double ay, double bx, double by) const {
    auto on = [&](const lorrik::vpu::Point& p) {
      double cross = (bx - ax) * (p.Y - ay) - (by - ay) * (p.X - ax);
      double t = ((p.X - ax) * (bx - ax) + (p.Y - ay) * (by - ay)) / ((bx - ax) * (bx - ax) + (by - ay) * (by - ay));
      return std::abs(cross) < 1e-2 && t >= 0 && t <= 1;
    };
    for (const auto& l : ofType(kZLine))
      if (l.Color == color && on(l.P1) && on(l.P2) && !(l.P1 == l.P2)) return true;
    return false;
  }
  // Some dash in this colour on the circle of radius r around (x, y).
  bool dashedCircle(int64_t color, double x, double y, double r) const {
    for (const auto& l : ofType(kZLine))
      if (l.Color == color && std::abs(std::hypot(l.P1.X - x, l.P1.Y - y) - r) < 1e-2) return true;
    return false;
  }
};

TEST_F(Overlay, SellAndBuyHintsByHover) {
  // Sell bananas at star 2 (from the player); fetch them at star 3 for star 2.
  g->Hints = {hint(2, 6, 2, "bananas", "sell", "sell", "+$50", "to"),
              hint(3, 3, 2, "bananas", "carry", "buy", "", "from", "get bananas")};

  Hints(*g, 2, true);
  EXPECT_TRUE(dashedLine(bananas, 6, 0, 100, 0));  // from the player: shown as it ends at the hovered star
  EXPECT_TRUE(dashedCircle(bananas, 100, 0, 3 + pad));
  EXPECT_TRUE(dashedCircle(bananas, 0, 100, 3 + pad));  // the "from" end
  EXPECT_TRUE(dashedLine(bananas, 0, 100, 100, 0));
  ASSERT_EQ(texts.size(), 2u);
  auto payout = drawn("+$50");
  ASSERT_EQ(payout.size(), 1u);
  EXPECT_DOUBLE_EQ(payout[0].o.X, 100);
  EXPECT_DOUBLE_EQ(payout[0].o.Y, -(3 + 2 * pad));
  EXPECT_DOUBLE_EQ(payout[0].o.Size, zinc);
  EXPECT_EQ(payout[0].o.Valign, -1);
  EXPECT_EQ(payout[0].o.Color, bananas);
  ASSERT_EQ(drawn("sell").size(), 1u);  // the route label
  EXPECT_TRUE(drawn("get bananas").empty());

  // Hovering the source: its getter label; the player's own line is gone.
  clear();
  Hints(*g, 3, true);
  EXPECT_FALSE(dashedLine(bananas, 6, 0, 100, 0));
  EXPECT_TRUE(dashedCircle(bananas, 100, 0, 3 + pad));
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "get bananas");
  EXPECT_DOUBLE_EQ(texts[0].o.Y, 100 - (3 + 2 * pad));

  // Nothing hovered, or texts off: no labels, and the player's lines hidden.
  for (auto [hover, show] : {std::pair<int64_t, bool>{0, true}, {2, false}}) {
    clear();
    Hints(*g, hover, show);
    EXPECT_TRUE(texts.empty()) << hover;
    EXPECT_EQ(dashedLine(bananas, 6, 0, 100, 0), hover == 2) << hover;
    EXPECT_TRUE(dashedCircle(bananas, 100, 0, 3 + pad)) << hover;
  }
}

TEST_F(Overlay, LabelsStackAndStayUpright) {
  g->Hints = {hint(2, 3, 2, "bananas", "one", "sell", "$1", "to"), hint(2, 3, 2, "apples", "two", "sell", "$2", "to"),
              hint(1, 2, 1, "", "home", "deliver", "", "to"), hint(4, 2, 4, "gems", "west", "sell", "", "to")};
  player().AtLocation = 1;
  Hints(*g, 2, true);
  // Payouts at star 2 stack downward, one zinc apart.
  EXPECT_DOUBLE_EQ(drawn("$1")[0].o.Y - drawn("$2")[0].o.Y, zinc);
  // Route labels on one pair stack one zinc apart, from 4 units off the line.
  EXPECT_DOUBLE_EQ(drawn("one")[0].o.Y, 4);
  EXPECT_DOUBLE_EQ(drawn("two")[0].o.Y, zinc + 4);
  EXPECT_EQ(drawn("one")[0].o.Color, bananas);
  EXPECT_EQ(drawn("two")[0].o.Color, data::GOODS().at("apples").Color);
  EXPECT_TRUE(drawn("home").empty());  // not at the hovered star
  clear();
  Hints(*g, 1, true);
  // Toward the player's location: flat, 1.666 zinc further out; no good: yellow.
  auto home = drawn("home");
  ASSERT_EQ(home.size(), 1u);
  EXPECT_DOUBLE_EQ(home[0].o.Y, 1.666 * zinc + 4);
  EXPECT_EQ(home[0].o.Color, 0xFFFF55);
  EXPECT_NEAR(home[0].top[1], 0, 1e-12);  // no turn
  EXPECT_DOUBLE_EQ(home[0].top[3], 50);   // at the midpoint of 2 and 1
  clear();
  Hints(*g, 4, true);
  // A line pointing left is turned by pi: the text reads left to right.
  auto west = drawn("west");
  ASSERT_EQ(west.size(), 1u);
  EXPECT_GT(west[0].top[0], 0);
  EXPECT_NEAR(west[0].top[1], 0, 1e-12);
}

TEST_F(Overlay, OddGoodsMissingEndsAndTheChaseView) {
  g->Hints = {hint(2, 3, 2, "elephants", "herd", "sell", "$9", "to"), hint(2, 3, 404, "bananas", "x", "sell", "$", "to"),
              hint(2, 3, 2, "bananas", "off", "sell", "$", "to")};
  g->Hints.back()->Ok = false;
  Hints(*g, 2, true);
  ASSERT_EQ(texts.size(), 2u);  // the missing end and the hint not Ok draw nothing
  EXPECT_EQ(drawn("herd")[0].o.Color, 0xFFFFFF);
  EXPECT_TRUE(dashedLine(0xFFFFFF, 0, 100, 100, 0));
  // At zoom 0 the overlay sizes itself as at 0.5.
  clear();
  g->Scale = 0;
  Hints(*g, 2, true);
  EXPECT_DOUBLE_EQ(drawn("herd")[0].o.Size, 12);
  EXPECT_DOUBLE_EQ(drawn("$9")[0].o.Y, -(3 + 2 * 4));
}

using Panels = DrawTest;

TEST_F(Panels, FancyTitleParts) {
  struct Want {
    std::string text;
    double x;
    int align;
    double size;
  };
  struct Case {
    std::string title;
    std::vector<Want> want;
  } cases[] = {
      {"shipyard", {{"shipyard", 0, 0, 16}}},
      {"left|right", {{"left", -120, 1, 16}, {"right", 120, -1, 16}}},
      {"a|b|c", {{"a", -120, 1, 16}, {"b", 0, 0, 16}, {"c", 120, -1, 16}}},
      {"a|b|c|d", {{"a|b|c|d", 0, 0, 16}}},
      {"x|two\nlines|y", {{"x", -120, 1, 16}, {"two\nlines", 0, 0, 8}, {"y", 120, -1, 16}}},
  };
  for (const auto& c : cases) {
    clear();
    FancyTitle(c.title);
    ASSERT_EQ(texts.size(), c.want.size()) << c.title;
    for (size_t i = 0; i < texts.size(); i++) {
      EXPECT_EQ(texts[i].text, c.want[i].text) << c.title;
      EXPECT_EQ(texts[i].o.X, c.want[i].x) << c.title;
      EXPECT_EQ(texts[i].o.Align, c.want[i].align) << c.title;
      EXPECT_EQ(texts[i].o.Size, c.want[i].size) << c.title;
      EXPECT_EQ(texts[i].o.Y, 120);
      EXPECT_EQ(texts[i].o.Valign, -1);
      EXPECT_EQ(texts[i].o.Color, 0xFFFFFF);
    }
  }
  EXPECT_TRUE(BodyRect({1, 2, 3, 4}).Equals({-128, -100, 256, 200}));
}

TEST_F(Panels, TopLinesAndMission) {
  g->Turn = 1234;
  player().Coins = 98765;
  TurnInfo(*g);
  CoinInfo(*g);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0].text, "1,234");
  EXPECT_EQ(texts[0].o.X, -120);
  EXPECT_EQ(texts[1].text, "home");
  EXPECT_EQ(texts[1].o.Align, 0);
  EXPECT_EQ(texts[2].text, "$98,765");
  EXPECT_EQ(texts[2].o.Align, -1);
  EXPECT_EQ(texts[2].o.X, 120);
  for (const auto& t : texts) EXPECT_EQ(t.o.Size, 16);

  auto q = std::make_shared<models::Item>();
  q->IsQuest = true;
  q->QuestText = "Tour the galaxy, find 7 postcards, and return home.";
  q->QuestRequires = {{"postcard", 7}};
  int64_t qn = add(q);
  player().Inventory["postcard"] = 2;
  clear();
  g->T = 3;
  TopQuest(*g, qn);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text,
            "{#aaaaaa}mission:{/} Tour the galaxy, find 7\npostcards, and return home. - 29%");
  EXPECT_EQ(texts[0].o.Y, 100);
  EXPECT_EQ(texts[0].o.Valign, 0);
  EXPECT_EQ(texts[0].o.Color, 0x555555);
  EXPECT_EQ(texts[0].o.Timer, 3);
  // Numbers naming nothing draw nothing.
  clear();
  TopQuest(*g, 999);
  player().AtLocation = 999;
  CoinInfo(*g);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "$98,765");
}

// Where the top line's texts stand: a centred one's half-width, a left or
// right one's inner edge.
double textW(const Drawn& d) { return gfx::text::Size(d.text, d.o.Size).W; }

// A shrunk text fills its room up to the hair the fitting step shaves off,
// and never runs past it.
void ExpectFills(double width, double room) {
  EXPECT_LE(width, room);
  EXPECT_NEAR(width, room, 1e-8 * room);
}

// A centre text that would touch or run into the turn number or the coins
// shrinks to leave a character's advance (8) to them; one that stays clear
// stays at 16, however close.
TEST_F(Panels, TopLineNameShrinksBetweenTurnAndCoins) {
  struct Case {
    const char* name;
    int64_t turn, coins;
    bool shrinks;
  } cases[] = {
      {"Abcdefghijkl", 1, 1'000'000, true},    // 12 letters: into the coins
      {"Abcdefghijk", 1, 1'000'000, true},     // 11: touching them
      {"Abcdefghij", 1, 1'000'000, false},     // 10: 4 units clear, as it always was
      {"Abcdefghijkl", 1, 999'999, false},     // smaller coins, more room
      {"home", 1234, 1'000'000, false},
      {"Abcdefghijkl", 12'345'678, 150, true},  // the turn number bounds it too
      {"Abcdefghijkl", 1'234'567, 150, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name + std::string(" ") + std::to_string(c.turn) + " " + std::to_string(c.coins));
    item(1).Name = c.name;
    g->Turn = c.turn;
    player().Coins = c.coins;
    clear();
    TurnInfo(*g);
    CoinInfo(*g);
    ASSERT_EQ(texts.size(), 3u);
    const Drawn &turn = texts[0], &name = texts[1], &coins = texts[2];
    EXPECT_EQ(turn.o.Size, 16);
    EXPECT_EQ(coins.o.Size, 16);
    EXPECT_EQ(name.text, c.name);
    EXPECT_EQ(name.o.X, 0);
    EXPECT_EQ(name.o.Align, 0);
    EXPECT_EQ(name.o.Y, 120);
    EXPECT_EQ(name.o.Valign, -1);
    const double room = std::min(120 - textW(turn), 120 - textW(coins));
    if (c.shrinks) {
      EXPECT_LT(name.o.Size, 16);
      ExpectFills(textW(name), 2 * (room - 8));
    } else {
      EXPECT_EQ(name.o.Size, 16);
      EXPECT_LT(textW(name) / 2, room);
    }
  }
  // Coins that leave no room at all: no name, rather than one over them.
  item(1).Name = "home";
  g->Turn = 1;
  player().Coins = INT64_MAX;
  clear();
  CoinInfo(*g);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "$9,223,372,036,854,775,807");
  EXPECT_EQ(texts[0].o.Size, 16);
}

// A title's left or centre text makes room for the coins the same way.
TEST_F(Panels, LongTitlesShrinkClearOfTheCoins) {
  struct Case {
    const char* title;
    int shrunk;  // the text drawn smaller than 16, -1 for none
  } cases[] = {
      {"upgrade elephant ranch|$1,234,567", 0},
      {"Manage elephant ranch|$1,234,567", 0},
      {"upgrade elephant ranch|$12,345", -1},
      {"ShipYard|$1,234,567", -1},
      {"12|a centre much too long|$1,234,567", 1},
      {"12|centre|$1,234,567", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    clear();
    FancyTitle(c.title);
    ASSERT_GE(texts.size(), 2u);
    const Drawn& coins = texts.back();
    const double coinsEdge = 120 - textW(coins);
    EXPECT_EQ(coins.o.Size, 16);
    for (size_t i = 0; i < texts.size(); i++) {
      EXPECT_EQ(texts[i].o.Y, 120);
      EXPECT_EQ(texts[i].o.Valign, -1);
      if (static_cast<int>(i) != c.shrunk) {
        EXPECT_EQ(texts[i].o.Size, 16) << i;
      }
    }
    if (c.shrunk == 0) {
      EXPECT_LT(texts[0].o.Size, 16);
      ExpectFills(textW(texts[0]), coinsEdge - 8 + 120);
    } else if (c.shrunk == 1) {
      EXPECT_LT(texts[1].o.Size, 16);
      const double room = std::min(120 - textW(texts[0]), coinsEdge) - 8;
      ExpectFills(textW(texts[1]), 2 * room);
    }
  }
}

TEST_F(Panels, StarInfoPricesTodosAndBlinks) {
  auto& s = item(2);
  s.Imports = {{"gems", 1}, {"apples", 1}};
  s.Exports = {{"melons", 1}, {"bananas", 1}, {"candy", 1}};
  g->Hints = {hint(2, 6, 2, "gems", "", "sell", "", "to"), hint(2, 2, 6, "candy", "", "buy", "", "from")};
  auto quest = [&](const std::string& text, int64_t want, bool primary) {
    auto q = std::make_shared<models::Item>();
    q->IsQuest = true;
    q->QuestShortText = text;
    q->QuestRequires = {{"apples", want}};
    q->QuestPrimary = primary;
    return add(q);
  };
  quest("old", 4, false);
  quest("main", 3, true);
  quest("new", 0, false);
  player().Inventory = {{"apples", 1}};
  g->T = 0.125;  // a blink at full white
  StarDrawInfo(*g, 2, 10);

  struct Want {
    std::string text;
    double x, y;
    int align, valign;
    int64_t color;
  };
  const int64_t row = 0x555555, lit = gfx::colors::Blink(0.125, 0x555555, true);
  auto price = [&](bool import, const char* good) {
    return import ? logic::calc::ImportPrice(*g, 6, 2, good) : logic::calc::ExportPrice(*g, 6, 2, good);
  };
  std::vector<Want> want = {
      {"imports", -130, 96, 1, -1, 0xAAAAAA},
      {"apples $" + util::NumberFormat(price(true, "apples")), -130, 88, 1, -1, row},
      {"gems $" + util::NumberFormat(price(true, "gems")), -130, 80, 1, -1, lit},
      {"exports", 130, -72, -1, 1, 0xAAAAAA},
      {"bananas $" + util::NumberFormat(price(false, "bananas")), 130, -80, -1, 1, row},
      {"candy $" + util::NumberFormat(price(false, "candy")), 130, -88, -1, 1, lit},
      {"melons $" + util::NumberFormat(price(false, "melons")), 130, -96, -1, 1, row},
      {"{#aaaaaa}todos{/}\nmain (33%)\nnew (100%)\nold (25%)", -130, -96, 1, 1, row},
  };
  ASSERT_EQ(texts.size(), want.size());
  for (size_t i = 0; i < want.size(); i++) {
    EXPECT_EQ(texts[i].text, want[i].text);
    EXPECT_EQ(texts[i].o.X, want[i].x) << want[i].text;
    EXPECT_EQ(texts[i].o.Y, want[i].y) << want[i].text;
    EXPECT_EQ(texts[i].o.Align, want[i].align) << want[i].text;
    EXPECT_EQ(texts[i].o.Valign, want[i].valign) << want[i].text;
    EXPECT_EQ(texts[i].o.Color, want[i].color) << want[i].text;
    EXPECT_EQ(texts[i].o.Size, 8);
  }
  EXPECT_EQ(texts.back().o.Timer, 0.125);

  // A star without trade: only the to-dos.
  clear();
  item(3).Imports.clear();
  StarDrawInfo(*g, 3, 0);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text.rfind("{#aaaaaa}todos{/}", 0), 0u);
  clear();
  StarDrawInfo(*g, 404, 0);
  EXPECT_TRUE(texts.empty());
}

TEST_F(Panels, CargoRowsAndBlinks) {
  // Own goods (no unlock tokens) and the escort's cargo, summed by good.
  player().Inventory = {{"apples", 1}, {"_key", 1}, {"gems", 3}};
  auto escort = std::make_shared<models::Item>();
  escort->IsShip = true;
  escort->OwnerN = escort->SwarmTo = 6;
  escort->Inventory = {{"gems", 2}, {"melons", 4}};
  add(escort);
  auto stray = std::make_shared<models::Item>(*escort);
  stray->SwarmTo = 0;  // owned but not following: not cargo
  add(stray);
  item(2).QuestRequires = {{"melons", 4}};
  g->Hints = {hint(2, 6, 2, "apples", "", "deliver", "", "to")};
  g->T = 0.125;
  StarDrawInventory(*g, 6, 2, 64);
  const int64_t row = 0x555555, lit = gfx::colors::Blink(0.125, 0x555555, true);
  struct Want {
    std::string text;
    double y;
    int64_t color;
  } want[] = {{"cargo", 96, 0xAAAAAA}, {"1 apple", 88, lit}, {"5 gems", 80, row}, {"4 melons", 72, lit}};
  ASSERT_EQ(texts.size(), std::size(want));
  for (size_t i = 0; i < texts.size(); i++) {
    EXPECT_EQ(texts[i].text, want[i].text);
    EXPECT_EQ(texts[i].o.Y, want[i].y);
    EXPECT_EQ(texts[i].o.Color, want[i].color) << want[i].text;
    EXPECT_EQ(texts[i].o.X, 184);
    EXPECT_EQ(texts[i].o.Align, -1);
  }
  // One melon short of the star's wish: no blink. An emptied hold: no panel.
  clear();
  item(2).QuestRequires = {{"melons", 5}};
  StarDrawInventory(*g, 6, 2, 64);
  EXPECT_EQ(drawn("4 melons")[0].o.Color, row);
  clear();
  player().Inventory = {{"_key", 1}};
  escort->Inventory.clear();
  StarDrawInventory(*g, 6, 2, 0);
  EXPECT_TRUE(texts.empty());
}

TEST_F(Panels, SatelliteOwnAndForeign) {
  auto sat = std::make_shared<models::Item>();
  sat->IsSatellite = true;
  sat->Klass = "goatRanch";
  sat->AtLocation = 2;
  const auto& kit = data::SATELLITES().at("goatRanch");
  sat->Imports = kit.Imports;
  sat->Exports = kit.Exports;
  sat->Production = kit.Production;
  sat->Production["melons"] = -1;
  sat->Limits = {{"goats", 0}};
  sat->Inventory = {{"bananas", 7}, {"goats", 2}};
  sat->Upgrades = {{"c1", 1}, {"c3", 1}, {"e2", 1}, {"p1", 0}};
  int64_t dock = add(sat);
  item(2).TeamN = 5;
  g->Hints = {hint(2, 6, 2, "apples", "", "deliver", "", "to")};
  g->T = 0.125;
  StarDrawSatelliteInfo(*g, dock, 0, 4);
  const int64_t row = 0x555555, lit = gfx::colors::Blink(0.125, 0x555555, true);
  struct Want {
    std::string text;
    double x, y;
    int valign;
    int64_t color;
  };
  std::vector<Want> want = {
      {"materials", -120, 100, -1, 0xAAAAAA},
      {"0/2 apples", -120, 92, -1, lit},
      {"7/2 bananas", -120, 84, -1, row},
      {"0 melons", -120, 76, -1, row},
      {"product", 120, -92, 1, 0xAAAAAA},
      {"2/1 goats", 120, -100, 1, row},
      {"upgrades", -120, -68, 1, 0xAAAAAA},
      {"2/3 capacity", -120, -76, 1, row},
      {"0/3 production", -120, -84, 1, row},
      {"1/3 efficiency", -120, -92, 1, row},
      {"0/3 income", -120, -100, 1, row},
  };
  ASSERT_EQ(texts.size(), want.size());
  for (size_t i = 0; i < want.size(); i++) {
    EXPECT_EQ(texts[i].text, want[i].text);
    EXPECT_EQ(texts[i].o.X, want[i].x) << want[i].text;
    EXPECT_EQ(texts[i].o.Y, want[i].y) << want[i].text;
    EXPECT_EQ(texts[i].o.Valign, want[i].valign) << want[i].text;
    EXPECT_EQ(texts[i].o.Color, want[i].color) << want[i].text;
  }
  // At another team's star the stock is hidden; consumption and limits show.
  clear();
  item(2).TeamN = 77;
  StarDrawSatelliteInfo(*g, dock, 0, 4);
  EXPECT_EQ(drawn("?/2 apples").size(), 1u);
  EXPECT_EQ(drawn("? melons").size(), 1u);
  EXPECT_EQ(drawn("?/1 goats").size(), 1u);
  EXPECT_EQ(drawn("2/3 capacity").size(), 1u);
  // A satellite at a star that is gone, or none at all.
  clear();
  sat->AtLocation = 404;
  StarDrawSatelliteInfo(*g, dock, 0, 0);
  EXPECT_EQ(drawn("?/1 goats").size(), 1u);
  clear();
  StarDrawSatelliteInfo(*g, 404, 0, 0);
  EXPECT_TRUE(texts.empty());
}

// The corners of every panel of a star with a satellite, as the star screen
// (dx 0) and the map (dx 64) draw them. The upgrades take the lower left
// corner, and the to-do list stands one blank row above them.
TEST_F(Panels, StarScreenAndMapPanelCorners) {
  auto sat = std::make_shared<models::Item>();
  sat->IsSatellite = true;
  sat->Klass = "goatRanch";
  sat->AtLocation = 2;
  const auto& kit = data::SATELLITES().at("goatRanch");
  sat->Imports = kit.Imports;
  sat->Exports = kit.Exports;
  int64_t dock = add(sat);
  item(2).Exports = {{"apples", 1}};
  player().Inventory = {{"goats", 2}};
  struct Corner {
    double x, y;
    int align, valign;
  };
  for (double dx : {0.0, 64.0}) {
    clear();
    StarDrawInfo(*g, 2, dx);
    StarDrawInventory(*g, 6, 2, dx);
    StarDrawSatelliteInfo(*g, dock, dx, 0);
    const double left = -120 - dx, right = 120 + dx;
    const std::vector<std::pair<std::string, Corner>> want = {
        {"imports", {left, 96, 1, -1}},
        {"exports", {right, -88, -1, 1}},
        {"{#aaaaaa}todos{/}", {left, -48, 1, 1}},
        {"cargo", {right, 96, -1, -1}},
        {"materials", {left, 96, 1, -1}},
        {"product", {right, -88, -1, 1}},
        {"upgrades", {left, -64, 1, 1}},
        {"0/3 income", {left, -96, 1, 1}},
    };
    for (const auto& [s, c] : want) {
      auto d = drawn(s);
      ASSERT_EQ(d.size(), 1u) << s << " at dx " << dx;
      EXPECT_EQ(d[0].o.X, c.x) << s << " at dx " << dx;
      EXPECT_EQ(d[0].o.Y, c.y) << s << " at dx " << dx;
      EXPECT_EQ(d[0].o.Align, c.align) << s;
      EXPECT_EQ(d[0].o.Valign, c.valign) << s;
      EXPECT_EQ(d[0].o.Size, 8) << s;
    }
  }
}

TEST_F(Panels, ParticlesFadeToTheirEndColour) {
  auto p = std::make_shared<models::Part>();
  p->Prev = {1, 2, 3};
  p->Cur = {4, 5, 6};
  p->Color = 0xFF0000;
  p->EndC = 0x0000FF;
  p->T = 1;
  p->Timer = 2;
  g->Parts = {p, nullptr};
  DrawParts(*g);
  ASSERT_EQ(ins().size(), 1u);
  EXPECT_EQ(ins()[0].Type, kZLine);
  EXPECT_EQ(ins()[0].Color, static_cast<uint32_t>(gfx::colors::Mix(0xFF0000, 0x0000FF, 0.5)));
  EXPECT_EQ(ins()[0].FaceN, 0u);
}

}  // namespace
}  // namespace draw::testing
