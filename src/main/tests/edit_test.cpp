// An edit made to save.tsv while the game runs: the next turn keeps it
// beside the save before it saves over it, and says so.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "flow/save.h"
#include "flow/tests/files.h"
#include "flow/tests/forked.h"
#include "flow/tests/rows.h"
#include "main/driver.h"
#include "main/main.h"
#include "main/tests/beg.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;
using flow::testfiles::lstatOf;
using flow::testfiles::readFile;
using flow::testfiles::writeFile;
using Files = std::map<std::string, std::string>;

// A game driven as the player plays it, and the bytes its turns saved.
struct Session {
  Driver d;
  std::string saved;  // what the last turn's save wrote
  explicit Session(uint64_t seed) : d(seed) {
    flow::Options().onSave = [this](const std::string& bytes) { saved = bytes; };
  }
  std::string path() const { return d.SavePath(); }
  std::string start() {
    ::testing::internal::CaptureStdout();
    d.Start();
    return ::testing::internal::GetCapturedStdout();
  }
  // One turn, and what it printed.
  std::string turn() {
    ::testing::internal::CaptureStdout();
    testing::begTurn(d);
    return ::testing::internal::GetCapturedStdout();
  }
  // A new game with one turn saved: what is at save.tsv is the game's own.
  void played() {
    start();
    ASSERT_EQ(turn(), "");
    ASSERT_TRUE(d.SaveBytes() == saved) << "the turn's save is not in the file";
  }
};

// Everything in the folder, each named by what it holds: the label of one
// of `known` (label to bytes), a marker for a folder or a FIFO, or its size.
Files folder(const std::string& dir, const Files& known) {
  Files out;
  for (const auto& [name, bytes] : flow::testfiles::filesIn(dir)) {
    std::string what = std::to_string(bytes.size()) + " other bytes";
    if (!bytes.empty() && bytes[0] == '(') what = bytes;
    for (const auto& [label, b] : known)
      if (b == bytes) what = label;
    out[name] = what;
  }
  return out;
}

std::string keptLine(const std::string& path, const std::string& at) {
  return path + " changed while the game ran: kept as it was in " + at +
         ", and this turn saved over it; to play the edit, quit and rename it back to save.tsv (or press F5 right "
         "after editing)\n";
}

// The save with the player's coins typed as another number of the same
// length: only its bytes tell it from the save.
std::string otherCoins(const std::string& save) {
  models::GameP g = flow::deserialize(save);
  const std::string coins = std::to_string(g->PlayerItem()->Coins);
  std::string typed(coins.size(), '9');
  if (typed == coins) typed.assign(coins.size(), '8');
  return flow::testrows::setCell(save, g->Player, 29, typed);
}

// Written into the same file, which keeps its inode, its size and its
// times, as a sync tool that restores them would.
void writeInPlace(const std::string& path, const std::string& bytes) {
  struct stat before{};
  ASSERT_EQ(::stat(path.c_str(), &before), 0);
  ASSERT_EQ(size_t(before.st_size), bytes.size());
  {
    int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    ::close(fd);
  }
  const struct timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  struct stat after{};
  ASSERT_EQ(::stat(path.c_str(), &after), 0);
  ASSERT_EQ(after.st_ino, before.st_ino);
  ASSERT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
  ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
}

// As vim writes: the old file renamed to a backup, the new one written
// under the name, the backup removed.
void writeAsVim(const std::string& path, const std::string& bytes) {
  ASSERT_EQ(::rename(path.c_str(), (path + "~").c_str()), 0);
  writeFile(path, bytes);
  ASSERT_EQ(::unlink((path + "~").c_str()), 0);
}

// An edit after a turn, in place or by a rename: the next turn keeps it as
// it was, says where, and saves; the turn after says nothing.
TEST(Edit, AnEditWhileTheGameRunsIsKeptAndTheTurnSaved) {
  struct Case {
    const char* name;
    std::function<void(const std::string& path, const std::string& bytes)> write;
  } cases[] = {{"in place, its size and times as they were", writeInPlace}, {"by a rename, as vim does", writeAsVim}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Session g(3);
    g.played();
    const std::string edit = otherCoins(g.saved);
    c.write(g.path(), edit);
    ASSERT_TRUE(g.d.SaveBytes() == edit);

    EXPECT_EQ(g.turn(), keptLine(g.path(), g.path() + ".kept"));
    EXPECT_EQ(folder(g.d.Dir(), {{"save", g.saved}, {"edit", edit}}),
              (Files{{"save.tsv", "save"}, {"save.tsv.kept", "edit"}}));
    EXPECT_EQ(g.d.game().Turn, 2);
    EXPECT_EQ(g.turn(), "");
    EXPECT_EQ(folder(g.d.Dir(), {{"save", g.saved}, {"edit", edit}}),
              (Files{{"save.tsv", "save"}, {"save.tsv.kept", "edit"}}));
  }
}

