#pragma once
// The headless game for tests: the real start-up, tick and event handlers,
// with nothing on screen.
//
//   korvane::Driver d(7);        // seed 7, an empty temporary save folder
//   d.Start();                   // Main::Reset: the save there, or a new game
//   d.Tick();                    // one frame of 1/60 s (Tick(0.5) for half a second)
//   d.Click(0, -100);            // pointer there, left button down for one frame, then up
//   d.Key(ui::dev::A);           // a button of device 0 for one frame (Key(B, 1) for device 1)
//   d.RunUntil([&] { return d.game().Step == 0; }, 600);  // false after 600 frames
//   d.Instructions();            // what the last frame drew
//
// What it sets up, and undoes when it goes:
// - an engine from lorrik::New, installed with lorrik::SetSingle and never
//   run: every frame starts with lorrik::ClearInstructions and the drawing of
//   that frame stays in Instructions() until the next;
// - a fake wall clock that moves only by the frames' lengths;
// - platform::random::Seed(seed);
// - a fresh temporary folder as the save's folder (flow::Options().dir, the
//   process's working folder is not changed), with the flush turned off
//   unless asked for, and every other save option (test hooks, the save
//   block, what was said once, what a turn compares the save with) as a
//   fresh run has it; the folder is removed at the end;
// - the input state of ui::dev cleared.
// Events go through Main::Event exactly as the engine hands them over, so a
// "reset" event restarts from the save like F5 does.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "lorrik/events.h"
#include "lorrik/vpu/types.h"
#include "main/main.h"
#include "models/game.h"

namespace korvane {

class Driver {
 public:
  explicit Driver(uint64_t seed = 1, bool flush = false);
  ~Driver();
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  // The view's size in view units handed to every Tick.
  double W = 256, H = 256;

  // Main::Reset, as start-up does before the window opens.
  void Start();
  // One frame of dt seconds: the clock moves on, then Main::Tick.
  void Tick(double dt = 1.0 / 60);
  // Frames until done() holds (checked before each); false when it still
  // fails after maxTicks frames.
  bool RunUntil(const std::function<bool()>& done, int maxTicks, double dt = 1.0 / 60);

  // One event through Main::Event.
  void Event(const lorrik::Event& e);
  // Pointer to (x, y) and a left click: down, one frame, up.
  void Click(double x, double y);
  // Button `button` (ui::dev code 0 to 6) of `device` held for one frame.
  void Key(int64_t button, int64_t device = 0);
  // The "reset" event (F5).
  void Reset();

  korvane::Main& main() { return main_; }
  models::Game& game() { return *main_.Game(); }
  models::GameP gameP() { return main_.Game(); }
  // The save folder and the save file in it.
  const std::string& Dir() const { return dir_; }
  std::string SavePath() const;
  // The save file's bytes, empty when there is none.
  std::string SaveBytes() const;
  // The fake wall clock in milliseconds; tests may set it.
  int64_t Now = 1700000000000;

  const std::vector<lorrik::vpu::Instruction>& Instructions() const;

 private:
  korvane::Main main_;
  std::string dir_;
  std::string oldDir_;
  bool oldFlush_ = true;
  double carry_ = 0;  // fractions of a millisecond not yet on the clock
};

}  // namespace korvane
