// A steady frame of each ship screen, a cell hovered, allocates nothing.
#include "platform/count_new.h"

#include <gtest/gtest.h>

#include <functional>

#include "actions/battle/tests/world.h"
#include "gfx/tests/engine_fixture.h"
#include "states/ships/ships.h"
#include "states/ships/tests/screens.h"

namespace {

using namespace shiptest;

// EngineTest supplies the drawing engine, so Draw queues real instructions and builds meshes.
class Steady : public gfx::testing::EngineTest {};

TEST_F(Steady, OrderScreensFrameWithoutAllocating) {
  struct Case {
    const char* name;
    std::function<void(testworld::World&)> open;  // leaves the screen current
    const char* hover;
  };
  // One placeholder serves every case as the screen to go back to; nothing here goes back.
  auto prev = std::make_shared<Prev>();
  for (const Case& c : {
           Case{"shipyard", [&](testworld::World& w) { w.g->State = states::ships::NewBuyState(w.g.get(), prev); },
                "brig"},
           Case{"preview",
                [&](testworld::World& w) {
                  w.g->State = states::ships::NewBuyState(w.g.get(), prev);
                  click(*w.g, "warShip");
                },
                "reset"},
           Case{"fleet", [&](testworld::World& w) { w.g->State = states::ships::NewFleetState(w.g.get(), prev); },
                "inSwarm-0"},
           Case{"repair", [&](testworld::World& w) { w.g->State = states::ships::NewRepairState(w.g.get(), prev); },
                "inFleet-1"},
       }) {
    SCOPED_TRACE(c.name);
    testworld::World w;
    // A damaged ship, one with cargo and one parked at the star, so the fleet and repair screens
    // list ships of more than one kind.
    w.ship("warShip", 10);
    w.ship("brig", 3)->Inventory["apples"] = 12;
    w.ship("sloop")->SwarmTo = w.star;
    c.open(w);
    auto& g = *w.g;
    // Only a motion event to the cell's centre: the cell is hovered, never clicked, so the screen
    // stays the same across frames.
    auto r = cell(g, c.hover).rect;
    lorrik::Event m;
    m.Type = "motion";
    m.X = r.X + r.W / 2;
    m.Y = r.Y + r.H / 2;
    ui::dev::Event(m);
    const gfx::rect::Rect view{-128, -128, 256, 256};
    // A whole frame as the engine runs one: instructions and transforms cleared, time advanced,
    // Loop, Draw, then the dev UI tick that updates hover.
    auto frame = [&] {
      lorrik::ClearInstructions();
      gfx::Reset();
      g.T += 1.0 / 60;
      g.State->Loop(1.0 / 60);
      g.State->Draw(view);
      ui::dev::Tick();
    };
    for (int i = 0; i < 3; i++) frame();  // meshes built, lists grown
    // Allocations are counted only after warm-up, so the check sees steady frames alone.
    long before = platform::countnew::allocations.load();
    for (int i = 0; i < 10; i++) frame();
    EXPECT_EQ(platform::countnew::allocations.load() - before, 0);
    // The hover must still hold after the measured frames, or the test would measure a frame
    // without it.
    EXPECT_TRUE(cell(g, c.hover).hover);
  }
}

}  // namespace
