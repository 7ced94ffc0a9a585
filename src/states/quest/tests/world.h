#pragma once
// A small hand-made game for the quest and trade screens, tests and
// benchmarks: the player at an ordinary trading star "home" (exports apples,
// bananas, oranges; imports candy, gems, melons) with a route to "far", a
// frigate (hold 7) and a sloop (hold 4) in the fleet.
#include <cstdint>
#include <memory>
#include <string>

#include "models/game.h"
#include "states/helpers/tests/screen.h"

namespace states::testing {

struct World {
  models::GameP g = models::NewGame();
  models::ItemP player;
  int64_t teamN = 0, homeN = 0, farN = 0, frigateN = 0, sloopN = 0;

  World() {
    teamN = helpers::testing::AddTeam(*g, "player team");

    auto star = std::make_shared<models::Item>();
    star->IsLocation = true;
    star->Name = "home";
    star->Exports = {{"oranges", 1}, {"bananas", 1}, {"apples", 1}};
    star->Imports = {{"melons", 1}, {"gems", 1}, {"candy", 1}};
    homeN = g->Add(star);
    auto far = std::make_shared<models::Item>();
    far->IsLocation = true;
    far->Name = "far";
    far->X = 200;
    farN = g->Add(far);
    star->Routes = {farN};
    far->Routes = {homeN};

    player = helpers::testing::AddPlayer(*g, teamN, homeN, 1000);

    frigateN = ship("frigate", "frigate", 7);
    sloopN = ship("sloop", "sloop-of-war", 4);
  }

  int64_t ship(const std::string& klass, const std::string& name, int64_t hold) {
    return helpers::testing::AddFleetShip(*g, teamN, homeN, klass, name, hold);
  }

  int64_t quest(int64_t at, models::IntMap wants, models::IntMap results, bool automatic = false,
                const std::string& text = "a quest") {
    auto q = std::make_shared<models::Item>();
    q->IsQuest = true;
    q->AtLocation = at;
    q->QuestRequires = std::move(wants);
    q->QuestResults = std::move(results);
    q->QuestAuto = automatic;
    q->QuestText = text;
    q->QuestSeen = true;
    return g->Add(q);
  }

  void hold(int64_t shipN, const std::string& good, int64_t n) {
    helpers::testing::Hold(*g, shipN, good, n);
  }
};

}  // namespace states::testing