// The player edits, starts a second copy to look (which says what it cannot
// read and keeps nothing, as it saves nothing), and plays on in the first:
// the first keeps the edit before its turn saves over it.
TEST(Edit, AnEditASecondCopyFoundIsKeptByTheFirst) {
  Session g(4);
  g.played();
  const int64_t player = flow::deserialize(g.saved)->Player;
  const std::string edit = flow::testrows::setCell(g.saved, player, 29, "50,000");
  writeFile(g.path(), edit);

  // The second copy is another process: it finds the folder held.
  const flow::testforked::Forked f = flow::testforked::RunForked([] {
    Main second;
    second.clock = [] { return int64_t(1700000000000); };
    second.Reset();
    return 0;
  });
  ASSERT_TRUE(f.ok()) << f.status;
  const std::string& said = f.out;
  EXPECT_NE(said.find(g.path() + " is in use: another copy"), std::string::npos) << said;
  EXPECT_NE(said.find(g.path() + " line " + std::to_string(flow::testrows::lineOf(g.saved, player)) +
                      ": Coins \"50,000\" is no number, read as 0\n"),
            std::string::npos)
      << said;
  EXPECT_EQ(said.find("kept"), std::string::npos) << said;
  EXPECT_EQ(folder(g.d.Dir(), {{"edit", edit}}), (Files{{"save.tsv", "edit"}}));

  EXPECT_EQ(g.turn(), keptLine(g.path(), g.path() + ".kept"));
  EXPECT_EQ(folder(g.d.Dir(), {{"save", g.saved}, {"edit", edit}}),
            (Files{{"save.tsv", "save"}, {"save.tsv.kept", "edit"}}));
}

// A new game found no save (here after F5 on a folder whose save was
// deleted): one copied in before its first turn is the player's all the
// same, even the very save the game played before.
TEST(Edit, ASaveCopiedInBeforeANewGamesFirstTurnIsKept) {
  Session g(6);
  g.played();
  const std::string before = g.saved;
  ASSERT_EQ(::unlink(g.path().c_str()), 0);
  ::testing::internal::CaptureStdout();
  g.d.Reset();
  ::testing::internal::GetCapturedStdout();
  ASSERT_EQ(g.d.game().Turn, 0) << "no new game";
  writeFile(g.path(), before);
  EXPECT_EQ(g.turn(), keptLine(g.path(), g.path() + ".kept"));
  EXPECT_EQ(folder(g.d.Dir(), {{"save", g.saved}, {"before", before}}),
            (Files{{"save.tsv", "save"}, {"save.tsv.kept", "before"}}));
  EXPECT_EQ(g.d.game().Turn, 1);
}

// F5 right after editing plays the edit: the turn after it saves over
// nothing the player has not loaded.
TEST(Edit, AnEditLoadedWithF5IsNoEdit) {
  Session g(13);
  g.played();
  const std::string edit = otherCoins(g.saved);
  writeFile(g.path(), edit);
  ::testing::internal::CaptureStdout();
  g.d.Reset();
  ASSERT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(g.turn(), "");
  EXPECT_EQ(folder(g.d.Dir(), {{"save", g.saved}}), (Files{{"save.tsv", "save"}}));
}

