// Each screen of a late game in the default window, kept as fit-<screen>.png
// in the screenshots folder to be looked at: the ship preview's hull is lines,
// which only a picture shows clear of the texts.
#include <gtest/gtest.h>

#include "lorrik/capture.h"
#include "main/tests/fit.h"
#include "states/helpers/tests/lit.h"

namespace korvane::fit {
namespace {

TEST(FitScreens, EveryScreenOfALateGameInTheDefaultWindow) {
  LateGame w;
  for (const Screen& s : Screens()) {
    SCOPED_TRACE(s.name);
    s.open(w);
    lorrik::Capture c = lorrik::RunAndCapture(
        3,
        [&](double vw, double vh) {
          w.d.W = vw;
          w.d.H = vh;
          w.d.Tick();
        },
        KORVANE_SCREENS_DIR "/fit-" + s.name + ".png");
    EXPECT_EQ(c.Err, "");
    EXPECT_EQ(c.W, 768);
    EXPECT_EQ(c.H, 768);
    EXPECT_GT(states::helpers::testing::LitIn(c, -128, -128, 128, 128), 500);
  }
}

}  // namespace
}  // namespace korvane::fit
