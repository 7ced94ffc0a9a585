// Counts every allocation in this test program, to show that a steady
// star-screen frame allocates nothing once its buffers and meshes are there.
#include <gtest/gtest.h>

#include "draw/tests/late.h"
#include "lorrik/lorrik.h"
#include "logic/items/items.h"
#include "platform/count_new.h"

namespace draw::testing {
namespace {

using platform::countnew::allocations;

TEST(Frames, SteadyStarScreenAllocatesNothing) {
  lorrik::SetSingle(lorrik::New(nullptr));
  gfx::Reset();
  auto g = LateGalaxy();
  int64_t dockStar = 0;
  for (const auto& [n, it] : g->Items)
    if (it->IsSatellite) dockStar = it->AtLocation;
  ASSERT_NE(dockStar, 0);
  MoveTo(*g, dockStar);
  auto frame = [&] {
    lorrik::ClearInstructions();
    g->T += 1.0 / 60;
    logic::items::Loop(*g, 1.0 / 60, false);
    StarFrame(*g);
  };
  for (int i = 0; i < 3; i++) frame();
  ASSERT_FALSE(g->Hints.empty());
  // The frame holds the big cases: a long class key, cargo, quests, a satellite.
  ASSERT_TRUE(g->Shapes.count("greatFrigateX2:2"));
  long before = allocations.load();
  for (int i = 0; i < 5; i++) frame();
  EXPECT_EQ(allocations.load() - before, 0);
  EXPECT_GT(lorrik::Instructions().size(), 1000u);
  lorrik::SetSingle(nullptr);
}

}  // namespace
}  // namespace draw::testing
