/*
 * Tests the galaxy map screen without drawing it. Each case fakes the screen rectangles a previous
 * frame would have left on the stars, moves the pointer and runs one Loop. It then checks which
 * star is hovered, the single menu entry that results, the planned path and the queued flight.
 * Further cases check the input that zooms back to the star screen, and where the hovered star's
 * side panels land in views of different widths, read through a text draw hook.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "draw/draw.h"
#include "gfx/text/text.h"
#include "models/models.h"
#include "states/navigate/navigate.h"
#include "states/navigate/tests/fixture.h"
#include "states/navigate/tests/helpers.h"

namespace states::navigate::testing {
namespace {

class Map : public NavTest {
 protected:
  void SetUp() override {
    NavTest::SetUp();
    // Star 1 is the player's starting port in this seeded galaxy.
    home = g->Get(1);
    // Two route neighbours of the port, in table order.
    for (int64_t r : home->Routes) neighbours.push_back(r);
    // Sorting ascending makes a and b the two lowest-numbered neighbours, which is the order a
    // hover tie resolves in.
    std::sort(neighbours.begin(), neighbours.end());
    ASSERT_GE(neighbours.size(), 2u);
    a = neighbours[0];
    b = neighbours[1];
  }

  std::shared_ptr<MapState> NewMap() {
    auto m = std::dynamic_pointer_cast<MapState>(NewMapState(g.get()));
    g->State = m;
    return m;
  }

  // The screen rectangles the last frame would have left: only these stars.
  void Rects(std::initializer_list<std::tuple<int64_t, double, double, double>> rs) {
    // Clearing every rect first makes each unlisted star count as culled, so only the listed ones
    // can be hovered.
    for (auto& [n, it] : g->Items) it->TmpRect.reset();
    // A star at (x, y) with radius r gets the square of side 2r centred on it.
    for (auto [n, x, y, r] : rs) g->Get(n)->TmpRect = gfx::rect::Rect{x - r, y - r, 2 * r, 2 * r};
  }

  models::ItemP home;
  std::vector<int64_t> neighbours;
  int64_t a = 0, b = 0;
};

// The reach is the rect's half-width plus 10: with r 5 at x 50 the pointer is caught up to x 65,
// so 64.9 picks a and 65.1 picks nothing.
TEST_F(Map, HoverPicksTheNearestFlyableStarWithinItsRadiusPlusTen) {
  int64_t far = FindStar(*g, [&](const models::Item& o) {
    return o.N != 1 && std::find(home->Routes.begin(), home->Routes.end(), o.N) == home->Routes.end();
  });
  ASSERT_TRUE(far);
  struct Case {
    const char* name;
    bool ship;  // without one the player rides its pod
    std::function<void()> setup;
    double mx, my;
    int64_t want;
  };
  // In the tie both stars are 10 from the pointer and a wins by its lower number. Without a ship
  // an unvisited neighbour is refused, so star 1, 14 away, is hovered instead.
  std::vector<Case> cases = {
      {"on a neighbour", true, [&] { Rects({{a, 50, 50, 5}}); }, 50, 50, a},
      {"just inside radius + 10", true, [&] { Rects({{a, 50, 50, 5}}); }, 64.9, 50, a},
      {"just outside", true, [&] { Rects({{a, 50, 50, 5}}); }, 65.1, 50, 0},
      {"the nearer of two", true, [&] { Rects({{a, 40, 0, 5}, {b, 10, 0, 5}}); }, 20, 0, b},
      {"a tie goes to table order", true, [&] { Rects({{b, -10, 0, 5}, {a, 10, 0, 5}}); }, 0, 0,
       a},
      {"never a star one may not fly to", true, [&] { Rects({{far, 0, 0, 5}, {a, 12, 0, 5}}); },
       0, 0, a},
      {"never a culled star", true, [&] { Rects({{b, 30, 0, 5}}); }, 0, 0, 0},
      {"never a locked star", true,
       [&] { Rects({{a, 0, 0, 5}}), g->Get(a)->IsLocked = true; }, 0, 0, 0},
      {"the pod bars unvisited neighbours", false, [&] { Rects({{a, 0, 0, 5}, {1, 14, 0, 5}}); },
       0, 0, 1},
      {"the pod still lets visited stars in", false,
       [&] { Rects({{a, 0, 0, 5}}), player->Visited[a] = true; }, 0, 0, a},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh game per case keeps a lock, a visit or a ship from leaking into the next case.
    g = NewStartGame(11);
    player = g->PlayerItem();
    if (c.ship) AddShip(*g, 1);
    auto m = NewMap();
    c.setup();
    Motion(c.mx, c.my);
    // A Loop with dt 0 only works out the hover and the menu.
    m->Loop(0);
    EXPECT_EQ(m->hover ? m->hover->N : 0, c.want);
    ResetInput();
  }
}

// The first Loop computes the hover with no pointer motion; moving the rects afterwards changes
// nothing until Motion reports a move.
TEST_F(Map, HoverIsWorkedOutOnTheFirstLoopThenOnlyWhenThePointerMoves) {
  AddShip(*g, 1);
  auto m = NewMap();
  Rects({{a, 0, 0, 5}});
  m->Loop(0);  // no motion yet
  ASSERT_TRUE(m->hover);
  EXPECT_EQ(m->hover->N, a);
  Rects({{b, 0, 0, 5}});
  m->Loop(0);
  EXPECT_EQ(m->hover->N, a);
  Motion(1, 0);
  m->Loop(0);
  EXPECT_EQ(m->hover->N, b);
}

// With no hover the menu holds only the back entry named after the home star. Hovering home makes
// that entry default but plans no path, while hovering a neighbour swaps in a default "fly to"
// entry with the path [1, a].
TEST_F(Map, EntryPerHoveredStar) {
  AddShip(*g, 1);
  auto m = NewMap();
  std::string zoomTo = "Zoom to " + home->Name;
  EXPECT_EQ(Describe(*m->menu), zoomTo + "<");

  Rects({{1, 0, 0, 5}});
  m->Loop(0);
  EXPECT_EQ(Describe(*m->menu), zoomTo + "*<");
  EXPECT_TRUE(m->path.empty());

  Rects({{a, 0, 0, 5}});
  Motion(0, 0);
  m->Loop(0);
  EXPECT_EQ(Describe(*m->menu), "fly to " + g->Get(a)->Name + "*");
  EXPECT_EQ(m->path, (std::vector<int64_t>{1, a}));
  EXPECT_EQ(m->menu->items[0].Color, 0x555555);

  // Away from every star.
  Motion(200, 200);
  m->Loop(0);
  EXPECT_FALSE(m->hover);
  EXPECT_EQ(Describe(*m->menu), zoomTo + "<");
  EXPECT_TRUE(m->path.empty());
}

TEST_F(Map, AStarWithoutARouteOverOpenStarsOffersNoFlight) {
  AddShip(*g, 1);
  // A visited star v cut off from the port, and a neighbour of v that is no
  // neighbour of the port: flyable, but no route leads there over open stars.
  auto isRoute = [&](int64_t x, int64_t y) {
    const auto& r = g->Get(x)->Routes;
    return std::find(r.begin(), r.end(), y) != r.end();
  };
  int64_t v = 0, t = 0;
  for (const auto& [n, it] : g->Items) {
    if (!it->IsLocation || n == 1 || isRoute(1, n)) continue;
    for (int64_t r : it->Routes)
      if (r != 1 && !isRoute(1, r)) t = r;
    if (t) {
      v = n;
      break;
    }
  }
  ASSERT_TRUE(v && t);
  player->Visited[v] = true;
  auto m = NewMap();
  Rects({{t, 0, 0, 5}});
  m->Loop(0);
  // The unreachable star can be hovered, yet the menu keeps only the zoom entry and the path stays
  // empty.
  ASSERT_TRUE(m->hover);
  EXPECT_EQ(m->hover->N, t);
  EXPECT_EQ(Describe(*m->menu), "Zoom to " + home->Name + "<");
  EXPECT_TRUE(m->path.empty());
}

TEST_F(Map, FlyToSetsThePathAndQueuesTheFlight) {
  AddShip(*g, 1);
  auto m = NewMap();
  Rects({{a, 0, 0, 5}});
  m->Loop(0);
  // Firing the entry copies the path onto the player from step 0, marks the player flying and
  // queues one "flying" action from the player to a.
  auto cb = m->menu->items.at(0).Callback;
  cb();
  EXPECT_EQ(player->Path, (std::vector<int64_t>{1, a}));
  EXPECT_EQ(player->PathN, 0);
  EXPECT_TRUE(player->IsFlying);
  ASSERT_EQ(g->Actions.size(), 1u);
  auto about = g->Actions[0]->About();
  EXPECT_EQ(about.Category, "flying");
  EXPECT_EQ(about.ActorN, g->Player);
  EXPECT_EQ(about.To, a);
  // An empty route starts nothing.
  newPathAction(g.get(), {}).Callback();
  EXPECT_EQ(g->Actions.size(), 1u);
}

TEST_F(Map, ABodyClickFiresFlyTo) {
  AddShip(*g, 1);
  auto m = NewMap();
  Rects({{a, 0, 0, 5}});
  m->Loop(0);
  MouseDown(lorrik::kMouseLeft);
  Pad(0, ui::dev::B);  // the flight wins: no zoom after it
  m->Loop(1.0 / 60);
  // The screen stays on the map, so the B press in the same tick did not zoom back.
  EXPECT_EQ(g->State, m);
  ASSERT_EQ(g->Actions.size(), 1u);
  EXPECT_EQ(player->Path, (std::vector<int64_t>{1, a}));
}

TEST_F(Map, WheelUpBAndEscapeZoomBackToTheStar) {
  struct Case {
    const char* name;
    std::function<void()> input;
    bool flyTo;
  };
  std::vector<Case> cases = {
      {"wheel up", [] { Scroll(1); }, false},
      {"wheel up over fly to", [] { Scroll(1); }, true},
      {"right button over fly to", [] { MouseDown(lorrik::kMouseRight); }, true},
      {"escape over fly to", [] { Pad(0, ui::dev::ESCAPE); }, true},
      {"pad 3 back over fly to", [] { Pad(3, ui::dev::B); }, true},
      {"escape over zoom to", [] { Pad(1, ui::dev::ESCAPE); }, false},
      // The wheel wins over a click on "fly to" in the same tick.
      {"wheel up and click", [] { Scroll(1), MouseDown(lorrik::kMouseLeft); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    g = NewStartGame(11);
    player = g->PlayerItem();
    AddShip(*g, 1);
    auto m = NewMap();
    // Fly-to cases hover a; the others hover a locked b, which leaves the plain zoom entry.
    Rects({{c.flyTo ? a : b, 0, 0, 5}});
    if (!c.flyTo) g->Get(b)->IsLocked = true;
    m->Loop(0);
    ASSERT_EQ(!m->path.empty(), c.flyTo);
    c.input();
    m->Loop(1.0 / 60);
    auto z = std::dynamic_pointer_cast<ZoomState>(g->State);
    ASSERT_TRUE(z);
    // Every way back builds a zoom focused on star 1, going from map scale to 1 and ending on a
    // star screen, with nothing queued.
    EXPECT_EQ(z->focus, 1);
    EXPECT_EQ(z->prev, draw::MapScale);
    EXPECT_EQ(z->next, 1);
    EXPECT_TRUE(std::dynamic_pointer_cast<StarState>(z->nextState));
    EXPECT_TRUE(g->Actions.empty());
    ResetInput();
  }
}

// The hovered star's panels stand 64 units out where the view holds them
// (outer edges at x -184 and 184); a narrower view brings their outer edges
// in to 8 units inside its own, never in past the star screen's.
TEST_F(Map, HoveredPanelsComeInToANarrowView) {
  AddShip(*g, 1);
  auto star = g->Get(a);
  star->Imports = {{"apples", 1}};
  star->Exports = {{"bananas", 1}};
  player->Visited[a] = true;
  player->Inventory["goats"] = 3;
  AddSatellite(*g, a);
  auto m = NewMap();
  // The hover is set directly, so Draw runs with no Loop and no rects.
  m->hover = star;
  struct Drawn {
    std::string text;
    double x;
  };
  std::vector<Drawn> texts;
  // The hook records the x of each text drawn, so the panel headings can be found by their text.
  gfx::text::SetDrawHook([&](std::string_view s, const gfx::text::Options& o, const gfx::matrix::Matrix&) {
    texts.push_back({std::string(s), o.X});
  });
  // dx is how far the right-hand texts move past x 120: half the width minus 8 minus 120, never
  // below 0, and 64 once the view is 368 wide. For 320 wide that gives 160 - 8 - 120 = 32, and for
  // 367 it gives 55.5.
  const struct {
    const char* window;
    double w, h, dx;
  } cases[] = {
      {"768 by 768", 256, 256, 0},
      {"1280 by 1024", 320, 256, 32},
      {"1024 by 768", 1024.0 / 3, 256, 1024.0 / 6 - 128},
      {"600 by 900", 256, 384, 0},
      {"view 368 wide", 368, 256, 64},
      {"just under 368", 367, 256, 55.5},
      {"1280 by 768", 1280.0 / 3, 256, 64},
      {"no view", 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.window);
    texts.clear();
    m->Draw({-c.w / 2, -c.h / 2, c.w, c.h});
    auto at = [&](std::string_view s) {
      for (const auto& d : texts)
        if (d.text == s) return d.x;
      ADD_FAILURE() << "no " << s;
      return 0.0;
    };
    // The left panel headings mirror the right ones about the centre.
    for (const char* left : {"imports", "materials", "upgrades"}) EXPECT_DOUBLE_EQ(at(left), -120 - c.dx) << left;
    for (const char* right : {"exports", "cargo", "product"}) EXPECT_DOUBLE_EQ(at(right), 120 + c.dx) << right;
  }
  // Clearing the hook keeps later draws from writing into this test's vector after it is gone.
  gfx::text::SetDrawHook(nullptr);
}

}  // namespace
}  // namespace states::navigate::testing
