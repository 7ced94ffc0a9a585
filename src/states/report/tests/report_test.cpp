/*
 * Tests the battle report's cells directly from hand-built report lines, covering positions,
 * colours, damage text, side assignment, the six-row limit and saturating totals. A further test
 * runs the scene in the engine fixture to check that one press closes it. find searches the
 * returned cells by name; line() makes a report with a shield of 8 and the given owners.
 */
#include "states/report/report.h"

#include <gtest/gtest.h>

#include <limits>

#include "actions/battle/tests/world.h"
#include "gfx/tests/engine_fixture.h"
#include "ui/dev/dev.h"

namespace {

using states::report::Cells;

// The returned pointer is valid only while the cells vector it points into lives.
const ui::grid::Choice* find(const std::vector<ui::grid::Choice>& cells, const std::string& name) {
  for (const auto& c : cells) {
    if (c.Name == name) return &c;
  }
  return nullptr;
}

models::Report line(int64_t ship, int64_t attackerOwner, int64_t defenderOwner) {
  models::Report r;
  r.DefenderShipN = ship;
  r.AttackerOwnerN = attackerOwner;
  r.DefenderOwnerN = defenderOwner;
  r.DefenderTeam = "bots";
  r.DefenderKlass = "beast";
  r.DefenderName = "cutter";
  r.DefenderShield = 8;
  return r;
}

TEST(ReportCells, EmptyReportShowsHeadersAndZeroTotals) {
  auto cells = Cells(4, {});
  // Seven cells: two headers, two totals and three rules, in that order.
  ASSERT_EQ(cells.size(), 7u);
  struct Want {
    const char* name;
    int64_t x, y, w, h, color;
    const char* body;
    double size;
  };
  for (const Want& w : {Want{"wins-header", 1, 1, 6, 1, 0x55FF55, "Wins", 8},
                        Want{"losses-header", 7, 1, 6, 1, 0xFF5555, "Losses", 8},
                        Want{"total-coins", 5, 8, 2, 1, 0x55FF55, "Total\n$0", 8},
                        Want{"total-cargo", 11, 8, 2, 1, 0xFF5555, "Total\n0", 8}}) {
    SCOPED_TRACE(w.name);
    auto c = find(cells, w.name);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->X, w.x);
    EXPECT_EQ(c->Y, w.y);
    EXPECT_EQ(c->W, w.w);
    EXPECT_EQ(c->H, w.h);
    EXPECT_EQ(c->Color, w.color);
    EXPECT_EQ(c->Body, w.body);
    EXPECT_EQ(c->Size, w.size);
    EXPECT_TRUE(c->Label);
  }
  // The three rules: between the halves, under the headers, over the totals.
  EXPECT_EQ(cells[4].RightEdge, 0x555555);
  EXPECT_EQ(cells[4].H, 8);
  EXPECT_EQ(cells[5].BottomEdge, 0x555555);
  EXPECT_EQ(cells[6].TopEdge, 0x555555);
  EXPECT_EQ(cells[6].Y, 8);
}

TEST(ReportCells, DamageShareAndSidesAndLimits) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  struct Case {
    int64_t increase, shield;
    bool destroyed;
    const char* text;
  };
  // 3 of 8 truncates to 37%. A shield of 0 or below gives 0%. The largest increase over a shield
  // of 1 saturates. A destroyed ship ignores the numbers.
  for (const Case& c : {Case{3, 8, false, "37%\ndamage"}, Case{2, 8, false, "25%\ndamage"},
                        Case{5, 0, false, "0%\ndamage"}, Case{5, -3, false, "0%\ndamage"},
                        Case{kMax, 1, false, "9223372036854775807%\ndamage"},
                        Case{1, 8, true, "ship\nDestroyed"}}) {
    auto r = line(10, 99, 4);
    r.DefenderDamageIncrease = c.increase;
    r.DefenderShield = c.shield;
    r.DefenderDestroyed = c.destroyed;
    auto loss = Cells(4, {r});
    ASSERT_TRUE(find(loss, "loss-damage-0"));
    EXPECT_EQ(find(loss, "loss-damage-0")->Body, c.text);
    r.AttackerOwnerN = 4;  // the player's ship hit it last: a win, even of one's own
    auto win = Cells(4, {r});
    ASSERT_TRUE(find(win, "win-damage-0"));
    EXPECT_EQ(find(win, "win-damage-0")->Body, c.text);
    EXPECT_FALSE(find(win, "loss-0"));
  }

  // Seven losses and eight wins: six of each, totals of those shown, saturating.
  std::vector<models::Report> many;
  // The eighth win carries only 5, but it is not shown. Six shown bounties of a quarter of the
  // maximum saturate the coin total.
  for (int i = 0; i < 8; i++) {
    auto w = line(20 + i, 4, 99);
    w.DefenderCoinsLost = i == 7 ? 5 : kMax / 4;
    many.push_back(w);
  }
  for (int j = 0; j < 7; j++) {
    auto l = line(40 + j, 99, 4);
    // Seven losses of 3 each, but only six are shown, so the cargo total is 18, not 21.
    l.DefenderCargoLostTotal = 3;
    l.DefenderCargoLostKlass = "apples";
    many.push_back(l);
  }
  many.push_back(line(60, 98, 99));  // neither side the player's: not shown
  auto cells = Cells(4, many);
  EXPECT_TRUE(find(cells, "win-5"));
  EXPECT_FALSE(find(cells, "win-6"));
  EXPECT_TRUE(find(cells, "loss-5"));
  EXPECT_FALSE(find(cells, "loss-6"));
  EXPECT_EQ(find(cells, "loss-cargo-0")->Body, "3\napples");
  EXPECT_EQ(find(cells, "loss-cargo-0")->Y, 2);
  // Row j+2: the sixth loss sits in row 7, just above the totals.
  EXPECT_EQ(find(cells, "loss-5")->Y, 7);
  EXPECT_EQ(find(cells, "total-cargo")->Body, "Total\n18");
  EXPECT_EQ(find(cells, "total-coins")->Body, "Total\n$9,223,372,036,854,775,807");
}

class ReportScene : public gfx::testing::EngineTest {};

// The scene closes itself on a click while it is the game's only owner.
TEST_F(ReportScene, ClickClosesWithTheGameTheOnlyOwner) {
  testworld::World w;
  w.g->State = states::report::NewScene(w.g.get(), {}, w.star);
  ASSERT_TRUE(w.g->State);
  // With no input, one loop keeps the scene, and a draw leaves the graphics stack balanced and the
  // scale at 1.
  w.g->State->Loop(0);
  w.g->State->Draw({-128, -128, 256, 256});
  EXPECT_EQ(gfx::StackDepth(), 0);
  EXPECT_EQ(w.g->Scale, 1);
  EXPECT_TRUE(w.g->State);

  lorrik::Event down;
  down.Type = "down";
  down.Value = 1;
  // A press, then one loop: the scene clears game->State from inside its own Loop and must survive
  // to the end of the call.
  ui::dev::Event(down);
  w.g->State->Loop(1.0 / 60);
  EXPECT_FALSE(w.g->State);
  // Lifts the press again and ticks, so the press and release are both delivered.
  ui::dev::Tick();
  lorrik::Event up = down;
  up.Type = "up";
  ui::dev::Event(up);
  ui::dev::Tick();
}

}  // namespace