// A save kept elsewhere through the player's link: an edit of the file it
// names is kept beside the link, and the link stays. A save written over
// the link (nothing can be made beside the file it names) is the game's
// own: the next turn says nothing of it.
TEST(Edit, AnEditOfTheFileALinkNamesIsKeptBesideTheLink) {
  Session g(7);
  g.played();
  const std::string path = g.path();
  const std::string away = g.d.Dir() + "/elsewhere";
  const std::string linked = away + "/save.tsv";
  ASSERT_EQ(::mkdir(away.c_str(), 0755), 0);
  ASSERT_EQ(::rename(path.c_str(), linked.c_str()), 0);
  ASSERT_EQ(::symlink("elsewhere/save.tsv", path.c_str()), 0);
  ::testing::internal::CaptureStdout();
  g.d.Reset();
  ASSERT_EQ(::testing::internal::GetCapturedStdout(), "");
  ASSERT_EQ(g.turn(), "");
  ASSERT_TRUE(readFile(linked) == g.saved);

  const std::string edit = otherCoins(g.saved);
  writeFile(linked, edit);
  EXPECT_EQ(g.turn(), keptLine(path, path + ".kept"));
  EXPECT_TRUE(S_ISLNK(lstatOf(path).st_mode)) << "the link was replaced";
  EXPECT_EQ(folder(away, {{"save", g.saved}}), (Files{{"save.tsv", "save"}}));
  EXPECT_EQ(folder(g.d.Dir(), {{"save", g.saved}, {"edit", edit}}),
            (Files{{"elsewhere", "(a folder)"}, {"save.tsv", "save"}, {"save.tsv.kept", "edit"}}));

  // Its .tmp taken by a folder: saved over the link, said once.
  ASSERT_EQ(::mkdir((linked + ".tmp").c_str(), 0755), 0);
  writeFile(linked + ".tmp/x", "");
  EXPECT_EQ(g.turn(), "save: open " + linked + ".tmp: File exists: " + path +
                          " is saved in place of its link to " + linked + ", which stays as it was\n");
  ASSERT_TRUE(S_ISREG(lstatOf(path).st_mode));
  EXPECT_EQ(g.turn(), "");
  EXPECT_EQ(folder(g.d.Dir(), {{"save", g.saved}, {"edit", edit}}),
            (Files{{"elsewhere", "(a folder)"}, {"save.tsv", "save"}, {"save.tsv.kept", "edit"}}));
}

// A save that fails before its rename leaves save.tsv as it was: without
// an edit, the next turn finds the game's older save and says nothing of
// it; with one, the copy made the first time serves every turn after, and
// the line comes once, with the turn that saves over the edit.
TEST(Edit, ASaveThatFailsAfterTheCopyKeepsOneCopyAndSaysItOnce) {
  Session g(8);
  g.played();
  const std::string path = g.path();
  const std::string failed = "save: open " + path + ".tmp: File exists\n";
  // A folder at the save's .tmp, which the save will not remove.
  auto block = [&] {
    ASSERT_EQ(::mkdir((path + ".tmp").c_str(), 0755), 0);
    writeFile(path + ".tmp/x", "");
  };
  auto unblock = [&] { fs::remove_all(path + ".tmp"); };

  const std::string older = g.saved;
  block();
  EXPECT_EQ(g.turn(), failed);
  EXPECT_TRUE(g.d.SaveBytes() == older);
  unblock();
  EXPECT_EQ(g.turn(), "") << "the game's older save taken for an edit";
  EXPECT_EQ(folder(g.d.Dir(), {{"save", g.saved}}), (Files{{"save.tsv", "save"}}));

  const std::string edit = otherCoins(g.saved);
  writeInPlace(path, edit);
  block();
  for (int i = 0; i < 2; i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(g.turn(), failed);
    EXPECT_EQ(folder(g.d.Dir(), {{"edit", edit}}),
              (Files{{"save.tsv", "edit"}, {"save.tsv.kept", "edit"}, {"save.tsv.tmp", "(a folder)"}}));
  }
  unblock();
  EXPECT_EQ(g.turn(), keptLine(path, path + ".kept"));
  EXPECT_EQ(g.turn(), "");
  EXPECT_EQ(folder(g.d.Dir(), {{"save", g.saved}, {"edit", edit}}),
            (Files{{"save.tsv", "save"}, {"save.tsv.kept", "edit"}}));
}

// The rename made, its folder's sync failed: the file holds the game's
// save, and the next turn says nothing of it.
TEST(Edit, TheGamesOwnSaveWhoseFolderSyncFailedIsNoEdit) {
  Session g(9);
  g.played();
  flow::Options().syncFolder = [](const std::string& fname) {
    return platform::errors::New("save: sync " + fname + ": Input/output error");
  };
  EXPECT_EQ(g.turn(), "save: sync " + g.path() + ": Input/output error\n");
  flow::Options().syncFolder = nullptr;
  EXPECT_TRUE(g.d.SaveBytes() == g.saved);
  EXPECT_EQ(g.turn(), "");
  EXPECT_EQ(folder(g.d.Dir(), {{"save", g.saved}}), (Files{{"save.tsv", "save"}}));
}

