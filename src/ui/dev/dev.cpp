/*
 * Keeps the input state declared in the header. Engine events set the held, count and pressed
 * entries of each button key, and Tick ends each frame by dropping per-tick state and advancing
 * the repeat counters. The maps are function-local statics, so every caller shares the same
 * objects.
 */
#include "ui/dev/dev.h"

namespace ui::dev {

double MX = 0, MY = 0;
bool MM = false;
std::vector<int64_t> CH;

std::map<int64_t, bool>& btn() {
  static std::map<int64_t, bool> m;
  return m;
}

std::map<int64_t, int64_t>& btnc() {
  static std::map<int64_t, int64_t> m;
  return m;
}

std::map<int64_t, bool>& btnp() {
  static std::map<int64_t, bool> m;
  return m;
}

namespace {

// Resets the count, so the repeat timing starts over from this press.
void press(int64_t key, int64_t count) {
  btn()[key] = true;
  btnp()[key] = true;
  btnc()[key] = count;
}

// The pressed flag is left set, so a down and an up within one tick still read as a press.
void release(int64_t key, int64_t count) {
  btn()[key] = false;
  btnc()[key] = count;
}

}  // namespace

void Event(const lorrik::Event& e) {
  const std::string& t = e.Type;
  if (t == lorrik::kScroll) {
    if (e.Y >= 1) press(SUP, NO_REPEAT);
    if (e.Y <= -1) press(SDOWN, NO_REPEAT);
  } else if (t == lorrik::kJoyDown) {
    // The key is device * BUTTONS + code; e.g. device 2, RIGHT gives 22.
    press(e.Device * BUTTONS + e.Value, 0);
  } else if (t == lorrik::kJoyUp) {
    release(e.Device * BUTTONS + e.Value, 0);
  } else if (t == lorrik::kDown) {
    // Bit 1 is the left button and bit 2 the right; both can be set in one event.
    if (e.Value & 1) press(A, NO_REPEAT);
    if (e.Value & 2) press(B, NO_REPEAT);
  } else if (t == lorrik::kUp) {
    if (e.Value & 1) release(A, NO_REPEAT);
    if (e.Value & 2) release(B, NO_REPEAT);
  } else if (t == lorrik::kMotion) {
    MX = e.X;
    MY = e.Y;
    MM = true;
  } else if (t == lorrik::kText) {
    CH.push_back(e.Value);
  }
}

bool BTNP(int64_t code) {
  const auto& p = btnp();
  for (int64_t d = 0; d < DEVICES; d++) {
    auto it = p.find(d * BUTTONS + code);
    if (it != p.end() && it->second) return true;
  }
  return false;
}

void Clear() {
  btnp().clear();
  MM = true;
  CH.clear();
}

void Tick() {
  // Cleared before the repeat loop below, which sets pressed flags that the next tick reads.
  btnp().clear();
  MM = false;
  CH.clear();
  // No event lets go of the wheel: a scroll is a press of one tick.
  for (int64_t key : {SUP, SDOWN}) {
    auto it = btn().find(key);
    if (it != btn().end() && it->second) release(key, NO_REPEAT);
  }
  auto& counts = btnc();
  for (const auto& [key, held] : btn()) {
    if (!held) continue;
    // The count after the end of tick k is k + 1 for a press in tick 0, so c = 30 sets the flag
    // read in tick 30, and c = 38, 46 and so on follow. A NO_REPEAT start keeps c far below 30.
    int64_t c = ++counts[key];
    if (c > 29 && c % 8 == 6) btnp()[key] = true;
  }
}

}  // namespace ui::dev
