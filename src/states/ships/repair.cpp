// The repair shop: the fleet's damaged ships, repaired for their price.
#include <map>
#include <string>
#include <vector>

#include "actions/repair/repair.h"
#include "logic/calc/calc.h"
#include "states/helpers/helpers.h"
#include "states/ships/ships.h"
#include "util/sat.h"
#include "util/text.h"

namespace states::ships {

namespace {

using helpers::Bind;
using ui::grid::Choice;

// Exactly zero damage reads "no damage"; any other value shows RepairCost.
std::string repairFoot(const models::Item& o) {
  if (o.Damage == 0) return "no damage";
  return "$" + util::NumberFormat(logic::calc::RepairCost(o));
}

class repairState : public helpers::OrderState {
 public:
  using OrderState::OrderState;

  std::vector<int64_t> inFleet;
  // Selected ships by N. Only presence counts, and iteration runs in N order.
  std::map<int64_t, bool> selected;

  std::vector<Choice> items() override {
    // The total is summed again on every rebuild from the current ships; a selected N that no
    // longer exists adds nothing.
    int64_t total = 0;
    for (const auto& [n, on] : selected) {
      if (auto ship = game->Get(n)) total = util::AddSat(total, logic::calc::RepairCost(*ship));
    }
    auto player = game->PlayerItem();
    // With no player item, coins are 0, so any unselected ship that has a positive price is off.
    int64_t coins = player ? player->Coins : 0;

    std::vector<Choice> cells;
    cells.push_back(helpers::HeaderLabel("inFleet-header", "in fleet", helpers::kRed, 4, 6));
    helpers::AddShipColumn(cells, game, "inFleet-", 4, inFleet, [&](Choice& c, const models::Item& ship) {
      bool on = selected.count(ship.N) > 0;
      c.Footer = repairFoot(ship);
      c.Callback = Bind(this, &repairState::toggleSelect, "", ship.N);
      c.Color = on ? helpers::kBlue : helpers::kSelectable;
      // A selected cell stays enabled so a second click can deselect it. An unselected one is off
      // when its cost on top of the total is more than the coins, for example 188 + 25 against
      // 200.
      c.Checked = on;
      // Only real damage is for sale: a negative one would pay the player.
      c.Disabled = ship.Damage <= 0 ||
                   (!on && coins < util::AddSat(total, logic::calc::RepairCost(ship)));
    });
    cells.push_back(helpers::ClearCell("clear", "Clear", Bind(this, &repairState::reset), selected.empty()));
    std::string body;
    // The body stays empty until the total is above zero.
    if (total > 0) {
      body = util::Plural(int64_t(selected.size()), "ship") + ", $" + util::NumberFormat(total);
    }
    cells.push_back(helpers::TotalCell(std::move(body)));
    cells.push_back(
        helpers::CommitCell("repair", "Repair", Bind(this, &repairState::repair), selected.empty()));
    return cells;
  }

  void toggleSelect(const std::string&, int64_t k) {
    // erase returns 0 for a ship not yet selected, which then gets selected: each call toggles.
    if (!selected.erase(k)) selected[k] = true;
    Rebuild();
  }
  void reset() {
    selected.clear();
    Rebuild();
  }
  void repair() {
    std::vector<int64_t> order;
    for (const auto& [n, on] : selected) order.push_back(n);
    game->AddAction(actions::repair::NewAction(game, game->Player, std::move(order)));
  }
};

}  // namespace

models::StateP NewRepairState(models::Game* g, models::StateP prev) {
  auto s = std::make_shared<repairState>(g, std::move(prev));
  if (auto player = g->PlayerItem()) {
    // Only the player's own warships that follow the player are listed; ships parked at a star are
    // left out.
    for (const auto& [n, it] : g->Items) {
      if (it && it->IsWarship && it->OwnerN == player->N && it->SwarmTo == player->N) s->inFleet.push_back(n);
    }
    helpers::SortByStrength(*g, s->inFleet);
  }
  s->Build("Repair Shop");
  return s;
}

}  // namespace states::ships
