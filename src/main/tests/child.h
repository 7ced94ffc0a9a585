#pragma once
// The game binary as a player starts it, in a folder of its own, driven
// through XTest (xdotool) on the test's X display.
//
//   GameFolder (a fixture):  dir, path() of its save.tsv, write(turn, coins)
//                            a save there, saved() what is there now,
//                            beg(child, turn) a turn and its save
//   Child c(dir, {.setup = [] { ... }});   // fork, setup, exec the game in dir
//   Child c(dir, {}, "lib.so");         // with a library preloaded into it
//   Child c(dir, {.program = "scripts/play"});   // what execs the game
//   c.Window();              // its window id, once mapped ("" if it never came)
//   c.WaitOut("text", 60);   // until the game printed it (false if it ended first)
//   c.Click(x, y); c.Key("F5");
//   c.ClickUntil(x, y, done, 90);   // clicks again while done() does not come
//   c.Wait(15);              // its exit status, -1 while it runs
// The game's standard output is kept (Out()); its standard error is the
// test's, or kept too (Err()) with .keepErr. With .display it opens its
// window there, and the xdotool calls go there as well.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "flow/save.h"
#include "main/driver.h"
#include "platform/sanitized.h"
#include "states/navigate/navigate.h"
#include "states/navigate/tests/start_game.h"

