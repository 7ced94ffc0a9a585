/*
 * Tests the action states against a small galaxy that the Runner fixture builds anew: four stars
 * linked in a chain and the player at star 1. Fake actions record each Lerp, Draw and Zoom, and
 * can log their lerps in order. This lets the tests check which action gets the focus, the batch
 * length, the frame timing on one shared clock, the cancel-flight button and its effect when the
 * batch ends, and the interrupt's wait for "continue". The last part presses each button with each
 * kind of input to check that it acts as a back button and that the other inputs do nothing.
 */
#include "states/action/action.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "actions/fly/fly.h"
#include "actions/progress/progress.h"
#include "gfx/tests/engine_fixture.h"
#include "logic/flight/flight.h"
#include "lorrik/events.h"
#include "models/tests/put.h"
#include "ui/dev/dev.h"

namespace {

using states::action::InterruptState;

// An action that writes what is done to it into a shared log.
struct Log {
  std::vector<std::string> lines;
  void add(const std::string& s) { lines.push_back(s); }
};

// A scripted action: About returns the fields it was given, and lerps, draws and zooms record what
// the state did to it.
class Fake : public models::Action {
 public:
  Fake(Log* log, std::string name, models::About ab) : log_(log), name_(std::move(name)), ab_(ab) {}
  models::About About() override { return ab_; }
  void Draw(double t) override { draws.push_back(t); }
  void Lerp(double t) override {
    lerps.push_back(t);
    if (log_) log_->add(name_ + " lerp " + std::to_string(t));
  }
  void Zoom() override { zooms++; }
  std::vector<double> lerps, draws;
  int zooms = 0;

