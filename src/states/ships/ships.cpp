// The shipyard and its ship preview.
#include "states/ships/ships.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "actions/buy/buy.h"
#include "data/ships.h"
#include "draw/draw.h"
#include "gfx/gfx.h"
#include "gfx/text/text.h"
#include "states/helpers/helpers.h"
#include "util/sat.h"
#include "util/text.h"

namespace states::ships {

namespace {

using helpers::Bind;
using ui::grid::Choice;

// The classes on sale, in display order: all but the rivals' beast and the gun brig.
const std::array<std::string, 12>& shipTypes() {
  static const std::array<std::string, 12> types = {
      "cutter",       "brig",           "sloop",    "post",       "frigate",    "frigateX2",
      "frigateX3",    "greatFrigate",   "greatFrigateX2", "shipLine", "shipLineX2", "warShip"};
  return types;
}

// One cap shared by the shipyard's message and the preview's add button.
constexpr int64_t kFleetLimit = 6;

class buyState : public helpers::OrderState {
 public:
  using OrderState::OrderState;

  // Ordered count per class. The preview changes it through addShip and resetShip on its parent.
  std::map<std::string, int64_t> totals;
  // Both are set at the end of each items(): ordered ships plus the current fleet, and the price
  // of the order. The preview reads them to decide whether add is allowed.
  int64_t totalShips = 0;
  int64_t totalCoins = 0;

  std::vector<Choice> items() override {
    std::vector<Choice> cells;
    int64_t ships = 0, coins = 0;
    // Every class gets a cell on each rebuild. Counts and price sums saturate: two ships of price
    // P add 2 to ships and 2P to coins.
    for (const auto& klass : shipTypes()) {
      const auto& row = data::GetShip(klass);
      auto t = totals.find(klass);
      int64_t count = t == totals.end() ? 0 : t->second;
      Choice c;
      c.Name = klass;
      c.Header = "$" + util::NumberFormat(row.Price);
      c.Footer = row.Name;
      c.Draw = helpers::ShipThumb(game, klass);
      // Clicking a class opens its preview; counts grow only through the preview's add.
      c.Callback = Bind(this, &buyState::previewShip, klass, 0);
      c.Color = helpers::kGrey;
      c.W = 3;
      c.H = 2;
      c.Size = 6;
      if (count > 0) {
        c.Badge = std::to_string(count);
        c.Color = helpers::kBlue;
      }
      ships = util::AddSat(ships, count);
      coins = util::AddSat(coins, util::MulSat(row.Price, count));
      cells.push_back(std::move(c));
    }

    Choice top;
    top.Body = "math is hard, let's go shopping!";
    top.Size = 8;
    top.X = 1;
    top.Y = 1;
    top.W = 12;
    top.H = 1;
    top.Label = true;
    cells.push_back(std::move(top));

    cells.push_back(helpers::ClearCell("clear", "Clear", Bind(this, &buyState::reset), ships == 0));
    int64_t fleet = fleetSize();
    std::string total;
    if (ships > 0) total = util::Plural(ships, "ship") + ", $" + util::NumberFormat(coins);
    // At capacity this message replaces the order summary, while buy still follows only whether
    // ships are ordered.
    if (fleet >= kFleetLimit) total = "fleet at capacity";
    cells.push_back(helpers::TotalCell(std::move(total)));
    cells.push_back(helpers::CommitCell("buy", "Buy", Bind(this, &buyState::buy), ships == 0));

    // For example, 4 ships in the fleet and 2 ordered give 6, which disables add in the preview.
    totalShips = util::AddSat(ships, fleet);
    totalCoins = coins;
    return cells;
  }

  void addShip(const std::string& klass, int64_t) {
    totals[klass] = util::AddSat(totals[klass], 1);
    Rebuild();
  }
  void resetShip(const std::string& klass, int64_t) {
    totals.erase(klass);
    Rebuild();
  }
  void reset() {
    totals.clear();
    Rebuild();
  }
  void previewShip(const std::string& key, int64_t);
  void buy() { game->AddAction(actions::buy::NewAction(game, game->Player, totals)); }

 private:
  // The player's ships at the player's star that follow the player.
  int64_t fleetSize() const {
    auto player = game->PlayerItem();
    if (!player) return 0;
    int64_t n = 0;
    // Counts every ship, not only warships, that the player owns, that follows the player and that
    // is at the player's star.
    for (const auto& [k, it] : game->Items) {
      if (it && it->IsShip && it->OwnerN == player->N && it->SwarmTo == player->N &&
          it->AtLocation == player->AtLocation) {
        n++;
      }
    }
    return n;
  }
};

// Grey labels and white values, set with the text's colour tags.
std::string figures(const data::Ship& row) {
  return "{#555555}attack\n{#ffffff}" + util::NumberFormat(row.Attack) + "\n\n{#555555}shield\n{#ffffff}" +
         util::NumberFormat(row.Shield) + "\n\n{#555555}cargo\n{#ffffff}" + util::NumberFormat(row.HoldSize) +
         "\n\n{#555555}price\n{#ffffff}$" + util::NumberFormat(row.Price);
}

class previewState : public helpers::OrderState {
 public:
  // The base is built from p first, so moving p into parent afterwards is fine. text is declared
  // after klass, so klass is already set when figures reads it.
  previewState(models::Game* g, std::shared_ptr<buyState> p, std::string k)
      : OrderState(g, p), klass(std::move(k)), parent(std::move(p)), text(figures(data::GetShip(klass))) {}

