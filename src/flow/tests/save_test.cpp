/*
 * Tests the save format, where a Game is written as a header line of key;value pairs followed by
 * one tab-separated row of 57 cells per item, along with Save and Load on disk and the Unplayable
 * check. Games are either built by hand or played through a korvane::Driver, then serialized. The
 * bytes are edited cell by cell with the testrows helpers and read back with deserialize, which
 * can also collect an Unread list of notes and the Places of rows. expectSameItem and expectGame
 * compare what was read against the game it should equal. Several tests start a Driver from a
 * written file to check that even damaged saves start and play a turn.
 */
#include "flow/save.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "flow/flow.h"
#include "flow/tests/files.h"
#include "flow/tests/rows.h"
#include "flow/tests/scripted.h"
#include "main/driver.h"
#include "platform/random.h"
#include "platform/sanitized.h"
#include "util/sat.h"

// Tables name only the fields that matter to a case.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace flow {
namespace {

using models::Item;
using testfiles::readFile;
using testfiles::writeFile;
using testrows::join;
using testrows::setCell;
using testrows::split;

// Rounds to three decimals the way the file rounds positions, e.g. 0.1236 gives 123.6, which
// rounds to 124, so 0.124, the value the golden row expects for Y.
double round3(double v) { return std::round(v * 1000) / 1000; }

// Every saved field, positions as the file rounds them.
void expectSameItem(const Item& a, const Item& b) {
  // Labels every failure below with the item's number, so a mismatch in a game of many items
  // points at its row.
  SCOPED_TRACE("item " + std::to_string(a.N));
// Streams the field's name after each mismatch, since EXPECT_EQ alone would not say which of the
// many fields differed.
#define SAME(f) EXPECT_EQ(a.f, b.f) << #f
  SAME(N); SAME(OwnerN); SAME(Name); SAME(Attack); SAME(Shield); SAME(Damage); SAME(HoldSize);
  SAME(UsedStorage); SAME(Exports); SAME(Imports); SAME(Inventory); SAME(Limits); SAME(Production);
  SAME(ProductionRate); SAME(Upgrades); SAME(QuestRequires); SAME(QuestResults); SAME(QuestText);
  SAME(QuestSeen); SAME(QuestAuto); SAME(IsQuest); SAME(QuestHidden); SAME(QuestPrimary);
  SAME(QuestNotifyProgress); SAME(QuestShortText); SAME(IsLocked); SAME(LockedBy); SAME(TeamN);
  SAME(Coins); SAME(Klass); SAME(Routes); SAME(Path); SAME(PathN); SAME(AtLocation); SAME(Consts);
  SAME(Visited); SAME(Color); SAME(SwarmTo); SAME(LogicFunc); SAME(HasLogic); SAME(IsConsts);
  SAME(IsLocation); SAME(IsShip); SAME(IsPod); SAME(IsPodEquipable); SAME(IsActor);
  SAME(IsSatellite); SAME(IsPort); SAME(IsTeam); SAME(IsWarship); SAME(IsWarzone); SAME(IsFlying);
  SAME(IsBuildable); SAME(Seed);
#undef SAME
  // Only the first argument is rounded; callers pass the original item first and the one read back
  // second, so the read value must already be at three decimals.
  EXPECT_EQ(round3(a.X), b.X);
  EXPECT_EQ(round3(a.Y), b.Y);
  EXPECT_EQ(round3(a.Radius), b.Radius);
}

// Plays one turn of the given game with a scripted action of the player.
void playTurn(korvane::Driver& d) {
  // RunUntil needs a state to run; a game that has none gets the Idle one.
  models::Game& g = d.game();
  if (!g.State) g.State = std::make_shared<testing::Idle>();
  // One scripted action for the player, staying at its current location, is what lets the turn
  // end.
  g.AddAction(testing::NewScripted({.ActorN = g.Player, .At = g.PlayerItem()->AtLocation}));
  int64_t turn = g.Turn;
  // Waits for the next turn to begin, with Step back to 0 so the turn is fully done; 600 bounds
  // the run.
  d.RunUntil([&] { return d.game().Turn > turn && d.game().Step == 0; }, 600);
}

// One item with every field set to a distinct value, so a field written to a neighbour's cell
// would show in the exact row below.
TEST(Save, GoldenRowHoldsEveryFieldInItsCell) {
  models::Game g;
  // Items is filled directly rather than through Add, so AutoN is set by hand to check the
  // header's autoN key.
  g.AutoN = 40;
  g.Turn = 41;
  g.Player = 3;
  auto it = std::make_shared<Item>();
  *it = Item{.N = 3, .OwnerN = 4, .Name = "na\tme", .Attack = 5, .Shield = 6, .Damage = 7,
             .HoldSize = 8, .UsedStorage = 9, .Exports = {{"a", 10}}, .Imports = {{"b", 11}},
             .Inventory = {{"c", 12}}, .Limits = {{"d", 13}}, .Production = {{"e", 14}},
             .ProductionRate = 15, .Upgrades = {{"f", 16}}, .QuestRequires = {{"g", 17}},
             .QuestResults = {{"h", -18}}, .QuestText = "qt\nx", .QuestShortText = "short",
             .LockedBy = "lb", .TeamN = 19, .Coins = 20, .Klass = "kl", .Routes = {21, 22},
             .Path = {23, 24}, .PathN = 25, .AtLocation = 26, .Consts = {27, 28},
             .Visited = {{29, true}, {30, true}}, .Color = 0xabcdef, .X = -2.5, .Y = 0.1236,
             .Radius = 1234.5, .SwarmTo = 31, .LogicFunc = "beast", .Seed = -32};
  g.Items[3] = it;
  // The tab in Name and the line feed in QuestText each come out as a space, Color is bare hex,
  // Visited is written as its keys 29;30, and every unset flag is 0.
  const std::string want =
      "autoN;40;player;3;turn;41\n"
      "3\t4\tna me\t5\t6\t7\t8\t9\ta;10\tb;11\tc;12\td;13\te;14\t15\tf;16\tg;17\th;-18\tqt x\t"
      "0\t0\t0\t0\t0\t0\tshort\t0\tlb\t19\t20\tkl\t21;22\t23;24\t25\t26\t27;28\t29;30\tabcdef\t"
      "-2.5\t0.124\t1234.5\t31\tbeast\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t-32";
  EXPECT_EQ(serialize(g), want);
  // Reading the golden text back must give the same header values and item.
  auto back = deserialize(want);
  EXPECT_EQ(back->AutoN, 40);
  EXPECT_EQ(back->Turn, 41);
  EXPECT_EQ(back->Player, 3);
  ASSERT_TRUE(back->Get(3));
  // Separators turned into spaces do not come back, so the expected item takes the text the file
  // holds before the comparison.
  it->Name = "na me";
  it->QuestText = "qt x";
  expectSameItem(*it, *back->Get(3));
}

TEST(Save, EachFlagHasItsOwnCell) {
  // Each flag with its 1-based cell, used for writing and reading in turn.
  const std::pair<int, bool Item::*> flags[] = {
      {19, &Item::QuestSeen},      {20, &Item::QuestAuto},  {21, &Item::IsQuest},
      {22, &Item::QuestHidden},    {23, &Item::QuestPrimary}, {24, &Item::QuestNotifyProgress},
      {26, &Item::IsLocked},       {43, &Item::HasLogic},   {44, &Item::IsConsts},
      {45, &Item::IsLocation},     {46, &Item::IsShip},     {47, &Item::IsPod},
      {48, &Item::IsPodEquipable}, {49, &Item::IsActor},    {50, &Item::IsSatellite},
      {51, &Item::IsPort},         {52, &Item::IsTeam},     {53, &Item::IsWarship},
      {54, &Item::IsWarzone},      {55, &Item::IsFlying},   {56, &Item::IsBuildable},
  };
  // Each flag is set alone in a fresh game, so exactly one cell of the row may hold "1".
  for (const auto& [cell, flag] : flags) {
    SCOPED_TRACE(cell);
    models::Game g;
    auto it = std::make_shared<Item>();
    it->N = 1;
    (*it).*flag = true;
    g.Items[1] = it;
    auto rows = split(serialize(g), '\n');
    ASSERT_EQ(rows.size(), 2u);
    auto cells = split(rows[1], '\t');
    ASSERT_EQ(cells.size(), 57u);
    // Cell 1 is skipped because it holds the item number, which is itself "1" here.
    for (int c = 1; c <= 57; c++)
      if (c != 1) {
        EXPECT_EQ(cells[size_t(c - 1)] == "1", c == cell) << "cell " << c;
      }
    // On the way back, the flag in its own cell must be the only one that reads true.
    auto back = deserialize(serialize(g))->Get(1);
    for (const auto& [other, f] : flags) EXPECT_EQ((*back).*f, other == cell) << "cell " << other;
  }
}

// A game from seed 11, played for three turns, must reload with every field of every item and with
// the same header counters.
TEST(Save, PlayedGameReloadsWithEveryField) {
  korvane::Driver d(11);
  ::testing::internal::CaptureStdout();
  d.Start();
  ::testing::internal::GetCapturedStdout();
  for (int i = 0; i < 3; i++) playTurn(d);
  models::Game& g = d.game();
  ASSERT_EQ(g.Turn, 3);
  // Some fields a fresh game leaves empty.
  auto p = g.PlayerItem();
  // Fills a keyed table, a keyed set, a list and a negative number, so that these field kinds are
  // checked with values in them.
  p->Inventory["ore"] = 3;
  p->Visited[5] = true;
  p->Path = {1, 5, 9};
  p->Damage = -4;
  // Save returns an error value that is false on success.
  ASSERT_FALSE(Save(SavePath(), g));
  Loaded l = Load(SavePath());
  ASSERT_FALSE(l.err) << l.err.Text();
  EXPECT_EQ(l.game->AutoN, g.AutoN);
  EXPECT_EQ(l.game->Turn, 3);
  EXPECT_EQ(l.game->Player, g.Player);
  // T and Shapes are expected to start fresh on load rather than come from the file.
  EXPECT_EQ(l.game->T, 0);
  EXPECT_TRUE(l.game->Shapes.empty());
  ASSERT_EQ(l.game->Items.size(), g.Items.size());
  for (const auto& [n, it] : g.Items) {
    ASSERT_TRUE(l.game->Get(n)) << n;
    expectSameItem(*it, *l.game->Get(n));
  }
  // The loaded game serialized again must match the file byte for byte.
  EXPECT_EQ(serialize(*l.game), readFile(SavePath()));
}

// Saving a second time must leave a hard link to the old file holding the old bytes. Writing into
// the existing file would change what the link sees, so the test expects a new file to take the
// path.
TEST(Save, ReplacesTheFileInsteadOfWritingIntoIt) {
  korvane::Driver d;
  models::Game g;
  g.Turn = 1;
  const std::string path = d.SavePath();
  ASSERT_FALSE(Save(path, g));
  const std::string first = readFile(path);
  const std::string link = d.Dir() + "/old.tsv";
  // The second name shares the first file's inode, so it keeps showing whatever that file holds.
  ASSERT_EQ(::link(path.c_str(), link.c_str()), 0);
  g.Turn = 2;
  g.Items[1] = std::make_shared<Item>(Item{.N = 1, .Name = "longer"});
  ASSERT_FALSE(Save(path, g));
  EXPECT_EQ(readFile(link), first);
  EXPECT_EQ(readFile(path), serialize(g));
  // The temporary name used while saving, seen in the next test's message, must not remain.
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
  struct stat st{};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // The new file's mode is 0666 less the process umask. umask can only be read by setting it, so
  // the lambda sets 0 and puts the old mask back; with umask 022 the test expects 0644.
  EXPECT_EQ(st.st_mode & 0777, 0666 & ~[] { mode_t m = ::umask(0); ::umask(m); return m; }());
}

// A directory placed at the temporary name makes the next save fail. The turn must still advance,
// the error is printed, and the old save stays as it was.
TEST(Save, FailedSaveIsPrintedAndKeepsTheOldOne) {
  korvane::Driver d(3);
  ::testing::internal::CaptureStdout();
  d.Start();
  ::testing::internal::GetCapturedStdout();
  playTurn(d);
  const std::string before = d.SaveBytes();
  ASSERT_FALSE(before.empty());
  // create_directory returns true only if it made the directory, so the test starts with nothing
  // at that name.
  ASSERT_TRUE(std::filesystem::create_directory(d.SavePath() + ".tmp"));
  ::testing::internal::CaptureStdout();
  playTurn(d);
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(d.game().Turn, 2);
  // A folder in the way is not removed.
  EXPECT_EQ(out, "save: open " + d.SavePath() + ".tmp: File exists\n");
  EXPECT_EQ(d.SaveBytes(), before);
  // The next turn tries again.
  std::filesystem::remove(d.SavePath() + ".tmp");
  playTurn(d);
  EXPECT_NE(d.SaveBytes().find("turn;3"), std::string::npos);
}

TEST(Save, LoadErrors) {
  korvane::Driver d;
  // A missing file sets both err and missing; callers can use missing to tell a first start from a
  // damaged save.
  Loaded missing = Load(d.Dir() + "/none.tsv");
  EXPECT_TRUE(missing.err);
  EXPECT_TRUE(missing.missing);
  EXPECT_FALSE(missing.game);
  // A folder is there but cannot be read as a file.
  Loaded dir = Load(d.Dir());
  EXPECT_TRUE(dir.err);
  EXPECT_FALSE(dir.missing);
  EXPECT_FALSE(dir.game);
}

// Each case is raw save text with a check run on what deserialize returns, covering the shapes of
// file the reader accepts without complaint.
TEST(Save, RowsLoadUnderTheirNumbers) {
  struct Case {
    const char* name;
    std::string bytes;
    std::function<void(const models::Game&)> check;
  };
  const Case cases[] = {
      {"trailing line feed", "autoN;2;turn;0;player;2\n2\t0\tx\n",
       [](const models::Game& g) {
         // The empty last line after the final line feed must not turn into an item numbered 0.
         EXPECT_EQ(g.Items.count(0), 0u);
         ASSERT_TRUE(g.Get(2));
         EXPECT_EQ(g.Get(2)->Name, "x");
         EXPECT_EQ(g.Items.size(), 1u);
       }},
      {"short row", "player;2\n2\t7\tname\t4\t5",
       [](const models::Game& g) {
         auto it = g.Get(2);
         EXPECT_EQ(it->OwnerN, 7);
         EXPECT_EQ(it->Name, "name");
         EXPECT_EQ(it->Shield, 5);
         // Cells past the row's end read as zero or empty, and earlier cells keep their positions.
         EXPECT_EQ(it->Damage, 0);
         EXPECT_TRUE(it->Exports.empty());
         EXPECT_EQ(it->Seed, 0);
       }},
      {"long row", "player;2\n2" + std::string(60, '\t') + "\textra",
       [](const models::Game& g) { EXPECT_TRUE(g.Get(2)); }},
      {"duplicate rows, the later wins", "player;2\n2\t0\tfirst\n2\t0\tsecond",
       [](const models::Game& g) { EXPECT_EQ(g.Get(2)->Name, "second"); }},
      {"AutoN below an item", "autoN;1\n9\n3",
       [](const models::Game& g) { EXPECT_EQ(g.AutoN, 9); }},
      {"header in any order", "turn;8;player;4;autoN;12",
       [](const models::Game& g) {
         EXPECT_EQ(g.Turn, 8);
         EXPECT_EQ(g.Player, 4);
         EXPECT_EQ(g.AutoN, 12);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.check(*deserialize(c.bytes));
  }
  // Game::Add skips every loaded number.
  auto g = deserialize("autoN;1\n2\n3");
  auto it = std::make_shared<Item>();
  EXPECT_EQ(g->Add(it), 4);
}

// A small game as the game saves it: a star with routes, the player's team,
// the player with coins (so that coins read as 0 show) and ore, a beast
// ship holding the largest integer, and two numbers given out whose items
// are gone, so that AutoN stands above every item.
struct SmallSave {
  // The game as built, before any save.
  models::Game g;
  // serialize(g), the bytes every edited case is measured against.
  std::string clean;
  std::vector<std::string> rows;  // the header, then the items 1, 2, 3 and 5
  // Item numbers given by Add: star 1, team 2, player 3, ship 5.
  int64_t star, team, player, ship;
};

// Add numbers the items 1 to 6 in order. Deleting 6 (spare, through AutoN) and 4 (gone) leaves
// rows 1, 2, 3 and 5 with AutoN 6, the header the hand-edit test asserts.
SmallSave smallSave() {
  SmallSave s;
  models::Game& g = s.g;
  g.Turn = 7;
  // Returns the number Add gives the new item.
  auto add = [&](Item it) { return g.Add(std::make_shared<Item>(std::move(it))); };
  s.star = add({.Name = "Ardent", .Routes = {12, 5}, .IsLocation = true});
  s.team = add({.Name = "player", .IsTeam = true});
  g.Player = s.player =
      add({.Inventory = {{"ore", 5}}, .TeamN = s.team, .Coins = 50000, .AtLocation = s.star, .IsActor = true});
  const int64_t gone = add({.Name = "sunk"});
  // Coins at util::kSatMax checks that the largest integer survives writing and reading.
  s.ship = add({.Name = "last", .Coins = util::kSatMax, .Klass = "beast", .LogicFunc = "beast", .HasLogic = true,
                .IsShip = true});
  add({.Name = "spare"});
  // AutoN holds the last number given, here the spare item's 6.
  g.Del(g.AutoN);
  g.Del(gone);
  s.clean = serialize(g);
  s.rows = split(s.clean, '\n');
  return s;
}

// The game read is `want`, item by item, counters too.
void expectGame(const models::Game& want, const models::Game& got) {
  // An item numbered 0 would be a phantom left by a blank line, which the reader must never
  // create.
  EXPECT_EQ(got.Items.count(0), 0u);
  EXPECT_EQ(got.AutoN, want.AutoN);
  EXPECT_EQ(got.Turn, want.Turn);
  EXPECT_EQ(got.Player, want.Player);
  EXPECT_EQ(got.Items.size(), want.Items.size());
  for (const auto& [n, it] : want.Items) {
    auto other = got.Get(n);
    EXPECT_TRUE(other) << "no item " << n;
    if (other) expectSameItem(*it, *other);
  }
}

// A save as the game writes it, touched by a text editor or written back by
// an older run, loads as the clean file and saves back to its bytes; only
// the rows numbered 0 an older run wrote are said.
TEST(Save, ASaveAnEditorTouchedLoadsAsTheGameWroteIt) {
  // Each case writes bytes to the save path, loads them, and expects the clean game, no notes, and
  // the clean bytes when saved again.
  korvane::Driver d;
  const SmallSave s = smallSave();
  const models::Game& g = s.g;
  // AutoN above every item means a reader that only took the highest item number would fail the
  // AutoN comparison.
  ASSERT_GT(g.AutoN, g.Items.rbegin()->first);
  // Nonzero seeds mean a Seed misread as 0 is caught.
  for (const auto& [n, it] : g.Items) ASSERT_NE(it->Seed, 0) << n;
  const std::string& clean = s.clean;
  const auto& rows = s.rows;
  ASSERT_EQ(rows.size(), 5u);
  // Turns each line feed into CR LF.
  auto crlf = [&](const std::string& t) { return join(split(t, '\n'), "\r\n"); };
  // Row 2 an extra blank line after it.
  const std::string gap = join({rows[0], rows[1], "", rows[2], rows[3], rows[4]}, "\n");
  // The UTF-8 byte-order mark.
  const std::string bom = "\xEF\xBB\xBF";
  // What an earlier run wrote for the item that a final line feed made.
  models::Game zero;
  zero.Items[0] = std::make_shared<Item>();
  zero.Items[0]->Init();
  const std::string phantom = split(serialize(zero), '\n')[1];
  const std::string leftOut = "\"0\" is no item number, so the row is left out";
  // Row 1 gets a blank before its number and row 2 a blank after it ("2 " then the rest after the
  // original "2").
  std::vector<std::string> renumbered = rows;
  renumbered[1] = " " + rows[1];
  renumbered[2] = "2 " + rows[2].substr(1);
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> said;
  };
  const Case cases[] = {
      {"as written, a ship's Coins the largest integer", clean},
      {"a final line feed", clean + "\n"},
      {"two final line feeds", clean + "\n\n"},
      {"a blank line between two items", gap},
      {"a blank first line", "\n" + clean},
      {"CRLF throughout", crlf(clean)},
      {"CRLF with a final CRLF", crlf(clean) + "\r\n"},
      {"a final CR with no LF", clean + "\r"},
      {"CRLF with a blank line between two items", crlf(gap)},
      {"CR CR LF, converted twice", join(rows, "\r\r\n") + "\r\r\n"},
      {"a space at the end of every line", join(rows, " \n") + " "},
      // As a tool that appends to each line leaves a CRLF file.
      {"a space after each CR of CRLF", join(rows, "\r \n") + "\r "},
      {"lines of spaces before the header and between items",
       join({"   ", rows[0], rows[1], "  \r", rows[2], " \t ", rows[3], rows[4]}, "\n")},
      {"row numbers with a blank before and after", join(renumbered, "\n")},
      {"the player's Coins with blanks around", setCell(clean, s.player, 29, " 50000 ")},
      {"blanks inside a list", setCell(clean, s.star, 31, "12; 5")},
      {"blanks inside a keyed table", setCell(clean, s.player, 11, "ore; 5")},
      {"blanks inside the header", join({"autoN;6;player;3;turn; 7", rows[1], rows[2], rows[3], rows[4]}, "\n")},
      {"a line copied whole", join({rows[0], rows[1], rows[2], rows[3], rows[3], rows[4]}, "\n")},
      {"two tabs at a line end", join({rows[0], rows[1], rows[2], rows[3], rows[4] + "\t\t"}, "\n")},
      {"a note after the header", join({rows[0] + "\tmy game", rows[1], rows[2], rows[3], rows[4]}, "\n")},
      {"a byte-order mark", bom + clean},
      {"a byte-order mark with CRLF", bom + crlf(clean) + "\r\n"},
      {"the row numbered 0 an earlier run wrote", join({rows[0], phantom, rows[1], rows[2], rows[3], rows[4]}, "\n"),
       {"line 2: " + leftOut}},
      {"two rows numbered 0", join({rows[0], phantom, rows[1], "0\tx", rows[2], rows[3], rows[4]}, "\n"),
       {"line 2: " + leftOut, "line 4: " + leftOut}},
  };
  // Load must keep the bytes it read in l.bytes exactly, and the game it gives must be playable
  // and save back to the clean bytes.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile(d.SavePath(), c.bytes);
    Loaded l = Load(d.SavePath());
    ASSERT_FALSE(l.err) << l.err.Text();
    ASSERT_TRUE(l.game);
    EXPECT_EQ(l.unread.lines, c.said);
    EXPECT_EQ(l.unread.more, 0);
    EXPECT_EQ(l.bytes, c.bytes);
    expectGame(g, *l.game);
    EXPECT_EQ(Unplayable(*l.game), "");
    ASSERT_FALSE(Save(d.SavePath(), *l.game));
    EXPECT_EQ(readFile(d.SavePath()), clean);
  }
  // Nothing but what an editor adds is still no game.
  for (const std::string& bytes : std::vector<std::string>{"\n", bom, bom + "\r\n", "\n\n" + rows[0] + "\n", " \r\n\t"}) {
    SCOPED_TRACE(::testing::PrintToString(bytes));
    Unread unread;
    EXPECT_EQ(Unplayable(*deserialize(bytes, &unread)), "no player");
    EXPECT_TRUE(unread.empty());
  }
  // Line ends of a CR alone are no line ends: one row, so no player.
  EXPECT_EQ(Unplayable(*deserialize(join(rows, "\r"))), "no player");
}

// A save edited by hand: what cannot be read as written reads as zero,
// false or empty, or is left out, and each is said naming its line; the
// rest of the game is the clean file's.
TEST(Save, AHandEditedSaveSaysWhatItCannotRead) {
  // Each case gives edited bytes, a change that turns the clean game into the one expected, and
  // the notes expected in order.
  const SmallSave s = smallSave();
  const auto& rows = s.rows;
  // Pins the header and that rows[4] is the ship, item 5, since the cases below edit them by
  // position.
  ASSERT_EQ(rows[0], "autoN;6;player;3;turn;7");
  ASSERT_EQ(split(rows[4], '\t')[0], "5");
  using Change = std::function<void(models::Game&)>;
  struct Case {
    const char* name;
    std::string bytes;
    Change change;  // the clean game into the one read
    std::vector<std::string> said;
    int64_t more = 0;
  };
  auto withRows = [&](std::vector<std::string> r) { return join(r, "\n"); };
  // Cuts or pads a row to its first n cells.
  auto firstCells = [](const std::string& row, size_t n) {
    auto cells = split(row, '\t');
    cells.resize(n);
    return cells;
  };
  // Seven bad rows before the items; the notes stop at five and count the other 2 in more.
  std::vector<std::string> seven = {rows[0]};
  for (char c = 'a'; c < 'h'; c++) seven.push_back(std::string(1, c) + "\tjunk");
  seven.insert(seven.end(), rows.begin() + 1, rows.end());
  const std::string tabbed =
      " (a tab typed into a cell?): from that tab on, each cell is read as the field after its own";
  // The player's Seed, cell 57 of its row (rows[3] is item 3); it needs over five digits so
  // splitting at five leaves text on both sides.
  const std::string seed = split(rows[3], '\t').at(56);
  ASSERT_GT(seed.size(), 5u);
  // Three tabs typed into the ship's coins: its class lands in PathN, its
  // LogicFunc in IsLocation.
  const std::string threeTabs = setCell(s.clean, s.ship, 29, "92\t23\t37\t2036854775807");
  // The ship's row, its number the team's.
  std::string shipAsTeam = rows[4];
  // rows[4] starts with the single digit 5; replacing it with 2 gives the team's number.
  shipAsTeam[0] = '2';
  const Case cases[] = {
      {"Coins written as shown", setCell(s.clean, s.player, 29, "50,000"),
       [&](models::Game& g) { g.Get(s.player)->Coins = 0; },
       {"line 4: Coins \"50,000\" is no number, read as 0"}},
      {"Coins past the integers", setCell(s.clean, s.player, 29, "1e30"),
       [&](models::Game& g) { g.Get(s.player)->Coins = 0; },
       {"line 4: Coins \"1e30\" is out of range, read as 0"}},
      // A file saved in another encoding: the byte is shown, not sent raw.
      {"Coins with a Latin-1 no-break space", setCell(s.clean, s.player, 29, "50\xa0" "000"),
       [&](models::Game& g) { g.Get(s.player)->Coins = 0; },
       {"line 4: Coins \"50\\xa0" "000\" is no number, read as 0"}},
      {"Coins with a UTF-8 no-break space", setCell(s.clean, s.player, 29, "50\xc2\xa0" "000"),
       [&](models::Game& g) { g.Get(s.player)->Coins = 0; },
       {"line 4: Coins \"50\xc2\xa0" "000\" is no number, read as 0"}},
      {"Coins with a dot for thousands", setCell(s.clean, s.player, 29, "50.000"),
       [&](models::Game& g) { g.Get(s.player)->Coins = 50; },
       {"line 4: Coins \"50.000\" is not a plain whole number, read as 50"}},
      {"Coins with a fraction", setCell(s.clean, s.player, 29, "3.9"),
       [&](models::Game& g) { g.Get(s.player)->Coins = 3; },
       {"line 4: Coins \"3.9\" is not a plain whole number, read as 3"}},
      {"Coins written with an exponent", setCell(s.clean, s.player, 29, "1e5"),
       [&](models::Game& g) { g.Get(s.player)->Coins = 100000; }},
      {"a Seed past 32 bits", setCell(s.clean, s.player, 57, "4294967296"),
       [&](models::Game& g) { g.Get(s.player)->Seed = 0; },
       {"line 4: Seed \"4294967296\" is out of range, read as 0"}},
      {"a route with a fraction", setCell(s.clean, s.star, 31, "12;5.5"),
       [](models::Game&) {},
       {"line 2: Routes \"12;5.5\": \"5.5\" is not a plain whole number, read as 5"}},
      {"the header's turn with a point", withRows({"autoN;6;player;3;turn;7.0", rows[1], rows[2], rows[3], rows[4]}),
       [](models::Game&) {},
       {"line 1: the header \"autoN;6;player;3;turn;7.0\": \"turn\" is \"7.0\", not a plain whole number, read as 7"}},
      {"a row numbered 5S", withRows({rows[0], rows[1], rows[2], rows[3], "5S" + rows[4].substr(1)}),
       [&](models::Game& g) { g.Del(s.ship); },
       {"line 5: \"5S\" is no item number, so the row is left out"}},
      {"a row numbered 5S with a tab too many",
       withRows({rows[0], rows[1], rows[2], rows[3], "5S\t" + rows[4].substr(1)}),
       [&](models::Game& g) { g.Del(s.ship); },
       {"line 5: \"5S\" is no item number, so the row is left out"}},
      {"a tab inside the player's Seed", setCell(s.clean, s.player, 57, seed.substr(0, 5) + "\t" + seed.substr(5)),
       [&](models::Game& g) { g.Get(s.player)->Seed = std::stoi(seed.substr(0, 5)); },
       {"line 4 has 58 cells, 1 more than an item's 57" + tabbed}},
      {"a tab after the ship's LogicFunc", setCell(s.clean, s.ship, 42, "beast\t"),
       [&](models::Game& g) {
         // Each flag takes the one before it: a pod, no ship, and Seed 0.
         Item& it = *g.Get(s.ship);
         // The extra empty cell lands in HasLogic (false), HasLogic's 1 moves to IsConsts,
         // IsLocation's 0 to IsShip, IsShip's 1 to IsPod, and Seed reads IsBuildable's 0.
         it.HasLogic = false;
         it.IsConsts = true;
         it.IsShip = false;
         it.IsPod = true;
         it.Seed = 0;
       },
       {"line 5 has 58 cells, 1 more than an item's 57" + tabbed}},
      {"three tabs in one row", threeTabs,
       [&](models::Game& g) {
         // The expected ship comes from reading that same row cut to 57 cells, so the shifted
         // fields are whatever the reader makes of them; only Coins 92 is checked by hand.
         const auto cut = deserialize(rows[0] + "\n" + join(firstCells(split(threeTabs, '\n')[4], 57), "\t"));
         g.Items[s.ship] = cut->Get(s.ship);
         EXPECT_EQ(g.Get(s.ship)->Coins, 92);
       },
       {"line 5 has 60 cells, 3 more than an item's 57 (3 tabs typed into cells?): from the first of them on, each "
        "cell is read as a field after its own",
        "line 5: PathN \"beast\" is no number, read as 0", "line 5: IsLocation \"beast\" is no number, read as false"}},
      {"a row numbered 91.5", withRows({rows[0], rows[1], rows[2], rows[3], "91.5" + rows[4].substr(1)}),
       [&](models::Game& g) {
         // A number read as 91 moves the ship under 91 and raises AutoN to it.
         auto ship = std::make_shared<Item>(*s.g.Get(s.ship));
         ship->N = 91;
         g.Items[91] = ship;
         g.Del(s.ship);
         g.AutoN = 91;
       },
       {"line 5: item number \"91.5\" is not a plain whole number, read as 91"}},
      {"a row numbered 0.5", withRows({rows[0], rows[1], rows[2], rows[3], "0.5" + rows[4].substr(1)}),
       [&](models::Game& g) { g.Del(s.ship); },
       {"line 5: \"0.5\" is no item number, so the row is left out"}},
      {"a row numbered -4", withRows({rows[0], rows[1], rows[2], rows[3], rows[4], "-4" + rows[4].substr(1)}),
       [&](models::Game& g) {
         // A negative number keeps the row but is noted, because such a save cannot be played.
         auto ship = std::make_shared<Item>(*s.g.Get(s.ship));
         ship->N = -4;
         g.Items[-4] = ship;
       },
       {"line 6: item number -4 is below 0, so the save cannot be played"}},
      {"a copy of the header after it", withRows({rows[0], rows[0], rows[1], rows[2], rows[3], rows[4]}),
       [](models::Game&) {},
       {"line 2: \"autoN;6;player;3;turn;7\" is no item number, so the row is left out"}},
      {"a route list with a typo", setCell(s.clean, s.star, 31, "12;5S"),
       [&](models::Game& g) { g.Get(s.star)->Routes = {12, 0}; },
       {"line 2: Routes \"12;5S\": \"5S\" is no number, read as 0"}},
      {"a route list with empty elements", setCell(s.clean, s.star, 31, "12;;14;"),
       [&](models::Game& g) { g.Get(s.star)->Routes = {12, 0, 14, 0}; },
       {"line 2: Routes \"12;;14;\": an element is empty, read as 0 (and 1 more)"}},
      {"a keyed table with a typo and a key alone", setCell(s.clean, s.player, 11, "ore;x;fuel"),
       [&](models::Game& g) { g.Get(s.player)->Inventory = {{"ore", 0}}; },
       {"line 4: Inventory \"ore;x;fuel\": \"ore\" is \"x\", no number, read as 0 (and 1 more)"}},
      {"the header's turn with a typo", withRows({"autoN;6;player;3;turn;16x", rows[1], rows[2], rows[3], rows[4]}),
       [](models::Game& g) { g.Turn = 0; },
       {"line 1: the header \"autoN;6;player;3;turn;16x\": \"turn\" is \"16x\", no number, read as 0"}},
      {"the last row cut to 12 cells",
       withRows({rows[0], rows[1], rows[2], rows[3], join(firstCells(rows[4], 12), "\t")}),
       [&](models::Game& g) {
         // Cells 1 to 12 hold N, OwnerN, Name and nine fields the ship leaves at their defaults,
         // so the expected item is a fresh Init'ed one with the ship's number and name.
         const Item& was = *s.g.Get(s.ship);
         auto cut = std::make_shared<Item>();
         cut->Init();
         cut->N = was.N;
         cut->Name = was.Name;
         g.Items[s.ship] = cut;
       },
       {"line 5 ends after 12 of the 57 cells: the rest read as empty (was the file cut short?)"}},
      {"a row renumbered to another row's number", withRows({rows[0], rows[1], rows[2], rows[3], shipAsTeam}),
       [&](models::Game& g) {
         // The later row wins, so the team's number holds the ship's fields, and number 5 is gone.
         auto ship = std::make_shared<Item>(*s.g.Get(s.ship));
         ship->N = s.team;
         g.Items[s.team] = ship;
         g.Del(s.ship);
       },
       {"line 5: 2 again, replacing line 3"}},
      {"seven bad rows", withRows(seven), [](models::Game&) {},
       {"line 2: \"a\" is no item number, so the row is left out",
        "line 3: \"b\" is no item number, so the row is left out",
        "line 4: \"c\" is no item number, so the row is left out",
        "line 5: \"d\" is no item number, so the row is left out",
        "line 6: \"e\" is no item number, so the row is left out"},
       2},
  };
  // The expected game is read from the clean bytes before changing it, so positions are already
  // rounded as the file holds them.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto want = deserialize(s.clean);
    c.change(*want);
    Unread unread;
    auto got = deserialize(c.bytes, &unread);
    EXPECT_EQ(unread.lines, c.said);
    EXPECT_EQ(unread.more, c.more);
    expectGame(*want, *got);
  }
}

