// The ship preview's model: sized by the class, but never past the great
// frigate's size.
#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>
#include <utility>

#include "actions/battle/tests/world.h"
#include "draw/draw.h"
#include "gfx/gfx.h"
#include "gfx/tests/engine_fixture.h"
#include "states/ships/ships.h"
#include "states/ships/tests/screens.h"

namespace {

using namespace shiptest;

struct Box {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
};

// The extent of the depth-tested lines queued so far, but the backdrop's circle.
Box modelBox() {
  Box b;
  for (const auto& i : lorrik::Instructions()) {
    if (i.Type != lorrik::vpu::kZLine || i.Color == 0x222222) continue;
    for (const auto& p : {i.P1, i.P2}) {
      b.x0 = std::min(b.x0, p.X), b.x1 = std::max(b.x1, p.X);
      b.y0 = std::min(b.y0, p.Y), b.y1 = std::max(b.y1, p.Y);
    }
  }
  return b;
}

class Preview : public gfx::testing::EngineTest {};

TEST_F(Preview, ModelScaleIsFourTimesTheRadiusUpToEighty) {
  const std::pair<const char*, double> cases[] = {
      {"cutter", 16},         {"frigateX3", 64},  {"greatFrigate", 80}, {"greatFrigateX2", 80},
      {"shipLine", 80},       {"shipLineX2", 80}, {"warShip", 80},
  };
  for (const auto& [klass, scale] : cases) {
    SCOPED_TRACE(klass);
    testworld::World w;
    w.g->State = states::ships::NewBuyState(w.g.get(), std::make_shared<Prev>());
    click(*w.g, klass);
    w.g->T = 1.3;
    gfx::Reset();
    lorrik::ClearInstructions();
    w.g->State->Draw({-128, -128, 256, 256});
    const Box got = modelBox();

    // The same cached mesh, turned the same way, at the expected scale.
    lorrik::ClearInstructions();
    auto shape = draw::GetShipShapeByKlass(*w.g, klass, 2);
    ASSERT_TRUE(shape);
    gfx::Push();
    gfx::Scale(scale);
    gfx::RotateY(2 * std::numbers::pi * w.g->T / 8);
    gfx::RotateZ(-std::numbers::pi / 2);
    shape->Draw();
    gfx::Pop();
    const Box want = modelBox();
    ASSERT_LT(want.x0, want.x1);
    EXPECT_FLOAT_EQ(got.x0, want.x0);
    EXPECT_FLOAT_EQ(got.x1, want.x1);
    EXPECT_FLOAT_EQ(got.y0, want.y0);
    EXPECT_FLOAT_EQ(got.y1, want.y1);
  }
}

}  // namespace
