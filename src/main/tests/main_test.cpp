#include "main/main.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <set>

#include "flow/save.h"
#include "flow/folderlock.h"
#include "flow/tests/files.h"
#include "flow/tests/forked.h"
#include "flow/tests/rows.h"
#include "main/driver.h"
#include "main/tests/beg.h"
#include "states/intertitle/intertitle.h"
#include "states/navigate/navigate.h"
#include "ui/dev/dev.h"

namespace korvane {
namespace {

// What the line that names a kept copy tells the player to do.
const std::string kMend = "; to play what you meant, quit, mend the copy and rename it back to save.tsv\n";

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
// back by an older run or by hand, are left out and said line by line.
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
  const std::string leftOut = "\" is no item number, so the row is left out\n";
  const std::string kept = path + ": kept as it was in " + path + ".kept" + kMend;
  struct Case {
    std::string rows;
    std::string said;
  };
  const Case cases[] = {
      // No new galaxy is generated: nothing printed.
      {"", ""},
      {"\n0\t0\t\t0", path + " line 2: \"0" + leftOut + kept},
      {"\n0\n\tname\n0\t5",
       path + " line 2: \"0" + leftOut + path + " line 3: \"" + leftOut + path + " line 4: \"0" + leftOut + kept},
      // Six: the sixth is counted.
      {"\n0\n0\n0\n0\n0\n0",
       path + " line 2: \"0" + leftOut + path + " line 3: \"0" + leftOut + path + " line 4: \"0" + leftOut + path +
           " line 5: \"0" + leftOut + path + " line 6: \"0" + leftOut + path + ": 1 more like these, not shown\n" +
           kept},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.said);
    std::string bytes = saved;
    bytes.insert(header, c.rows);
    flow::testfiles::writeFile(d.SavePath(), bytes);
    std::filesystem::remove(d.SavePath() + ".kept");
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

// A turn-12 save of a new game, and the same with the player's coins typed
// the way the game shows them.
struct Edited {
  std::string saved, edited, said;  // said: the line that names the edit
};

// Made without starting d, which would take its folder.
Edited editedSave(Driver&) {
  ::testing::internal::CaptureStdout();
  models::GameP g = NewGame();
  ::testing::internal::GetCapturedStdout();
  g->Turn = 12;
  Edited e;
  e.saved = flow::serialize(*g);
  e.edited = flow::testrows::setCell(e.saved, g->Player, 29, "50,000");
  e.said = flow::SavePath() + " line " + std::to_string(flow::testrows::lineOf(e.saved, g->Player)) +
           ": Coins \"50,000\" is no number, read as 0\n";
  return e;
}

// Every save.tsv.kept* in the folder, and what each holds.
std::map<std::string, std::string> keptFiles(const Driver& d) {
  return flow::testfiles::filesIn(d.Dir(), "save.tsv.kept");
}

// A save edited by hand is said line by line and kept as it was before any
// turn can replace it; save.tsv itself changes only at the next save. What
// an editor adds keeps nothing, nor does a restart of the same file.
TEST(Main, AHandEditedSaveIsKeptAsItWas) {
  Driver d(6);
  const Edited e = editedSave(d);
  const std::string path = flow::SavePath();
  auto start = [&] {
    ::testing::internal::CaptureStdout();
    d.Start();
    return ::testing::internal::GetCapturedStdout();
  };

  // Only what an editor adds: nothing said, nothing kept.
  std::string crlf;
  for (char c : e.saved) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  flow::testfiles::writeFile(d.SavePath(), "\xEF\xBB\xBF" + crlf + "\r\n");
  EXPECT_EQ(start(), "");
  EXPECT_TRUE(keptFiles(d).empty());

  // A copy kept of something else and a damaged save moved aside stay.
  flow::testfiles::writeFile(d.SavePath() + ".kept", "an older edit");
  flow::testfiles::writeFile(d.SavePath() + ".bad", "junk");
  flow::testfiles::writeFile(d.SavePath(), e.edited);
  const std::string said = e.said + path + ": kept as it was in " + path + ".kept.1" + kMend;
  EXPECT_EQ(start(), said);
  EXPECT_EQ(d.game().PlayerItem()->Coins, 0);
  using Files = std::map<std::string, std::string>;
  EXPECT_EQ(keptFiles(d), (Files{{"save.tsv.kept", "an older edit"}, {"save.tsv.kept.1", e.edited}}));
  EXPECT_EQ(flow::testfiles::readFile(d.SavePath() + ".bad"), "junk");
  EXPECT_EQ(d.SaveBytes(), e.edited) << "save.tsv changed before a turn";

  // F5 on the same file: said again, and the copy already there serves.
  ::testing::internal::CaptureStdout();
  d.Reset();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), said);
  EXPECT_EQ(keptFiles(d).size(), 2u);
  EXPECT_EQ(d.SaveBytes(), e.edited);

