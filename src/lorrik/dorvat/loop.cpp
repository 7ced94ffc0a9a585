/*
 * Drives a State at a fixed number of steps a second, with fault handlers installed around it. Run
 * sets up fatal-signal reporting and alternate signal stacks on both threads, then runs the loop
 * inside Safe, which turns a thrown exception into an error.
 */
#include "lorrik/dorvat/loop.h"

#include <exception>
#include <optional>

#include "lorrik/dorvat/fatal.h"
#include "platform/mainthread.h"

namespace lorrik::dorvat {

namespace errors = platform::errors;
using platform::clock::Duration;

errors::Error Run(State& s, int tps, platform::clock::Clock& clock, const std::string& outer) {
  FatalSignals fatal((outer.empty() ? "" : outer + ": ") + "panic in Run: ");
  AltStack loopStack;
  std::optional<AltStack> mainStack;
  // The main thread's alternate stack is created on that thread through mainthread::Call before
  // the loop, and destroyed there after it.
  platform::mainthread::Call([&] { mainStack.emplace(); });
  errors::Error err = Safe("Run", [&] { return run(s, tps, clock); });
  platform::mainthread::Call([&] { mainStack.reset(); });
  return err;
}

errors::Error run(State& s, int tps, platform::clock::Clock& clock) {
  // A tps of zero or less counts as 1; for example tps 50 gives steps of 20 ms.
  const Duration inc = Duration(std::chrono::seconds(1)) / (tps > 0 ? tps : 1);
  auto dt = clock.Now();
  auto st = dt;
  bool visible = true;
  for (;;) {
    for (auto& e : s.Poll()) {
      // The type is read before e is moved into Event.
      int type = e.Type;
      s.Event(std::move(e));
      if (type == kCloseRequest) return {};
      if (type == kIconified) visible = false;
      if (type == kRestored) visible = true;
    }

    auto start = clock.Now();
    Duration t = start - dt;
    if (t < Duration::zero()) t = Duration::zero();
    if (t > std::chrono::seconds(1)) t = std::chrono::seconds(1);
    s.Loop(t);
    if (visible) s.Paint();

    auto now = clock.Now();
    Duration wait = st - now;
    if (wait > 2 * inc) {  // the schedule ran ahead
      st = now + inc;
      wait = inc;
    } else if (wait < -inc) {  // more than a step behind: start afresh, no catching up
      st = now;
      wait = Duration::zero();
    } else {
      st += inc;
    }
    clock.Sleep(wait);

    if (auto err = s.Err()) return err;
    dt = start;
  }
}

errors::Error Safe(const std::string& name, const std::function<errors::Error()>& f) {
  std::string what;
  try {
    return f();
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
    what = "unknown exception";
  }
  return errors::New("panic in " + name + ": " + what + ": " + errors::StackText());
}

}  // namespace lorrik::dorvat
