// The game binary as one process among others: its X server may go away
// under it, and a second copy may be started in its folder. Each game here
// runs on an X server of the test's own, so that the test may stop it.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>

#include "flow/tests/files.h"
#include "main/tests/child.h"

namespace korvane::testing {
namespace {

namespace fs = std::filesystem;
using flow::testfiles::readFile;

// An Xvfb of this test, on a display number it picks itself. Killed, it
// leaves its socket behind, which then reads as a display in use: the
// socket goes once the server has, unless another server made it since.
class XServer {
 public:
  XServer() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    const std::string fd = std::to_string(fds[1]);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::fcntl(fds[1], F_SETFD, 0);  // the one descriptor Xvfb keeps
      int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 1);
      ::dup2(null, 2);
      ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    // It writes the number once it listens.
    std::string number;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < end) {
      pollfd p{fds[0], POLLIN, 0};
      if (::poll(&p, 1, 100) <= 0) continue;
      char c;
      if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
      if (std::isdigit(static_cast<unsigned char>(c))) number += c;
    }
    ::close(fds[0]);
    if (number.empty()) return;
    display = ":" + number;
    socket_ = "/tmp/.X11-unix/X" + number;
    struct stat st{};
    if (::lstat(socket_.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) {
      dev_ = st.st_dev;
      ino_ = st.st_ino;
    } else {
      socket_.clear();
    }
  }
  ~XServer() { Stop(SIGKILL); }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  // Ends the server with sig and waits for it.
  void Stop(int sig) {
    if (pid_ <= 0) return;
    ::kill(pid_, sig);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
    struct stat st{};
    if (!socket_.empty() && ::lstat(socket_.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_dev == dev_ &&
        st.st_ino == ino_)
      ::unlink(socket_.c_str());
    socket_.clear();
  }

  std::string display;  // ":N", empty when it did not start

 private:
  pid_t pid_ = -1;
  std::string socket_;  // the one it made, empty when none is known
  dev_t dev_ = 0;
  ino_t ino_ = 0;
};

class Process : public GameFolder {};

// A logout, a dropped remote display, a crashed server: the game ends at
// once with Xlib's own word and status, and its save is the last turn.
TEST_F(Process, TheGameEndsWhenItsXServerGoes) {
  for (int sig : {SIGTERM, SIGKILL}) {
    SCOPED_TRACE(strsignal(sig));
    write(3, 10, /*questsSeen=*/true);
    XServer x;
    ASSERT_NE(x.display, "") << "Xvfb did not start";
    Child c(dir, {.display = x.display, .keepErr = true});
    ASSERT_NE(c.Window(), "") << "the game's window did not open, status " << c.status << ":\n" << c.Err();
    beg(c, 4);
    const std::string last = readFile(path());
    x.Stop(sig);
    EXPECT_EQ(c.Wait(5), 1) << "stderr:\n" << c.Err();
    // Xlib's line: which of its two depends on the errno its last read left.
    const std::string err = c.Err();
    const bool broken = err.find("X connection to " + x.display + " broken") != std::string::npos;
    const bool fatal = err.find("XIO:  fatal IO error ") != std::string::npos &&
                       err.find(" on X server \"" + x.display + "\"") != std::string::npos;
    EXPECT_TRUE(broken || fatal) << err;
    EXPECT_TRUE(readFile(path()) == last) << "the save changed";
  }
}

// A double start: the second copy plays without touching the folder, and
// says so at start and at every turn; the first saves as ever. Once the
// first has quit, a restart of the second takes the folder over.
TEST_F(Process, ASecondCopyInTheFolderPlaysWithoutSaving) {
  const std::string startLine =
      "./save.tsv is in use: another copy of the game is playing in this folder, this one will not be saved\n";
  const std::string turnLine =
      "save: ./save.tsv is in use: another copy of the game is playing in this folder, this one is not saved\n";
  write(3, 10, /*questsSeen=*/true);
  XServer x1, x2;
  ASSERT_NE(x1.display, "") << "Xvfb did not start";
  ASSERT_NE(x2.display, "") << "Xvfb did not start";
  Child first(dir, {.display = x1.display});
  // Its window comes after its start has taken the folder.
  ASSERT_NE(first.Window(), "") << "the first game's window did not open";
  Child second(dir, {.display = x2.display});
  ASSERT_NE(second.Window(), "") << "the second game's window did not open";
  EXPECT_TRUE(second.WaitOut(startLine, 30)) << second.Out();
  EXPECT_EQ(first.Out().find("in use"), std::string::npos) << first.Out();

  const auto at = begAt();
  auto secondTurn = [&](int n) {
    const std::string before = readFile(path());
    EXPECT_TRUE(second.ClickUntil(at.first, at.second, [&] { return second.WaitOut(turnLine, 0, n); }, 90))
        << "status " << second.status << ", printed:\n" << second.Out();
    EXPECT_TRUE(readFile(path()) == before) << "the second saved over the first's game";
    EXPECT_FALSE(fs::exists(path() + ".tmp"));
  };
  secondTurn(1);
  beg(first, 4);
  secondTurn(2);

  first.Key("ctrl+q");
  EXPECT_EQ(first.Wait(30), 0);
  second.Key("F5");
  beg(second, 5);
  EXPECT_EQ(second.Out().find(startLine), second.Out().rfind(startLine)) << "said again after the restart";
  second.Key("ctrl+q");
  EXPECT_EQ(second.Wait(30), 0);
}

// scripts/play with its standard output a pipe whose reader has gone
// (scripts/play | true), SIGPIPE as a player's shell leaves it: what the
// script's own steps print cannot end it, and the game opens its window.
// Only with korvane built in the release tree, so that the script's build
// is a no-op that leaves the tests running beside this one alone, and with
// every package in, so that it installs nothing.
TEST_F(Process, ThePlayScriptStartsTheGameWhenItsStandardOutputIsClosed) {
  const std::string root = KORVANE_SOURCE_DIR;
  if (!fs::exists(root + "/build/release/korvane"))
    GTEST_SKIP() << root << "/build/release/korvane is not built: the script would build it first";
  const std::string missing = run("bash -c '. \"" + root + "/scripts/deps.sh\" && korvane_missing' 2>&1");
  if (!missing.empty()) GTEST_SKIP() << "the script would install packages: " << missing;
  XServer x;
  ASSERT_NE(x.display, "") << "Xvfb did not start";
  Child c(dir, {.setup =
                    [] {
                      ::signal(SIGPIPE, SIG_DFL);
                      // A group of its own: what the script starts can be
                      // found, and ended, with it.
                      ::setpgid(0, 0);
                      int p[2];
                      if (::pipe(p) != 0) ::_exit(125);
                      ::close(p[0]);
                      ::dup2(p[1], 1);
                      ::close(p[1]);
                    },
                .display = x.display,
                .keepErr = true,
                .program = root + "/scripts/play"});
  ASSERT_GT(c.pid, 0);
  ::setpgid(c.pid, c.pid);  // before the kill below, should it come first
  // Whatever the test's end, nothing of the script's outlives it.
  struct Group {
    pid_t pgid;
    ~Group() {
      if (pgid > 0) ::kill(-pgid, SIGKILL);
    }
  } group{c.pid};

  // A configure and a no-op build come first: seconds, not minutes.
  waitFor([&] { return !c.Running() || !c.Window(2).empty(); }, 120);
  if (c.win.empty()) {
    const int status = c.status;
    ::kill(-c.pid, SIGKILL);
    c.Wait(10);
    FAIL() << "the game's window did not open; the script "
           << (status < 0 ? "still ran" : "ended with status " + std::to_string(status)) << ", its standard error:\n"
           << c.Err();
  }
  c.Key("ctrl+q");
  EXPECT_EQ(c.Wait(30), 0) << "standard error:\n" << c.Err();
  if (::kill(-c.pid, 0) != 0 && errno == ESRCH)
    group.pgid = 0;
  else
    ADD_FAILURE() << "something the script started still runs";
  // The game's lines (">>>>" while it makes the galaxy) go to the script's
  // standard output, not with the build's to standard error.
  EXPECT_EQ(c.Err().find(">>>>"), std::string::npos) << c.Err();
}

}  // namespace
}  // namespace korvane::testing