  std::string klass;
  // Owned: the preview edits the shipyard's order and goes back to it.
  std::shared_ptr<buyState> parent;

  std::vector<Choice> items() override {
    // The count is read from the parent on every rebuild, so the shipyard and the preview stay in
    // step.
    auto t = parent->totals.find(klass);
    int64_t total = t == parent->totals.end() ? 0 : t->second;
    int64_t price = data::GetShip(klass).Price;
    auto player = game->PlayerItem();
    int64_t coins = player ? player->Coins : 0;

    std::vector<Choice> cells;
    cells.push_back(helpers::ClearCell("reset", "clear", Bind(this, &previewState::reset), total == 0));

    Choice add;
    add.Name = "add";
    add.Body = "add";
    add.Color = helpers::kBlue;
    add.X = 4;
    add.Y = 8;
    add.W = 6;
    add.H = 1;
    add.Callback = Bind(this, &previewState::addShip);
    // full uses totalShips from the shipyard's last rebuild, which includes ships ordered there.
    // poor asks whether the coins cover the whole order plus one more of this class.
    bool full = parent->totalShips >= kFleetLimit;
    bool poor = coins < util::AddSat(parent->totalCoins, price);
    add.Disabled = full || poor;
    if (poor) add.Tip = "insufficient funds";
    // When both apply, the fleet message wins because it is set last.
    if (full) add.Tip = "6 ships maximum in fleet";
    cells.push_back(std::move(add));

    // continue goes back to the parent and stays off until at least one ship of this class is
    // ordered.
    auto ok = helpers::CommitCell("ok", "continue", util::Goto(game, parent), total == 0);
    if (total > 0) ok.Tip = util::Plural(total, "ship") + ", $" + util::NumberFormat(util::MulSat(total, price));
    cells.push_back(std::move(ok));
    return cells;
  }

  void addShip() {
    // The parent rebuilds first, which updates totalShips and totalCoins before this preview
    // rebuilds with them.
    parent->addShip(klass, 0);
    Rebuild();
  }
  void reset() {
    parent->resetShip(klass, 0);
    Rebuild();
  }
  void cancel() {
    // self keeps this preview alive while game->State is replaced, because that slot may hold the
    // only reference to it.
    auto self = shared_from_this();
    // Cancel drops every ordered ship of this class, not only those added on this visit.
    reset();
    game->State = parent;
  }

  void Draw(const gfx::rect::Rect& view) override {
    // The decoration is drawn first and the grid over it.
    extraDraw();
    OrderState::Draw(view);
  }

 private:
  void extraDraw() {
    constexpr int64_t kDeco = 0x222222;
    gfx::Circle(kDeco, 0, 0, 112, 96);
    // A ring of ticks every 3 degrees, with a longer tick every 15 degrees.
    for (int a = 0; a < 360; a += 3) {
      double r = std::numbers::pi * a / 180;
      double out = a % 15 == 0 ? 122.9025 : 120.2775;
      gfx::Line(kDeco, std::cos(r) * 119.84, std::sin(r) * 119.84, std::cos(r) * out, std::sin(r) * out);
    }
    gfx::text::Options o;
    o.X = 120;
    o.Y = 0;
    o.Size = 12;
    o.Align = -1;
    o.Valign = 0;
    gfx::text::Draw(text, o);

    if (auto shape = draw::GetShipShapeByKlass(*game, klass, 2)) {
      // Sized by the class up to the great frigate's size: the largest hulls
      // would reach over the figures and the bottom row.
      constexpr double kMaxScale = 80;
      gfx::Push();
      // The scale is four times the class radius, capped at 80: a radius of 10 gives 40, and a
      // radius of 25 is held at 80.
      gfx::Scale(std::min(4 * data::GetShip(klass).Radius, kMaxScale));
      // The ship turns once for every 8 units of game time.
      gfx::RotateY(2 * std::numbers::pi * game->T / 8);
      gfx::RotateZ(-std::numbers::pi / 2);
      shape->Draw();
      gfx::Pop();
    }
  }

  std::string text;  // the class's figures, made once
};

void buyState::previewShip(const std::string& key, int64_t) {
  // This screen stops being current here; the preview keeps it.
  auto self = std::static_pointer_cast<buyState>(shared_from_this());
  // The cancel choice is bound to the raw preview pointer, which stays valid while game->State
  // holds the preview.
  auto preview = std::make_shared<previewState>(game, self, key);
  preview->Build(data::GetShip(key).Name, helpers::BackChoice("cancel", Bind(preview.get(), &previewState::cancel)));
  game->State = preview;
}

}  // namespace

models::StateP NewBuyState(models::Game* g, models::StateP prev) {
  auto s = std::make_shared<buyState>(g, std::move(prev));
  s->Build("ShipYard");
  return s;
}

}  // namespace states::ships
