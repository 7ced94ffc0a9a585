/*
 * Supplies the system's steady clock behind the Clock interface as one shared instance, and the
 * wall-clock time in Unix milliseconds.
 */
#include "platform/clock.h"

#include <thread>

namespace platform::clock {

namespace {
class RealClock : public Clock {
 public:
  Time Now() override {
    return std::chrono::duration_cast<Time>(std::chrono::steady_clock::now().time_since_epoch());
  }
  void Sleep(Duration d) override {
    if (d > Duration::zero()) std::this_thread::sleep_for(d);
  }
};
}  // namespace

Clock& Real() {
  static RealClock c;
  return c;
}

int64_t UnixMillis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace platform::clock
