#pragma once
// The engine event handed to the game's event handler.
#include <cstdint>
#include <string>

namespace lorrik {

// Values of Event::Type.
inline constexpr const char* kDown = "down";        // mouse button pressed
inline constexpr const char* kUp = "up";            // mouse button released
inline constexpr const char* kMotion = "motion";    // pointer moved
inline constexpr const char* kText = "text";        // character typed (or Enter, Backspace)
inline constexpr const char* kScroll = "scroll";    // wheel turned
inline constexpr const char* kJoyDown = "joydown";  // button of a device pressed
inline constexpr const char* kJoyUp = "joyup";      // button of a device released
inline constexpr const char* kReset = "reset";      // restart from the save file

// Buttons 0 to 6 of the devices 0 to 3 (pads, or key sets 0 and 1).
enum Button : int64_t {
  kButtonEscape = 0,
  kButtonUp = 1,
  kButtonRight = 2,
  kButtonDown = 3,
  kButtonLeft = 4,
  kButtonConfirm = 5,
  kButtonBack = 6,
};

// Mouse button bits of "down" and "up".
inline constexpr int64_t kMouseLeft = 1;
inline constexpr int64_t kMouseRight = 2;

struct Event {
  std::string Type;
  // "joydown", "joyup": the device 0 to 3; else 0.
  int64_t Device = 0;
  // "motion": the pointer in view units, y up; "scroll": the wheel offsets,
  // Y positive when the wheel turns up; else 0.
  double X = 0, Y = 0;
  // "joydown", "joyup": the button 0 to 6; "down", "up": mouse button bits;
  // "text": a character code (the first UTF-8 byte); else 0.
  int64_t Value = 0;

  bool operator==(const Event&) const = default;
};

}  // namespace lorrik