// A save that cannot be played for the player's row says which line and
// cell; without the reading's places, and for a header without "player",
// the causes stand alone.
TEST(Save, AnUnplayableSaveNamesWhere) {
  // With Places, Unplayable names the line and cell at fault; without them it gives a short cause
  // alone.
  const SmallSave s = smallSave();
  const auto& rows = s.rows;
  ASSERT_EQ(testrows::lineOf(s.clean, s.player), 4);
  ASSERT_EQ(testrows::lineOf(s.clean, s.team), 3);
  const std::string row = "line 4, the player's row: ";
  const std::string noStar = ", so the player is at no star";
  // IsActor is cell 49; an empty cell there leaves the player row without an actor.
  const std::string noActor = setCell(s.clean, s.player, 49, "");
  struct Case {
    const char* name;
    std::string bytes;
    std::string why, plain;  // with the places, and without
  };
  const Case cases[] = {
      {"a header without player", join({"autoN;6;turn;7", rows[1], rows[2], rows[3], rows[4]}, "\n"), "no player",
       "no player"},
      {"the header's player names no row", join({"autoN;6;player;79;turn;7", rows[1], rows[2], rows[3], rows[4]}, "\n"),
       "no row holds the header's player 79", "no player"},
      {"IsActor empty", noActor, row + "IsActor is empty, so there is no player", "no player"},
      {"IsActor 0", setCell(s.clean, s.player, 49, "0"), row + "IsActor is \"0\", so there is no player", "no player"},
      {"the player's row again, the later without IsActor",
       join({rows[0], rows[1], rows[2], rows[3], rows[4], split(noActor, '\n')[3]}, "\n"),
       "line 6, the player's row: IsActor is empty, so there is no player", "no player"},
      {"AtLocation empty", setCell(s.clean, s.player, 34, " "), row + "AtLocation is empty" + noStar,
       "the player is at no star"},
      {"AtLocation names no row", setCell(s.clean, s.player, 34, "999"),
       row + "AtLocation is \"999\", naming no row" + noStar, "the player is at no star"},
      {"AtLocation names the team", setCell(s.clean, s.player, 34, "2"),
       row + "AtLocation is \"2\", naming the row on line 3, which is no location" + noStar,
       "the player is at no star"},
  };
  // Places is filled by deserialize and then read by Unplayable, so both calls need the same
  // object.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Places where;
    auto g = deserialize(c.bytes, nullptr, &where);
    EXPECT_EQ(Unplayable(*g, &where), c.why);
    EXPECT_EQ(Unplayable(*g), c.plain);
  }
  // The clean save is playable, so no message comes back.
  Places where;
  EXPECT_EQ(Unplayable(*deserialize(s.clean, nullptr, &where), &where), "");
}

