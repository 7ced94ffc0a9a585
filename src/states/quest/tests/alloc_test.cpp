#include <gtest/gtest.h>

#include "actions/quest/quest.h"
#include "platform/count_new.h"
#include "states/quest/tests/fixture.h"

namespace states::quest {
namespace {

using AllocTest = states::testing::ScreenTest;

// The title is rebuilt only when the coins change, the lines are joined once.
TEST_F(AllocTest, CompletionDrawAllocatesNothing) {
  int64_t q = quest(homeN, {{"coins", 1}}, {{"coins", 5}, {"gems", 2}, {"melons", 1}});
  auto a = actions::quest::NewQuestAction(g.get(), g->Player, q);
  auto frame = [&](double t) {
    gfx::Reset();
    lorrik::ClearInstructions();
    a->Draw(t);
  };
  frame(0.99);  // warm: the text layout's buffers grown to the longest
  long before = platform::countnew::allocations.load();
  for (double t : {0.1, 0.4, 0.5, 0.9, 0.99}) frame(t);
  EXPECT_EQ(platform::countnew::allocations.load() - before, 0);
}

}  // namespace
}  // namespace states::quest
