/*
 * Checks how platform input becomes engine input. GLFW-style callbacks on a dorvat Gfx queue
 * dorvat events, and Poll drains that queue. Lorrik's Event method then turns each one into zero
 * or more lorrik Events handed to OnEvent, or into side effects such as flipping Fullscreen or
 * setting the quit error. Gfx objects come from NewGfx, but no window is opened and GLFW is not
 * started, so the tests call the callbacks, view fitting and pad tracking directly.
 */
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include "lorrik/dorvat/gfx.h"
#include "lorrik/dorvat/keys.h"
#include "lorrik/engine.h"
#include "lorrik/events.h"

namespace dorvat = lorrik::dorvat;
using lorrik::Event;

namespace {

// Builds a dorvat event with the fields most cases set: N carries the modifier bits, and Value
// carries the key, button or pad code.
dorvat::Event pe(int type, std::string data = "", int mods = 0, int64_t value = 0) {
  dorvat::Event e;
  e.Type = type;
  e.Data = std::move(data);
  e.N = mods;
  e.Value = value;
  return e;
}

// An engine with a window description (never opened) and a recorder.
struct Translate : ::testing::Test {
  void SetUp() override {
    engine = lorrik::New(nullptr);
    engine->gfx = dorvat::NewGfx(768, 768, "Lorrik");
    // OnEvent copies every engine event into got, so a test sees exactly what one platform event
    // produced.
    engine->OnEvent = [this](Event* e) { got.push_back(*e); };
  }
  std::vector<Event> run(dorvat::Event e) {
    // Clearing first means each call returns only the events of the one platform event it passes.
    got.clear();
    engine->Event(std::move(e));
    return got;
  }
  std::shared_ptr<lorrik::Lorrik> engine;
  std::vector<Event> got;
};

// Modifier bits as these tests put them in N; the caps-lock case checks that kCaps changes
// nothing.
constexpr int kShift = 0x1, kCtrl = 0x2, kAlt = 0x4, kSuper = 0x8, kCaps = 0x10;

}  // namespace