// A save of a new game from seed s, and its parts.
std::string realSave(uint64_t seed) {
  // Start's output is captured and dropped; only the game it makes is serialized.
  korvane::Driver d(seed);
  ::testing::internal::CaptureStdout();
  d.Start();
  ::testing::internal::GetCapturedStdout();
  return serialize(d.game());
}

// Damaged saves given to Start: an unplayable one is moved to .bad, byte for byte, and a game is
// still made with an actor player. Every save then plays a turn with finite positions and no
// satellite below 0 coins.
TEST(Save, MalformedSavesNeverCrash) {
  const std::string real = realSave(5);
  auto g0 = deserialize(real);
  const int64_t player = g0->Player;
  int64_t star = 0;
  // The lowest-numbered location that is no port, used as the star whose row is cut or rerouted.
  for (const auto& [n, it] : g0->Items)
    if (it->IsLocation && !it->IsPort && !star) star = n;
  struct Case {
    std::string name;
    std::string bytes;
    bool playable;
  };
  const Case cases[] = {
      {"empty", "", false},
      {"junk", std::string("\x01\xff junk\t\t;;;\n\n\t", 13), false},
      {"no player", "autoN;3;player;9\n1\t0\tport", false},
      {"player not an actor", setCell(real, player, 49, "0"), false},
      {"player at no star", setCell(real, player, 34, "999999"), false},
      {"negative row", real + "\n-4\t0\tx", false},
      {"trailing line feed", real + "\n", true},
      {"a short star row", [&] {
         auto rows = split(real, '\n');
         std::string out;
         for (size_t i = 0; i < rows.size(); i++) {
           std::string r = rows[i];
           // Cuts the star's row after its second cell, at the second tab, leaving just its number
           // and owner.
           if (split(r, '\t')[0] == std::to_string(star)) r = r.substr(0, r.find('\t', r.find('\t') + 1));
           out += (i ? "\n" : "") + r;
         }
         return out;
       }(), true},
      {"Seed 0", setCell(real, player, 57, "0"), true},
      {"negative PathN while flying", setCell(setCell(real, player, 55, "1"), player, 33, "-3"), true},
      {"PathN past the path", setCell(setCell(setCell(real, player, 55, "1"), player, 32, "1;2"),
                                      player, 33, "7"), true},
      {"a self route", setCell(real, star, 31, std::to_string(star) + ";" + std::to_string(star)), true},
      {"a 1e300 coordinate", setCell(setCell(real, player, 38, "1e300"), star, 39, "-1e300"), true},
      {"a huge production rate",
       real + "\n" + std::to_string(g0->AutoN + 1) + "\t" + std::to_string(player) +
           "\tsat\t0\t0\t0\t0\t0\t\t\tore;1\tfuel;5\tfuel;1;coins;9223372036854775000\t1e18" +
           std::string(29, '\t') + "1\t0\t0\t0\t0\t0\t0\t1",
       true},
      {"the last item number", real + "\n9223372036854774784\t0\tfar", true},
  };
  // Seed 2 differs from the save's seed 5, so a kept Turn shows the game came from the file.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    korvane::Driver d(2);
    writeFile(d.SavePath(), c.bytes);
    ::testing::internal::CaptureStdout();
    d.Start();
    std::string out = ::testing::internal::GetCapturedStdout();
    auto p = d.game().PlayerItem();
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->IsActor);
    // Moving the file and printing that it was moved must both happen only for unplayable saves.
    bool moved = std::filesystem::exists(d.SavePath() + ".bad");
    EXPECT_EQ(moved, !c.playable);
    EXPECT_EQ(out.find("moved to " + d.SavePath() + ".bad") != std::string::npos, !c.playable) << out;
    if (c.playable) {
      EXPECT_EQ(d.game().Turn, g0->Turn);
    } else {
      EXPECT_EQ(readFile(d.SavePath() + ".bad"), c.bytes);
    }
    playTurn(d);
    EXPECT_EQ(d.game().Step, 0);
    for (const auto& [n, it] : d.game().Items) {
      EXPECT_FALSE(std::isnan(it->X) || std::isnan(it->Y)) << n;
      EXPECT_GE(it->Coins, it->IsSatellite ? 0 : std::numeric_limits<int64_t>::min());
    }
  }
}

