#pragma once
// The base of the order screens' test fixtures: a headless engine, the
// current screen's cells by name, and the mouse on them. A fixture brings its
// game (g) and its tick.
#include <gtest/gtest.h>

#include <string>

#include "gfx/tests/engine_fixture.h"
#include "models/game.h"
#include "states/helpers/helpers.h"
#include "states/helpers/tests/screen.h"
#include "ui/grid/grid.h"

namespace states::helpers::testing {

class OrderScreenTest : public gfx::testing::EngineTest {
 protected:
  virtual void tick(double dt = 1.0 / 60) = 0;

  static void resetInput() { ResetInput(); }

  helpers::OrderState* screen() const { return dynamic_cast<helpers::OrderState*>(g->State.get()); }
  const ui::grid::Choice* find(const std::string& name) const {
    helpers::OrderState* s = screen();
    return s && s->grid ? s->grid->Find(name) : nullptr;
  }
  // The current screen's placed cell of that name.
  const ui::grid::Choice& cell(const std::string& name) const {
    static const ui::grid::Choice none;
    const ui::grid::Choice* c = find(name);
    EXPECT_NE(c, nullptr) << "no cell " << name;
    return c ? *c : none;
  }

  void pointAt(double x, double y) { PointAt(x, y); }
  // Pointer to the centre of the named cell, left button down for one tick, then up.
  void pressCell(const std::string& name) {
    const ui::grid::Choice& c = cell(name);
    pointAt(c.rect.X + c.rect.W / 2, c.rect.Y + c.rect.H / 2);
    MouseDown(1);
    tick();
    MouseUp(1);
  }
  // The back button, the right mouse button, down for one tick, then up.
  void pressBack() {
    MouseDown(2);
    tick();
    MouseUp(2);
  }

  models::GameP g;
};

}  // namespace states::helpers::testing
