#include "main/main.h"

#include <gtest/gtest.h>

#include <set>

#include "flow/save.h"
#include "flow/tests/files.h"
#include "main/driver.h"
#include "states/intertitle/intertitle.h"
#include "states/navigate/navigate.h"
#include "ui/dev/dev.h"

namespace korvane {
namespace {

TEST(NewGame, EveryNewGameBeginsTheSame) {
  for (uint64_t seed : {1, 2, 77}) {
    SCOPED_TRACE(seed);
    Driver d(seed);
    ::testing::internal::CaptureStdout();
    d.Start();
    ::testing::internal::GetCapturedStdout();
    const models::Game& g = d.game();
    auto p = g.PlayerItem();
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->IsActor && p->IsPodEquipable);
    EXPECT_EQ(p->Coins, 150);
    EXPECT_EQ(p->AtLocation, 1);
    EXPECT_EQ(p->Color, 0x55AAFF);
    EXPECT_EQ(p->Radius, 0.125);
    ASSERT_TRUE(g.Get(p->TeamN));
    EXPECT_EQ(g.Get(p->TeamN)->Name, "player");
    EXPECT_TRUE(g.Get(1)->IsPort);
    int pods = 0, beasts = 0, ships = 0;
    std::set<int64_t> postcardStars;
    bool mainQuest = false, buyShip = false;
    for (const auto& [n, it] : g.Items) {
      if (it->IsPod && it->OwnerN == g.Player) pods++;
      if (it->IsShip && it->OwnerN == g.Player) ships++;
      if (it->HasLogic) {
        beasts++;
        EXPECT_EQ(it->Klass, "beast");
        EXPECT_EQ(it->Coins, 1000);
        EXPECT_EQ(it->OwnerN, n);
        EXPECT_TRUE(it->IsShip && it->IsActor && it->IsWarship);
        EXPECT_EQ(g.Get(it->TeamN)->Name, "bots");
        ASSERT_TRUE(g.Get(it->AtLocation));
        EXPECT_TRUE(g.Get(it->AtLocation)->IsLocation);
      }
      if (it->IsQuest && it->QuestShortText == "buy postcard") {
        postcardStars.insert(it->AtLocation);
        auto star = g.Get(it->AtLocation);
        EXPECT_FALSE(star->IsPort);
        EXPECT_EQ(it->QuestText, "Buy a postcard from " + star->Name + ".");
      }
      if (it->IsQuest && it->QuestShortText == "get postcards") mainQuest = it->AtLocation == 1;
      if (it->IsQuest && it->QuestShortText == "buy ship") buyShip = it->QuestAuto;
    }
    EXPECT_EQ(pods, 1);
    EXPECT_EQ(ships, 0);
    EXPECT_EQ(beasts, 24);
    EXPECT_EQ(postcardStars.size(), 7u);
    EXPECT_TRUE(mainQuest);
    EXPECT_TRUE(buyShip);
    EXPECT_EQ(g.Turn, 0);
    EXPECT_EQ(g.Step, 0);
  }
}

TEST(NewGame, FirstScreensInOrder) {
  Driver d(4);
  ::testing::internal::CaptureStdout();
  d.Start();
  ::testing::internal::GetCapturedStdout();
  models::Game& g = d.game();
  models::ItemP mainQuest, buyShip;
  for (const auto& [n, it] : g.Items) {
    if (it->QuestShortText == "get postcards") mainQuest = it;
    if (it->QuestShortText == "buy ship") buyShip = it;
  }
  ASSERT_TRUE(mainQuest && buyShip);
  auto card = std::dynamic_pointer_cast<states::intertitle::IntertitleScene>(g.State);
  ASSERT_TRUE(card);
  EXPECT_EQ(card->opts().AtLocation, 1);
  auto star = [&] { return bool(std::dynamic_pointer_cast<states::navigate::StarState>(g.State)); };
  // Each screen closes with B (the card with A too, the quests' "continue"
  // is a back choice); the quests come in lowest number first.
  const std::pair<bool, bool> seen[] = {{true, false}, {true, true}};
  for (const auto& [m, b] : seen) {
    d.Key(ui::dev::B);
    d.Tick();
    ASSERT_TRUE(g.State);
    EXPECT_FALSE(std::dynamic_pointer_cast<states::intertitle::IntertitleScene>(g.State));
    EXPECT_FALSE(star());
    EXPECT_EQ(mainQuest->QuestSeen, m);
    EXPECT_EQ(buyShip->QuestSeen, b);
  }
  d.Key(ui::dev::B);
  d.Tick();
  EXPECT_TRUE(star());
  EXPECT_EQ(g.Turn, 0);
  EXPECT_EQ(g.Step, 0);
}

TEST(Main, CalcDT) {
  struct Case {
    const char* name;
    int64_t from, to;
    double want;
  };
  const Case cases[] = {
      {"a frame", 1000, 1016, 0.016},
      {"no time", 5000, 5000, 0},
      {"a long pause is one second", 1000, 4000, 1},
      {"the clock went back", 5000, 4000, 0},
      {"across the 32-bit wrap", 0xFFFFFFF0, 0x100000005, 0},
      {"the low 32 bits count", 0x100000000, 0x100000010, 0.016},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Main m;
    int64_t now = c.from;
    m.clock = [&] { return now; };
    m.calcDT();
    now = c.to;
    EXPECT_DOUBLE_EQ(m.calcDT(), c.want);
    EXPECT_EQ(m.TS(), uint32_t(c.to));
  }
}

// A readable save opens as it was, nothing queued. Rows numbered 0, written
// back by an older run or by hand, are left out and how many is said.
TEST(Main, AReadableSaveOpensWithoutAnythingQueued) {
  Driver d(6);
  ::testing::internal::CaptureStdout();
  d.Start();
  ::testing::internal::GetCapturedStdout();
  d.game().Turn = 12;
  ASSERT_FALSE(flow::Save(d.SavePath(), d.game()));
  const std::string saved = d.SaveBytes();
  const size_t header = saved.find('\n');
  ASSERT_NE(header, std::string::npos);
  const std::string path = flow::SavePath();
  struct Case {
    std::string rows;
    std::string said;
  };
  const Case cases[] = {
      // No new galaxy is generated: nothing printed.
      {"", ""},
      {"\n0\t0\t\t0", path + ": 1 row numbered 0 left out (0 is no item's number)\n"},
      {"\n0\n\tname\n0\t5", path + ": 3 rows numbered 0 left out (0 is no item's number)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.said);
    std::string bytes = saved;
    bytes.insert(header, c.rows);
    flow::testfiles::writeFile(d.SavePath(), bytes);
    ::testing::internal::CaptureStdout();
    d.Start();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.said);
    EXPECT_EQ(d.game().Turn, 12);
    EXPECT_EQ(d.game().Step, 0);
    EXPECT_TRUE(d.game().Scenes.empty());
    EXPECT_TRUE(d.game().Actions.empty());
    EXPECT_TRUE(std::dynamic_pointer_cast<states::navigate::StarState>(d.game().State));
    EXPECT_EQ(d.game().Items.count(0), 0u);
    EXPECT_EQ(flow::serialize(d.game()), saved);
  }
  for (int i = 0; i < 30; i++) d.Tick();
  EXPECT_EQ(d.game().Turn, 12);
}

TEST(Main, ResetEventsRestartAndOtherEventsAreInput) {
  Driver d(8);
  ::testing::internal::CaptureStdout();
  d.Start();
  ::testing::internal::GetCapturedStdout();
  auto first = d.gameP();
  d.Event({.Type = lorrik::kMotion, .X = 12, .Y = -3});
  EXPECT_EQ(ui::dev::MX, 12);
  EXPECT_EQ(d.gameP(), first);
  // No save yet: a reset makes a new game.
  ::testing::internal::CaptureStdout();
  d.Reset();
  ::testing::internal::GetCapturedStdout();
  EXPECT_NE(d.gameP(), first);
  // The first tick after a restart measures the time since it.
  d.Now += 400;
  d.main().calcDT();
  EXPECT_EQ(d.main().TS(), uint32_t(d.Now));
}

// A save refused for a damaged game that could not be moved aside stays
// refused for that game only: the restart after it saves again, whatever
// it finds.
TEST(Main, ARestartLiftsTheBlockOfTheGameBefore) {
  std::string good;
  {
    Driver d(9);
    ::testing::internal::CaptureStdout();
    d.Start();
    ::testing::internal::GetCapturedStdout();
    good = flow::serialize(d.game());
  }
  struct Case {
    const char* name;
    std::string save;  // none when empty
  } cases[] = {{"a good save", good}, {"no save", ""}, {"a damaged save moved aside", "junk"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Driver d(10);
    if (!c.save.empty()) flow::testfiles::writeFile(d.SavePath(), c.save);
    flow::Options().blocked = "save: the game before";
    ::testing::internal::CaptureStdout();
    d.Reset();
    ::testing::internal::GetCapturedStdout();
    d.game().Turn = 40;
    EXPECT_FALSE(flow::Save(d.SavePath(), d.game()));
    EXPECT_NE(d.SaveBytes().find("turn;40"), std::string::npos);
  }
}

}  // namespace
}  // namespace korvane
