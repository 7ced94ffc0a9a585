/*
 * Checks that drawing a manage action's transfer bar allocates no heap memory. After one warm-up
 * frame, three more frames at later progress values must leave the global new counter unchanged.
 */
#include <gtest/gtest.h>

#include "actions/manage/manage.h"
#include "platform/count_new.h"
#include "states/satellite/tests/fixture.h"

namespace states::satellite::testing {
namespace {

using AllocTest = SatTest;

TEST_F(AllocTest, TransferBarDrawAllocatesNothing) {
  models::ItemP dock = ranch();
  actions::manage::ManageAction a(g.get(), g->Player, dock->N, {});
  auto frame = [&](double t) {
    gfx::Reset();
    lorrik::ClearInstructions();
    a.Draw(t);
  };
  frame(0.25);  // warm
  long before = platform::countnew::allocations.load();
  for (double t : {0.3, 0.6, 1.0}) frame(t);
  EXPECT_EQ(platform::countnew::allocations.load() - before, 0);
}

}  // namespace
}  // namespace states::satellite::testing
