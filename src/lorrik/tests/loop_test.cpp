#include "lorrik/dorvat/loop.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace dorvat = lorrik::dorvat;
namespace errors = platform::errors;
using namespace std::chrono_literals;
using platform::clock::Duration;
using platform::clock::Fake;

namespace {

constexpr Duration kInc = 16666666ns;

dorvat::Event ev(int type, std::string data = "") {
  dorvat::Event e;
  e.Type = type;
  e.Data = std::move(data);
  return e;
}

// A State driven by a script: events per pass, the time each tick takes, and
// a log of what the loop called. It ends itself after `passes` passes.
struct FakeState : dorvat::State {
  explicit FakeState(Fake& c) : clock(c) {}
  Fake& clock;
  std::map<int, std::vector<dorvat::Event>> batches;  // pass -> events
  std::map<int, Duration> tickCost;                   // pass -> time the tick takes
  int passes = 1000;
  bool throwInLoop = false;

  int pass = 0;
  std::vector<std::string> log;
  std::vector<Duration> starts, ts;
  errors::Error err;

  errors::Error Err() override {
    if (!err && pass >= passes) return errors::New("stop");
    return err;
  }
  void Event(dorvat::Event e) override {
    log.push_back("event " + std::to_string(e.Type) + e.Data);
    if (e.Data == "quit") err = errors::New("quit");
  }
  void Loop(Duration t) override {
    log.push_back("loop");
    starts.push_back(clock.Now());
    ts.push_back(t);
    if (throwInLoop) throw std::runtime_error("boom");
    auto c = tickCost.find(pass);
    if (c != tickCost.end()) clock.Advance(c->second);
  }
  void Paint() override { log.push_back("paint"); }
  std::vector<dorvat::Event> Poll() override {
    pass++;
    auto b = batches.find(pass);
    return b == batches.end() ? std::vector<dorvat::Event>{} : b->second;
  }
};

}  // namespace

TEST(Loop, CloseRequestEndsBeforeLaterEventsAndTheTick) {
  Fake clock;
  FakeState s(clock);
  s.batches[2] = {ev(dorvat::kKeyPress, "Z"), ev(dorvat::kCloseRequest), ev(dorvat::kKeyPress, "X")};
  auto err = dorvat::run(s, 60, clock);
  EXPECT_FALSE(err) << err.Text();
  std::vector<std::string> want = {"loop", "paint", "event 7Z", "event 4"};
  EXPECT_EQ(s.log, want);
}

TEST(Loop, QuitErrorLetsTheFrameFinish) {
  Fake clock;
  FakeState s(clock);
  s.batches[1] = {ev(dorvat::kKeyPress, "quit"), ev(dorvat::kKeyPress, "A")};
  auto err = dorvat::run(s, 60, clock);
  EXPECT_EQ(err.Text(), "quit");
  std::vector<std::string> want = {"event 7quit", "event 7A", "loop", "paint"};
  EXPECT_EQ(s.log, want);
  ASSERT_EQ(clock.sleeps.size(), 1u);  // the frame's sleep ran too
}

TEST(Loop, IconifiedFramesTickAtTheSameRateWithoutPainting) {
  Fake clock;
  FakeState s(clock);
  s.passes = 5;
  s.batches[2] = {ev(dorvat::kIconified)};
  s.batches[4] = {ev(dorvat::kRestored)};
  dorvat::run(s, 60, clock);
  std::vector<std::string> want = {"loop", "paint", "event 5", "loop", "loop", "event 6", "loop", "paint",
                                   "loop", "paint"};
  EXPECT_EQ(s.log, want);
  // After the first two passes (the schedule starts due), one step apart.
  for (size_t i = 2; i < s.starts.size(); i++) EXPECT_EQ(s.starts[i] - s.starts[i - 1], kInc) << i;
}

TEST(Loop, ScheduleAfterLongPasses) {
  struct Case {
    const char* name;
    Duration cost;                  // time the tick of pass 4 takes
    std::vector<Duration> gaps;     // start of pass i+1 minus start of pass i, from pass 4 on
  };
  const Case cases[] = {
      // More than a step behind: the schedule starts afresh from the end of
      // the long pass, with no burst of catch-up frames after it.
      {"three steps", 3 * kInc, {3 * kInc, 0ns, kInc, kInc, kInc}},
      // Less than a step behind: the lag is made up without sleeping.
      {"one and a half steps", kInc * 3 / 2, {kInc * 3 / 2, kInc / 2, kInc, kInc, kInc}},
  };
  for (const auto& c : cases) {
    Fake clock;
    FakeState s(clock);
    s.passes = 9;
    s.tickCost[4] = c.cost;
    dorvat::run(s, 60, clock);
    ASSERT_EQ(s.starts.size(), 9u) << c.name;
    for (size_t i = 0; i < c.gaps.size(); i++)
      EXPECT_EQ(s.starts[4 + i] - s.starts[3 + i], c.gaps[i]) << c.name << " gap " << i;
    EXPECT_EQ(s.ts[4], c.cost) << c.name;  // the next tick is told how long the last took
  }
}

TEST(Loop, ClockGoingBackAndVeryLongTicks) {
  Fake clock;
  FakeState s(clock);
  s.passes = 6;
  s.tickCost[2] = -1s;  // the clock goes back: the due time lies far ahead
  s.tickCost[4] = 2s;
  dorvat::run(s, 60, clock);
  ASSERT_EQ(s.ts.size(), 6u);
  EXPECT_EQ(clock.sleeps[1], kInc);  // pulled back to one step
  EXPECT_EQ(s.ts[2], 0ns);           // a start earlier than the last one
  EXPECT_EQ(s.ts[4], 1s);            // capped at a second
}

TEST(Loop, SafeTurnsAnExceptionIntoAPanicWithItsStack) {
  Fake clock;
  FakeState s(clock);
  s.throwInLoop = true;
  auto err = dorvat::Run(s, 60, clock);
  ASSERT_TRUE(err);
  const std::string prefix = "panic in Run: boom: ";
  EXPECT_EQ(err.Text().substr(0, prefix.size()), prefix);
  EXPECT_NE(err.Text().find('\n', prefix.size()), std::string::npos);  // the stack spans lines

  auto other = dorvat::Safe("Run", []() -> errors::Error { throw 7; });
  EXPECT_EQ(other.Text().rfind("panic in Run: unknown exception: ", 0), 0u);
  auto fine = dorvat::Safe("Run", [] { return errors::New("plain"); });
  EXPECT_EQ(fine.Text(), "plain");
}
