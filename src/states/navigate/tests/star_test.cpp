#include <functional>
#include <memory>
#include <set>

#include "actions/progress/progress.h"
#include "draw/draw.h"
#include "flow/save.h"
#include "models/models.h"
#include "platform/random.h"
#include "states/navigate/navigate.h"
#include "states/navigate/tests/fixture.h"
#include "states/navigate/tests/helpers.h"

namespace states::navigate::testing {
namespace {

using StarMenu = NavTest;

// Builds the screen with its menu ready and casts it, so the tests can reach menu and _rebuild.
std::shared_ptr<StarState> Star(models::Game& g) {
  return std::dynamic_pointer_cast<StarState>(NewStarState(&g));
}

TEST_F(StarMenu, EntriesPerKindOfStar) {
  int64_t ord = OrdinaryStar(*g);
  int64_t bld = BuildableStar(*g);
  ASSERT_TRUE(ord && bld);
  // Moves the first ship of klass beast found in Items to the star, giving the player a rival
  // there.
  auto rival = [&](int64_t at) {
    for (auto& [n, it] : g->Items)
      if (it->IsShip && it->Klass == "beast") {
        it->AtLocation = at;
        return;
      }
  };
  // Adds an Ok hint for goats at the star. A "sell" hint makes trade blink and a "load" hint does
  // not, while on a buildable star a "load" hint makes dock blink.
  auto hint = [&](int64_t at, const char* action) {
    auto h = std::make_shared<models::Hint>();
    h->Ok = true;
    h->At = at;
    h->Action = action;
    h->Item = "goats";
    g->Hints.push_back(h);
  };
  auto ownStar = [&](int64_t n) { g->Get(n)->TeamN = player->TeamN; };
  // A ship of the player completes the "buy ship" quest, so todos blinks.
  struct Case {
    const char* name;
    std::function<void()> setup;
    const char* want;
  };
  // Attack shows only with a ship against a rival at a non-port star: the pod alone gets none, and
  // the port menu never offers it. Below 100 coins no port entry is default, and a damaged fleet
  // makes repair blink rather than become default.
  std::vector<Case> cases = {
      {"ordinary, pod", [&] { MoveTo(ord); }, "trade- fleet todos map<"},
      {"ordinary, ship", [&] { MoveTo(ord), AddShip(*g, ord); }, "trade* fleet todos! map<"},
      {"ordinary, sell hint",
       [&] { MoveTo(ord), AddShip(*g, ord), hint(ord, "sell"); },
       "trade*! fleet todos! map<"},
      {"ordinary, load hint is not trade",
       [&] { MoveTo(ord), AddShip(*g, ord), hint(ord, "load"); },
       "trade* fleet todos! map<"},
      {"ordinary, rival there", [&] { MoveTo(ord), AddShip(*g, ord), rival(ord); },
       "trade* fleet attack todos! map<"},
      {"ordinary, pod and rival", [&] { MoveTo(ord), rival(ord); }, "trade- fleet todos map<"},
      {"port, pod, 150 coins", [] {}, "shipyard*! todos map<"},
      {"port, pod, 99 coins", [&] { player->Coins = 99; }, "shipyard! beg! todos map<"},
      {"port, fleet, 50 coins", [&] { player->Coins = 50, AddShip(*g, 1); },
       "shipyard repair beg! todos! map<"},
      {"port, damaged fleet, 100 coins", [&] { player->Coins = 100, AddShip(*g, 1, 1); },
       "shipyard repair! todos! map<"},
      {"port, sound fleet", [&] { AddShip(*g, 1); }, "shipyard* repair todos! map<"},
      {"port, rival there", [&] { AddShip(*g, 1), rival(1); }, "shipyard* repair todos! map<"},
      {"buildable, foreign", [&] { MoveTo(bld); }, "fleet* build- todos map<"},
      {"buildable, foreign, satellite", [&] { MoveTo(bld), AddSatellite(*g, bld); },
       "dock- fleet* upgrade- todos map<"},
      {"buildable, own", [&] { MoveTo(bld), ownStar(bld); }, "fleet build* todos map<"},
      {"buildable, own, rival", [&] { MoveTo(bld), ownStar(bld), AddShip(*g, bld), rival(bld); },
       "fleet attack build* todos! map<"},
      {"buildable, own, satellite, 1000 coins",
       [&] { MoveTo(bld), ownStar(bld), AddSatellite(*g, bld), player->Coins = 1000; },
       "dock* fleet upgrade todos map<"},
      {"buildable, own, satellite, 1001 coins, load hint",
       [&] {
         // 1001 coins is one more than the 1000 that leaves upgrade dark in the case above.
         MoveTo(bld), ownStar(bld), AddSatellite(*g, bld), player->Coins = 1001;
         hint(bld, "load");
       },
       "dock*! fleet upgrade! todos map<"},
      {"buildable, own, satellite owning the cheap upgrades",
       [&] {
         MoveTo(bld), ownStar(bld), player->Coins = 1001;
         auto s = AddSatellite(*g, bld);
         // With these upgrades owned, no remaining one costs under 1001, so upgrade stops
         // blinking.
         for (const char* id : {"c1", "p1", "e1", "i1"}) s->Upgrades[id] = 1;
       },
       "dock* fleet upgrade todos map<"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh game per case keeps each setup from leaking into the next.
    g = NewStartGame(11);
    player = g->PlayerItem();
    c.setup();
    auto s = Star(*g);
    ASSERT_TRUE(s && s->menu);
    EXPECT_EQ(Describe(*s->menu), c.want);
    for (const auto& ch : s->menu->items) {
      // Every entry gets the grey default colour and a callback.
      EXPECT_EQ(ch.Color, 0x555555) << ch.Text;
      EXPECT_TRUE(ch.Callback) << ch.Text;
    }
  }
}

// What most text editors do to a file they save: a final line feed. It
// reads as no item, so no satellite turns up where "none" is looked up.
TEST_F(StarMenu, AFinalLineFeedInTheSaveAddsNoSatellite) {
  int64_t bld = BuildableStar(*g);
  ASSERT_TRUE(bld);
  MoveTo(bld);
  g->Get(bld)->TeamN = player->TeamN;
  ASSERT_EQ(Describe(*Star(*g)->menu), "fleet build* todos map<");
  // The serialized game with a trailing line feed reloads to the same menu, with no dock.
  models::GameP loaded = flow::deserialize(flow::serialize(*g) + "\n");
  auto s = Star(*loaded);
  ASSERT_TRUE(s && s->menu);
  EXPECT_EQ(Describe(*s->menu), "fleet build* todos map<");
  EXPECT_FALSE(Find(*s->menu, "dock"));
}

TEST_F(StarMenu, Tips) {
  int64_t bld = BuildableStar(*g);
  MoveTo(OrdinaryStar(*g));
  auto s = Star(*g);
  EXPECT_EQ(Find(*s->menu, "trade")->Tip, "buy a ship");
  MoveTo(bld);
  EXPECT_EQ(Find(*Star(*g)->menu, "build")->Tip, "conquer to build");
  AddSatellite(*g, bld);
  s = Star(*g);
  EXPECT_EQ(Find(*s->menu, "dock")->Tip, "conquer to manage");
  EXPECT_EQ(Find(*s->menu, "upgrade")->Tip, "conquer to upgrade");
  MoveTo(1);
  s = Star(*g);
  for (const auto& c : s->menu->items)
    if (c.Text != "todos") {
      EXPECT_EQ(c.Tip, "") << c.Text;
    }
}

TEST_F(StarMenu, TodosCountsVisibleQuestsAndBlinksWhenOneIsDone) {
  // The main quest and "buy ship" are listed from the start.
  auto todos = [&] { return *Find(*Star(*g)->menu, "todos"); };
  EXPECT_EQ(todos().Tip, "2 quests in progress");
  EXPECT_FALSE(todos().Blink);
  // Locking the quests placed away from star 1 and hiding "get postcards" leaves one quest
  // visible.
  for (auto& [n, it] : g->Items)
    if (it->IsQuest && it->AtLocation != 1) it->IsLocked = true;
  for (auto& [n, it] : g->Items)
    if (it->IsQuest && it->QuestShortText == "get postcards") it->QuestHidden = true;
  EXPECT_EQ(todos().Tip, "1 quest in progress");
  // 100% on "buy ship".
  AddShip(*g, 1);
  EXPECT_TRUE(todos().Blink);
  for (auto& [n, it] : g->Items)
    if (it->IsQuest) it->QuestHidden = true;
  // Hidden quests neither count nor blink.
  EXPECT_EQ(todos().Tip, "0 quests in progress");
  EXPECT_FALSE(todos().Blink);
}

TEST_F(StarMenu, LaterEntriesWithTheSameTextAreDropped) {
  auto s = Star(*g);
  ui::menu::Choice a, b, c;
  a.Text = "fleet";
  a.Blink = true;
  b.Text = "map";
  c.Text = "fleet";
  c.Color = 0x123456;
  // Calls _rebuild directly: the later "fleet" is dropped along with its colour, and the first
  // keeps its blink and, having colour 0, turns grey.
  s->_rebuild({a, b, c});
  EXPECT_EQ(Describe(*s->menu), "fleet! map");
  EXPECT_EQ(s->menu->items[0].Color, 0x555555);
}

TEST_F(StarMenu, BeggingQueuesProgressAndPays25To49) {
  player->Coins = 10;
  auto s = Star(*g);
  Find(*s->menu, "beg")->Callback();
  ASSERT_EQ(g->Actions.size(), 1u);
  EXPECT_TRUE(std::dynamic_pointer_cast<actions::progress::ProgressAction>(g->Actions[0]));

  std::set<int64_t> paid;
  // Over 400 seeds the payments take every value from 25 to 49, which is 25 distinct values, and
  // none outside that range.
  for (uint64_t seed = 0; seed < 400; seed++) {
    platform::random::Seed(seed);
    int64_t before = player->Coins;
    starMenuBegCallback(*g);
    paid.insert(player->Coins - before);
  }
  EXPECT_EQ(*paid.begin(), 25);
  EXPECT_EQ(*paid.rbegin(), 49);
  EXPECT_EQ(paid.size(), 25u);
}

TEST_F(StarMenu, ScreenEntriesOpenTheirScreenOrPrintTheDebugLine) {
  int64_t bld = BuildableStar(*g);
  struct Case {
    int64_t at;
    bool satellite;
    const char* text;
  };
  for (const Case& c : {Case{1, false, "shipyard"}, Case{1, false, "repair"},
                        Case{OrdinaryStar(*g), false, "trade"}, Case{1, false, "fleet"},
                        Case{1, false, "todos"}, Case{bld, false, "build"},
                        Case{bld, true, "dock"}, Case{bld, true, "upgrade"}}) {
    SCOPED_TRACE(c.text);
    g = NewStartGame(11);
    player = g->PlayerItem();
    MoveTo(c.at);
    AddShip(*g, c.at);
    if (c.satellite) AddSatellite(*g, c.at);
    auto s = Star(*g);
    g->State = s;
    const auto* ch = Find(*s->menu, c.text);
    // The port menu has no fleet entry, so that case moves to an ordinary star.
    if (!ch && std::string(c.text) == "fleet") {
      MoveTo(OrdinaryStar(*g));
      s = Star(*g);
      g->State = s;
      ch = Find(*s->menu, c.text);
    }
    ASSERT_TRUE(ch);
    auto cb = ch->Callback;
    ::testing::internal::CaptureStderr();
    cb();
    std::string err = ::testing::internal::GetCapturedStderr();
    // An entry whose constructor gave null keeps this screen and prints "hover <text>"; one that
    // opens a screen must survive a Draw and a tick.
    if (g->State == s) {
      EXPECT_EQ(err, std::string("hover ") + c.text + "\n");
    } else {
      ASSERT_TRUE(g->State);
      g->State->Draw(kView);  // drawn in the tick that opened it, before its own Loop
      Tick();
    }
    // No screen entry queues an action.
    EXPECT_TRUE(g->Actions.empty());
  }
}

TEST_F(StarMenu, WheelDownZoomsOutToANewMap) {
  MoveTo(OrdinaryStar(*g));
  g->State = Star(*g);
  // Wheel down zooms from scale 1 to map scale around the player's star and ends on a new map.
  Scroll(-1);
  Tick();
  auto z = std::dynamic_pointer_cast<ZoomState>(g->State);
  ASSERT_TRUE(z);
  EXPECT_EQ(z->focus, player->AtLocation);
  EXPECT_EQ(z->prev, 1);
  EXPECT_EQ(z->next, draw::MapScale);
  EXPECT_TRUE(std::dynamic_pointer_cast<MapState>(z->nextState));
}

TEST_F(StarMenu, ABodyClickFiresTheDefault) {
  MoveTo(OrdinaryStar(*g));
  AddShip(*g, player->AtLocation);
  auto s = Star(*g);
  g->State = s;
  Tick();
  // A click on empty space fires the default entry, trade here, which either opens a screen or
  // only prints the hover line.
  Motion(60, 40);  // over empty space
  MouseDown(lorrik::kMouseLeft);
  ::testing::internal::CaptureStderr();
  Tick();
  std::string err = ::testing::internal::GetCapturedStderr();
  if (g->State == s)
    EXPECT_EQ(err, "hover trade\n");  // till the trade screen is built
  else
    EXPECT_TRUE(g->State);
}

// The bar fires before the wheel is read: an action queued or a screen
// opened this tick must not be followed by the zoom.
TEST_F(StarMenu, LoopStopsOnceTheMenuQueuedAnAction) {
  player->Coins = 10;
  auto s = Star(*g);
  g->State = s;
  Tick();
  const auto* beg = Find(*s->menu, "beg");
  ASSERT_TRUE(beg);
  ASSERT_GT(beg->rect.W, 0);
  Motion(beg->rect.CenterX(), beg->rect.CenterY());
  MouseDown(lorrik::kMouseLeft);
  // The click on beg and the wheel turn land in the same tick; the queued action makes Loop return
  // before the wheel is read.
  Scroll(-1);
  Tick();
  EXPECT_EQ(g->State, s);
  EXPECT_EQ(g->Actions.size(), 1u);

  // The back shortcut zooms out through the bar, once.
  Pad(2, ui::dev::B);
  Scroll(-1);
  Tick();
  auto z = std::dynamic_pointer_cast<ZoomState>(g->State);
  ASSERT_TRUE(z);
  // The bar made the zoom this tick and it has never looped, so its t is still 0.
  EXPECT_EQ(z->t, 0);
}

TEST_F(StarMenu, IdleFramesBuildTheVisitedPlanetsAhead) {
  for (auto& [n, it] : g->Items)
    if (it->IsLocation) player->Visited[n] = true;
  g->State = Star(*g);
  auto planets = [&] {
    int k = 0;
    for (const auto& [n, it] : g->Items)
      if (it->IsLocation && !it->IsPort && g->Shapes.count(std::to_string(n) + ":0")) k++;
    return k;
  };
  Tick();
  int first = planets();
  EXPECT_LE(first, 1);  // a bounded few a frame
  // After at most one planet in the first tick, 80 more ticks build all 72 non-port locations.
  for (int i = 0; i < 80; i++) Tick();
  EXPECT_EQ(planets(), 72);
}

// A save naming no player or no star must still show a screen.
TEST_F(StarMenu, MissingPlayerOrLocationNeverCrashes) {
  for (int64_t which : {0, 1, 2}) {
    SCOPED_TRACE(which);
    g = NewStartGame(11);
    player = g->PlayerItem();
    // The three cases are no player at all, a player at location 0, and a player at a location
    // that does not exist.
    if (which == 0) g->Player = 0;
    if (which == 1) player->AtLocation = 0;
    if (which == 2) player->AtLocation = 9999;
    auto s = Star(*g);
    ASSERT_TRUE(s);
    EXPECT_EQ(Describe(*s->menu), "todos map<");
    g->State = s;
    Tick();
    Scroll(-1);
    Tick();  // to the zoom
    ASSERT_TRUE(std::dynamic_pointer_cast<ZoomState>(g->State));
    // Seventy ticks carry the zoom through to the map.
    for (int i = 0; i < 70; i++) Tick();  // through the zoom onto the map
    ASSERT_TRUE(std::dynamic_pointer_cast<MapState>(g->State));
    Motion(10, 10);
    Tick();
    // Wheel up on the map zooms back, ending on a star screen.
    Scroll(1);
    Tick();
    for (int i = 0; i < 70; i++) Tick();
    EXPECT_TRUE(std::dynamic_pointer_cast<StarState>(g->State));
    ::testing::internal::CaptureStderr();
    for (const auto& c : s->menu->items) {
      // Each entry's callback runs with stderr captured, followed by a tick for whatever it
      // opened.
      c.Callback();
      Tick();  // whatever the entry opened
    }
    ::testing::internal::GetCapturedStderr();
  }
}

}  // namespace
}  // namespace states::navigate::testing