// Nothing the player could lose: the game's own bytes written again (a new
// file, a later time), the file deleted, the file emptied. The turn saves
// and says nothing.
TEST(Edit, NothingToLoseSaysNothing) {
  struct Case {
    const char* name;
    std::function<void(const std::string& path)> change;
  } cases[] = {
      {"the same bytes, a new file a minute later",
       [](const std::string& path) {
         const std::string bytes = readFile(path);
         ASSERT_EQ(::unlink(path.c_str()), 0);
         writeFile(path, bytes);
         struct stat st{};
         ASSERT_EQ(::stat(path.c_str(), &st), 0);
         struct timespec later[2] = {st.st_atim, st.st_mtim};
         later[1].tv_sec += 60;
         ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), later, 0), 0);
       }},
      {"deleted", [](const std::string& path) { ASSERT_EQ(::unlink(path.c_str()), 0); }},
      {"emptied", [](const std::string& path) { writeFile(path, ""); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Session g(10);
    g.played();
    c.change(g.path());
    EXPECT_EQ(g.turn(), "");
    EXPECT_EQ(folder(g.d.Dir(), {{"save", g.saved}}), (Files{{"save.tsv", "save"}}));
  }
}

// What is no save file now (a folder, a FIFO, a link to a device, a file
// past the bound) is moved aside as at start, unread, and the turn saved.
TEST(Edit, WhatIsNoSaveFileNowIsMovedAside) {
  for (const auto& c : flow::testfiles::NoSaveFiles()) {
    SCOPED_TRACE(c.name);
    Session g(11);
    g.played();
    const std::string path = g.path();
    ASSERT_EQ(::unlink(path.c_str()), 0);
    ASSERT_TRUE(c.make(path));
    const struct stat thing = lstatOf(path);
    EXPECT_EQ(g.turn(), path + " changed while the game ran and cannot be played (load: " + path + ": " + c.why +
                            "): moved to " + path + ".bad, saving this turn in its place\n");
    EXPECT_EQ(lstatOf(path + ".bad").st_ino, thing.st_ino);
    EXPECT_TRUE(g.d.SaveBytes() == g.saved);
    EXPECT_EQ(g.turn(), "");
  }
}

// A file-size limit for the test's own process, put back when it goes. The
// signal the limit sends is ignored meanwhile, so that the write fails.
struct SizeLimit {
  struct rlimit old{};
  void (*oldHandler)(int) = SIG_DFL;
  explicit SizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old);
    oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit r{bytes, old.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &r);
  }
  ~SizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, oldHandler);
  }
};

// An edit larger than the limit cannot be kept, while the game's save fits:
// the turn is not saved over the edit, nothing half is left, and the next
// turn, with room again, keeps it and saves.
TEST(Edit, AnEditThatCannotBeKeptIsNotSavedOver) {
  Session g(12);
  g.played();
  const std::string edit = g.saved + "\n0\t" + std::string(8000, 'x');
  writeFile(g.path(), edit);
  std::string said;
  {
    SizeLimit limit(edit.size() - 1000);
    said = g.turn();
  }
  const std::string head = g.path() + " changed while the game ran and cannot be kept as it was (";
  const std::string tail = "): this turn is not saved over it, the next turn tries again\n";
  EXPECT_EQ(said.substr(0, head.size()), head) << said;
  ASSERT_GT(said.size(), head.size() + tail.size()) << said;
  EXPECT_EQ(said.substr(said.size() - tail.size()), tail) << said;
  EXPECT_NE(said.find("File too large"), std::string::npos) << said;
  EXPECT_EQ(folder(g.d.Dir(), {{"edit", edit}}), (Files{{"save.tsv", "edit"}}));

  EXPECT_EQ(g.turn(), keptLine(g.path(), g.path() + ".kept"));
  EXPECT_EQ(folder(g.d.Dir(), {{"save", g.saved}, {"edit", edit}}),
            (Files{{"save.tsv", "save"}, {"save.tsv.kept", "edit"}}));
}

}  // namespace
}  // namespace korvane
