#include "lorrik/dorvat/fatal.h"

#include <execinfo.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace lorrik::dorvat {

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kCount = sizeof kSignals / sizeof kSignals[0];

// Read by the handler: plain data, set before the handlers go in.
struct Fatal {
  char prefix[256];
  size_t prefixLen;
  struct sigaction old[kCount];
};
Fatal& fatal() {
  static Fatal f;
  return f;
}

const char* signalName(int sig) {
  switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
  }
  return "signal";
}

void say(const char* s, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(STDERR_FILENO, s, n);
    if (w <= 0) return;
    s += w;
    n -= static_cast<size_t>(w);
  }
}

void onFatal(int sig, siginfo_t*, void*) {
  // A second thread faulting meanwhile waits for the first to end the process.
  static std::atomic<bool> reporting{false};
  if (reporting.exchange(true)) {
    for (;;) ::pause();
  }
  const Fatal& f = fatal();
  say(f.prefix, f.prefixLen);
  const char* name = signalName(sig);
  size_t n = 0;
  while (name[n] != '\0') n++;
  say(name, n);
  say(": ", 2);
  void* frames[64];
  backtrace_symbols_fd(frames, backtrace(frames, 64), STDERR_FILENO);
  ::_exit(1);
}

}  // namespace

FatalSignals::FatalSignals(const std::string& prefix) {
  Fatal& f = fatal();
  f.prefixLen = std::min(prefix.size(), sizeof f.prefix);
  std::memcpy(f.prefix, prefix.data(), f.prefixLen);
  // The first call loads the unwinder, which must not happen in the handler.
  void* frames[4];
  backtrace(frames, 4);
  struct sigaction sa {};
  sa.sa_sigaction = onFatal;
  sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&sa.sa_mask);
  for (int i = 0; i < kCount; i++) sigaction(kSignals[i], &sa, &f.old[i]);
}

FatalSignals::~FatalSignals() {
  Fatal& f = fatal();
  for (int i = 0; i < kCount; i++) sigaction(kSignals[i], &f.old[i], nullptr);
}

AltStack::AltStack() {
  const size_t size = 256 * 1024;  // the handler's unwinding needs room
  mem_ = std::make_unique<char[]>(size);
  stack_t ss{};
  ss.ss_sp = mem_.get();
  ss.ss_size = size;
  installed_ = sigaltstack(&ss, &old_) == 0;
}

AltStack::~AltStack() {
  if (installed_) sigaltstack(&old_, nullptr);
}

}  // namespace lorrik::dorvat
