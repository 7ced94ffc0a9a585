#include <algorithm>
#include <memory>

#include "actions/upgrade/upgrade.h"
#include "data/satellites.h"
#include "logic/calc/calc.h"
#include "states/satellite/screens.h"
#include "util/sat.h"
#include "util/text.h"

namespace states::satellite {

namespace {

struct Column {
  const char* category;
  int64_t color;
};

// The column order sets the grid positions: column n's header and cells sit at x = n*3+1.
const std::vector<Column>& columns() {
  static const std::vector<Column> cols = {
      {"capacity", 0xFFFF55},
      {"production", 0xFFAA55},
      {"efficiency", 0xFF5555},
      {"income", 0x55FF55},
  };
  return cols;
}

}  // namespace

UpgradeState::UpgradeState(models::Game* g, models::StateP prev) : OrderState(g, std::move(prev)) {
  models::ItemP player = g->PlayerItem();
  // dockN is fixed for the screen's life; if the player moves later, the screen does not change
  // dock.
  dockN = player ? logic::calc::SatelliteAt(*g, player->AtLocation) : 0;
}

std::vector<ui::grid::Choice> UpgradeState::items() {
  std::vector<ui::grid::Choice> cells;
  models::ItemP dock = game->Get(dockN);
  models::ItemP player = game->PlayerItem();
  if (!dock || !player) return cells;  // nothing to upgrade: the frame and back only

  cells.push_back(helpers::ClearCell("clear", "Clear", helpers::Bind(this, &UpgradeState::reset),
                                     todo.empty()));
  const data::Satellite& kit = data::GetSatellite(dock->Klass);
  auto chosen = [&](const std::string& id) {
    return std::find(todo.begin(), todo.end(), id) != todo.end();
  };
  totalCoins = 0;
  for (const data::Upgrade& u : kit.Upgrades)
    if (chosen(u.ID)) totalCoins = util::AddSat(totalCoins, u.Price);

  for (int64_t n = 0; n < static_cast<int64_t>(columns().size()); n++) {
    const Column& col = columns()[static_cast<size_t>(n)];
    cells.push_back(helpers::HeaderLabel(col.category, col.category, col.color, n * 3 + 1, 3));
    // The ladder: a cell is offered only when every one above it is owned or chosen.
    bool open = true;
    // m counts only this column's upgrades, in kit order, which gives row y = m*2+2.
    int64_t m = 0;
    for (const data::Upgrade& u : kit.Upgrades) {
      if (u.Category != col.category) continue;
      // An upgrade counts as owned when the dock's Upgrades map holds any positive count for it.
      bool owned = models::Get(dock->Upgrades, u.ID) > 0;
      bool picked = chosen(u.ID);
      ui::grid::Choice c;
      c.Name = u.ID;
      c.X = n * 3 + 1;
      c.Y = m * 2 + 2;
      c.W = 3;
      c.H = 2;
      c.Header = util::TextWrap(u.Name, 11);
      c.Footer = "$" + util::NumberFormat(u.Price);
      c.Callback = helpers::Bind(this, &UpgradeState::addTodo, u.ID, 0);
      c.Checked = owned || picked;
      c.Color = c.Checked ? col.color : helpers::kSelectable;
      // A cell is off when it is owned or chosen, when the ladder is closed above it, or when its
      // price on top of the total is more than the coins. Example: coins 1,500, total 1,000 and
      // price 1,000 need 2,000, so the cell is off.
      c.Disabled = owned || picked || !open ||
                   player->Coins < util::AddSat(totalCoins, u.Price);
      // Only a cell that is neither owned nor chosen closes the ladder. That makes it the one
      // candidate in its column, and an owned cell below it still shows as checked.
      if (!owned && !picked) open = false;
      cells.push_back(std::move(c));
      m++;
    }
  }

  std::string total;
  if (!todo.empty())
    total = util::Plural(static_cast<int64_t>(todo.size()), "upgrade") + ", $" +
            util::NumberFormat(totalCoins);
  cells.push_back(helpers::TotalCell(std::move(total)));
  // Buy is off when nothing is chosen or when the total is more than the coins.
  cells.push_back(helpers::CommitCell("buy", "Buy", helpers::Bind(this, &UpgradeState::buy),
                                      todo.empty() || player->Coins < totalCoins));
  return cells;
}

// Bound with (id, 0); the number is not used.
void UpgradeState::addTodo(const std::string& item, int64_t) {
  todo.push_back(item);
  Rebuild();
}

void UpgradeState::reset() {
  todo.clear();
  Rebuild();
}

// No coins move here; they are paid when the queued action runs.
void UpgradeState::buy() {
  game->AddAction(actions::upgrade::NewAction(game, game->Player, dockN, todo));
}

models::StateP NewUpgradeState(models::Game* g, models::StateP prev) {
  auto s = std::make_shared<UpgradeState>(g, std::move(prev));
  models::ItemP dock = g->Get(s->dockN);
  // With no dock the title is just "upgrade ".
  s->Build("upgrade " + (dock ? dock->Name : std::string()));
  return s;
}

}  // namespace states::satellite
