#pragma once
// The fixed-rate loop over a State, and the capture of faults below it.
#include <functional>
#include <string>
#include <vector>

#include "lorrik/dorvat/event.h"
#include "platform/clock.h"
#include "platform/errors.h"

namespace lorrik::dorvat {

class State {
 public:
  virtual ~State() = default;
  // The error that ends the loop, or none.
  virtual platform::errors::Error Err() = 0;
  virtual void Event(dorvat::Event e) = 0;
  // One step; t is the time since the previous step began, at most a second.
  virtual void Loop(platform::clock::Duration t) = 0;
  virtual void Paint() = 0;
  // The platform events that arrived since the last call, oldest first.
  virtual std::vector<dorvat::Event> Poll() = 0;
};

// run(s, tps) inside Safe("Run", ...). For its duration a fatal signal on
// the loop or the main thread prints "<outer>: panic in Run: SIGSEGV: " (or
// the signal's name) and the stack, and ends the process with status 1;
// `outer` is the message the caller wraps Run's error with, so that both
// read alike (empty: the line starts at "panic in Run").
platform::errors::Error Run(State& s, int tps, platform::clock::Clock& clock = platform::clock::Real(),
                            const std::string& outer = "");

// The paced loop: events, Loop, Paint unless iconified, sleep to the next
// due time; ends on a close request (no error) or when s.Err() has one.
platform::errors::Error run(State& s, int tps, platform::clock::Clock& clock);

// Calls f; a C++ exception escaping it becomes the error
// "panic in <name>: <what>: <stack>".
platform::errors::Error Safe(const std::string& name, const std::function<platform::errors::Error()>& f);

}  // namespace lorrik::dorvat
