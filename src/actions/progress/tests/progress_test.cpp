/*
 * Tests the progress action through what it draws. A text hook records every string with its
 * options, and ins() is read for the drawn lines. The fixture makes item 7 the player at location
 * 3. One test checks the label, the percentage and the bar's end points at four fractions. Another
 * checks that a non-player actor draws nothing. A third checks that the callback fires only at t
 * == 1 and what About reports.
 */
#include "actions/progress/progress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/tests/engine_fixture.h"
#include "gfx/text/text.h"

namespace {

struct Drawn {
  std::string text;
  gfx::text::Options o;
};

class Progress : public gfx::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Each drawn text is recorded with a copy of its options; the matrix is ignored.
    gfx::text::SetDrawHook([this](std::string_view s, const gfx::text::Options& o,
                                  const gfx::matrix::Matrix&) { texts.push_back({std::string(s), o}); });
    // Item 7 is both the actor and the player, so its bar is drawn, and its location 3 is what
    // About must report.
    auto a = std::make_shared<models::Item>();
    a->N = 7;
    a->AtLocation = 3;
    g->Items[7] = a;
    g->Player = 7;
  }
  void TearDown() override {
    gfx::text::SetDrawHook(nullptr);
    EngineTest::TearDown();
  }
  models::GameP g = models::NewGame();
  std::vector<Drawn> texts;
};

TEST_F(Progress, BarLabelAndPercentage) {
  struct Case {
    double t;
    const char* pct;
    double x;  // the bar's right end
  };
  // Each case pairs t with its expected label and right end, e.g. 0.005 gives round(0.5) = 1,
  // shown as "1%", and 256 * 0.005 - 128 = -126.72.
  for (Case c : {Case{0, "0%", -128}, Case{0.005, "1%", -126.72}, Case{0.5, "50%", 0},
                 Case{1, "100%", 128}}) {
    texts.clear();
    lorrik::ClearInstructions();
    // A non-identity scale makes the line checks fail unless Draw resets the transform itself.
    gfx::Scale(0.032);  // a camera the bar ignores
    actions::progress::NewAction(g.get(), 7, "begging", nullptr)->Draw(c.t);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "begging");
    EXPECT_EQ(texts[0].o.X, -120);
    EXPECT_EQ(texts[0].o.Y, -108);
    EXPECT_EQ(texts[0].o.Size, 16);
    EXPECT_EQ(texts[0].o.Align, 1);
    EXPECT_EQ(texts[0].o.Color, 0xFFFFFF);
    EXPECT_EQ(texts[1].text, c.pct);
    EXPECT_EQ(texts[1].o.X, 120);
    EXPECT_EQ(texts[1].o.Y, -108);
    EXPECT_EQ(texts[1].o.Align, -1);
    EXPECT_EQ(texts[1].o.Color, 0);
    // The two edges close the list, from the left edge of the view.
    ASSERT_GE(ins().size(), 2u);
    // Expected points are projected under the same identity transform Draw used.
    gfx::Identity();
    const auto& lo = ins()[ins().size() - 2];
    const auto& hi = ins()[ins().size() - 1];
    // lo is the bottom line at -120, hi the top line at -96; both run from -128 to the case's x.
    for (auto [line, y] : {std::pair{lo, -120.0}, std::pair{hi, -96.0}}) {
      EXPECT_EQ(line.Type, lorrik::vpu::kFlatLine);
      EXPECT_EQ(line.Color, 0xFFFFFFu);
      auto a = gfx::ToScreen(-128, y), b = gfx::ToScreen(c.x, y);
      EXPECT_NEAR(line.P1.X, a.X, 1e-3);
      EXPECT_NEAR(line.P1.Y, a.Y, 1e-3);
      EXPECT_NEAR(line.P2.X, b.X, 1e-3) << c.t;
      EXPECT_NEAR(line.P2.Y, b.Y, 1e-3);
    }
    // Draw's Push and Pop must balance.
    EXPECT_EQ(gfx::StackDepth(), 0);
    gfx::Reset();
  }
}

TEST_F(Progress, RivalsDrawNothing) {
  // Actor 8 is not the player (no item even exists for it), so neither text nor lines may appear.
  actions::progress::NewAction(g.get(), 8, "trade", nullptr)->Draw(0.5);
  EXPECT_TRUE(texts.empty());
  EXPECT_TRUE(ins().empty());
}

TEST_F(Progress, CallbackRunsOnlyAtTheEnd) {
  int calls = 0;
  auto a = actions::progress::NewAction(g.get(), 7, "begging", [&] { calls++; });
  // 0.999999 is still short of the end and must not fire.
  for (double t : {0.0, 0.25, 0.999999}) a->Lerp(t);
  EXPECT_EQ(calls, 0);
  a->Lerp(1);
  EXPECT_EQ(calls, 1);
  // A null callback at the end must simply do nothing.
  actions::progress::NewAction(g.get(), 7, "begging", nullptr)->Lerp(1);  // nothing to run

  models::About ab = a->About();
  EXPECT_EQ(ab.Category, "");
  EXPECT_EQ(ab.ActorN, 7);
  EXPECT_EQ(ab.At, 3);
  EXPECT_EQ(ab.To, 0);
  EXPECT_EQ(ab.Duration, 0);
}

}  // namespace
