#pragma once
// A small hand-made game for the satellite screens, tests and benchmarks:
// the player at a buildable star of its own team, a trading star next to it,
// a frigate (hold 7) and a sloop (hold 4) in the fleet.
#include <cstdint>
#include <memory>
#include <string>

#include "actions/build/build.h"
#include "models/game.h"
#include "states/helpers/tests/screen.h"

namespace states::satellite::testing {

struct World {
  models::GameP g = models::NewGame();
  models::ItemP player;
  int64_t teamN = 0, starN = 0, marketN = 0, frigateN = 0, sloopN = 0;

  World() {
    teamN = helpers::testing::AddTeam(*g, "player team");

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

    player = helpers::testing::AddPlayer(*g, teamN, starN, 20000);

    frigateN = ship("frigate", "frigate", 7);
    sloopN = ship("sloop", "sloop-of-war", 4);
  }

  int64_t ship(const std::string& klass, const std::string& name, int64_t hold) {
    return helpers::testing::AddFleetShip(*g, teamN, starN, klass, name, hold);
  }

  // A ranch at the player's star, built by the real action whatever the coins.
  models::ItemP ranch(const std::string& kit = "goatRanch") {
    int64_t coins = player->Coins;
    player->Coins = 1LL << 40;
    actions::build::BuildAction a(g.get(), g->Player, kit);
    a.Lerp(0);
    player->Coins = coins;
    return g->Get(a.itemN);
  }

  void hold(int64_t shipN, const std::string& good, int64_t n) {
    helpers::testing::Hold(*g, shipN, good, n);
  }
};

}  // namespace states::satellite::testing
