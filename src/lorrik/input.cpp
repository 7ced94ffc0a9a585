// The engine's translation of platform events into the game's events, and
// the keys it handles itself (full screen, quit, reset).
#include <map>
#include <string>
#include <utility>

#include "lorrik/engine.h"
#include "lorrik/events.h"

namespace lorrik {

namespace {

// The device and button a key stands for.
struct Target {
  int64_t device, button;
};

// Device 0 takes the arrows, Escape, Z / Enter N as confirm and X RightShift M as back; device 1
// takes E F D S as directions, Tab and LeftShift as confirm, Q and A as back. Release uses the
// same table.
const std::map<std::string, Target>& keyTable() {
  static const std::map<std::string, Target> t = {
      {"Escape", {0, 0}}, {"Up", {0, 1}},        {"Right", {0, 2}}, {"Down", {0, 3}},
      {"Left", {0, 4}},   {"Z", {0, 5}},         {"/", {0, 5}},     {"Enter", {0, 5}},
      {"N", {0, 5}},      {"X", {0, 6}},         {"RightShift", {0, 6}}, {"M", {0, 6}},
      {"E", {1, 1}},      {"F", {1, 2}},         {"D", {1, 3}},     {"S", {1, 4}},
      {"Tab", {1, 5}},    {"LeftShift", {1, 5}}, {"Q", {1, 6}},     {"A", {1, 6}},
  };
  return t;
}

// Pad button names to button numbers; the device comes from the event.
const std::map<std::string, int64_t>& padTable() {
  static const std::map<std::string, int64_t> t = {
      {"Start", 0}, {"Back", 0}, {"Up", 1}, {"Right", 2}, {"Down", 3},
      {"Left", 4},  {"A", 5},    {"X", 5},  {"B", 6},     {"Y", 6},
  };
  return t;
}

// Compared against e.N; any one of these bits makes the key a command key.
constexpr int kModifiers = 0x2 | 0x4 | 0x8;  // control, alt, super

}  // namespace

void Lorrik::emit(lorrik::Event ev) {
  if (OnEvent) OnEvent(&ev);
}

void Lorrik::Event(dorvat::Event e) {
  using namespace dorvat;
  switch (e.Type) {
    case kMousePress:
    case kMouseRelease:
    case kPointerMove: {
      const char* type = e.Type == kMousePress ? kDown : e.Type == kMouseRelease ? kUp : kMotion;
      // Only the two low bits, kMouseLeft and kMouseRight, are passed on.
      emit({type, 0, e.X, e.Y, e.Value & 3});
      return;
    }
    case kKeyPress: {
      bool mod = (e.N & kModifiers) != 0;
      // The toggle swallows the key, so a modifier with Enter gives neither text nor a confirm
      // press.
      if (mod && (e.Data == "F" || e.Data == "Enter")) {
        if (gfx) gfx->Fullscreen = !gfx->Fullscreen;
        return;
      }
      // setErr makes Err() return this error, and ExitStatus recognises it through quit_; a
      // modified Q therefore never reaches device 1's back button.
      if (mod && e.Data == "Q") {
        auto q = platform::errors::New("quit");
        quit_ = q;
        setErr(q);
        return;
      }
      // These checks don't return, so Enter emits text 10 and then device 0's confirm press, and
      // F5 only emits a reset.
      if ((mod && e.Data == "R") || e.Data == "F5") emit({kReset});
      if (e.Data == "Enter") emit({kText, 0, 0, 0, 10});
      if (e.Data == "Backspace") emit({kText, 0, 0, 0, 8});
      auto row = keyTable().find(e.Data);
      if (row != keyTable().end()) emit({kJoyDown, row->second.device, 0, 0, row->second.button});
      return;
    }
    case kKeyRelease: {
      auto row = keyTable().find(e.Data);
      if (row != keyTable().end()) emit({kJoyUp, row->second.device, 0, 0, row->second.button});
      return;
    }
    case kCharTyped:
      // Only the first byte is sent, so a multi-byte UTF-8 character arrives as its lead byte.
      if (!e.Data.empty()) emit({kText, 0, 0, 0, int64_t(static_cast<unsigned char>(e.Data[0]))});
      return;
    case kScrolled:
      // The platform's Y is negated before it is passed on.
      emit({kScroll, 0, e.X, -e.Y, 0});
      return;
    case kPadPress:
    case kPadRelease: {
      auto row = padTable().find(e.Data);
      // The device number is passed through unchanged.
      if (row != padTable().end()) emit({e.Type == kPadPress ? kJoyDown : kJoyUp, e.Device, 0, 0, row->second});
      return;
    }
    default:
      return;  // close, iconify and restore are the loop's
  }
}

}  // namespace lorrik
