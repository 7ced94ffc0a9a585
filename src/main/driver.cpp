/*
 * Runs the game headless for tests. The constructor makes a temporary save directory, saves and
 * replaces the process-wide save options, seeds the random source, installs a fresh engine and
 * resets graphics and dev-UI state; the destructor drops the game first, restores the options,
 * resets the rest and deletes the directory. Tick advances a virtual millisecond clock, clears the
 * instruction list and ticks Main once, and Click and Key wrap a press and release around one
 * tick.
 */
#include "main/driver.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "flow/save.h"
#include "gfx/gfx.h"
#include "lorrik/lorrik.h"
#include "platform/random.h"
#include "ui/dev/dev.h"

namespace korvane {

namespace {

// Every test hook and block of the save cleared: a test sees no other's.
void resetSaveOptions(const std::string& dir, bool flush) {
  flow::Options() = flow::SaveOptions{};
  flow::Options().dir = dir;
  flow::Options().flush = flush;
}

}  // namespace

Driver::Driver(uint64_t seed, bool flush) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "korvane-XXXXXX").string();
  // mkdtemp fills in the template in place; on failure dir_ stays empty, the save directory is set
  // empty and no removal happens at the end.
  if (char* d = ::mkdtemp(tmpl.data())) dir_ = d;
  oldDir_ = flow::Options().dir;
  oldFlush_ = flow::Options().flush;
  resetSaveOptions(dir_, flush);
  platform::random::Seed(seed);
  lorrik::SetSingle(lorrik::New(nullptr));
  gfx::Reset();
  ui::dev::btn().clear();
  ui::dev::btnc().clear();
  ui::dev::Clear();
  ui::dev::Tick();
  // Main reads time only from Now, which only Tick advances.
  main_.clock = [this] { return Now; };
}

Driver::~Driver() {
  // Screens may hold the engine's resources: drop the game first.
  main_ = korvane::Main();
  resetSaveOptions(oldDir_, oldFlush_);
  ui::dev::btn().clear();
  ui::dev::btnc().clear();
  ui::dev::Clear();
  gfx::Reset();
  lorrik::SetSingle(nullptr);
  std::error_code ec;
  if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
}

void Driver::Start() { main_.Reset(); }

void Driver::Tick(double dt) {
  // Whole milliseconds go to Now and the fraction carries: three ticks of 1/60 s add 16, 17 and
  // 17, 50 in all.
  double ms = dt * 1000 + carry_;
  double whole = std::floor(ms);
  carry_ = ms - whole;
  Now += int64_t(whole);
  // Cleared first, so Instructions() afterwards holds only this tick's output.
  lorrik::ClearInstructions();
  main_.Tick(W, H);
}

// done is checked before each tick and once after the last; a maxTicks of zero or less checks once
// without ticking.
bool Driver::RunUntil(const std::function<bool()>& done, int maxTicks, double dt) {
  for (int i = 0; i < maxTicks; i++) {
    if (done()) return true;
    Tick(dt);
  }
  return done();
}

void Driver::Event(const lorrik::Event& e) {
  // Main gets a copy, so the caller's event is left as it was.
  lorrik::Event copy = e;
  main_.Event(&copy);
}

void Driver::Click(double x, double y) {
  Event({.Type = lorrik::kMotion, .X = x, .Y = y});
  Event({.Type = lorrik::kDown, .Value = lorrik::kMouseLeft});
  // The press is seen for one tick before the release.
  Tick();
  Event({.Type = lorrik::kUp, .Value = lorrik::kMouseLeft});
}

void Driver::Key(int64_t button, int64_t device) {
  Event({.Type = lorrik::kJoyDown, .Device = device, .Value = button});
  Tick();
  Event({.Type = lorrik::kJoyUp, .Device = device, .Value = button});
}

void Driver::Reset() { Event({.Type = lorrik::kReset}); }

std::string Driver::SavePath() const { return dir_ + "/" + flow::kSaveName; }

std::string Driver::SaveBytes() const {
  std::ifstream f(SavePath(), std::ios::binary);
  // A missing save reads back as an empty string.
  if (!f) return "";
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

const std::vector<lorrik::vpu::Instruction>& Driver::Instructions() const {
  return lorrik::Instructions();
}

}  // namespace korvane
