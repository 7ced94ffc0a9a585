/*
 * Tests for the quest list screen, the quest detail screen and the quest completion action, driven
 * through the screen fixture's small game of a "home" star, a "far" star and a player who starts
 * with 1000 coins. Each test adds quests with quest(), puts a list or detail screen into g->State,
 * then reads the cells by name with cell() and find(). It drives input and time with click(),
 * back(), tick() and runUntil(). Completion tests let the turn advance and check that coins,
 * inventory and follow-up quests change exactly once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actions/quest/quest.h"
#include "gfx/text/text.h"
#include "states/action/action.h"
#include "states/quest/screens.h"
#include "states/quest/tests/fixture.h"

namespace states::quest {
namespace {

using states::testing::Home;

class QuestTest : public states::testing::ScreenTest {
 protected:
  // Returns null when another screen is current, so tests can assert which screen a click or back
  // led to.
  ListState* list() const { return dynamic_cast<ListState*>(g->State.get()); }
  QuestState* detail() const { return dynamic_cast<QuestState*>(g->State.get()); }
  // Counts quests with exactly this text; tests use it to check that a completion adds its
  // follow-up quest once and not twice.
  int64_t countText(const std::string& text) const {
    int64_t n = 0;
    for (const auto& [k, it] : g->Items)
      if (it->IsQuest && it->QuestText == text) n++;
    return n;
  }
};

// Six quests fill one page with no "next"; the seventh adds a second page. Rows are newest first,
// so with 7 quests quest:0 is q6, quest:5 is q1, and page 1 holds only q0.
TEST_F(QuestTest, ListPagesSixToAPageNewestFirst) {
  struct Case {
    int quests;
    bool next;
  };
  for (Case c : {Case{6, false}, Case{7, true}}) {
    SCOPED_TRACE(c.quests);
    // Each case needs a game with no quests left over from the previous case.
    fresh();
    std::vector<int64_t> ns;
    for (int i = 0; i < c.quests; i++) ns.push_back(quest(homeN, {{"coins", 1}}, {}, false, "q" + std::to_string(i)));
    g->State = NewListState(g.get(), home);
    EXPECT_EQ(cell("quest:0").Body, "q" + std::to_string(c.quests - 1));
    EXPECT_EQ(cell("quest:5").Body, "q" + std::to_string(c.quests - 6));
    EXPECT_EQ(find("quest:6"), nullptr);
    EXPECT_EQ(cell("previous").Body, "");
    EXPECT_EQ(cell("next").Body, c.next ? "next" : "");
    // Every quest here is at home and wants 1 coin against the player's 1000, so row 0 reads
    // "here" and "100%" and its details cell blinks green.
    EXPECT_EQ(cell("location:0").Body, "here");
    EXPECT_EQ(cell("location:0").Color, helpers::kBlue);
    EXPECT_EQ(cell("progress:0").Body, "100%");
    EXPECT_EQ(cell("progress:0").Color, helpers::kGreen);
    EXPECT_EQ(cell("details:0").Color, helpers::kGreen);
    EXPECT_TRUE(cell("details:0").Blink);
    if (c.next) {
      click("next");
      ASSERT_NE(list(), nullptr);
      EXPECT_EQ(list()->page, 1);
      EXPECT_EQ(cell("quest:0").Body, "q0");
      // Page 1 of 7 quests: the remaining row, index 6 overall, lands in quest:0 and every other
      // row is blank.
      EXPECT_EQ(cell("quest:1").Body, "");  // synced away: an empty row
      EXPECT_EQ(cell("previous").Body, "Previous");
      EXPECT_EQ(cell("next").Body, "");
      click("previous");
      EXPECT_EQ(list()->page, 0);
      EXPECT_EQ(cell("quest:1").Body, "q" + std::to_string(c.quests - 2));
    }
  }
}

// The quest wants 7 postcards and 3 are held: 3/7 is about 42.9, shown as "43%" in red. Because
// the quest is at "far" and not here, its details cell is grey and does not blink.
TEST_F(QuestTest, ListRowOfAQuestElsewhere) {
  // Far is marked as visited before the row is built, and the row then names it "far".
  player->Visited[farN] = true;
  quest(farN, {{"postcard", 7}}, {{"staycation", 1}}, false, "Tour the galaxy.");
  player->Inventory["postcard"] = 3;
  g->State = NewListState(g.get(), home);
  EXPECT_EQ(cell("location:0").Body, "far");
  EXPECT_EQ(cell("location:0").Color, 0xAAAAAA);
  EXPECT_EQ(cell("progress:0").Body, "43%");
  EXPECT_EQ(cell("progress:0").Color, helpers::kRed);
  EXPECT_EQ(cell("details:0").Color, helpers::kGrey);
  EXPECT_FALSE(cell("details:0").Blink);
}

// Opening details from page 1 and going back must return to the same list object still on page 1,
// and a second back must return to home.
TEST_F(QuestTest, InfoAndBackKeepEachScreenAliveAndThePage) {
  for (int i = 0; i < 7; i++) quest(homeN, {{"coins", 1}}, {}, false, "q" + std::to_string(i));
  g->State = NewListState(g.get(), home);  // the game is the only owner
  click("next");
  click("details:0");
  ASSERT_NE(detail(), nullptr);
  EXPECT_EQ(detail()->grid->title, "assignment");
  EXPECT_EQ(cell("title").Body, "q0");
  back();
  ASSERT_NE(list(), nullptr);
  EXPECT_EQ(list()->page, 1);
  back();
  EXPECT_EQ(g->State, home);
}

// One row of the detail-layout table: the quest's wants and results, the player's coins, held
// postcards, the cells expected at given grid positions, and the names that must not appear.
struct Layout {
  const char* name;
  models::IntMap wants, results;
  int64_t coins;
  std::vector<std::string> held;  // postcards held as "postcard"
  // The expected grid column, row and height, footer text, colour and checked mark of one named
  // cell.
  struct Cell {
    std::string name;
    int64_t x, y, h;
    std::string footer;
    int64_t color;
    bool checked;
  };
  std::vector<Cell> cells;
  std::vector<std::string> absent;
};

TEST_F(QuestTest, DetailLayouts) {
  // Short names keep the table rows below readable.
  const int64_t Y = 0xFFFF55, R = helpers::kRed, G = helpers::kGreen, W = 0xFFFFFF;
  // Traced layouts: one requirement sits at column 1 and one reward at column 7, each 4 rows tall
  // from row 4. With no reward the requirements move to column 4. Two entries split the 4 rows
  // into 2 each (rows 4 and 6), and five leave only four shown, 1 row each. Checked means met, for
  // example 10 coins against $5. A want of 0 reads "0/0 - 100%" and is met.
  std::vector<Layout> cases = {
      {"one requirement, one reward", {{"coins", 5}}, {{"coins", 7}}, 10, {},
       {{"req:0", 1, 4, 4, "$5", Y, true}, {"rew:0", 7, 4, 4, "$7", Y, true}},
       {"req:1", "rew:1"}},
      {"no reward: requirements centred", {{"coins", 50}}, {}, 10, {},
       {{"req:0", 4, 4, 4, "$50", Y, false}},
       {"rew-header", "rew:0", "complete"}},
      {"3 of 7 postcards", {{"postcard", 7}}, {{"staycation", 1}, {"gems", 2}}, 0, {"3"},
       {{"req:0", 1, 4, 4, "3/7 postcards - 43%", R, false},
        {"rew:0", 7, 4, 2, "2 gems", 0x00FFFF, false},
        {"rew:1", 7, 6, 2, "staycation", W, false}},
       {"complete"}},
      {"two requirements", {{"coins", 5}, {"turns", 0}}, {{"coins", 1}}, 10, {},
       {{"req:0", 1, 4, 2, "$5", Y, true}, {"req:1", 1, 6, 2, "0/0 turns - 100%", G, true}},
       {"req:2"}},
      {"no requirement", {}, {{"coins", 1}}, 10, {},
       {{"rew:0", 7, 4, 4, "$1", Y, false}},
       {"req:0", "complete"}},
      {"five requirements: four fit", {{"a", 0}, {"b", 0}, {"c", 0}, {"d", 0}, {"e", 0}}, {}, 0, {},
       {{"req:0", 4, 4, 1, "0/0 as - 100%", G, true}, {"req:3", 4, 7, 1, "0/0 ds - 100%", G, true}},
       {"req:4"}},
      {"five rewards: four fit", {{"coins", 1}}, {{"apples", 1}, {"bananas", 2}, {"coins", 3}, {"gems", 4}, {"melons", 5}}, 0, {},
       {{"req:0", 1, 4, 4, "$1", Y, false},
        {"rew:0", 7, 4, 1, "apple", 0xFF5555, false},
        {"rew:2", 7, 6, 1, "$3", Y, false},
        {"rew:3", 7, 7, 1, "4 gems", 0x00FFFF, false}},
       {"rew:4", "complete"}},
  };
  for (const Layout& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    player->Coins = c.coins;
    // Only the first entry of held is read, parsed as the postcard count.
    if (!c.held.empty()) player->Inventory["postcard"] = std::stoll(c.held[0]);
    int64_t q = quest(homeN, c.wants, c.results);
    // "back" is the back button's label, and home is the screen that back returns to.
    g->State = NewQuestState(g.get(), q, "back", home);
    for (const auto& e : c.cells) {
      const ui::grid::Choice& got = cell(e.name);
      EXPECT_EQ(got.X, e.x) << e.name;
      EXPECT_EQ(got.Y, e.y) << e.name;
      EXPECT_EQ(got.H, e.h) << e.name;
      EXPECT_EQ(got.Footer, e.footer) << e.name;
      EXPECT_EQ(got.Color, e.color) << e.name;
      EXPECT_EQ(got.Checked, e.checked) << e.name;
      // Every detail cell is display only, so none can be clicked.
      EXPECT_TRUE(got.Disabled) << e.name;
    }
    for (const auto& name : c.absent) EXPECT_EQ(find(name), nullptr) << name;
    // No cell may reach past row 8. A cell of height 0 is counted as one row, so its own row is
    // checked.
    for (const auto& placed : screen()->grid->items) EXPECT_LE(placed.Y + std::max<int64_t>(placed.H, 1) - 1, 8) << placed.Name;
  }
}

// The action cell at column 10, row 8 reads "Complete" only for a met quest here. A quest
// elsewhere gets "fly to" plus the star's name and blinks only when met. An unmet quest here, or a
// quest offered anywhere (location 0), gets no action cell.
TEST_F(QuestTest, ActionCell) {
  struct Case {
    const char* name;
    int64_t at;  // 0: offered anywhere; -1: the far star
    bool visitedFar;
    int64_t coins;
    std::string cell, body;
    bool blink;
  };
  std::vector<Case> cases = {
      {"here and met", homeN, false, 10, "complete", "Complete", false},
      {"here, unmet", homeN, false, 0, "", "", false},
      {"elsewhere and met", -1, true, 10, "fly to", "fly to\nfar", true},
      {"elsewhere, unmet", -1, true, 0, "fly to", "fly to\nfar", false},
      {"no location", 0, false, 10, "", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    if (c.visitedFar) player->Visited[farN] = true;
    player->Coins = c.coins;
    // The -1 in the table stands for the far star, whose number is only known once the fixture has
    // run.
    int64_t q = quest(c.at < 0 ? farN : c.at, {{"coins", 5}}, {{"coins", 1}});
    g->State = NewQuestState(g.get(), q, "back", home);
    EXPECT_EQ(find("complete") != nullptr, c.cell == "complete");
    EXPECT_EQ(find("fly to") != nullptr, c.cell == "fly to");
    if (!c.cell.empty()) {
      EXPECT_EQ(cell(c.cell).Body, c.body);
      EXPECT_EQ(cell(c.cell).Blink, c.blink);
      EXPECT_EQ(cell(c.cell).X, 10);
      EXPECT_EQ(cell(c.cell).Y, 8);
    }
  }
}

// After the quest is deleted under an open detail screen, rebuilding and ticking must blank every
// cell. The completion action cannot be built for the missing quest, but back still returns home.
TEST_F(QuestTest, GoneQuestShowsOnlyTheFrameAndBack) {
  int64_t q = quest(homeN, {{"coins", 1}}, {{"coins", 1}});
  g->State = NewQuestState(g.get(), q, "back", home);
  g->Del(q);
  screen()->Rebuild();
  tick();
  for (const auto& c : screen()->grid->items) EXPECT_TRUE(c.Body.empty() && c.Footer.empty()) << c.Name;
  EXPECT_EQ(actions::quest::NewQuestAction(g.get(), g->Player, q), nullptr);
  back();
  EXPECT_EQ(g->State, home);
}

// An automatic quest not yet seen is shown first by toNavigate as an "incoming task" and marked
// seen. Its back button reads "continue" and leads on to a screen other than the detail.
TEST_F(QuestTest, IncomingTaskContinues) {
  int64_t q = quest(homeN, {{"ships", 9}}, {{"coins", 1}}, true, "Buy nine ships.");
  g->Get(q)->QuestSeen = false;
  g->State = flow::toNavigate(*g);
  ASSERT_NE(detail(), nullptr);
  EXPECT_TRUE(g->Get(q)->QuestSeen);
  EXPECT_EQ(detail()->grid->title, "incoming task");
  ASSERT_TRUE(detail()->grid->back);
  EXPECT_EQ(detail()->grid->back->Text, "continue");
  back();
  EXPECT_NE(g->State, nullptr);
  EXPECT_EQ(detail(), nullptr);  // on to the star screen
}

// Clicking complete starts an animation. The reward of +1 postcard and -1 coin, and the removal of
// the quest, happen only when the turn ends, so coins stay at 1000 until then and become 999
// after.
TEST_F(QuestTest, PostcardAssignmentThroughComplete) {
  int64_t q = quest(homeN, {{"coins", 1}}, {{"postcard", 1}, {"coins", -1}}, false, "Buy a postcard from home.");
  g->State = NewListState(g.get(), home);
  click("details:0");
  int64_t turn = g->Turn;
  click("complete");
  EXPECT_EQ(player->Coins, 1000);  // paid only when the animation ends
  ASSERT_TRUE(runUntil([&] { return g->Turn == turn + 1; }));
  EXPECT_EQ(player->Coins, 999);
  EXPECT_EQ(models::Get(player->Inventory, "postcard"), 1);
  EXPECT_EQ(g->Get(q), nullptr);
}

// The tutorial quest's ".tut2" result, paid with its 50 coins, adds one "explore 12 locations"
// quest. The interrupt must then last between 1 and about 5 seconds of game time, and dismissing
// it must not pay a second time.
TEST_F(QuestTest, TutorialTaskThroughItsInterrupt) {
  quest(homeN, {{"ships", 1}}, {{".tut2", 1}, {"coins", 50}}, true, "Buy a ship to begin your journey.");
  g->State = home;
  g->AddAction(actions::quest::NewQuestAction(g.get(), g->Player, 0));  // null: ignored
  // A quest action built directly for item 0 with no texts must not stop the queue from reaching
  // the tutorial's interrupt.
  g->AddAction(std::make_shared<actions::quest::QuestAction>(g.get(), g->Player, 0, nullptr,
                                                              std::vector<std::string>{}));
  int64_t turn = g->Turn;
  ASSERT_TRUE(runUntil([&] { return dynamic_cast<action::InterruptState*>(g->State.get()); }));
  double start = g->T;
  auto* in = dynamic_cast<action::InterruptState*>(g->State.get());
  ASSERT_TRUE(runUntil([&] { return in->phase == action::InterruptState::phaseEnd; }));
  double length = g->T - start;
  EXPECT_GE(length, 1 - 1e-9);
  EXPECT_LE(length, 5 + 0.1);
  EXPECT_EQ(player->Coins, 1050);
  EXPECT_EQ(countText("explore 12 locations"), 1);
  back();
  ASSERT_TRUE(runUntil([&] { return g->Turn == turn + 1; }));
  EXPECT_EQ(player->Coins, 1050);
}

TEST_F(QuestTest, CompleteAndInterruptPayOnce) {
  int64_t q = quest(homeN, {{"ships", 1}}, {{".tut2", 1}, {"coins", 50}}, true);
  g->State = NewQuestState(g.get(), q, "back", home);
  int64_t turn = g->Turn;
  click("complete");
  // Up to 2000 steps: the interrupt is dismissed as soon as it reaches its end phase, otherwise
  // time advances, until the turn moves on.
  for (int i = 0; i < 2000 && g->Turn == turn; i++) {
    if (auto* in = dynamic_cast<action::InterruptState*>(g->State.get());
        in && in->phase == action::InterruptState::phaseEnd)
      back();
    else
      tick();
  }
  ASSERT_EQ(g->Turn, turn + 1);
  EXPECT_EQ(player->Coins, 1050);
  EXPECT_EQ(countText("explore 12 locations"), 1);
}

// Flying needs a route. With the route lists of both stars emptied, clicking "fly to" queues
// nothing and the detail screen stays. With the routes restored, the player flies along home then
// far and a turn begins.
TEST_F(QuestTest, FlyToNeedsARoute) {
  player->Visited[farN] = true;
  int64_t q = quest(farN, {{"coins", 1}}, {});
  // No route: the button stays, but nothing is queued.
  g->Get(homeN)->Routes.clear();
  g->Get(farN)->Routes.clear();
  g->State = NewQuestState(g.get(), q, "back", home);
  click("fly to");
  EXPECT_TRUE(g->Actions.empty());
  EXPECT_FALSE(player->IsFlying);
  EXPECT_NE(detail(), nullptr);

  g->Get(homeN)->Routes = {farN};
  g->Get(farN)->Routes = {homeN};
  click("fly to");
  EXPECT_TRUE(player->IsFlying);
  EXPECT_EQ(player->Path, (std::vector<int64_t>{homeN, farN}));
  EXPECT_NE(dynamic_cast<action::ActionState*>(g->State.get()), nullptr);  // the turn began
}

// The completion action has one text line per result, sorted here as gems before coins, and its
// duration is 2, one unit per line.
TEST_F(QuestTest, CompletionDrawsFinishedLinesTheCurrentOneAndItsBar) {
  int64_t q = quest(homeN, {{"coins", 1}}, {{"coins", 5}, {"gems", 2}}, false, "Two lines.");
  auto a = actions::quest::NewQuestAction(g.get(), g->Player, q);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->texts, (std::vector<std::string>{"gain 2 gems", "get $5"}));
  EXPECT_EQ(a->About().Duration, 2);

  struct Drawn {
    std::string text;
    gfx::text::Options o;
  };
  std::vector<Drawn> drawn;
  // Records every text drawn with its options, so positions can be checked without reading pixels.
  gfx::text::SetDrawHook([&](std::string_view text, const gfx::text::Options& o, const auto&) {
    drawn.push_back({std::string(text), o});
  });
  auto at = [&](double x, double y) -> std::string {
    for (const auto& d : drawn)
      if (d.o.X == x && d.o.Y == y) return d.text;
    return "<none>";
  };
  struct Case {
    double t;
    std::string done, current, pct, coins;
  };
  // Each of the two lines takes half of t. At 0.25 the first line is current and 50% through. At
  // 0.5 the first is finished and the second starts at 0%. At 0.75 the second is 50% through. At
  // 1, after Lerp(1) pays, both lines are finished and coins read $1,005.
  for (const Case& c : {Case{0.5, "gain 2 gems", "get $5", "0%", "$1,000"},
                        Case{0.75, "gain 2 gems", "get $5", "50%", "$1,000"},
                        Case{0.25, "<none>", "gain 2 gems", "50%", "$1,000"},
                        Case{1, "gain 2 gems\nget $5", "<none>", "<none>", "$1,005"}}) {
    SCOPED_TRACE(c.t);
    if (c.t == 1) a->Lerp(1);
    drawn.clear();
    lorrik::ClearInstructions();
    a->Draw(c.t);
    EXPECT_EQ(at(-120, -100), c.done);
    EXPECT_EQ(at(-120, -116), c.current);
    EXPECT_EQ(at(120, -116), c.pct);
    EXPECT_EQ(at(-120, 100), "Two lines.");  // read from the quest even once it is gone
    EXPECT_EQ(at(120, 120), c.coins);
    EXPECT_EQ(at(-120, 120), "assignment Complete");
  }
  // Removes the hook so later draws in other tests are not recorded into this test's vector.
  gfx::text::SetDrawHook(nullptr);
  EXPECT_EQ(g->Get(q), nullptr);
  EXPECT_EQ(player->Coins, 1005);
  // The quest is already gone, so a second Lerp(1) must leave the coins unchanged.
  a->Lerp(1);  // a second completion pays nothing
  EXPECT_EQ(player->Coins, 1005);
}

}  // namespace
}  // namespace states::quest