  ::testing::internal::CaptureStdout();
  testing::begTurn(d);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  auto l = flow::Load(d.SavePath());
  ASSERT_TRUE(l.game) << l.err.Text();
  EXPECT_EQ(l.game->Turn, 13);
  EXPECT_TRUE(l.unread.empty());
  EXPECT_EQ(keptFiles(d), (Files{{"save.tsv.kept", "an older edit"}, {"save.tsv.kept.1", e.edited}}));
}

// What the reading could not take is said before the line that moves the
// save aside, which names the player's row and cell; the save is kept
// there, and no copy is made of it.
TEST(Main, TheLinesComeBeforeAnUnplayableSaveIsMovedAside) {
  Driver d(6);
  const Edited e = editedSave(d);
  const std::string path = flow::SavePath();
  const int64_t n = flow::deserialize(e.saved)->Player;
  const std::string player = std::to_string(n);
  const int64_t line = flow::testrows::lineOf(e.saved, n);
  auto rows = flow::testrows::split(e.saved, '\n');
  rows[size_t(line - 1)].insert(1, "q");
  const std::string number = player.substr(0, 1) + "q" + player.substr(1);
  const std::string row = "line " + std::to_string(line) + ", the player's row: ";
  struct Case {
    const char* name;
    std::string bytes, said, why;
  };
  const Case cases[] = {
      {"a typo in the player's row number", flow::testrows::join(rows, "\n"),
       path + " line " + std::to_string(line) + ": \"" + number + "\" is no item number, so the row is left out\n",
       "no row holds the header's player " + player},
      {"the player's AtLocation emptied", flow::testrows::setCell(e.saved, n, 34, ""), "",
       row + "AtLocation is empty, so the player is at no star"},
      {"the player's IsActor emptied", flow::testrows::setCell(e.saved, n, 49, ""), "",
       row + "IsActor is empty, so there is no player"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(d.SavePath() + ".bad");
    flow::testfiles::writeFile(d.SavePath(), c.bytes);
    ::testing::internal::CaptureStdout();
    d.Start();
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string want =
        c.said + path + " cannot be played (" + c.why + "): moved to " + path + ".bad, starting a new game\n";
    EXPECT_EQ(out.substr(0, want.size()), want);
    EXPECT_EQ(flow::testfiles::readFile(d.SavePath() + ".bad"), c.bytes);
    EXPECT_TRUE(keptFiles(d).empty());
  }
}

// A second copy in the folder saves nothing, so it keeps nothing either;
// it says what it cannot read all the same.
TEST(Main, ASecondCopyKeepsNothing) {
  Driver d(6);
  const Edited e = editedSave(d);
  flow::testfiles::writeFile(d.SavePath(), e.edited);
  flow::FolderLock first;
  ASSERT_EQ(first.Take(d.Dir()), flow::FolderLock::kTaken);
  ::testing::internal::CaptureStdout();
  d.Start();
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find(e.said), std::string::npos) << out;
  EXPECT_EQ(out.find("kept"), std::string::npos) << out;
  EXPECT_TRUE(keptFiles(d).empty());
  EXPECT_EQ(d.SaveBytes(), e.edited);
}

// When the copy cannot be written, this game is not saved, so save.tsv
// keeps the player's bytes; a restart tries again. Played in a child, as
// nobody when this is root, in a folder it may not write.
TEST(Main, ACopyThatCannotBeWrittenBlocksSaving) {
  Driver d(6);
  const Edited e = editedSave(d);
  const std::string path = flow::SavePath();
  flow::testfiles::writeFile(d.SavePath(), e.edited);
  ASSERT_EQ(::chmod(d.Dir().c_str(), 0555), 0);
  const flow::testforked::Forked f = flow::testforked::RunForked([&] {
    if (::getuid() == 0) {
      const passwd* pw = ::getpwnam("nobody");
      const uid_t uid = pw ? pw->pw_uid : 65534;
      const gid_t gid = pw ? pw->pw_gid : 65534;
      if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) return 126;
    }
    d.Start();
    testing::begTurn(d);
    return d.game().Turn == 13 ? 0 : 3;
  });
  const std::string& printed = f.out;
  ::chmod(d.Dir().c_str(), 0755);
  ASSERT_TRUE(f.ok()) << "status " << f.status << ", printed:\n" << printed;
  EXPECT_EQ(printed, e.said + path + " cannot be kept as it was (keep: open " + path +
                         ".kept: Permission denied): playing on without saving, so that it stays as it is\n"
                         "save: " + path + " could not be kept as it was, so this game is not saved over it\n");
  EXPECT_EQ(d.SaveBytes(), e.edited);
  EXPECT_TRUE(keptFiles(d).empty());

  // Writable again: the restart keeps it, and the turn saves.
  ::testing::internal::CaptureStdout();
  d.Start();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), e.said + path + ": kept as it was in " + path + ".kept" + kMend);
  ::testing::internal::CaptureStdout();
  testing::begTurn(d);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_NE(d.SaveBytes(), e.edited);
  EXPECT_EQ(keptFiles(d), (std::map<std::string, std::string>{{"save.tsv.kept", e.edited}}));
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