 private:
  Log* log_;
  std::string name_;
  models::About ab_;
};

// The About gets an empty name and 0 in its fourth field, which these tests do not vary.
std::shared_ptr<Fake> fake(Log* log, const std::string& name, int64_t actorN, int64_t at,
                           double duration) {
  return std::make_shared<Fake>(log, name, models::About{"", actorN, at, 0, duration});
}

class Runner : public gfx::testing::EngineTest {
 protected:
  // Stars 1 to 4 sit 100 apart on a line and are linked 1-2-3-4; the player, item 10, is an actor
  // at star 1, which it has visited.
  void SetUp() override {
    g = models::NewGame();
    EngineTest::SetUp();
    ui::dev::Clear();
    ui::dev::Tick();
    for (int64_t n : {1, 2, 3, 4}) {
      auto s = add(n, 100.0 * double(n), 0, 5);
      s->IsLocation = true;
    }
    g->Items[1]->Routes = {2};
    g->Items[2]->Routes = {1, 3};
    g->Items[3]->Routes = {2, 4};
    g->Items[4]->Routes = {3};
    player = add(10, 100, 0, 1);
    player->IsActor = true;
    player->AtLocation = 1;
    player->Visited[1] = true;
    g->Player = 10;
  }
  void TearDown() override {
    ui::dev::Clear();
    EngineTest::TearDown();
  }
  models::ItemP add(int64_t n, double x, double y, double r) {
    return models::testing::PutItem(*g, n, x, y, r, 1);
  }
  // Frames of dt until next is called, at most limit; the count of frames.
  int play(states::action::ActionState& run, double dt, bool& done, int limit = 1000) {
    int frames = 0;
    while (!done && frames < limit) {
      run.Loop(dt);
      frames++;
    }
    return frames;
  }
  // SetUp replaces this game; the tests that loop over inputs call SetUp again to get a fresh one
  // for each input.
  models::GameP g = models::NewGame();
  models::ItemP player;
};

TEST_F(Runner, FocusAndLength) {
  struct Case {
    const char* name;
    std::vector<models::About> batch;
    int focus;  // index into batch, -1 none
    double maxT;
  };
  // Actor 10 is the player at star 1. In the fourth case the trade at the player's star takes the
  // focus first, and its duration 0 leaves the length at 1; the rival's flight then finds a focus
  // already set. In the fifth case the flight comes first and sets 5, and the player's trade takes
  // the focus without changing the length.
  const Case cases[] = {
      {"nobody's action at the player's star", {{"battle", 30, 3, 0, 8}}, -1, 1},
      {"a hop of the player", {{"flying", 10, 1, 2, 5}}, 0, 5},
      {"a long battle at the player's star", {{"battle", 30, 1, 0, 8}}, 0, 5},
      {"the player's trade before a rival's flight from here",
       {{"", 10, 1, 0, 0}, {"flying", 30, 1, 2, 5}}, 0, 1},
      {"a rival's flight from here before the player's trade",
       {{"flying", 30, 1, 2, 5}, {"", 10, 1, 0, 0}}, 1, 5},
      {"a later action of the player lowers the length",
       {{"", 10, 1, 0, 4}, {"", 10, 1, 0, 3}}, 1, 3},
      {"the first action at the player's star keeps the focus",
       {{"", 30, 1, 0, 2}, {"", 31, 1, 0, 3}}, 0, 2},
  };
  for (const Case& c : cases) {
    std::vector<models::ActionP> todo;
    for (const auto& ab : c.batch) todo.push_back(std::make_shared<Fake>(nullptr, "", ab));
    auto run = states::action::NewState(g.get(), [] {}, todo);
    // Before rebuild the length is the constructor's 1.
    EXPECT_EQ(run->maxT, 1) << c.name;
    run->rebuild();
    EXPECT_EQ(run->focus, c.focus < 0 ? nullptr : todo[size_t(c.focus)]) << c.name;
    EXPECT_EQ(run->maxT, c.maxT) << c.name;
    EXPECT_TRUE(run->menu->items.empty()) << c.name;

    // A non-default Scale shows whether the default camera ran, since that camera sets it to 0.032
    // here.
    g->Scale = 7;
    run->Draw({-128, -128, 256, 256});
    if (c.focus < 0) {
      EXPECT_EQ(g->Scale, 0.032) << c.name;  // the overview camera
    } else {
      EXPECT_EQ(static_cast<Fake*>(todo[size_t(c.focus)].get())->zooms, 1) << c.name;
    }
    for (const auto& a : todo) EXPECT_EQ(static_cast<Fake*>(a.get())->draws.size(), 1u);
    // Draw pops everything it pushes.
    EXPECT_EQ(gfx::StackDepth(), 0);
  }
}

TEST_F(Runner, Timing) {
  // The first frame applies the start and adds 1/60 s; later frames use the
  // time before their own; the frame reaching the end applies it, then next.
  Log log;
  bool done = false;
  auto a = fake(&log, "a", 10, 1, 0.5);
  auto b = fake(&log, "b", 30, 2, 0);
  auto run = states::action::NewState(g.get(), [&] {
    log.add("next");
    done = true;
  }, {a, b});
  run->rebuild();
  EXPECT_EQ(run->maxT, 1);
  const double dt = 0.25;
  int frames = play(*run, dt, done);
  EXPECT_EQ(frames, 4);  // 1/60 + 4 * 0.25 >= 1 > 1/60 + 3 * 0.25
  double t1 = 1.0 / 60 + dt, t2 = t1 + dt, t3 = t2 + dt;
  std::vector<double> want{0, t1, t2, t3, 1};
  ASSERT_EQ(a->lerps.size(), want.size());
  for (size_t i = 0; i < want.size(); i++) EXPECT_DOUBLE_EQ(a->lerps[i], want[i]) << i;
  EXPECT_EQ(b->lerps, a->lerps);  // one clock for the whole batch
  ASSERT_GE(log.lines.size(), 3u);
  // The final lerps come before next, in batch order.
  EXPECT_EQ(log.lines[log.lines.size() - 3], "a lerp 1.000000");
  EXPECT_EQ(log.lines[log.lines.size() - 2], "b lerp 1.000000");
  EXPECT_EQ(log.lines.back(), "next");
}

TEST_F(Runner, LongFramesEndEarly) {
  struct Case {
    double duration, dt;
    int frames;
  };
  // rebuild clamps the length to [1, 5]. Duration 0 gives 1 s, one frame of 1 s. Durations 5 and 8
  // give 5 s, five frames. At dt 0.3, 1/60 + 17 * 0.3 >= 5 > 1/60 + 16 * 0.3.
  for (Case c : {Case{0, 1.0, 1}, Case{5, 1.0, 5}, Case{8, 1.0, 5}, Case{5, 0.3, 17}}) {
    bool done = false;
    auto a = fake(nullptr, "a", 10, 1, c.duration);
    auto run = states::action::NewState(g.get(), [&] { done = true; }, {a});
    run->rebuild();
    EXPECT_EQ(play(*run, c.dt, done), c.frames) << c.duration << " " << c.dt;
    EXPECT_EQ(a->lerps.front(), 0);
    EXPECT_EQ(a->lerps.back(), 1);
  }
}

TEST_F(Runner, BeggingAloneLastsOneSecondAndPaysOnce) {
  int paid = 0;
  bool done = false;
  // A progress action of the player; paid counts calls of its callback, which must happen once
  // over the whole 1 s batch.
  auto beg = actions::progress::NewAction(g.get(), 10, "begging", [&] { paid++; });
  auto run = states::action::NewState(g.get(), [&] { done = true; }, {beg});
  run->rebuild();
  EXPECT_EQ(run->focus, beg);
  EXPECT_EQ(play(*run, 0.1, done), 10);  // 1/60 + 10 * 0.1 >= 1
  EXPECT_EQ(paid, 1);
}

TEST_F(Runner, CancelFlightOnlyWhileAHopFollows) {
  struct Case {
    std::vector<int64_t> path;
    int64_t pathN;
    bool offered;
  };
  // Offered while path size - 2 > PathN: 4 - 2 = 2 exceeds 0 and 1 but not 2. A two-star path
  // gives 0, which never exceeds PathN, and the largest PathN checks that the comparison stays
  // signed.
  for (Case c : {Case{{1, 2, 3, 4}, 0, true}, Case{{1, 2, 3, 4}, 1, true},
                 Case{{1, 2, 3, 4}, 2, false}, Case{{1, 2}, 0, false},
                 Case{{1, 2}, std::numeric_limits<int64_t>::max(), false}}) {
    player->Path = c.path;
    player->PathN = c.pathN;
    player->IsFlying = true;
    auto run = states::action::NewState(g.get(), [] {},
                                        {actions::fly::NewAction(g.get(), 10)});
    run->rebuild();
    ASSERT_EQ(run->menu->items.size(), c.offered ? 1u : 0u);
    if (!c.offered) continue;
    EXPECT_EQ(run->menu->items[0].Text, "cancel flight");
    EXPECT_TRUE(run->menu->items[0].Back);
    EXPECT_EQ(run->menu->items[0].Color, 0x555555);
  }
  player->IsFlying = false;
  auto run = states::action::NewState(g.get(), [] {}, {});
  run->rebuild();
  EXPECT_TRUE(run->menu->items.empty());
}

TEST_F(Runner, CancelledFlightEndsAtTheStarJustReached) {
  // Item 20 has SwarmTo set to the player, and the test checks that it stops flying with the
  // player.
  auto ship = add(20, 90, 0, 2);
  ship->SwarmTo = 10;
  ASSERT_TRUE(logic::flight::Begin(*g, 10, {1, 2, 3, 4}));
  bool done = false;
  bool flyingAtNext = true;
  auto run = states::action::NewState(g.get(), [&] {
    flyingAtNext = player->IsFlying;
    done = true;
  }, {actions::fly::NewAction(g.get(), 10)});
  run->rebuild();
  EXPECT_EQ(run->maxT, 5);
  g->State = run;
  // One frame first, so the batch is under way before the button is pressed.
  run->Loop(1.0 / 60);
  // The button's own call, as the menu makes it: the menu it sits in is
  // replaced from inside.
  auto cancel = run->menu->items.at(0).Callback;
  cancel();
  EXPECT_TRUE(run->cancelledFlight);
  EXPECT_TRUE(run->menu->items.empty());
  // The rebuild keeps the 5 s length, since maxT is not reset.
  EXPECT_EQ(run->maxT, 5);
  EXPECT_TRUE(player->IsFlying);
  // The flight ends at the batch end before next runs, so next already sees the player landed at
  // star 2.
  play(*run, 1.0 / 60, done);
  EXPECT_FALSE(flyingAtNext);
  EXPECT_FALSE(ship->IsFlying);
  EXPECT_EQ(player->AtLocation, 2);
  EXPECT_TRUE(player->Path.empty());
  // The star where it ended is visited.
  EXPECT_TRUE(player->HasVisited(2));
  EXPECT_EQ(g->Scenes.size(), 1u);
}

// next clears g->State from inside Loop; Loop's own shared pointer keeps the state alive until it
// returns.
TEST_F(Runner, NextMayDropTheRunner) {
  bool done = false;
  g->State = states::action::NewState(g.get(), [&] {
    g->State = nullptr;
    done = true;
  }, {fake(nullptr, "a", 10, 1, 0)});
  static_cast<states::action::ActionState*>(g->State.get())->rebuild();
  for (int i = 0; i < 100 && !done; i++) g->State->Loop(0.5);
  EXPECT_TRUE(done);
  EXPECT_EQ(g->State, nullptr);
}

TEST_F(Runner, InterruptLength) {
  // 0 becomes 1, 3 stays, and 8 is capped at 5. Construction alone leaves the default 1,
  // phaseBegin and no button.
  for (auto [duration, want] : {std::pair{0.0, 1.0}, {3.0, 3.0}, {8.0, 5.0}}) {
    auto a = fake(nullptr, "q", 10, 1, duration);
    auto in = states::action::NewInterrupt(g.get(), [] {}, a);
    EXPECT_EQ(in->maxT, 1);
    in->rebuild();
    EXPECT_EQ(in->maxT, want);
    EXPECT_EQ(in->phase, InterruptState::phaseBegin);
    EXPECT_TRUE(in->menu->items.empty());
  }
}

TEST_F(Runner, InterruptWaitsForContinue) {
  auto a = fake(nullptr, "q", 10, 1, 2);
  int nexts = 0;
  auto in = states::action::NewInterrupt(g.get(), [&] { nexts++; }, a);
  in->rebuild();
  g->State = in;
  const double dt = 0.1;
  int frames = 0;
  // Confirm is pressed and released around every frame before the end; with no button yet, the
  // state must stay in place.
  while (in->phase != InterruptState::phaseEnd && frames < 1000) {
    // Confirm pressed before the end does nothing.
    ui::dev::Event({lorrik::kJoyDown, 0, 0, 0, lorrik::kButtonConfirm});
    in->Loop(dt);
    ui::dev::Event({lorrik::kJoyUp, 0, 0, 0, lorrik::kButtonConfirm});
    ui::dev::Tick();
    frames++;
    EXPECT_EQ(g->State, in);
  }
  // Lerp(0), then one frame per 0.1 s until the progress reaches 1.
  EXPECT_EQ(a->lerps.front(), 0);
  EXPECT_EQ(a->lerps.back(), 1);
  EXPECT_EQ(std::count(a->lerps.begin(), a->lerps.end(), 1.0), 1);
  // Frame j >= 2 lerps at t = 1/60 + 0.1 * (j - 1), which first reaches 2 at j = 21, where the
  // phase turns to phaseEnd.
  EXPECT_EQ(frames, 21);
  ASSERT_EQ(in->menu->items.size(), 1u);
  EXPECT_EQ(in->menu->items[0].Text, "continue");
  EXPECT_TRUE(in->menu->items[0].Back);
  // Still drawn and still at its end while it waits.
  for (int i = 0; i < 5; i++) in->Loop(dt);
  // The waiting frames add no lerps, so the count still equals the frames.
  EXPECT_EQ(a->lerps.size(), size_t(frames));
  in->Draw({-128, -128, 256, 256});
  // Draw still uses progress 1, as t only grows past maxT.
  EXPECT_EQ(a->draws.back(), 1);

  // "continue" clears the screen and leaves the next turn to the turn engine.
  auto cont = in->menu->items[0].Callback;
  // The callback runs after the local pointer is gone; g->State still holds the state until the
  // callback clears it.
  in.reset();
  cont();
  EXPECT_EQ(g->State, nullptr);
  // "continue" never calls next.
  EXPECT_EQ(nexts, 0);
}

}  // namespace