namespace korvane::testing {

// The command's standard output, trailing line feed dropped.
inline std::string run(const std::string& cmd) {
  std::string out;
  if (FILE* f = ::popen(cmd.c_str(), "r")) {
    char buf[256];
    while (size_t n = std::fread(buf, 1, sizeof buf, f)) out.append(buf, n);
    ::pclose(f);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

inline bool waitFor(const std::function<bool()>& done, double seconds) {
  using Clock = std::chrono::steady_clock;
  auto end = Clock::now() + std::chrono::milliseconds(int64_t(seconds * 1000));
  while (Clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return done();
}

// How Child starts the game (Child::Options).
struct ChildOptions {
  // Runs in the child before the game starts (limits, signals, user).
  std::function<void()> setup{};
  // The X display of the game and of Key, Click and Window; empty: the test's.
  std::string display{};
  // The game's standard error kept for Err() instead of passed on.
  bool keepErr = false;
  // What is started instead of the game binary: one that ends in an exec of
  // it (scripts/play), so that the window's pid is still the child's.
  std::string program{};
};

// One run of the game binary in `dir`.
class Child {
 public:
  using Options = ChildOptions;

  // With `preload`, that library is preloaded into the game (LD_PRELOAD).
  explicit Child(const std::string& dir, Options o = {}, const std::string& preload = "") {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    int errFds[2] = {-1, -1};
    if (o.keepErr && ::pipe2(errFds, O_CLOEXEC) != 0) {
      ::close(fds[0]);
      ::close(fds[1]);
      return;
    }
    display_ = o.display;
    const std::string program = o.program.empty() ? KORVANE_BINARY : o.program;
    // Made before the fork: the child only hands it over.
    std::vector<std::string> env = childEnv(preload, o.display);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid = ::fork();
    if (pid == 0) {
      ::dup2(fds[1], 1);
      if (errFds[1] >= 0) ::dup2(errFds[1], 2);
      if (::chdir(dir.c_str()) != 0) ::_exit(127);
      if (o.setup) o.setup();
      char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
      ::execve(program.c_str(), argv, envp.data());
      ::_exit(127);
    }
    ::close(fds[1]);
    out_ = fds[0];
    reader_ = std::thread([this] { drain(out_, text_); });
    if (errFds[1] >= 0) {
      ::close(errFds[1]);
      err_ = errFds[0];
      errReader_ = std::thread([this] { drain(err_, errText_); });
    }
  }
  ~Child() {
    if (pid > 0 && status < 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
    if (reader_.joinable()) reader_.join();
    if (out_ >= 0) ::close(out_);
    if (errReader_.joinable()) errReader_.join();
    if (err_ >= 0) ::close(err_);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // The game's window, once mapped; empty when it did not come.
  std::string Window(int seconds = 60) {
    if (win.empty())
      win = run("timeout " + std::to_string(seconds) + " " + xdotool() + " search --sync --onlyvisible --pid " +
                std::to_string(pid) + " 2>/dev/null | head -1");
    return win;
  }
  // Whether it still runs (reaps it when it ended).
  bool Running() {
    if (status >= 0) return false;
    int st = 0;
    if (::waitpid(pid, &st, WNOHANG) == pid) status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    return status < 0;
  }
  // The exit status, or -1 while it runs past `seconds`.
  int Wait(double seconds) {
    waitFor([&] { return !Running(); }, seconds);
    return status;
  }
  // What the game printed on standard output so far.
  std::string Out() {
    std::lock_guard<std::mutex> lock(mu_);
    return text_;
  }
  // Until its standard output holds `text` `times` times; false when that
  // does not come in `seconds` or the game ends without it.
  bool WaitOut(const std::string& text, double seconds, int times = 1) {
    auto count = [&] {
      const std::string o = Out();
      int n = 0;
      for (size_t at = o.find(text); at != std::string::npos; at = o.find(text, at + text.size())) n++;
      return n >= times;
    };
    waitFor([&] { return count() || !Running(); }, seconds);
    // What it printed before it ended is read to the end first.
    if (!Running() && reader_.joinable()) reader_.join();
    return count();
  }
  // What the game printed on standard error so far (with .keepErr); all of
  // it once the game ended.
  std::string Err() {
    if (!Running() && errReader_.joinable()) errReader_.join();
    std::lock_guard<std::mutex> lock(mu_);
    return errText_;
  }
  // A key through XTest to the focused game window.
  void Key(const std::string& key) { run(xdotool() + " windowfocus --sync " + Window() + " key --delay 80 " + key); }
  // A left click at view units (x, y) of the 768-pixel window (256 units
  // across it, y up).
  void Click(double x, double y) {
    int px = int((x + 128) * 3), py = int((128 - y) * 3);
    run(xdotool() + " windowfocus --sync " + Window() + " mousemove --window " + Window() + " " +
        std::to_string(px) + " " + std::to_string(py) + " sleep 0.2 click 1");
  }
  // Clicks at (x, y) until done() holds, again after each `every` seconds
  // without it, for at most `seconds`; false when it never came or the game
  // ended. A click handled in the frame that made a screen, before the
  // screen was first drawn, finds no menu under it; on a busy machine one
  // frame can take that long.
  bool ClickUntil(double x, double y, const std::function<bool()>& done, double seconds, double every = 15) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::milliseconds(int64_t(seconds * 1000));
    for (int n = 0; Clock::now() < end && Running(); n++) {
      if (n > 0) std::fprintf(stderr, "nothing came of the click at (%g, %g): clicking again\n", x, y);
      Click(x, y);
      if (waitFor([&] { return done() || !Running(); }, every)) break;
    }
    return done();
  }

  pid_t pid = -1;
  int status = -1;
  std::string win;

 private:
  // This process's environment for the game: with `lib` preloaded and on
  // `display`, when given. The sanitizer's runtime stops a program in which
  // another library comes before it, unless told not to check.
  static std::vector<std::string> childEnv(const std::string& lib, const std::string& display) {
    const bool preload = !lib.empty();
    std::vector<std::string> env;
    std::string asan = preload && platform::kSanitized ? "verify_asan_link_order=0" : "";
    for (char** e = environ; *e; e++) {
      std::string_view v(*e);
      if (preload && v.rfind("LD_PRELOAD=", 0) == 0) continue;
      if (!display.empty() && v.rfind("DISPLAY=", 0) == 0) continue;
      if (!asan.empty() && v.rfind("ASAN_OPTIONS=", 0) == 0) {
        if (v.size() > 13) asan = std::string(v.substr(13)) + ":" + asan;
        continue;
      }
      env.emplace_back(v);
    }
    if (preload) env.push_back("LD_PRELOAD=" + lib);
    if (!asan.empty()) env.push_back("ASAN_OPTIONS=" + asan);
    if (!display.empty()) env.push_back("DISPLAY=" + display);
    return env;
  }

  void drain(int fd, std::string& into) {
    char buf[512];
    for (;;) {
      ssize_t n = ::read(fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      std::lock_guard<std::mutex> lock(mu_);
      into.append(buf, size_t(n));
    }
  }
  std::string xdotool() const { return display_.empty() ? "xdotool" : "env DISPLAY=" + display_ + " xdotool"; }

  int out_ = -1, err_ = -1;
  std::thread reader_, errReader_;
  std::mutex mu_;
  std::string text_, errText_;
  std::string display_;
};

// A fresh folder for the game, removed at the end, with helpers for its save.
class GameFolder : public ::testing::Test {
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
  // A game at the port on `turn` with `coins`, no ships, saved in dir. With
  // its quests seen, no quest is announced after a turn: the star screen
  // comes back at once.
  void write(int64_t turn, int64_t coins, bool questsSeen = false) {
    auto g = states::navigate::testing::NewStartGame(5);
    g->Turn = turn;
    g->PlayerItem()->Coins = coins;
    if (questsSeen)
      for (auto& [n, it] : g->Items)
        if (it->IsQuest) it->QuestSeen = true;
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
    EXPECT_TRUE(c.ClickUntil(x, y, [&] {
      auto s = saved();
      return s && s->Turn >= turn;
    }, 90)) << "no save of turn " << turn << ", printed:\n" << c.Out();
    auto s = saved();
    EXPECT_TRUE(s && s->Turn == turn) << "one turn";
  }
};

}  // namespace korvane::testing
