#pragma once
// A monotonic clock with sleeping, behind an interface so that loops can be
// driven by a fake one in tests.
#include <chrono>
#include <cstdint>
#include <vector>

namespace platform::clock {

using Duration = std::chrono::nanoseconds;
// A point in time: the time since an arbitrary fixed start.
using Time = std::chrono::nanoseconds;

class Clock {
 public:
  virtual ~Clock() = default;
  virtual Time Now() = 0;
  // Sleeps for d; a zero or negative d returns at once.
  virtual void Sleep(Duration d) = 0;
};

// The steady clock of the system.
Clock& Real();

// Milliseconds of the system's wall clock since 1970.
int64_t UnixMillis();

// A clock that moves only when told to: Sleep advances it and records the
// wait; Advance moves it (for example from a fake workload).
class Fake : public Clock {
 public:
  explicit Fake(Time start = Time(0)) : now_(start) {}
  Time Now() override { return now_; }
  void Sleep(Duration d) override {
    sleeps.push_back(d);
    if (d > Duration::zero()) now_ += d;
  }
  void Advance(Duration d) { now_ += d; }

  std::vector<Duration> sleeps;  // every wait asked for, in order

 private:
  Time now_;
};

}  // namespace platform::clock
