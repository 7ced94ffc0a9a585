#pragma once
// Fatal signals reported the way a caught fault is: a crash in the loop or on
// the main thread would otherwise end the process with nothing printed.
#include <signal.h>

#include <memory>
#include <string>

namespace lorrik::dorvat {

// While one lives, SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT on any thread
// write `prefix`, the signal's name, ": " and the faulting thread's stack to
// standard error and end the process with status 1. Only async-signal-safe
// calls run in the handler. The previous handlers come back afterwards.
class FatalSignals {
 public:
  explicit FatalSignals(const std::string& prefix);
  ~FatalSignals();
  FatalSignals(const FatalSignals&) = delete;
  FatalSignals& operator=(const FatalSignals&) = delete;
};

// An alternate signal stack for the calling thread, so that a stack overflow
// can still be reported; the previous one comes back when it goes. Made and
// destroyed on the same thread.
class AltStack {
 public:
  AltStack();
  ~AltStack();
  AltStack(const AltStack&) = delete;
  AltStack& operator=(const AltStack&) = delete;

 private:
  std::unique_ptr<char[]> mem_;
  stack_t old_{};
  bool installed_ = false;
};

}  // namespace lorrik::dorvat
