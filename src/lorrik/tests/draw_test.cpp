/*
 * Checks lorrik's drawing layer. fade scales colours, each drawing call appends one instruction to
 * the engine's list, and Post dims only instructions already stored. The Engine fixture installs a
 * fresh engine before each test and removes it afterwards, so every test starts with an empty
 * list.
 */
#include <gtest/gtest.h>

#include "lorrik/lorrik.h"

namespace vpu = lorrik::vpu;

namespace {
struct Engine : ::testing::Test {
  void SetUp() override { lorrik::SetSingle(lorrik::New(nullptr)); }
  void TearDown() override { lorrik::SetSingle(nullptr); }
};
}  // namespace

TEST(Fade, DigitsScaleByTheirChannelsByte) {
  struct Case {
    uint32_t c, v, want;
  };
  // In each wanted value, every hex digit d of c becomes d*v/256, rounded down, where v is that
  // channel's byte. For example, 15*85/256 = 4, which turns 0xffffff into 0x444444. The top byte
  // is dropped.
  const Case cases[] = {
      {0xffffff, 0x555555, 0x444444}, {0x444444, 0x555555, 0x111111}, {0xffffff, 0x222222, 0x111111},
      {0xff00ff, 0xff0080, 0xee0077}, {0xffffffff, 0xffffffff, 0x00eeeeee}, {0x123456, 0, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(lorrik::fade(c.c, c.v), c.want) << std::hex << c.c << " " << c.v;
}

TEST_F(Engine, DrawingCallsStoreInstructions) {
  lorrik::Line(0x1ff00ffLL, 1, 2, 3, 4);
  lorrik::ZLine(0x123456, 1, 2, 3, 4, 5, 6, 0x100000007LL);
  lorrik::ZTri(0, 0, 1, 1, 0, 1, 0, 1, 1, 0);
  lorrik::ZTri(0, 0, 1, 1, 0, 1, 0, 1, 1, 7);
  const auto& ins = lorrik::Instructions();
  ASSERT_EQ(ins.size(), 4u);
  EXPECT_EQ(ins[0], (vpu::Instruction{vpu::kFlatLine, 0x1ff00ff, {1, 2, 0}, {3, 4, 0}, {}, 0}));
  EXPECT_EQ(ins[1], (vpu::Instruction{vpu::kZLine, 0x123456, {1, 2, 3}, {4, 5, 6}, {}, 7}));
  EXPECT_EQ(ins[2].Type, vpu::kTriangle);
  EXPECT_EQ(ins[2].Color, 0u);
  EXPECT_EQ(ins[2].P3, (vpu::Point{0, 1, 1}));
  EXPECT_EQ(ins[2].FaceN, 0xFFFFFFFFu);
  EXPECT_EQ(ins[3].FaceN, 7u);
}

TEST_F(Engine, PostDimsOnlyWhatCameBefore) {
  lorrik::Post(0x555555);  // nothing drawn yet: nothing changes
  EXPECT_TRUE(lorrik::Instructions().empty());
  lorrik::Line(0xffffff, 0, 0, 1, 1);
  lorrik::Post(0x555555);
  // The first Post faded the line from 0xffffff to 0x444444, and this second one takes it to
  // 0x111111; the line drawn after both keeps 0xffffff.
  lorrik::Post(0x555555);
  lorrik::Line(0xffffff, 0, 0, 1, 1);
  const auto& ins = lorrik::Instructions();
  ASSERT_EQ(ins.size(), 2u);
  EXPECT_EQ(ins[0].Color, 0x111111u);
  EXPECT_EQ(ins[1].Color, 0xffffffu);
  lorrik::ClearInstructions();
  EXPECT_TRUE(lorrik::Instructions().empty());
}
