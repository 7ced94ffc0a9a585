// A save killed at any moment, or refused by the system, keeps the last
// complete one; a kept copy killed at any moment is whole or not there.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string_view>

#include "flow/flow.h"
#include "flow/save.h"
#include "flow/tests/files.h"
#include "flow/tests/rows.h"
#include "main/driver.h"
#include "platform/random.h"

namespace flow {
namespace {

using testfiles::readFile;
using testfiles::writeFile;

// The game the child saves as turn t: its length changes with t, so that a
// mix of two saves cannot pass for one.
void variant(models::Game& g, int64_t t) {
  g.Turn = t;
  g.PlayerItem()->Name = std::string(size_t(t % 97), 'x');
}

models::GameP startGame(korvane::Driver& d) {
  ::testing::internal::CaptureStdout();
  d.Start();
  ::testing::internal::GetCapturedStdout();
  return deserialize(serialize(d.game()));
}

TEST(KillDuringSave, TheFileIsAlwaysOneWholeSave) {
  korvane::Driver d(31, /*flush=*/true);
  models::GameP g = startGame(d);
  const std::string path = d.SavePath();
  variant(*g, 0);
  ASSERT_FALSE(Save(path, *g));
  platform::random::Seed(5);
  int64_t next = 1;
  int kills = 0;
  for (int round = 0; round < 300; round++) {
    const int64_t from = next;
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      for (int64_t t = from;; t++) {
        variant(*g, t);
        if (Save(path, *g)) ::_exit(3);
      }
    }
    ::usleep(useconds_t(platform::random::Intn(3000)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped saving: " << status;
    kills++;
    Loaded l = Load(path);
    ASSERT_FALSE(l.err) << l.err.Text();
    const std::string bytes = readFile(path);
    int64_t t = l.game->Turn;
    SCOPED_TRACE("round " + std::to_string(round) + ", turn " + std::to_string(t));
    ASSERT_GE(t, 0);
    variant(*g, t);
    ASSERT_EQ(bytes, serialize(*g));
    // Later children go on from past the last turn seen.
    next = std::max(next, t + 1) + 1000;
  }
  EXPECT_EQ(kills, 300);
}

// Runs one turn of a small game in a child set up by `limit`, and returns
// what the child printed.
std::string turnInChild(const std::string& dir, const std::function<void()>& limit) {
  int fds[2];
  if (::pipe(fds) != 0) return "pipe failed";
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(fds[1], 1);
    ::close(fds[0]);
    limit();
    models::Game g;
    auto star = std::make_shared<models::Item>();
    star->IsLocation = true;
    g.Add(star);
    auto p = std::make_shared<models::Item>();
    p->IsActor = true;
    p->AtLocation = star->N;
    p->Name = std::string(5000, 'p');
    g.Player = g.Add(p);
    Options().dir = dir;
    next(g);
    std::fflush(stdout);
    ::_exit(g.Turn == 1 ? 0 : 4);
  }
  ::close(fds[1]);
  std::string out;
  char buf[512];
  ssize_t n;
  while ((n = ::read(fds[0], buf, sizeof buf)) > 0) out.append(buf, size_t(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out += "[child failed]";
  return out;
}

TEST(KillDuringSave, RefusedWritesArePrintedAndKeepTheOldSave) {
  korvane::Driver d(32, /*flush=*/true);
  models::GameP g = startGame(d);
  const std::string path = d.SavePath();
  ASSERT_FALSE(Save(path, *g));
  const std::string before = readFile(path);
  struct Case {
    const char* name;
    std::function<void()> limit;
    std::string printed;
  };
  const Case cases[] = {
      {"a full disk",
       [] {
         ::signal(SIGXFSZ, SIG_IGN);
         struct rlimit r{1000, 1000};
         ::setrlimit(RLIMIT_FSIZE, &r);
       },
       "save: write " + path + ".tmp: File too large\n"},
      {"an unwritable folder",
       [] {
         // Root writes anywhere: become nobody.
         if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(5);
         if (::getuid() == 0) ::_exit(6);
       },
       "save: open " + path + ".tmp: Permission denied\n"},
  };
  // Only the owner may write in the folder.
  ASSERT_EQ(::chmod(d.Dir().c_str(), 0755), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(turnInChild(d.Dir(), c.limit), c.printed);
    EXPECT_EQ(readFile(path), before);
  }
  // The same turn in a child without limits saves.
  EXPECT_EQ(turnInChild(d.Dir(), [] {}), "");
  EXPECT_NE(readFile(path), before);
}

// Every save.tsv.kept* and save.tsv.keeping in the folder, and what each
// holds.
std::map<std::string, std::string> keptFiles(const korvane::Driver& d) {
  return testfiles::filesIn(d.Dir(), "save.tsv.ke");
}

// Killed at each stage of keeping a hand-edited save at start, the game
// leaves save.tsv as it was and nothing but the whole edit under a kept
// name; the restart keeps the edit, once.
TEST(KillDuringKeep, EveryKeptNameIsWholeAndTheRestartKeepsTheEditOnce) {
  struct Way {
    const char* name;
    bool renameNoReplace;
  };
  const Way ways[] = {{"rename-no-replace", true}, {"a hard link", false}};
  for (const Way& way : ways) {
    for (const char* stage : {"writing", "synced", "moving", "moved"}) {
      SCOPED_TRACE(std::string(way.name) + ", killed at " + stage);
      korvane::Driver d(33, /*flush=*/true);
      const models::GameP g = startGame(d);
      const std::string path = d.SavePath();
      // The player's coins as a player in much of Europe types them.
      const std::string edited = testrows::setCell(serialize(*g), g->Player, 29, "50,000");
      writeFile(path, edited);
      std::fflush(stdout);
      const pid_t pid = ::fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        Options().renameNoReplace = way.renameNoReplace;
        Options().keepStage = [stage](const char* at) {
          if (std::string_view(at) == stage) ::raise(SIGKILL);
        };
        d.Start();
        ::_exit(0);
      }
      int status = 0;
      ::waitpid(pid, &status, 0);
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "not killed there: " << status;
      EXPECT_TRUE(readFile(path) == edited) << "save.tsv changed";
      for (const auto& [name, bytes] : keptFiles(d)) {
        if (name == "save.tsv.keeping") continue;
        EXPECT_TRUE(bytes == edited) << name << " is not the whole edit";
      }

      ::testing::internal::CaptureStdout();
      d.Start();
      const std::string out = ::testing::internal::GetCapturedStdout();
      EXPECT_NE(out.find(": kept as it was in " + path + ".kept"), std::string::npos) << out;
      EXPECT_TRUE(readFile(path) == edited) << "save.tsv changed";
      const auto kept = keptFiles(d);
      EXPECT_EQ(kept.size(), 1u);
      EXPECT_TRUE(kept.count("save.tsv.kept") && kept.at("save.tsv.kept") == edited) << "not kept whole once";
    }
  }
}

}  // namespace
}  // namespace flow
