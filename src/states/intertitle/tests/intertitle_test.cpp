/*
 * Tests of the card scene on a headless engine. The first test checks which inputs make Loop clear
 * the game's State: keys, pads and mouse buttons pressed this frame, and a button held since an
 * earlier frame. The second test checks Draw's instruction list: whatever was drawn earlier is
 * dimmed, and the text that follows is centred and at the card's own colour.
 */
#include "states/intertitle/intertitle.h"

#include <gtest/gtest.h>

#include "gfx/tests/engine_fixture.h"
#include "lorrik/events.h"
#include "ui/dev/dev.h"

namespace {

using states::intertitle::NewScene;
using states::intertitle::Options;

// A fresh game with one item, N 1 at 300, -40, for the card's star; input is cleared before and
// after each test.
class Intertitle : public gfx::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ui::dev::Clear();
    // After Clear, a Tick leaves no press from an earlier test counting as pressed this frame.
    ui::dev::Tick();
    auto s = std::make_shared<models::Item>();
    s->N = 1;
    s->X = 300;
    s->Y = -40;
    g->Items[1] = s;
  }
  void TearDown() override {
    ui::dev::Clear();
    EngineTest::TearDown();
  }
  models::GameP g = models::NewGame();
};

TEST_F(Intertitle, ClosesOnlyOnAOrBPressedThisFrame) {
  struct Case {
    const char* name;
    std::vector<lorrik::Event> events;
    int ticksBetween;  // ui::dev::Tick calls between the events and the Loop
    bool closes;
  };
  const Case cases[] = {
      {"nothing", {}, 0, false},
      {"A on the first key set", {{lorrik::kJoyDown, 0, 0, 0, lorrik::kButtonConfirm}}, 0, true},
      {"B on a pad", {{lorrik::kJoyDown, 3, 0, 0, lorrik::kButtonBack}}, 0, true},
      {"a click", {{lorrik::kDown, 0, 0, 0, lorrik::kMouseLeft}}, 0, true},
      {"a right click", {{lorrik::kDown, 0, 0, 0, lorrik::kMouseRight}}, 0, true},
      {"escape", {{lorrik::kJoyDown, 1, 0, 0, lorrik::kButtonEscape}}, 0, false},
      {"a direction", {{lorrik::kJoyDown, 2, 0, 0, lorrik::kButtonUp}}, 0, false},
      {"A held from an earlier frame", {{lorrik::kJoyDown, 0, 0, 0, lorrik::kButtonConfirm}}, 1,
       false},
  };
  for (const Case& c : cases) {
    ui::dev::Clear();
    ui::dev::Tick();
    auto scene = NewScene(g.get(), {1, 0xFFFFFF, "hi"});
    g->State = scene;
    // Dropping the local handle leaves g->State as the only owner, so closing the card relies on
    // shared_from_this in Loop to keep the scene alive until it returns.
    scene.reset();
    for (const auto& e : c.events) ui::dev::Event(e);
    // With one Tick the button is still held but no longer newly pressed, so the card must stay
    // open.
    for (int i = 0; i < c.ticksBetween; i++) ui::dev::Tick();
    g->State->Loop(1.0 / 60);
    EXPECT_EQ(g->State == nullptr, c.closes) << c.name;
    // Let go of everything before the next case.
    for (const auto& e : c.events) {
      lorrik::Event up = e;
      // Mouse presses become kUp and every pad or key press becomes kJoyUp, so nothing is still
      // held in the next case.
      up.Type = e.Type == lorrik::kDown ? lorrik::kUp : lorrik::kJoyUp;
      ui::dev::Event(up);
    }
  }
}

TEST_F(Intertitle, TextIsDrawnAfterTheDimmingAtFullColour) {
  for (int64_t color : {0xFFFFFF, 0xFFAAAA}) {
    lorrik::ClearInstructions();
    // Something drawn earlier this frame, to be dimmed.
    gfx::Line(0xFFFFFF, 0, 0, 10, 10);
    auto scene = NewScene(g.get(), {1, color, "love"});
    scene->Draw({-128, -128, 256, 256});
    ASSERT_GT(ins().size(), 1u);
    // The line drawn before the card is instruction 0 and must come out below 0x606060 after the
    // Post dimming.
    EXPECT_LT(ins()[0].Color, 0x606060u);  // dimmed
    for (size_t i = 1; i < ins().size(); i++) EXPECT_EQ(ins()[i].Color, uint32_t(color));
    // Centred on the middle of the view, 16 units a line.
    float minY = 1e9, maxY = -1e9, minX = 1e9, maxX = -1e9;
    for (size_t i = 1; i < ins().size(); i++) {
      for (auto p : {ins()[i].P1, ins()[i].P2}) {
        minX = std::min(minX, p.X), maxX = std::max(maxX, p.X);
        minY = std::min(minY, p.Y), maxY = std::max(maxY, p.Y);
      }
    }
    EXPECT_NEAR(minX + maxX, 0, 1);
    EXPECT_NEAR(minY + maxY, 0, 1);
    // "love" is one line at size 16, and its strokes span about two thirds of that: roughly 10.7
    // units.
    EXPECT_NEAR(maxY - minY, 16 * 2.0 / 3, 1.5);
    EXPECT_EQ(g->Scale, 1);
    // Draw must leave the game at scale 1 and pop every push it made.
    EXPECT_EQ(gfx::StackDepth(), 0);
  }
}

}  // namespace
