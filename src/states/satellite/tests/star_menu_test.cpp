#include <gtest/gtest.h>

#include "states/navigate/navigate.h"
#include "states/satellite/tests/fixture.h"

namespace states::satellite::testing {
namespace {

using StarMenuTest = SatTest;

// The star menu's entries open these screens with the star screen to go back to.
TEST_F(StarMenuTest, EntriesOpenTheScreensAndBackReturns) {
  struct Case {
    const char* entry;
    bool dock;
    std::function<bool(models::State*)> is;
  };
  const std::vector<Case> cases = {
      {"build", false, [](models::State* s) { return dynamic_cast<BuildState*>(s) != nullptr; }},
      {"dock", true, [](models::State* s) { return dynamic_cast<ManageState*>(s) != nullptr; }},
      {"upgrade", true, [](models::State* s) { return dynamic_cast<UpgradeState*>(s) != nullptr; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    SetUp();
    if (c.dock) ranch();
    g->State = states::navigate::NewStarState(g.get());
    auto* star = dynamic_cast<states::navigate::StarState*>(g->State.get());
    ASSERT_NE(star, nullptr);
    util::Fn open;
    for (const auto& choice : star->menu->items)
      if (choice.Text == c.entry && !choice.Disabled) open = choice.Callback;
    ASSERT_TRUE(open);
    models::StateP starScreen = g->State;
    open();
    EXPECT_TRUE(c.is(g->State.get()));
    starScreen.reset();  // the new screen holds the star screen as its way back
    back();
    EXPECT_NE(dynamic_cast<states::navigate::StarState*>(g->State.get()), nullptr);
    EXPECT_TRUE(g->Actions.empty());
  }
}

}  // namespace
}  // namespace states::satellite::testing
