#pragma once
// The global input state: buttons held and pressed this tick (with
// auto-repeat), the mouse in view units and typed characters. Fed by the
// engine's events; lives for the whole run, across restarts of the game.
#include <cstdint>
#include <map>
#include <vector>

#include "lorrik/events.h"

namespace ui::dev {

// Button codes; a button key is device * BUTTONS + code. The mouse buttons
// and the wheel are device 0: left A, right B, wheel up SUP, down SDOWN.
inline constexpr int64_t ESCAPE = 0;
inline constexpr int64_t UP = 1;
inline constexpr int64_t RIGHT = 2;
inline constexpr int64_t DOWN = 3;
inline constexpr int64_t LEFT = 4;
inline constexpr int64_t A = 5;
inline constexpr int64_t B = 6;
inline constexpr int64_t SUP = 7;
inline constexpr int64_t SDOWN = 8;
inline constexpr int64_t BUTTONS = 10;
inline constexpr int64_t DEVICES = 4;

// Mouse and wheel presses start their count here, so they never repeat.
inline constexpr int64_t NO_REPEAT = -999999;

// Per button key: held; ticks held; pressed in this tick.
std::map<int64_t, bool>& btn();
std::map<int64_t, int64_t>& btnc();
std::map<int64_t, bool>& btnp();

extern double MX, MY;         // mouse position in view units, y up
extern bool MM;               // the mouse moved (or hover should look again)
extern std::vector<int64_t> CH;  // character codes typed in this tick

// Updates the state from one engine event.
void Event(const lorrik::Event& e);

// Whether the button counts as pressed in this tick on any device.
bool BTNP(int64_t code);

// Drops pending input when the screen changes: presses and typed characters
// are forgotten and the mouse counts as moved. Held buttons stay held.
void Clear();

// Ends the input of a tick: presses, the moved flag and typed characters are
// cleared, the wheel is let go, and held buttons count up and repeat from
// their 30th tick held, every eighth tick.
void Tick();

}  // namespace ui::dev