TEST_F(Translate, PlatformEventsToEngineEvents) {
  struct Case {
    const char* name;
    dorvat::Event in;
    std::vector<Event> want;
  };
  dorvat::Event motion = pe(dorvat::kPointerMove);
  motion.X = 3.5, motion.Y = -4;
  dorvat::Event scroll = pe(dorvat::kScrolled);
  scroll.X = 1, scroll.Y = -2;  // the callback negated GLFW's y
  dorvat::Event pad = pe(dorvat::kPadPress, "Start", 0, GLFW_GAMEPAD_BUTTON_START);
  pad.Device = 2;
  dorvat::Event padBack = pe(dorvat::kPadRelease, "Back", 0, GLFW_GAMEPAD_BUTTON_BACK);
  padBack.Device = 3;
  dorvat::Event padY = pe(dorvat::kPadPress, "Y", 0, GLFW_GAMEPAD_BUTTON_Y);
  padY.Device = 1;

  // For pad cases the second wanted field matches the event's Device, and the third and fourth
  // carry pointer or scroll amounts. Note that scroll's y of -2 comes out as 2, mouse code 4 maps
  // to 0, Ctrl and Shift leave Z unchanged, and R only gives reset with Ctrl or Super.
  const std::vector<Case> cases = {
      {"Z", pe(dorvat::kKeyPress, "Z"), {{"joydown", 0, 0, 0, 5}}},
      {"Shift+Z", pe(dorvat::kKeyPress, "Z", kShift), {{"joydown", 0, 0, 0, 5}}},
      {"caps lock is no modifier", pe(dorvat::kKeyPress, "Q", kCaps), {{"joydown", 1, 0, 0, 6}}},
      {"Q alone", pe(dorvat::kKeyPress, "Q"), {{"joydown", 1, 0, 0, 6}}},
      {"slash", pe(dorvat::kKeyPress, "/"), {{"joydown", 0, 0, 0, 5}}},
      {"LeftShift", pe(dorvat::kKeyPress, "LeftShift"), {{"joydown", 1, 0, 0, 5}}},
      {"release F", pe(dorvat::kKeyRelease, "F", kCtrl), {{"joyup", 1, 0, 0, 2}}},
      {"release R", pe(dorvat::kKeyRelease, "R"), {}},
      {"Enter", pe(dorvat::kKeyPress, "Enter"), {{"text", 0, 0, 0, 10}, {"joydown", 0, 0, 0, 5}}},
      {"Backspace", pe(dorvat::kKeyPress, "Backspace"), {{"text", 0, 0, 0, 8}}},
      {"Ctrl+R", pe(dorvat::kKeyPress, "R", kCtrl), {{"reset"}}},
      {"Super+R", pe(dorvat::kKeyPress, "R", kSuper), {{"reset"}}},
      {"R alone", pe(dorvat::kKeyPress, "R"), {}},
      {"F5", pe(dorvat::kKeyPress, "F5"), {{"reset"}}},
      {"Shift+F5", pe(dorvat::kKeyPress, "F5", kShift), {{"reset"}}},
      {"Ctrl+Z", pe(dorvat::kKeyPress, "Z", kCtrl), {{"joydown", 0, 0, 0, 5}}},
      {"left button", pe(dorvat::kMousePress, "", 0, 1), {{"down", 0, 0, 0, 1}}},
      {"right button up", pe(dorvat::kMouseRelease, "", 0, 2), {{"up", 0, 0, 0, 2}}},
      {"middle button", pe(dorvat::kMousePress, "", 0, 4), {{"down", 0, 0, 0, 0}}},
      {"motion", motion, {{"motion", 0, 3.5, -4, 0}}},
      {"scroll", scroll, {{"scroll", 0, 1, 2, 0}}},
      {"ascii", pe(dorvat::kCharTyped, "a"), {{"text", 0, 0, 0, 97}}},
      {"e acute", pe(dorvat::kCharTyped, "\xc3\xa9"), {{"text", 0, 0, 0, 195}}},
      {"pad Start", pad, {{"joydown", 2, 0, 0, 0}}},
      {"pad Back up", padBack, {{"joyup", 3, 0, 0, 0}}},
      {"pad Y", padY, {{"joydown", 1, 0, 0, 6}}},
      {"close", pe(dorvat::kCloseRequest), {}},
      {"iconify", pe(dorvat::kIconified), {}},
      {"restore", pe(dorvat::kRestored), {}},
  };
  for (const auto& c : cases) EXPECT_EQ(run(c.in), c.want) << c.name;
  // None of these inputs may set an error or switch to full screen.
  EXPECT_FALSE(engine->Err());
  EXPECT_FALSE(engine->gfx->Fullscreen);
}

// Ctrl+F and Alt+Enter each flip Fullscreen and give no engine event, while plain Enter above gave
// text and joydown.
TEST_F(Translate, FullScreenKeysToggleAndGiveNothing) {
  EXPECT_TRUE(run(pe(dorvat::kKeyPress, "F", kCtrl)).empty());
  EXPECT_TRUE(engine->gfx->Fullscreen);
  EXPECT_TRUE(run(pe(dorvat::kKeyPress, "Enter", kAlt)).empty());
  EXPECT_FALSE(engine->gfx->Fullscreen);
  EXPECT_FALSE(engine->Err());
}

// Ctrl+Q sets the engine's error to quit. ExitStatus maps that exact error to 0 even when it is
// wrapped, and maps an empty error to 0. A separately made error with the same text, or an error
// given to another engine, maps to 1.
TEST_F(Translate, QuitKeyEndsWithStatusZeroOtherErrorsWithOne) {
  EXPECT_TRUE(run(pe(dorvat::kKeyPress, "Q", kCtrl)).empty());
  auto err = engine->Err();
  ASSERT_TRUE(err);
  EXPECT_EQ(err.Text(), "quit");
  auto printed = platform::errors::Wrap(err, "error during Dorvat.Run(Lorrik)");
  EXPECT_EQ(printed.Text(), "error during Dorvat.Run(Lorrik): quit");
  EXPECT_EQ(engine->ExitStatus(printed), 0);
  EXPECT_EQ(engine->ExitStatus({}), 0);
  // Same text, but not the quit key's error: a failure.
  EXPECT_EQ(engine->ExitStatus(platform::errors::New("quit")), 1);
  EXPECT_EQ(engine->ExitStatus(platform::errors::Wrap(platform::errors::New("x"), "error in gfx.Init")), 1);
  auto fresh = lorrik::New(nullptr);
  EXPECT_EQ(fresh->ExitStatus(platform::errors::New("panic in Run: boom")), 1);
}

