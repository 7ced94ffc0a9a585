// Two copies of the game in one folder: the second leaves the folder to the
// first until the first has gone.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "flow/folderlock.h"
#include "flow/save.h"
#include "flow/tests/files.h"
#include "main/driver.h"
#include "main/tests/beg.h"
#include "main/main.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;
using flow::FolderLock;
using testing::begTurn;

struct Folders : ::testing::Test {
  std::string a, b;
  void SetUp() override {
    for (std::string* d : {&a, &b}) {
      std::string tmpl = (fs::temp_directory_path() / "korvane-lock-XXXXXX").string();
      ASSERT_TRUE(::mkdtemp(tmpl.data()));
      *d = tmpl;
    }
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(a, ec);
    fs::remove_all(b, ec);
  }
};

// The lock belongs to one open of the folder: taken again by its holder
// (a restart), refused to every other, and let go when the holder moves
// to another folder or goes.
TEST_F(Folders, OneHolderPerFolderUntilItMovesOrGoes) {
  auto holder = std::make_unique<FolderLock>();
  FolderLock other;
  EXPECT_EQ(holder->Take(a), FolderLock::kTaken);
  EXPECT_EQ(holder->Take(a), FolderLock::kTaken);
  EXPECT_EQ(other.Take(a), FolderLock::kHeld);
  EXPECT_EQ(holder->Take(b), FolderLock::kTaken);
  EXPECT_EQ(other.Take(a), FolderLock::kTaken);
  EXPECT_EQ(other.Take(b), FolderLock::kHeld);
  // Moved, the lock goes with it.
  FolderLock moved = std::move(*holder);
  holder.reset();
  EXPECT_EQ(other.Take(b), FolderLock::kHeld);
  moved = FolderLock();
  EXPECT_EQ(other.Take(b), FolderLock::kTaken);
  // Nothing to open: nothing known.
  EXPECT_EQ(other.Take(a + "/none"), FolderLock::kFailed);
}

// The second copy finds a damaged save that the first has not come to yet
// (it is written after the first started): it neither moves it aside nor
// saves over it. One process has one save block, which the second's start
// sets: so the first plays no turn here; that the first goes on saving is
// the binary's test.
TEST(Main, ASecondCopyChangesNothingInTheFolderUntilTheFirstEnds) {
  Driver d(12);
  const std::string path = d.SavePath();
  auto first = std::make_unique<Main>();
  first->clock = [&] { return d.Now; };
  ::testing::internal::CaptureStdout();
  first->Reset();
  ::testing::internal::GetCapturedStdout();
  flow::testfiles::writeFile(path, "junk");

  ::testing::internal::CaptureStdout();
  d.Start();
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find(path + " is in use: another copy of the game is playing in this folder, "
                            "this one will not be saved\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find(") and is left to the other copy: starting a new game that will not be saved\n"),
            std::string::npos)
      << out;
  ::testing::internal::CaptureStdout();
  begTurn(d);
  out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "save: " + path +
                     " is in use: another copy of the game is playing in this folder, this one is not saved\n");
  EXPECT_TRUE(flow::testfiles::readFile(path) == "junk") << "saved over the damaged save";
  int files = 0;
  for (const auto& e : fs::directory_iterator(d.Dir())) files += e.path() == path ? 1 : 100;
  EXPECT_EQ(files, 1) << "save.tsv alone";

  // The first quits: a restart of the second moves the damaged save aside
  // and saves its turns.
  first.reset();
  ::testing::internal::CaptureStdout();
  d.Reset();
  out = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("moved to " + path + ".bad, starting a new game\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("in use"), std::string::npos) << out;
  ::testing::internal::CaptureStdout();
  begTurn(d);
  out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "");
  flow::Loaded l = flow::Load(path);
  ASSERT_TRUE(l.game) << l.err.Text();
  EXPECT_EQ(l.game->Turn, 1);
  // A damaged save left in place loads with no player.
  models::ItemP saved = l.game->PlayerItem(), playing = d.game().PlayerItem();
  ASSERT_TRUE(saved) << "no player in the save: the folder was not taken over";
  ASSERT_TRUE(playing);
  EXPECT_EQ(saved->Coins, playing->Coins);
  // The restarted copy holds the folder now: a third finds it in use.
  FolderLock third;
  EXPECT_EQ(third.Take(d.Dir()), FolderLock::kHeld) << "a third copy would save here too";
}

}  // namespace
}  // namespace korvane
