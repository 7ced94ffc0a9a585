// Counts every allocation in this test program, to show that a steady scene
// allocates nothing once its lists have grown.
#include <gtest/gtest.h>

#include "lorrik/vpu/vpu.h"
#include "platform/count_new.h"

using platform::countnew::allocations;

namespace lorrik::vpu {
namespace {

std::vector<Instruction> scene(int n) {
  std::vector<Instruction> out;
  for (int i = 0; i < n; i++) {
    float x = static_cast<float>((i * 37) % 240 - 120), y = static_cast<float>((i * 91) % 240 - 120);
    float z = static_cast<float>(i % 13);
    out.push_back({kTriangle, 0, {x, y, z}, {x + 9, y, z}, {x, y + 9, z}, static_cast<uint32_t>(i % 5 + 1)});
    out.push_back({kZLine, 0xffffff, {x - 20, y + 3, 6}, {x + 25, y + 4, 6}, {}, static_cast<uint32_t>(i % 7)});
    out.push_back({kFlatLine, 0x55aaff, {x, y, 0}, {x + 200, y - 30, 0}, {}, 0});
  }
  return out;
}

TEST(VpuAllocations, SteadySceneAllocatesNothingAfterItsFirstFrame) {
  const Rect view{-128, -128, 256, 256, 0};
  const auto big = scene(3000), small = scene(400);
  VPU vpu;
  size_t pieces = vpu.Process(view, big).size();
  ASSERT_GT(pieces, 3000u);

  long before = allocations.load();
  for (int frame = 0; frame < 3; frame++) {
    EXPECT_EQ(vpu.Process(view, big).size(), pieces);
    vpu.Process(view, small);  // a smaller frame fits in the same lists
  }
  EXPECT_EQ(allocations.load() - before, 0);
}

}  // namespace
}  // namespace lorrik::vpu