// Callbacks only push onto the queue, and Poll without GLFW just drains it, so twelve calls give
// eleven events, with the repeat dropped. With the area -128..128 over a 768-pixel cursor rect, 3
// pixels make a unit and y is flipped: pixel (0, 0) is (-128, 128), and (384, 192) is (384/3 -
// 128, 128 - 192/3) = (0, 64).
TEST(Callbacks, PlatformEventsFromWindowCallbacks) {
  auto g = dorvat::NewGfx(768, 768, "Lorrik");
  g->CoordsSet(-128, -128, 256, 256);
  g->Cursor = {0, 0, 768, 768};
  g->updateView();

  g->keyCallback(GLFW_KEY_ESCAPE, 9, GLFW_PRESS, kCtrl);
  g->keyCallback(GLFW_KEY_ESCAPE, 9, GLFW_REPEAT, 0);  // repeats give nothing
  g->keyCallback(GLFW_KEY_PAGE_UP, 0, GLFW_RELEASE, 0);
  g->mouseButtonCallback(1, GLFW_PRESS, 0);
  g->mouseButtonCallback(64, GLFW_RELEASE, 0);
  g->cursorPosCallback(0, 0);
  g->cursorPosCallback(384, 192);
  g->scrollCallback(0.5, 1);
  g->charModsCallback(0xe9, kShift);
  g->closeCallback();
  g->iconifyCallback(1);
  g->iconifyCallback(0);
  auto es = g->Poll();  // GLFW not started: only the queue is taken
  ASSERT_EQ(es.size(), 11u);
  EXPECT_EQ(es[0].Type, dorvat::kKeyPress);
  EXPECT_EQ(es[0].Data, "Escape");
  EXPECT_EQ(es[0].Value, GLFW_KEY_ESCAPE);
  EXPECT_EQ(es[0].N, kCtrl);
  EXPECT_EQ(es[1].Type, dorvat::kKeyRelease);
  EXPECT_EQ(es[1].Data, "PageUp");
  // GLFW button 1 is reported as 2, and the unlisted button 64 as 0.
  EXPECT_EQ(es[2].Value, 2);
  EXPECT_EQ(es[3].Type, dorvat::kMouseRelease);
  EXPECT_EQ(es[3].Value, 0);
  EXPECT_EQ(es[4].X, -128);  // top left corner
  EXPECT_EQ(es[4].Y, 128);
  EXPECT_EQ(es[5].X, 0);
  EXPECT_EQ(es[5].Y, 64);
  EXPECT_EQ(es[6].X, 0.5);
  // scrollCallback negates y, so 1 becomes -1.
  EXPECT_EQ(es[6].Y, -1);
  EXPECT_EQ(es[7].Data, "\xc3\xa9");
  EXPECT_EQ(es[7].N, kShift);
  EXPECT_EQ(es[8].Type, dorvat::kCloseRequest);
  EXPECT_EQ(es[9].Type, dorvat::kIconified);
  EXPECT_EQ(es[10].Type, dorvat::kRestored);
  EXPECT_TRUE(g->Poll().empty());
}

// padChanged compares each device's buttons with what it last saw for that device. A button held
// on first sight counts as a press, and unchanged buttons give nothing. Buttons without a name,
// such as the bumper and guide here, give no event.
TEST(Callbacks, PadChangesGiveNamedButtonsOnly) {
  auto g = dorvat::NewGfx(768, 768, "Lorrik");
  dorvat::PadState s;
  s.buttons[GLFW_GAMEPAD_BUTTON_A] = GLFW_PRESS;  // held when first seen: a press
  s.buttons[GLFW_GAMEPAD_BUTTON_DPAD_LEFT] = GLFW_PRESS;
  s.buttons[GLFW_GAMEPAD_BUTTON_LEFT_BUMPER] = GLFW_PRESS;  // no name, no event
  s.buttons[GLFW_GAMEPAD_BUTTON_GUIDE] = GLFW_PRESS;
  g->padChanged(1, s);
  auto es = g->queue.Poll();
  ASSERT_EQ(es.size(), 2u);
  std::set<std::string> names;
  for (const auto& e : es) {
    EXPECT_EQ(e.Type, dorvat::kPadPress);
    EXPECT_EQ(e.Device, 1);
    names.insert(e.Data);
  }
  EXPECT_EQ(names, (std::set<std::string>{"A", "Left"}));

  g->padChanged(1, s);  // no change, no event
  EXPECT_TRUE(g->queue.Poll().empty());
  s.buttons[GLFW_GAMEPAD_BUTTON_A] = GLFW_RELEASE;
  g->padChanged(1, s);
  es = g->queue.Poll();
  ASSERT_EQ(es.size(), 1u);
  EXPECT_EQ(es[0].Type, dorvat::kPadRelease);
  EXPECT_EQ(es[0].Value, GLFW_GAMEPAD_BUTTON_A);
}

