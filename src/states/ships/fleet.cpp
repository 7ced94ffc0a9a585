// The fleet screen: ships move between following the player and parking at
// the player's star.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "actions/deploy/deploy.h"
#include "states/helpers/helpers.h"
#include "states/ships/ships.h"
#include "util/text.h"

namespace states::ships {

namespace {

using helpers::Bind;
using ui::grid::Choice;

// A side may show at most six ships before deploy is blocked.
constexpr int64_t kSideLimit = 6;

std::string header(const char* name, const std::vector<int64_t>& side) {
  std::string s = name;
  // Seven ships in the fleet give "in fleet 6/7"; six or fewer give just the name.
  if (int64_t(side.size()) > kSideLimit) s += " 6/" + std::to_string(side.size());
  return s;
}

class fleetState : public helpers::OrderState {
 public:
  using OrderState::OrderState;

  std::vector<int64_t> inSwarm;
  std::vector<int64_t> atStar;
  // Ships whose side differs from where they started. Only presence counts, and the map keeps them
  // in N order.
  std::map<int64_t, bool> deployed;

  std::vector<Choice> items() override {
    std::vector<Choice> cells;
    cells.push_back(helpers::HeaderLabel("inSwarm-header", header("in fleet", inSwarm), helpers::kRed, 1, 6));
    cells.push_back(helpers::HeaderLabel("atStar-header", header("at star", atStar), helpers::kBlue, 7, 6));
    Choice divider;
    divider.Label = true;
    divider.RightEdge = helpers::kGrey;
    divider.X = 1;
    divider.Y = 2;
    divider.W = 6;
    divider.H = 6;
    cells.push_back(std::move(divider));

    // fill builds the setter for one side's colour. Every ship cell, on either side, calls swap
    // with its own N.
    auto fill = [this](int64_t color) {
      return [this, color](Choice& c, const models::Item& ship) {
        // Only the first entry of the hold shows as the footer, for example "1,200 apples".
        if (!ship.Inventory.empty()) {
          const auto& [good, amount] = *ship.Inventory.begin();
          c.Footer = util::NumberFormat(amount) + " " + good;
        }
        c.Callback = Bind(this, &fleetState::swap, "", ship.N);
        c.Color = color;
        c.Checked = deployed.count(ship.N) > 0;
      };
    };
    helpers::AddShipColumn(cells, game, "inSwarm-", 1, inSwarm, fill(helpers::kRed));
    helpers::AddShipColumn(cells, game, "atStar-", 7, atStar, fill(helpers::kBlue));

    // crowded blocks deploy. When both sides are over the limit, the at-star message wins because
    // it is set last.
    bool crowded = int64_t(inSwarm.size()) > kSideLimit || int64_t(atStar.size()) > kSideLimit;
    cells.push_back(helpers::ClearCell("clear", "clear", Bind(this, &fleetState::reset), deployed.empty()));
    std::string total;
    if (!deployed.empty()) total = util::Plural(int64_t(deployed.size()), "orders");
    if (int64_t(inSwarm.size()) > kSideLimit) total = "too many in fleet";
    if (int64_t(atStar.size()) > kSideLimit) total = "too many at star";
    cells.push_back(helpers::TotalCell(std::move(total)));
    cells.push_back(
        helpers::CommitCell("apply", "deploy", Bind(this, &fleetState::apply), deployed.empty() || crowded));
    return cells;
  }

  // Moves ship k to the end of the other side, and in or out of the order.
  void swap(const std::string&, int64_t k) {
    // A listed ship sits on one side. Toggling deployed means a second swap of the same ship
    // cancels its order, since moving it back changes nothing.
    bool wasInSwarm = std::erase(inSwarm, k) > 0;
    bool wasAtStar = std::erase(atStar, k) > 0;
    if (wasInSwarm) atStar.push_back(k);
    if (wasAtStar) inSwarm.push_back(k);
    if (!deployed.erase(k)) deployed[k] = true;
    Rebuild();
  }

  void reset() {
    // swap erases from deployed: walk a copy.
    auto moved = deployed;
    // Each swap puts a ship at the end of its first side, so clear restores the sides but not the
    // first strength order.
    for (const auto& [k, on] : moved) swap("", k);
  }

  void apply() {
    std::vector<int64_t> ships;
    // The action gets only the ids, in N order; each ship's direction is left for the action to
    // decide.
    for (const auto& [k, on] : deployed) ships.push_back(k);
    game->AddAction(actions::deploy::NewDeployAction(game, game->Player, std::move(ships)));
  }
};

}  // namespace

models::StateP NewFleetState(models::Game* g, models::StateP prev) {
  auto s = std::make_shared<fleetState>(g, std::move(prev));
  if (auto player = g->PlayerItem()) {
    for (const auto& [n, it] : g->Items) {
      if (!it || it->OwnerN != player->N) continue;
      // A ship at the player's star that follows no one, or is parked at that star, is listed at
      // the star. Only warships that follow the player go on the fleet side.
      if (it->IsShip && it->AtLocation == player->AtLocation &&
          (it->SwarmTo == 0 || it->SwarmTo == player->AtLocation)) {
        s->atStar.push_back(n);
      }
      if (it->IsWarship && it->SwarmTo == player->N) s->inSwarm.push_back(n);
    }
    // Both sides start in strength order; any later move appends the ship at the end.
    helpers::SortByStrength(*g, s->atStar);
    helpers::SortByStrength(*g, s->inSwarm);
  }
  s->Build("Fleet");
  return s;
}

}  // namespace states::ships
