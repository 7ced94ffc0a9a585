// The quest screens and a completion through the real engine, kept as screenshots.
#include <gtest/gtest.h>

#include <string>

#include "actions/quest/quest.h"
#include "draw/tests/late.h"
#include "lorrik/capture.h"
#include "lorrik/lorrik.h"
#include "states/helpers/tests/lit.h"
#include "states/quest/screens.h"
#include "states/quest/tests/fixture.h"

namespace states::quest {
namespace {

using helpers::testing::LitIn;

class QuestScreens : public states::testing::ScreenTest {
 protected:
  // Runs the current screen (or draw) for some frames with the pointer off every cell.
  template <class F>
  lorrik::Capture shootWith(const std::string& file, F frame) {
    return helpers::testing::Shoot(file, [&] {
      g->T += 1.0 / 60;
      frame();
    });
  }
  lorrik::Capture shoot(const std::string& file) {
    auto c = shootWith(file, [&] {
      if (auto s = g->State) s->Loop(1.0 / 60);
      if (auto s = g->State) s->Draw(states::testing::kView);
    });
    helpers::testing::ExpectTitleAndBack(c);
    return c;
  }
  void cellsLit(const lorrik::Capture& c) { helpers::testing::ExpectCellsLit(c, screen()->grid->items); }
};

TEST_F(QuestScreens, List) {
  player->Visited[farN] = true;
  quest(farN, {{"postcard", 7}}, {{"staycation", 1}}, false, "Tour the galaxy, find 7 postcards, and return home.");
  quest(homeN, {{"ships", 1}}, {{"coins", 50}}, true, "Buy a ship to begin your journey.");
  quest(homeN, {{"coins", 1}}, {{"postcard", 1}, {"coins", -1}}, false, "Buy a postcard from home.");
  g->State = NewListState(g.get(), home);
  auto c = shoot("quest-list.png");
  cellsLit(c);
  // Below the three rows nothing is drawn until the bottom row.
  EXPECT_LT(LitIn(c, -128, -70, 128, -40), 5);
}

TEST_F(QuestScreens, DetailOverTheDimmedGalaxy) {
  g = draw::testing::LateGalaxy();
  player = g->PlayerItem();
  int64_t questN = 0;
  for (const auto& [n, it] : g->Items)
    if (it->IsQuest) questN = n;
  g->State = NewQuestState(g.get(), questN, "back", home);
  auto c = shoot("quest-detail.png");
  cellsLit(c);
  // The galaxy shows, dim, around the cells: somewhere in the gaps, but faint.
  int dim = LitIn(c, -128, -99, 128, 99, 10);
  EXPECT_GT(dim, 50);
}

TEST_F(QuestScreens, CompletionHalfDone) {
  int64_t q = quest(homeN, {{"coins", 1}}, {{"coins", 5}, {"gems", 2}, {"postcard", 1}}, false,
                    "Buy a postcard from home.");
  auto a = actions::quest::NewQuestAction(g.get(), g->Player, q);
  auto c = shootWith("quest-completion.png", [&] {
    gfx::Push();
    a->Draw(0.5);
    gfx::Pop();
  });
  EXPECT_GT(LitIn(c, -120, 104, 120, 124), 50) << "title";
  EXPECT_GT(LitIn(c, -120, 80, 120, 100), 30) << "quest text";
  EXPECT_GT(LitIn(c, -120, -100, 120, -80), 30) << "finished line";
  EXPECT_GT(LitIn(c, -120, -122, 0, -110), 30) << "current line";
  EXPECT_GT(LitIn(c, 90, -122, 120, -110), 10) << "percentage";
  EXPECT_LT(LitIn(c, -100, -40, 100, 60), 5) << "nothing in the middle";
}

}  // namespace
}  // namespace states::quest