// Three damaged saves in a row go to .bad, .bad.1 and .bad.2, so no earlier copy is overwritten.
TEST(Save, DamagedSavesAreNeverMovedOverEachOther) {
  korvane::Driver d;
  const std::string path = d.SavePath();
  for (int i = 0; i < 3; i++) {
    writeFile(path, "junk " + std::to_string(i));
    ::testing::internal::CaptureStdout();
    d.Start();
    ::testing::internal::GetCapturedStdout();
    // The damaged save is moved away rather than copied.
    EXPECT_FALSE(std::filesystem::exists(path));
  }
  EXPECT_EQ(readFile(path + ".bad"), "junk 0");
  EXPECT_EQ(readFile(path + ".bad.1"), "junk 1");
  EXPECT_EQ(readFile(path + ".bad.2"), "junk 2");
  // A missing save is no news.
  ::testing::internal::CaptureStdout();
  // With no save at all, Start prints no unplayable message and moves nothing.
  d.Start();
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.find("cannot be played"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(path + ".bad.3"));
}

// Every prefix of a real save must deserialize to a game. Every 997th length and the full file
// also go through Start and play one turn.
TEST(Save, EveryTruncationLoads) {
  const std::string real = realSave(9);
  // Under the sanitizers, where each load costs several times as much,
  // every third length: that still cuts inside every kind of cell and at
  // every kind of separator many times over.
  const size_t step = platform::kSanitized ? 3 : 1;
  int playable = 0;
  for (size_t n = 0; n <= real.size(); n++) {
    // A sample goes through start-up from the file and plays a turn.
    const bool start = n % 997 == 0 || n == real.size();
    if (n % step != 0 && !start) continue;
    // A view into the save, so each prefix is read without a copy; only the started ones are
    // copied to disk.
    std::string_view cut(real.data(), n);
    auto g = deserialize(cut);
    ASSERT_TRUE(g);
    if (Unplayable(*g).empty()) playable++;
    if (!start) continue;
    SCOPED_TRACE(n);
    korvane::Driver d(4);
    writeFile(d.SavePath(), std::string(cut));
    ::testing::internal::CaptureStdout();
    d.Start();
    ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(d.game().PlayerItem());
    playTurn(d);
    EXPECT_EQ(d.game().Step, 0);
  }
  // At least one prefix must be playable, so the loop cannot pass on unplayable games alone.
  EXPECT_GT(playable, 0);
}

}  // namespace
}  // namespace flow
