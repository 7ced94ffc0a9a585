#pragma once
// A small hand-made game for the satellite screens: the player at a buildable
// star of its own team, a trading star next to it, a frigate (hold 7) and a
// sloop (hold 4) in the fleet; a headless engine; clicks by cell name; the
// committed action played on the real runner.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "actions/build/build.h"
#include "gfx/gfx.h"
#include "gfx/tests/engine_fixture.h"
#include "lorrik/events.h"
#include "platform/random.h"
#include "states/action/action.h"
#include "states/helpers/helpers.h"
#include "states/satellite/screens.h"
#include "ui/dev/dev.h"

namespace states::satellite::testing {

inline constexpr gfx::rect::Rect kView{-128, -128, 256, 256};

// A screen the tests go back to.
class Home : public models::State {
 public:
  void Draw(const gfx::rect::Rect&) override {}
  void Loop(double) override { loops++; }
  int loops = 0;
};

class SatTest : public gfx::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    resetInput();
    platform::random::Seed(5);
    g = models::NewGame();
    auto team = std::make_shared<models::Item>();
    team->IsTeam = true;
    team->Name = "player team";
    teamN = g->Add(team);

    auto star = std::make_shared<models::Item>();
    star->IsLocation = star->IsBuildable = true;
    star->Name = "ranchland";
    star->TeamN = teamN;
    star->X = 30;
    star->Y = -20;
    starN = g->Add(star);
    auto market = std::make_shared<models::Item>();
    market->IsLocation = true;
    market->Name = "market";
    market->X = 200;
    marketN = g->Add(market);
    star->Routes = {marketN};
    market->Routes = {starN};

    auto p = std::make_shared<models::Item>();
    p->IsActor = true;
    p->Name = "you";
    p->TeamN = teamN;
    p->AtLocation = starN;
    p->Visited[starN] = true;
    p->Coins = 20000;
    g->Player = g->Add(p);
    player = p;

    frigateN = ship("frigate", "frigate", 7);
    sloopN = ship("sloop", "sloop-of-war", 4);
    home = std::make_shared<Home>();
  }
  void TearDown() override {
    g->State.reset();
    resetInput();
    EngineTest::TearDown();
  }

  static void resetInput() {
    ui::dev::btn().clear();
    ui::dev::btnc().clear();
    ui::dev::btnp().clear();
    ui::dev::CH.clear();
    ui::dev::MM = false;
    ui::dev::MX = ui::dev::MY = 0;
  }

  int64_t ship(const std::string& klass, const std::string& name, int64_t hold) {
    auto s = std::make_shared<models::Item>();
    s->IsShip = s->IsWarship = true;
    s->Klass = klass;
    s->Name = name;
    s->HoldSize = hold;
    s->Shield = s->Attack = 20;
    s->Radius = 8;
    s->OwnerN = s->SwarmTo = g->Player;
    s->TeamN = teamN;
    s->AtLocation = starN;
    return g->Add(s);
  }

  // The goat ranch at the player's star, built by the real action.
  models::ItemP ranch(const std::string& kit = "goatRanch") {
    int64_t coins = player->Coins;
    player->Coins = 1LL << 40;
    actions::build::BuildAction a(g.get(), g->Player, kit);
    a.Lerp(0);
    player->Coins = coins;
    return g->Get(a.itemN);
  }

  void hold(int64_t shipN, const std::string& good, int64_t n) {
    g->Get(shipN)->Inventory[good] = n;
    g->Get(shipN)->UsedStorage = n;
  }

  helpers::OrderState* screen() const { return dynamic_cast<helpers::OrderState*>(g->State.get()); }
  // The current screen's placed cell of that name.
  const ui::grid::Choice& cell(const std::string& name) const {
    static const ui::grid::Choice none;
    helpers::OrderState* s = screen();
    const ui::grid::Choice* c = s && s->grid ? s->grid->Find(name) : nullptr;
    EXPECT_NE(c, nullptr) << "no cell " << name;
    return c ? *c : none;
  }

  // One tick of the current screen as the game runs it, less the turn engine:
  // the committed action stays in Actions for playTurn.
  void tick(double dt = 1.0 / 60) {
    gfx::Reset();
    lorrik::ClearInstructions();
    g->T += dt;
    if (auto s = g->State) s->Loop(dt);
    if (auto s = g->State) s->Draw(kView);
    ui::dev::Tick();
  }

  void pointAt(double x, double y) { ui::dev::Event({lorrik::kMotion, 0, x, y, 0}); }
  // Pointer to the centre of the named cell, left button for one tick.
  void click(const std::string& name) {
    const ui::grid::Choice& c = cell(name);
    pointAt(c.rect.X + c.rect.W / 2, c.rect.Y + c.rect.H / 2);
    ui::dev::Event({lorrik::kDown, 0, 0, 0, 1});
    tick();
    ui::dev::Event({lorrik::kUp, 0, 0, 0, 1});
  }
  // The back button: the right mouse button.
  void back() {
    ui::dev::Event({lorrik::kDown, 0, 0, 0, 2});
    tick();
    ui::dev::Event({lorrik::kUp, 0, 0, 0, 2});
  }

  // Plays the queued actions on the real runner until it ends.
  void playTurn() {
    std::vector<models::ActionP> todo = std::move(g->Actions);
    g->Actions.clear();
    bool done = false;
    auto runner = std::make_shared<states::action::ActionState>(g.get(), [&done] { done = true; },
                                                                todo);
    runner->rebuild();
    for (int i = 0; i < 600 && !done; i++) {
      gfx::Reset();
      runner->Loop(1.0 / 60);
      if (!done) runner->Draw(kView);
    }
    ASSERT_TRUE(done);
  }

  models::GameP g;
  models::ItemP player;
  models::StateP home;
  int64_t teamN = 0, starN = 0, marketN = 0, frigateN = 0, sloopN = 0;
};

}  // namespace states::satellite::testing
