/*
 * Drives the input state with hand-built events and checks the repeat timing, per-device keys,
 * mouse and wheel presses, Clear, and the motion and text fields. The fixture wipes every global
 * before each test because the state outlives a single test. The run helper reproduces the order
 * of a frame: events, then the read, then Tick.
 */
#include "ui/dev/dev.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using lorrik::Event;
namespace dev = ui::dev;

class Input : public ::testing::Test {
 protected:
  void SetUp() override {
    dev::btn().clear();
    dev::btnc().clear();
    dev::btnp().clear();
    dev::CH.clear();
    dev::MM = false;
    dev::MX = dev::MY = 0;
  }

  // Plays ticks 0 to n-1: each tick's events first, then the reading, then
  // the end of the tick, as the frame loop does. Returns the ticks in which
  // BTNP(code) held.
  std::vector<int> run(const std::multimap<int, Event>& script, int n, int64_t code) {
    std::vector<int> pressed;
    for (int tick = 0; tick < n; tick++) {
      auto [from, to] = script.equal_range(tick);
      for (auto it = from; it != to; ++it) dev::Event(it->second);
      if (dev::BTNP(code)) pressed.push_back(tick);
      dev::Tick();
    }
    return pressed;
  }
};

// The field order is type, device, x, y, value, matching what Event reads: Device, X, Y and Value.
Event joy(const char* type, int64_t device, int64_t value) { return {type, device, 0, 0, value}; }
Event mouse(const char* type, int64_t bits) { return {type, 0, 0, 0, bits}; }
Event scroll(double y) { return {"scroll", 0, 0, y, 0}; }

TEST_F(Input, HeldButtonRepeatsFromItsThirtiethTickEveryEighth) {
  auto got = run({{0, joy("joydown", 2, dev::RIGHT)}}, 60, dev::RIGHT);
  // The press is seen in tick 0. The count reaches 30 at the end of tick 29, so the first repeat
  // appears in tick 30 and then every 8 ticks after it.
  EXPECT_EQ(got, (std::vector<int>{0, 30, 38, 46, 54}));
  // Key 22 is device 2 * BUTTONS plus RIGHT, and 60 Ticks leave its count at 60.
  EXPECT_EQ(dev::btn()[22], true);
  EXPECT_EQ(dev::btnc()[22], 60);
}

TEST_F(Input, ReleaseStopsTheRepeat) {
  auto got = run({{0, joy("joydown", 0, dev::UP)}, {40, joy("joyup", 0, dev::UP)}}, 100, dev::UP);
  // The release arrives in tick 40, before 46, the next repeat. Release also sets the count back
  // to the 0 it carries.
  EXPECT_EQ(got, (std::vector<int>{0, 30, 38}));
  EXPECT_EQ(dev::btnc()[1], 0);
}

TEST_F(Input, PressCountsOnAnyDeviceForOneTick) {
  dev::Event(joy("joydown", 1, 5));
  // Device 1 and code 5 give key 15, and BTNP finds it by scanning every device.
  EXPECT_TRUE(dev::btnp()[15]);
  EXPECT_TRUE(dev::BTNP(dev::A));
  EXPECT_FALSE(dev::BTNP(dev::B));
  dev::Tick();
  EXPECT_FALSE(dev::BTNP(dev::A));
  EXPECT_TRUE(dev::btn()[15]);
}

TEST_F(Input, MouseButtonsNeverRepeat) {
  // Left held for 2000 ticks, right clicked once and let go.
  auto left = run({{0, mouse("down", 1)}, {2000, mouse("up", 1)}}, 2100, dev::A);
  // The left count starts at NO_REPEAT, so even 2000 ticks of holding leave it far below 30.
  EXPECT_EQ(left, (std::vector<int>{0}));
  auto right = run({{3, mouse("down", 2)}, {4, mouse("up", 2)}}, 200, dev::B);
  EXPECT_EQ(right, (std::vector<int>{3}));
  // Both bits at once press both.
  dev::Event(mouse("down", 3));
  EXPECT_TRUE(dev::BTNP(dev::A));
  EXPECT_TRUE(dev::BTNP(dev::B));
}

TEST_F(Input, ClickPressesOnceEvenWithinOneTick) {
  // The down and the up arrive in the same tick, and the release leaves the pressed flag set until
  // Tick.
  auto got = run({{5, mouse("down", 1)}, {5, mouse("up", 1)}}, 100, dev::A);
  EXPECT_EQ(got, (std::vector<int>{5}));
  EXPECT_FALSE(dev::btn()[dev::A]);
}

TEST_F(Input, ScrollPressesForOneTickAndIsLetGo) {
  // 0.5 and -0.9 lie strictly between -1 and 1, so neither presses a wheel key.
  auto up = run({{0, scroll(1)}, {1, scroll(0.5)}, {2, scroll(-0.9)}}, 5, dev::SUP);
  EXPECT_EQ(up, (std::vector<int>{0}));
  EXPECT_FALSE(dev::btn()[dev::SUP]);  // released at the end of its tick
  auto down = run({{1, scroll(-2)}, {3, scroll(-1)}}, 5, dev::SDOWN);
  // -2 and -1 are both at most -1, and each press is released at the end of its own tick.
  EXPECT_EQ(down, (std::vector<int>{1, 3}));
  // However long the game runs, a single scroll never comes back.
  EXPECT_EQ(run({{0, scroll(3)}}, 3000, dev::SUP), (std::vector<int>{0}));
}

TEST_F(Input, ClearForgetsPressesButKeepsHeldButtons) {
  dev::Event(joy("joydown", 0, dev::LEFT));
  dev::Event({"text", 0, 0, 0, 'x'});
  dev::Clear();
  EXPECT_FALSE(dev::BTNP(dev::LEFT));
  EXPECT_TRUE(dev::CH.empty());
  EXPECT_TRUE(dev::MM);
  EXPECT_TRUE(dev::btn()[dev::LEFT]);
  // The held button keeps counting and repeats on time.
  std::vector<int> got;
  for (int tick = 0; tick < 40; tick++) {
    if (dev::BTNP(dev::LEFT)) got.push_back(tick);
    dev::Tick();
  }
  // Clear drops only the pressed flag, while the count stays 0. The button therefore repeats at 30
  // and 38, as if it had been pressed in tick 0.
  EXPECT_EQ(got, (std::vector<int>{30, 38}));
}

TEST_F(Input, MotionAndText) {
  dev::Event({"motion", 0, 10, -20, 0});
  dev::Event({"motion", 0, 3.5, 4.5, 0});
  dev::Event({"text", 0, 0, 0, 10});
  dev::Event({"text", 0, 0, 0, 8});
  EXPECT_EQ(dev::MX, 3.5);
  EXPECT_EQ(dev::MY, 4.5);
  EXPECT_TRUE(dev::MM);
  EXPECT_EQ(dev::CH, (std::vector<int64_t>{10, 8}));
  dev::Tick();
  EXPECT_FALSE(dev::MM);
  EXPECT_TRUE(dev::CH.empty());
  // Tick leaves the mouse position alone.
  EXPECT_EQ(dev::MX, 3.5);
}

TEST_F(Input, OtherEventsChangeNothing) {
  // Unknown types fall through every branch of Event.
  dev::Event({"reset", 0, 1, 1, 5});
  dev::Event({"bogus", 1, 1, 1, 5});
  EXPECT_TRUE(dev::btn().empty());
  EXPECT_TRUE(dev::btnp().empty());
  EXPECT_FALSE(dev::MM);
  EXPECT_TRUE(dev::CH.empty());
}

}  // namespace
