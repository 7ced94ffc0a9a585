// The game binary started in folders that fight it: a file-size limit, a
// save.tsv that is no save file, a folder it may not write, a read-only
// save, a save kept elsewhere through a link, file systems that refuse a
// change of mode or hard links. None of them may stop it, keep its window
// away or cost a turn.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "flow/tests/files.h"
#include "flow/tests/rows.h"
#include "main/tests/child.h"

namespace korvane::testing {
namespace {

namespace fs = std::filesystem;
using flow::testfiles::lstatOf;
using flow::testfiles::readFile;

class Folder : public GameFolder {
 protected:
  // Root ignores permissions: the game then runs as nobody, who needs to
  // reach the binary.
  bool asNobody = ::getuid() == 0;
  uid_t uid = 65534;
  gid_t gid = 65534;

  void SetUp() override {
    GameFolder::SetUp();
    if (const passwd* pw = ::getpwnam("nobody")) {
      uid = pw->pw_uid;
      gid = pw->pw_gid;
    }
  }
  // Drops to nobody in the child, when this is root.
  Child::Options unprivileged() {
    return {.setup = [this] {
      if (asNobody && (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)) ::_exit(126);
    }};
  }
  // Whether nobody can start the game; when not, the reason.
  std::string nobodyCannot() {
    if (!asNobody) return "";
    pid_t pid = ::fork();
    if (pid == 0) {
      if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) ::_exit(1);
      ::_exit(::access(KORVANE_BINARY, X_OK) == 0 ? 0 : 2);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return "";
    return std::string("nobody cannot run ") + KORVANE_BINARY;
  }
};

// A quota or a filling disk: the write fails, the failure is printed, no
// .tmp stays, the old save is kept, play goes on and the next turn tries
// again. The signal the limit sends is reset in the child, as a player's
// shell leaves it, so that only the game's own handling passes.
TEST_F(Folder, AFileSizeLimitFailsTheSaveNotTheGame) {
  write(3, 10, /*questsSeen=*/true);
  const std::string good = readFile(path());
  const std::string line = "save: write ./save.tsv.tmp: File too large\n";
  for (rlim_t limit : {0, 1024, 2048}) {
    SCOPED_TRACE("limit " + std::to_string(limit));
    ASSERT_GT(good.size(), limit);
    Child c(dir, {.setup = [limit] {
      ::signal(SIGXFSZ, SIG_DFL);
      struct rlimit r{limit, limit};
      ::setrlimit(RLIMIT_FSIZE, &r);
    }});
    ASSERT_NE(c.Window(), "") << "the game's window did not open";
    auto [x, y] = begAt();
    for (int turn = 1; turn <= 2; turn++) {
      SCOPED_TRACE("turn " + std::to_string(turn));
      ASSERT_TRUE(c.ClickUntil(x, y, [&] { return c.WaitOut(line, 0, turn); }, 90))
          << "status " << c.status << ", printed:\n" << c.Out();
      EXPECT_TRUE(c.Running());
      EXPECT_FALSE(fs::exists(path() + ".tmp"));
      EXPECT_EQ(readFile(path()), good);
    }
    c.Key("ctrl+q");
    EXPECT_EQ(c.Wait(30), 0);
  }
}

// What is not a regular file of at most the bound is no save: the start is
// not held up, the window opens and the thing itself is moved aside.
TEST_F(Folder, ASaveThatIsNoSaveFileIsMovedAside) {
  const auto cases = flow::testfiles::NoSaveFiles();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    [&] {
      ASSERT_TRUE(c.make(path()));
      const struct stat before = lstatOf(path());
      Child game(dir);
      ASSERT_NE(game.Window(), "") << "the game's window did not open, status " << game.status;
      EXPECT_TRUE(game.WaitOut("./save.tsv cannot be played (load: ./save.tsv: " + c.why +
                                   "): moved to ./save.tsv.bad, starting a new game\n",
                               30))
          << game.Out();
      const struct stat after = lstatOf(path() + ".bad");
      EXPECT_EQ(after.st_ino, before.st_ino);
      EXPECT_EQ(after.st_mode, before.st_mode);
      game.Key("ctrl+q");
      EXPECT_EQ(game.Wait(30), 0);
    }();
    std::error_code ec;
    fs::remove_all(path() + ".bad", ec);
    fs::remove_all(path(), ec);
  }
}

// A damaged save in a folder the game may not write blocks saving for that
// game only: once the folder is writable and a good save in place, the
// restart key loads it and the next turn saves.
TEST_F(Folder, ARestartAfterAFolderIsMadeWritableSavesAgain) {
  if (std::string why = nobodyCannot(); !why.empty()) GTEST_SKIP() << why;
  {
    std::ofstream(path()) << "junk";
  }
  ASSERT_EQ(::chmod(dir.c_str(), 0555), 0);
  Child c(dir, unprivileged());
  ASSERT_NE(c.Window(), "") << "the game's window did not open";
  ASSERT_TRUE(c.WaitOut(" nor moved aside (move aside: rename ./save.tsv: Permission denied): "
                        "starting a new game that will not be saved\n",
                        30))
      << c.Out();

  ASSERT_EQ(::chmod(dir.c_str(), 0777), 0);
  write(7, 10);
  c.Key("F5");
  beg(c, 8);
  auto s = saved();
  ASSERT_TRUE(s);
  EXPECT_GE(s->PlayerItem()->Coins, 10 + 25);
  EXPECT_EQ(c.Out().find("could not be moved aside"), std::string::npos) << c.Out();
  c.Key("ctrl+q");
  EXPECT_EQ(c.Wait(30), 0);
}

// A private save stays private, and a read-only .tmp a crash left of a
// read-only save does not stop the next one.
TEST_F(Folder, ASaveKeepsItsModeAndReplacesAStaleTmp) {
  if (std::string why = nobodyCannot(); !why.empty()) GTEST_SKIP() << why;
  write(3, 10);
  {
    std::ofstream(path() + ".tmp") << "half a save";
  }
  ASSERT_EQ(::chmod(path().c_str(), 0600), 0);
  ASSERT_EQ(::chmod((path() + ".tmp").c_str(), 0444), 0);
  if (asNobody) {
    ASSERT_EQ(::chown(dir.c_str(), uid, gid), 0);
    ASSERT_EQ(::chown(path().c_str(), uid, gid), 0);
  }
  Child c(dir, unprivileged());
  ASSERT_NE(c.Window(), "") << "the game's window did not open";
  beg(c, 4);
  struct stat st{};
  ASSERT_EQ(::stat(path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_FALSE(fs::exists(path() + ".tmp"));
  EXPECT_EQ(c.Out().find("save:"), std::string::npos) << c.Out();
  c.Key("ctrl+q");
  EXPECT_EQ(c.Wait(30), 0);
}

// A save kept in another folder through the player's link: the link stays,
// and the file it names holds each new turn.
TEST_F(Folder, ALinkedSaveStaysLinked) {
  write(3, 10);
  const std::string kept = dir + "/elsewhere/save.tsv";
  ASSERT_EQ(::mkdir((dir + "/elsewhere").c_str(), 0755), 0);
  ASSERT_EQ(::rename(path().c_str(), kept.c_str()), 0);
  ASSERT_EQ(::symlink("elsewhere/save.tsv", path().c_str()), 0);
  const struct stat link = lstatOf(path());
  Child c(dir);
  ASSERT_NE(c.Window(), "") << "the game's window did not open";
  beg(c, 4);
  EXPECT_EQ(lstatOf(path()).st_ino, link.st_ino) << "still the link";
  auto l = flow::Load(kept);
  ASSERT_TRUE(l.game) << l.err.Text();
  EXPECT_EQ(l.game->Turn, 4);
  EXPECT_FALSE(fs::exists(fs::symlink_status(kept + ".tmp")));
  EXPECT_FALSE(fs::exists(fs::symlink_status(path() + ".tmp")));
  EXPECT_EQ(c.Out().find("save:"), std::string::npos) << c.Out();
  c.Key("ctrl+q");
  EXPECT_EQ(c.Wait(30), 0);
}

// A file system that refuses any change of mode: a save whose mode the
// mask leaves alone never asks for one, and one whose mode it changes is
// saved all the same, which is said once in the run.
TEST_F(Folder, AFileSystemThatRefusesAChangeOfModeLosesNoSave) {
  struct Case {
    mode_t old, now;  // the old save's mode; the new save's under umask 022
    std::string said;
  };
  const Case cases[] = {
      {0600, 0600, ""},
      {0666, 0644, "save: chmod ./save.tsv.tmp: Operation not permitted: saved, but not with the old file's mode 0666\n"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.old);
    write(3, 10, /*questsSeen=*/true);
    ASSERT_EQ(::chmod(path().c_str(), k.old), 0);
    Child c(dir, {.setup = [] { ::umask(022); }}, KORVANE_REFUSE_CHMOD);
    ASSERT_NE(c.Window(), "") << "the game's window did not open";
    beg(c, 4);
    // Set again from outside: the next save asks again, and says nothing.
    ASSERT_EQ(::chmod(path().c_str(), k.old), 0);
    beg(c, 5);
    struct stat st{};
    ASSERT_EQ(::stat(path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, k.now);
    EXPECT_EQ(c.Out(), k.said);
    c.Key("ctrl+q");
    EXPECT_EQ(c.Wait(30), 0);
    ::unlink(path().c_str());
  }
}

// A file system without rename-no-replace and without hard links: the
// damaged save is moved aside all the same, and the new game is not kept
// from saving.
TEST_F(Folder, WithoutHardLinksADamagedSaveIsMovedAside) {
  {
    std::ofstream(path()) << "junk";
  }
  const struct stat before = lstatOf(path());
  Child c(dir, {}, KORVANE_REFUSE_LINKS);
  ASSERT_NE(c.Window(), "") << "the game's window did not open";
  EXPECT_TRUE(c.WaitOut("./save.tsv cannot be played (no player): moved to ./save.tsv.bad, starting a new game\n", 30))
      << c.Out();
  EXPECT_EQ(lstatOf(path() + ".bad").st_ino, before.st_ino);
  EXPECT_EQ(readFile(path() + ".bad"), "junk");
  EXPECT_FALSE(fs::exists(fs::symlink_status(path())));
  c.Key("ctrl+q");
  EXPECT_EQ(c.Wait(30), 0);
}

// Standard output a pipe nobody reads (the player's pipe to a pager that
// has quit): the line about the damaged save fails to write and the game
// plays on. The signal such a write sends is reset in the child, as a
// player's shell leaves it.
TEST_F(Folder, AClosedStandardOutputDoesNotEndTheGame) {
  {
    std::ofstream(path()) << "junk";
  }
  Child c(dir, {.setup = [] {
    ::signal(SIGPIPE, SIG_DFL);
    int p[2];
    if (::pipe(p) != 0) ::_exit(125);
    ::close(p[0]);
    ::dup2(p[1], 1);
    ::close(p[1]);
  }});
  // The line follows the move at once: still running a moment later, the
  // game has written it.
  ASSERT_TRUE(waitFor([&] { return fs::exists(path() + ".bad") || !c.Running(); }, 30)) << "not moved aside";
  ASSERT_EQ(c.Wait(2), -1) << "the game ended";
  EXPECT_EQ(readFile(path() + ".bad"), "junk");
  ASSERT_NE(c.Window(), "") << "the game's window did not open, status " << c.status;
  c.Key("ctrl+q");
  EXPECT_EQ(c.Wait(30), 0);
}

// A save a text editor wrote back with CRLF line ends is the game's save:
// not moved aside, and the next turn is saved from it with the game's own
// line ends.
TEST_F(Folder, ASaveWithCRLFLineEndsPlaysOn) {
  write(3, 10, /*questsSeen=*/true);
  const auto [x, y] = begAt();
  const std::string lf = readFile(path());
  std::map<int64_t, int32_t> seeds;
  {
    auto l = flow::Load(path());
    ASSERT_TRUE(l.game) << l.err.Text();
    for (const auto& [n, it] : l.game->Items) seeds[n] = it->Seed;
  }
  ASSERT_TRUE(std::any_of(seeds.begin(), seeds.end(), [](auto& s) { return s.second != 0; })) << "no seeds to lose";
  std::string crlf;
  for (char ch : lf) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
  flow::testfiles::writeFile(path(), crlf);

  Child c(dir);
  ASSERT_NE(c.Window(), "") << "the game's window did not open, status " << c.status;
  ASSERT_FALSE(fs::exists(path() + ".bad")) << "moved aside, printed:\n" << c.Out();
  ASSERT_TRUE(c.ClickUntil(x, y, [&] { return readFile(path()) != crlf; }, 90))
      << "no save, status " << c.status << ", printed:\n" << c.Out();
  const std::string next = readFile(path());
  EXPECT_EQ(next.find('\r'), std::string::npos);
  auto l = flow::Load(path());
  ASSERT_TRUE(l.game) << l.err.Text();
  EXPECT_EQ(l.game->Turn, 4);
  std::string changed;
  for (const auto& [n, seed] : seeds) {
    auto it = l.game->Get(n);
    if (!it || it->Seed != seed)
      changed += " " + std::to_string(n) + ":" + (it ? std::to_string(it->Seed) : "lost");
  }
  EXPECT_EQ(changed, "") << "items whose seed changed (item:seed)";
  EXPECT_EQ(c.Out(), "");
  c.Key("ctrl+q");
  EXPECT_EQ(c.Wait(30), 0);
}

// The player's coins typed the way the game shows them: the game says which
// line it cannot read, keeps the file as it was beside save.tsv before any
// turn, and the next turn replaces save.tsv alone.
TEST_F(Folder, AHandEditedSaveIsSaidAndKeptAsItWas) {
  write(3, 10, /*questsSeen=*/true);
  const std::string clean = readFile(path());
  const int64_t player = flow::deserialize(clean)->Player;
  const std::string edited = flow::testrows::setCell(clean, player, 29, "50,000");
  ASSERT_NE(edited, clean);
  flow::testfiles::writeFile(path(), edited);
  const std::string said = "./save.tsv line " + std::to_string(flow::testrows::lineOf(clean, player)) +
                           ": Coins \"50,000\" is no number, read as 0\n"
                           "./save.tsv: kept as it was in ./save.tsv.kept; to play what you meant, quit, mend the copy and rename it back to save.tsv\n";

  Child c(dir);
  ASSERT_NE(c.Window(), "") << "the game's window did not open, status " << c.status;
  ASSERT_TRUE(c.WaitOut(said, 30)) << c.Out();
  EXPECT_EQ(readFile(path() + ".kept"), edited);
  EXPECT_EQ(readFile(path()), edited) << "save.tsv changed before a turn";
  beg(c, 4);
  EXPECT_EQ(readFile(path() + ".kept"), edited);
  EXPECT_FALSE(fs::exists(path() + ".kept.1"));
  EXPECT_EQ(c.Out(), said);
  c.Key("ctrl+q");
  EXPECT_EQ(c.Wait(30), 0);
}

// The player's coins changed in an editor while the window is open: the
// next turn keeps the edit beside the save before it saves over it, and
// says how to play it.
TEST_F(Folder, AnEditWhileTheWindowIsOpenIsKeptAtTheNextTurn) {
  write(3, 10, /*questsSeen=*/true);
  const auto [x, y] = begAt();
  Child c(dir);
  ASSERT_NE(c.Window(), "") << "the game's window did not open, status " << c.status;
  const std::string clean = readFile(path());
  const std::string edited = flow::testrows::setCell(clean, flow::deserialize(clean)->Player, 29, "11");
  ASSERT_NE(edited, clean);
  flow::testfiles::writeFile(path(), edited);
  ASSERT_TRUE(c.ClickUntil(x, y, [&] {
    auto s = saved();
    return s && s->Turn >= 4;
  }, 90)) << "no save, status " << c.status << ", printed:\n" << c.Out();
  const std::string line =
      "./save.tsv changed while the game ran: kept as it was in ./save.tsv.kept, and this turn saved over it; to "
      "play the edit, quit and rename it back to save.tsv (or press F5 right after editing)\n";
  EXPECT_TRUE(c.WaitOut(line, 30)) << c.Out();
  EXPECT_TRUE(readFile(path() + ".kept") == edited) << "save.tsv.kept does not hold the edit";
  auto s = saved();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->Turn, 4);
  EXPECT_GE(s->PlayerItem()->Coins, 10 + 25) << "the edit was played";
  EXPECT_EQ(c.Out(), line);
  c.Key("ctrl+q");
  EXPECT_EQ(c.Wait(30), 0);
}

}  // namespace
}  // namespace korvane::testing