namespace {

// One frame's input, pressed before a Loop and let go after it.
struct Input {
  const char* name;
  std::vector<lorrik::Event> events;
  bool onButton;  // the pointer first moves onto the button
  bool fires;
};

// Three inputs a back button answers wherever the pointer is, a left click on the button itself,
// and two that must not fire: a left click away from it and Confirm on a pad with the pointer off
// the button.
const std::vector<Input>& inputs() {
  static const std::vector<Input> in{
      {"B on a pad", {{lorrik::kJoyDown, 2, 0, 0, lorrik::kButtonBack}}, false, true},
      {"Escape", {{lorrik::kJoyDown, 0, 0, 0, lorrik::kButtonEscape}}, false, true},
      {"a right click", {{lorrik::kDown, 0, 0, 0, lorrik::kMouseRight}}, false, true},
      {"a click on the button", {{lorrik::kDown, 0, 0, 0, lorrik::kMouseLeft}}, true, true},
      {"a click elsewhere", {{lorrik::kDown, 0, 0, 0, lorrik::kMouseLeft}}, false, false},
      {"A off the button", {{lorrik::kJoyDown, 1, 0, 0, lorrik::kButtonConfirm}}, false, false},
  };
  return in;
}

// Starts from cleared input, moves the pointer to the button's centre or to (0, 60), then sends
// the presses. The button's rect is read here, so the callers draw the menu first.
void press(const Input& in, const ui::menu::Menu& m) {
  ui::dev::Clear();
  ui::dev::Tick();
  const auto& r = m.items.at(0).rect;
  double x = in.onButton ? r.X + r.W / 2 : 0, y = in.onButton ? r.Y + r.H / 2 : 60;
  ui::dev::Event({lorrik::kMotion, 0, x, y, 0});
  for (const auto& e : in.events) ui::dev::Event(e);
}

void release(const Input& in) {
  for (const auto& e : in.events) {
    lorrik::Event up = e;
    // Mouse presses are released with kUp, all others with kJoyUp.
    up.Type = e.Type == lorrik::kDown ? lorrik::kUp : lorrik::kJoyUp;
    ui::dev::Event(up);
  }
  ui::dev::Tick();
}

TEST_F(Runner, CancelFlightIsABackButton) {
  for (const Input& in : inputs()) {
    // Calling SetUp again gives each input a fresh game, since the previous round started a
    // flight.
    SetUp();
    ASSERT_TRUE(logic::flight::Begin(*g, 10, {1, 2, 3, 4}));
    auto run = states::action::NewState(g.get(), [] {}, {actions::fly::NewAction(g.get(), 10)});
    run->rebuild();
    g->State = run;
    // One frame and a Draw before pressing, since press reads the button's rect.
    run->Loop(1.0 / 60);
    run->Draw({-128, -128, 256, 256});
    press(in, *run->menu);
    run->Loop(1.0 / 60);
    EXPECT_EQ(run->cancelledFlight, in.fires) << in.name;
    EXPECT_EQ(run->menu->items.empty(), in.fires) << in.name;
    release(in);
    // The batch plays on either way.
    EXPECT_LT(run->t, run->maxT);
    EXPECT_TRUE(player->IsFlying);
  }
}

TEST_F(Runner, ContinueIsABackButton) {
  for (const Input& in : inputs()) {
    SetUp();
    int nexts = 0;
    auto in1 = states::action::NewInterrupt(g.get(), [&] { nexts++; },
                                            fake(nullptr, "q", 10, 1, 1));
    in1->rebuild();
    g->State = in1;
    // With duration 1, phaseEnd comes well within 100 frames of 0.1 s.
    for (int i = 0; i < 100 && in1->phase != InterruptState::phaseEnd; i++) in1->Loop(0.1);
    ASSERT_EQ(in1->phase, InterruptState::phaseEnd);
    in1->Draw({-128, -128, 256, 256});
    press(in, *in1->menu);
    in1->Loop(1.0 / 60);
    // A firing input clears the state and never calls next.
    EXPECT_EQ(g->State == nullptr, in.fires) << in.name;
    EXPECT_EQ(nexts, 0) << in.name;
    release(in);
  }
}

}  // namespace
