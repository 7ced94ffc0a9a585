// The game binary as a player starts it, driven through XTest: the quit key,
// a second start in the same folder and the restart key, seen in save.tsv.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "flow/save.h"
#include "main/driver.h"
#include "main/main.h"
#include "states/navigate/navigate.h"
#include "states/navigate/tests/start_game.h"

namespace korvane::testing {
namespace {

using Clock = std::chrono::steady_clock;

// The command's standard output, trailing line feed dropped.
std::string run(const std::string& cmd) {
  std::string out;
  if (FILE* f = ::popen(cmd.c_str(), "r")) {
    char buf[256];
    while (size_t n = std::fread(buf, 1, sizeof buf, f)) out.append(buf, n);
    ::pclose(f);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

bool waitFor(const std::function<bool()>& done, double seconds) {
  auto end = Clock::now() + std::chrono::milliseconds(int64_t(seconds * 1000));
  while (Clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return done();
}

// One run of the game binary in `dir`.
class Child {
 public:
  explicit Child(const std::string& dir) {
    pid = ::fork();
    if (pid == 0) {
      if (::chdir(dir.c_str()) != 0) ::_exit(127);
      std::FILE* null = std::fopen("/dev/null", "w");
      if (null) ::dup2(fileno(null), 1);
      ::execl(KORVANE_BINARY, KORVANE_BINARY, static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }
  ~Child() {
    if (pid > 0 && status < 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  }
  // The game's window, once mapped; empty when it did not come.
  std::string Window() {
    if (win.empty())
      win = run("timeout 20 xdotool search --sync --onlyvisible --pid " + std::to_string(pid) + " 2>/dev/null | head -1");
    return win;
  }
  // The exit status, or -1 while it runs past `seconds`.
  int Wait(double seconds) {
    waitFor([&] {
      int st = 0;
      if (::waitpid(pid, &st, WNOHANG) == pid) status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
      return status >= 0;
    }, seconds);
    return status;
  }
  // A key through XTest to the focused game window.
  void Key(const std::string& key) {
    run("xdotool windowfocus --sync " + Window() + " key --delay 80 " + key);
  }
  // A left click at view units (x, y) of the 768-pixel window (256 units
  // across it, y up).
  void Click(double x, double y) {
    int px = int((x + 128) * 3), py = int((128 - y) * 3);
    run("xdotool windowfocus --sync " + Window() + " mousemove --window " + Window() + " " +
        std::to_string(px) + " " + std::to_string(py) + " sleep 0.2 click 1");
  }

  pid_t pid = -1;
  int status = -1;
  std::string win;
};

class Restart : public ::testing::Test {
 protected:
  std::string dir;
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "korvane-xtest-XXXXXX").string();
    ASSERT_TRUE(::mkdtemp(tmpl.data()));
    dir = tmpl;
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::string path() const { return dir + "/" + flow::kSaveName; }
  models::GameP saved() {
    auto l = flow::Load(path());
    return l.err ? nullptr : l.game;
  }
  // A game at the port on `turn` with `coins`, no ships, saved in dir.
  void write(int64_t turn, int64_t coins) {
    auto g = states::navigate::testing::NewStartGame(5);
    g->Turn = turn;
    g->PlayerItem()->Coins = coins;
    ASSERT_FALSE(flow::Save(path(), *g));
  }
  // Where the star screen of that save puts "beg", worked out headless.
  std::pair<double, double> begAt() {
    Driver d(5);
    ::testing::internal::CaptureStdout();
    std::filesystem::copy_file(path(), d.SavePath());
    d.Start();
    d.Tick();
    ::testing::internal::GetCapturedStdout();
    auto s = std::dynamic_pointer_cast<states::navigate::StarState>(d.game().State);
    if (s)
      for (const auto& c : s->menu->items)
        if (c.Text == "beg") return {c.rect.CenterX(), c.rect.CenterY()};
    ADD_FAILURE() << "no beg entry";
    return {0, -114};
  }
  // Begs and waits for the turn's save.
  void beg(Child& c, int64_t turn) {
    auto [x, y] = begAt();
    c.Click(x, y);
    EXPECT_TRUE(waitFor([&] {
      auto s = saved();
      return s && s->Turn == turn;
    }, 30)) << "no save of turn " << turn;
  }
};

TEST_F(Restart, QuitSecondStartAndRestartKeyKeepTheGame) {
  write(3, 10);

  Child first(dir);
  ASSERT_NE(first.Window(), "") << "the game's window did not open";
  beg(first, 4);
  auto a = saved();
  ASSERT_TRUE(a);
  int64_t coins = a->PlayerItem()->Coins;
  EXPECT_GE(coins, 10 + 25);
  EXPECT_LE(coins, 10 + 49);
  first.Key("ctrl+q");
  EXPECT_EQ(first.Wait(15), 0) << "the quit key ends the run with status 0";
  auto kept = saved();
  ASSERT_TRUE(kept) << "the save is on disk";
  EXPECT_EQ(kept->Turn, 4);

  // The second start plays on from turn 4 with the same coins at the port.
  Child second(dir);
  ASSERT_NE(second.Window(), "");
  beg(second, 5);
  auto b = saved();
  ASSERT_TRUE(b);
  EXPECT_GE(b->PlayerItem()->Coins, coins + 25);
  EXPECT_LE(b->PlayerItem()->Coins, coins + 49);
  EXPECT_EQ(b->PlayerItem()->AtLocation, 1);

  // A save put there mid-game and the restart key: play goes on from it.
  write(9, 20);
  second.Key("F5");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  beg(second, 10);
  auto r = saved();
  ASSERT_TRUE(r);
  EXPECT_GE(r->PlayerItem()->Coins, 20 + 25);
  EXPECT_LE(r->PlayerItem()->Coins, 20 + 49);
  second.Key("ctrl+q");
  EXPECT_EQ(second.Wait(15), 0);
  EXPECT_FALSE(std::filesystem::exists(path() + ".bad")) << "no save was set aside";
}

}  // namespace
}  // namespace korvane::testing
