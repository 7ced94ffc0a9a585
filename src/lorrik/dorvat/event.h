#pragma once
// Platform events: what the window callbacks and the pad poll report, kept in
// a locked queue until the loop thread takes them.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace lorrik::dorvat {

enum EventType : int {
  kMousePress = 0,
  kMouseRelease = 1,
  kPointerMove = 2,
  kCloseRequest = 4,
  kIconified = 5,
  kRestored = 6,
  kKeyPress = 7,
  kKeyRelease = 8,
  kCharTyped = 10,
  kScrolled = 11,
  kPadPress = 12,
  kPadRelease = 13,
};

struct Event {
  int Type = 0;
  int Device = 0;     // pad number (pad events)
  int N = 0;          // GLFW modifier bits (keys, characters)
  double X = 0, Y = 0;  // pointer in view units, or wheel offsets
  int64_t Value = 0;  // mouse button bit, key code or pad button index
  std::string Data;   // key name, typed character (UTF-8) or pad button name
};

class Queue {
 public:
  void Push(Event e);
  // The pending events, oldest first; the queue is left empty.
  std::vector<Event> Poll();

 private:
  std::mutex mu;
  std::vector<Event> events;
};

}  // namespace lorrik::dorvat
