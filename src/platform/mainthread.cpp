#include "platform/mainthread.h"

#include <condition_variable>
#include <array>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace platform::mainthread {

namespace {

struct Pending {
  std::function<void()> f;
  std::exception_ptr err;
  bool done = false;
};

struct Service {
  std::mutex mu;
  std::condition_variable changed;  // queue, done flags or stop changed
  // A fixed ring of pending calls, so that calling allocates nothing.
  std::array<Pending*, kQueueSize> ring{};
  int head = 0, count = 0;
  bool serving = false;
  bool stop = false;
  std::thread::id server;
};

// Never destroyed: when the X server goes away, Xlib calls exit() from
// inside a call this thread serves, while the game thread waits in Call for
// it; destroying the condition variable would then wait for that waiter for
// ever and the process would never end. Reachable, so no leak is reported.
Service& service() {
  static Service& s = *new Service;
  return s;
}

}  // namespace

bool OnMainThread() {
  Service& s = service();
  std::lock_guard<std::mutex> lock(s.mu);
  return s.serving && s.server == std::this_thread::get_id();
}

void Call(std::function<void()> f) {
  Service& s = service();
  Pending p{std::move(f), nullptr, false};
  {
    std::unique_lock<std::mutex> lock(s.mu);
    if (!s.serving || s.server == std::this_thread::get_id()) {
      lock.unlock();
      p.f();
      return;
    }
    s.changed.wait(lock, [&] { return s.count < kQueueSize || !s.serving; });
    if (!s.serving) {
      lock.unlock();
      p.f();
      return;
    }
    s.ring[(s.head + s.count) % kQueueSize] = &p;
    s.count++;
    s.changed.notify_all();
    s.changed.wait(lock, [&] { return p.done; });
  }
  if (p.err) std::rethrow_exception(p.err);
}

void Run(std::function<void()> body) {
  Service& s = service();
  {
    std::lock_guard<std::mutex> lock(s.mu);
    if (s.serving) throw std::logic_error("mainthread::Run: already serving");
    s.serving = true;
    s.stop = false;
    s.server = std::this_thread::get_id();
  }
  std::exception_ptr bodyErr;
  std::thread loop([&] {
    try {
      body();
    } catch (...) {
      bodyErr = std::current_exception();
    }
    std::lock_guard<std::mutex> lock(s.mu);
    s.stop = true;
    s.changed.notify_all();
  });

  std::unique_lock<std::mutex> lock(s.mu);
  for (;;) {
    s.changed.wait(lock, [&] { return s.count > 0 || s.stop; });
    if (s.count == 0) break;  // stop, and nothing left for other callers
    Pending* p = s.ring[s.head];
    s.head = (s.head + 1) % kQueueSize;
    s.count--;
    s.changed.notify_all();  // room in the queue
    lock.unlock();
    try {
      p->f();
    } catch (...) {
      p->err = std::current_exception();
    }
    lock.lock();
    p->done = true;
    s.changed.notify_all();
  }
  s.serving = false;
  s.changed.notify_all();  // callers still waiting for room run their calls themselves
  lock.unlock();
  loop.join();
  if (bodyErr) std::rethrow_exception(bodyErr);
}

}  // namespace platform::mainthread
