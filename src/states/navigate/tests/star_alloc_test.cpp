// Steady star-screen and map frames allocate nothing once their meshes,
// texts and tables are warm. This file brings the counting operator new into the test
// program.
#include "gfx/text/text.h"
#include "platform/count_new.h"
#include "states/navigate/navigate.h"
#include "states/navigate/tests/fixture.h"
#include "states/navigate/tests/helpers.h"

namespace states::navigate::testing {
namespace {

using StarFrame = NavTest;

TEST_F(StarFrame, SteadyFrameAllocatesNothing) {
  int64_t bld = BuildableStar(*g);
  MoveTo(bld);
  g->Get(bld)->TeamN = player->TeamN;
  AddShip(*g, bld)->Inventory["goats"] = 3;
  AddSatellite(*g, bld);
  for (auto& [n, it] : g->Items)
    if (it->IsLocation) player->Visited[n] = true;
  g->State = NewStarState(g.get());
  auto s = std::dynamic_pointer_cast<StarState>(g->State);
  Tick();
  // The pointer rests on the first entry, so its hover and tip are drawn too.
  const auto& r = s->menu->items.at(0).rect;
  Motion(r.CenterX(), r.CenterY());
  for (int i = 0; i < 240; i++) Tick();

  platform::countnew::allocations = 0;
  for (int i = 0; i < 60; i++) Tick();
  long n = platform::countnew::allocations.load();
  EXPECT_EQ(n, 0);
  EXPECT_EQ(g->State, s);
}

TEST_F(StarFrame, SteadyMapFrameWithAHoveredStarAllocatesNothing) {
  int64_t bld = g->Get(1)->Routes.at(0);  // a star one can fly to
  g->Get(bld)->TeamN = player->TeamN;
  AddShip(*g, 1)->Inventory["goats"] = 3;
  AddSatellite(*g, bld);
  for (auto& [n, it] : g->Items)
    if (it->IsLocation) player->Visited[n] = true;
  // A mission with some progress, so its line carries a percentage.
  auto q = std::make_shared<models::Item>();
  q->IsQuest = true;
  q->QuestPrimary = true;
  q->QuestText = "Bring goats to the far side of the galaxy, all of them, soon.";
  q->QuestRequires = {{"goats", 9}};
  g->Add(q);
  auto m = std::dynamic_pointer_cast<MapState>(NewMapState(g.get()));
  g->State = m;
  Tick();
  const auto& r = g->Get(bld)->TmpRect;
  ASSERT_TRUE(r);
  Motion(r->CenterX(), r->CenterY());
  for (int i = 0; i < 240; i++) Tick();
  ASSERT_TRUE(m->hover);
  ASSERT_EQ(m->hover->N, bld);

  int missions = 0, panels = 0;
  gfx::text::SetDrawHook([&](std::string_view s, const gfx::text::Options&, const gfx::matrix::Matrix&) {
    if (s.find("mission:{/}") != std::string_view::npos && s.find("33%") != std::string_view::npos) missions++;
    if (s == "upgrades") panels++;
  });
  platform::countnew::allocations = 0;
  for (int i = 0; i < 60; i++) Tick();
  long n = platform::countnew::allocations.load();
  gfx::text::SetDrawHook(nullptr);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(missions, 60);
  EXPECT_EQ(panels, 60);
  EXPECT_EQ(g->State, m);
}

}  // namespace
}  // namespace states::navigate::testing
