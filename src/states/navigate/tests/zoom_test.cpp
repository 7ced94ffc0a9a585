/*
 * Tests for ZoomState. They check that the scale hits its two ends exactly and moves harmonically
 * between them, and that the centre slides between the focus star and the origin. They also check
 * that the star screen and the map hand over to each other once one second of ticks has passed,
 * and that the symbol-only part of a zoom in builds planet meshes before they are needed.
 */
#include <memory>

#include "draw/draw.h"
#include "states/navigate/navigate.h"
#include "states/navigate/tests/fixture.h"
#include "states/navigate/tests/helpers.h"

namespace states::navigate::testing {
namespace {

using Zoom = NavTest;

TEST_F(Zoom, ScaleIsExactAtItsEndsAndHarmonicBetween) {
  for (auto [prev, next] : {std::pair{1.0, draw::MapScale}, std::pair{draw::MapScale, 1.0}}) {
    ZoomState z(g.get(), 1, prev, next, nullptr);
    EXPECT_EQ(z.scale(), prev);
    z.Draw(kView);
    EXPECT_EQ(g->Scale, prev);
    z.t = 0.5;
    // The ends 1 and 0.032 give 1/(0.5 + 15.625) ≈ 0.0620 at t=0.5, and the formula is symmetric
    // in the two ends, so both loop directions expect the same value.
    EXPECT_DOUBLE_EQ(z.scale(), 1 / (0.5 / 1 + 0.5 / 0.032));
    EXPECT_NEAR(z.scale(), 0.062, 0.0005);
    z.t = 1;
    EXPECT_EQ(z.scale(), next);
    z.Draw(kView);
    EXPECT_EQ(g->Scale, next);
    // Time past the duration is clamped by std::min, so the scale stays exactly at next.
    z.t = 5;
    EXPECT_EQ(z.scale(), next);
  }
  // 1/s, the width seen, moves linearly: a quarter of the way out.
  ZoomState z(g.get(), 1, 1, draw::MapScale, nullptr);
  z.t = 0.25;
  EXPECT_DOUBLE_EQ(1 / z.scale(), 0.75 / 1 + 0.25 / draw::MapScale);
}

TEST_F(Zoom, CentreMovesBetweenTheFocusStarAndTheOrigin) {
  int64_t n = OrdinaryStar(*g);
  auto star = g->Get(n);
  star->X = 40;
  star->Y = -20;
  ZoomState out(g.get(), n, 1, draw::MapScale, nullptr);
  ZoomState in(g.get(), n, draw::MapScale, 1, nullptr);
  for (double t : {0.0, 0.25, 1.0}) {
    SCOPED_TRACE(t);
    out.t = in.t = t;
    // Zooming out has prev == 1, so k = 1 - p and at t=0.25 the centre is (30, -15); zooming in
    // uses k = p, giving (10, -5).
    EXPECT_EQ(out.center(), std::pair(40 * (1 - t), -20 * (1 - t)));
    EXPECT_EQ(in.center(), std::pair(40 * t, -20 * t));
  }
  // An id with no item makes center() return the origin instead of dereferencing a null star.
  ZoomState nowhere(g.get(), 9999, 1, draw::MapScale, nullptr);
  EXPECT_EQ(nowhere.center(), std::pair(0.0, 0.0));
}

TEST_F(Zoom, StarZoomMapZoomStarHandingOverAtOneSecond) {
  AddShip(*g, 1);
  g->State = NewStarState(g.get());
  auto star = std::dynamic_pointer_cast<StarState>(g->State);
  star->zoomToMap();
  auto out = std::dynamic_pointer_cast<ZoomState>(g->State);
  ASSERT_TRUE(out);
  auto map = out->nextState;
  ASSERT_TRUE(std::dynamic_pointer_cast<MapState>(map));
  Tick(0.5);
  Tick(0.25);
  // 0.75 s is still under the duration, so the zoom stays current until the next quarter second
  // takes t to 1.
  EXPECT_EQ(g->State, out);
  Tick(0.25);
  EXPECT_EQ(g->State, map);

  std::dynamic_pointer_cast<MapState>(map)->zoomToStar();
  auto in = std::dynamic_pointer_cast<ZoomState>(g->State);
  ASSERT_TRUE(in);
  EXPECT_EQ(in->prev, draw::MapScale);
  EXPECT_EQ(in->next, 1);
  auto back = in->nextState;
  ASSERT_TRUE(std::dynamic_pointer_cast<StarState>(back));
  EXPECT_NE(back, star);  // a new star screen, its menu built afresh
  Tick(0.75);
  EXPECT_EQ(g->State, in);
  Tick(0.25);
  EXPECT_EQ(g->State, back);
}

// From an empty mesh cache, the symbol-only half of a zoom in builds every
// planet the first frame past 1/16 will draw, so no frame builds them all.
TEST_F(Zoom, SymbolOnlyFramesBuildThePlanetsAhead) {
  AddShip(*g, 1);
  for (auto& [n, it] : g->Items)
    if (it->IsLocation) player->Visited[n] = true;
  g->Shapes.clear();
  auto z = std::dynamic_pointer_cast<ZoomState>(
      NewZoomState(g.get(), 1, draw::MapScale, 1, NewStarState(g.get())));
  g->State = z;
  // The loop stops before drawing the first frame at or past 1/16, so g->Shapes holds only what
  // Loop's WarmStars calls built.
  while (g->State == z) {
    gfx::Reset();
    lorrik::ClearInstructions();
    z->Loop(1.0 / 60);
    if (g->State != z) break;
    if (z->scale() >= 1.0 / 16) break;
    z->Draw(kView);
  }
  ASSERT_EQ(g->State, z);
  int missing = 0;
  for (const auto& [n, it] : g->Items)
    if (it->IsLocation && !it->IsPort && !g->Shapes.count(std::to_string(n) + ":0")) missing++;
  EXPECT_EQ(missing, 0);
}

}  // namespace
}  // namespace states::navigate::testing
