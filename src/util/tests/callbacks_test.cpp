/*
 * Tests util::Goto and the callback binders. The function that Goto returns installs the given
 * screen as g.State, runs its Loop once with time 0 and resets the dev input state. It must keep
 * working when running it frees the screen that held it. The binders are checked to pass their
 * bound arguments, and DrawCallback also the rectangle given at call time.
 */
#include "util/callbacks.h"

#include <gtest/gtest.h>

#include "ui/dev/dev.h"

namespace {

class CountingState : public models::State {
 public:
  void Draw(const gfx::rect::Rect&) override {}
  void Loop(double t) override {
    loops++;
    lastT = t;
  }
  int loops = 0;
  double lastT = -1;
};

TEST(Goto, SwitchesClearsInputAndLoopsOnce) {
  models::Game g;
  auto s = std::make_shared<CountingState>();
  // Leftover input from the previous screen: a pressed button, a typed character and MM false, all
  // of which the switch must reset.
  ui::dev::btnp()[5] = true;
  ui::dev::CH = {65};
  ui::dev::MM = false;
  util::Goto(&g, s)();
  EXPECT_EQ(g.State, s);
  EXPECT_EQ(s->loops, 1);
  EXPECT_EQ(s->lastT, 0);
  EXPECT_FALSE(ui::dev::BTNP(ui::dev::A));
  EXPECT_TRUE(ui::dev::CH.empty());
  EXPECT_TRUE(ui::dev::MM);
}

TEST(Goto, NoneClearsTheScreen) {
  models::Game g;
  g.State = std::make_shared<CountingState>();
  // A null screen is installed as it is.
  util::Goto(&g, nullptr)();
  EXPECT_EQ(g.State, nullptr);
}

// A screen whose own button leaves it: running the callback drops the last
// reference to the screen, and with it the callback itself.
class SelfLeaving : public models::State {
 public:
  void Draw(const gfx::rect::Rect&) override {}
  void Loop(double) override {}
  util::Fn back;
};

TEST(Goto, SurvivesReplacingTheScreenThatHoldsIt) {
  models::Game g;
  auto next = std::make_shared<CountingState>();
  auto s = std::make_shared<SelfLeaving>();
  s->back = util::Goto(&g, next);
  g.State = s;
  SelfLeaving* raw = s.get();
  // After this reset g.State is the only owner of the screen, so the switch inside back() frees
  // the screen and the callback while that callback is still running.
  s.reset();
  raw->back();  // under the sanitizers this is where a use after free shows
  EXPECT_EQ(g.State, next);
  EXPECT_EQ(next->loops, 1);
}

TEST(Callbacks, PassTheirBoundArguments) {
  std::string gotKey;
  int64_t gotValue = 0;
  util::MCallback([&](const std::string& k, int64_t v) { gotKey = k, gotValue = v; }, "apples", 3)();
  EXPECT_EQ(gotKey, "apples");
  EXPECT_EQ(gotValue, 3);

  models::Game g;
  models::Game* gotGame = nullptr;
  int64_t gotActor = 0;
  util::Callback(
      [&](models::Game* game, int64_t a, const std::string& k, int64_t v) {
        gotGame = game, gotActor = a, gotKey = k, gotValue = v;
      },
      &g, 7, "ship", 9)();
  EXPECT_EQ(gotGame, &g);
  EXPECT_EQ(gotActor, 7);
  EXPECT_EQ(gotKey, "ship");
  EXPECT_EQ(gotValue, 9);

  gfx::rect::Rect gotRect;
  util::DrawCallback(
      [&](models::Game*, int64_t a, const std::string& k, int64_t, const gfx::rect::Rect& r) {
        gotActor = a, gotKey = k, gotRect = r;
      },
      &g, 4, "gems", 0)(gfx::rect::New(1, 2, 3, 4));
  EXPECT_EQ(gotActor, 4);
  EXPECT_EQ(gotKey, "gems");
  EXPECT_TRUE(gotRect.Equals(gfx::rect::New(1, 2, 3, 4)));
}

}  // namespace
