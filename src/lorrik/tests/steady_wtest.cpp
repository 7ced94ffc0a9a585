/*
 * Runs 40 frames that each draw 100 lines, a triangle and a Post. It counts heap allocations only
 * while counting is on, from frame 20 until frame 40. The expected count of one is the test's own
 * new int, so warm frames must allocate nothing.
 */
#include <gtest/gtest.h>

#include <memory>

#include "lorrik/capture.h"
#include "platform/count_new.h"

using platform::countnew::allocations;
using platform::countnew::counting;

TEST(Steady, FrameAllocatesNothingOnceWarm) {
  int frame = 0;
  long during = -1;
  auto c = lorrik::RunAndCapture(
      40,
      [&](double, double) {
        frame++;
        if (frame == 20) {
          allocations = 0;
          counting = true;
          static int* volatile kept;
          kept = new int(1);  // the one counted allocation: the counter works
          delete kept;
        }
        if (frame == 40) {
          counting = false;
          during = allocations.load();
        }
        for (int i = 0; i < 50; i++) {
          lorrik::Line(0x55aaff, -120 + i * 4, -100, -100 + i * 4, 100);
          lorrik::ZLine(0xf0f0f0, -100, -120 + i * 4, 0, 100, -110 + i * 4, 5, 3);
        }
        lorrik::ZTri(-50, -50, 10, 50, -50, 10, 0, 60, 10, 4);
        lorrik::Post(0xeeeeee);
      },
      "");
  ASSERT_EQ(c.Err, "");
  EXPECT_EQ(during, 1);
}