// The key table names 73 GLFW keys but leaves letter keys out, as A shows; the pad table has 10
// buttons.
TEST(Callbacks, KeyNameTable) {
  const auto& t = dorvat::KeyToName();
  EXPECT_EQ(t.size(), 73u);
  EXPECT_EQ(t.at(GLFW_KEY_UNKNOWN), "Unknown");
  EXPECT_EQ(t.at(GLFW_KEY_WORLD_1), "World1");
  EXPECT_EQ(t.at(GLFW_KEY_KP_0), "KP0");
  EXPECT_EQ(t.at(GLFW_KEY_F25), "F25");
  EXPECT_EQ(t.at(GLFW_KEY_MENU), "Menu");
  EXPECT_EQ(t.count(GLFW_KEY_A), 0u);
  EXPECT_EQ(dorvat::GpButtons().size(), 10u);
}

// updateView keeps the logical width or height whole, stretches the other to the frame's shape,
// and centres the result. For 300x900 the width stays 256 and the height becomes 256*900/300 =
// 768, so Y is -384.
TEST(View, FitsTheLogicalAreaAndKeepsItWithoutASize) {
  struct Case {
    int w, h;
    dorvat::Rect want;
  };
  const Case cases[] = {
      {768, 768, {-128, -128, 256, 256}},
      {300, 900, {-128, -384, 256, 768}},
      {768, 1024, {-128, -512.f / 3, 256, 1024.f / 3}},
      {1024, 768, {-512.f / 3, -128, 1024.f / 3, 256}},
  };
  for (const auto& c : cases) {
    auto g = dorvat::NewGfx(768, 768, "Lorrik");
    g->CoordsSet(-128, -128, 256, 256);
    g->Bounds = {0, 0, float(c.w), float(c.h)};
    g->updateView();
    EXPECT_NEAR(g->View.X, c.want.X, 1e-3) << c.w << "x" << c.h;
    EXPECT_NEAR(g->View.Y, c.want.Y, 1e-3) << c.w << "x" << c.h;
    EXPECT_NEAR(g->View.W, c.want.W, 1e-3) << c.w << "x" << c.h;
    EXPECT_NEAR(g->View.H, c.want.H, 1e-3) << c.w << "x" << c.h;
  }

  // A zero-sized frame buffer keeps the last view and places no pointer.
  auto g = dorvat::NewGfx(768, 768, "Lorrik");
  g->CoordsSet(-128, -128, 256, 256);
  g->Bounds = {0, 0, 300, 900};
  g->updateView();
  const dorvat::Rect last = g->View;
  // A zero width or height leaves View at the previous fit, and cursorPosCallback then queues
  // nothing.
  for (auto zero : {dorvat::Rect{0, 0, 0, 0}, dorvat::Rect{0, 0, 500, 0}}) {
    g->Bounds = zero;
    g->Frame = zero;
    g->Cursor = zero;
    g->updateView();
    EXPECT_EQ(g->View, last);
    g->cursorPosCallback(10, 10);
    EXPECT_TRUE(g->queue.Poll().empty());
  }
}

TEST(View, FullScreenStaysOffWithoutAMonitor) {
  // GLFW not started: no primary monitor and no video mode.
  auto g = dorvat::NewGfx(768, 768, "Lorrik");
  // With no monitor, applyFullscreen turns the request back off and leaves isFullscreen false.
  g->Fullscreen = true;
  g->applyFullscreen();
  EXPECT_FALSE(g->Fullscreen);
  EXPECT_FALSE(g->isFullscreen);
}
