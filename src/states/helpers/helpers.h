#pragma once
// What every order screen shares: the 12 by 8 grid in the body rectangle with
// its title and back button, the bottom row's clear, total and commit cells,
// the six-slot ship columns, the ship and good thumbnails, and the base of
// the small turn actions.
//
// A screen, in short:
//
//   class RepairState : public helpers::OrderState {
//    public:
//     using OrderState::OrderState;
//     std::map<int64_t, bool> selected;           // the pending order
//     std::vector<ui::grid::Choice> items() override {
//       std::vector<ui::grid::Choice> cells;
//       cells.push_back(helpers::HeaderLabel("inFleet-header", "in fleet", 0xFF5555, 4, 6));
//       helpers::AddShipColumn(cells, game, "inFleet-", 4, inFleet,
//                              [&](ui::grid::Choice& c, const models::Item& ship) {
//                                c.Callback = helpers::Bind(this, &RepairState::toggle, "", ship.N);
//                              });
//       cells.push_back(helpers::ClearCell("clear", "Clear", helpers::Bind(this, &RepairState::reset),
//                                          selected.empty()));
//       cells.push_back(helpers::TotalCell(total));
//       cells.push_back(helpers::CommitCell("repair", "Repair", helpers::Bind(this, &RepairState::repair),
//                                           selected.empty()));
//       return cells;
//     }
//     void reset() { selected.clear(); Rebuild(); }  // change the order, then Rebuild
//     void repair() { game->AddAction(...); }         // the turn replaces this screen
//   };
//
//   models::StateP NewRepairState(models::Game* g, models::StateP prev) {
//     auto s = std::make_shared<RepairState>(g, std::move(prev));  // step 1: the screen
//     s->Build("Repair Shop");                                      // step 2: cells and grid
//     return s;
//   }
//
// Cell callbacks hold the screen by plain pointer (Bind does): a shared one
// would be a cycle through the grid. Loop keeps the screen alive while back or
// a commit replaces it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gfx/rect/rect.h"
#include "gfx/shape.h"
#include "models/game.h"
#include "ui/grid/grid.h"
#include "util/callbacks.h"

namespace states::helpers {

inline constexpr int64_t kRed = 0xFF5555;
inline constexpr int64_t kGreen = 0x55FF55;
inline constexpr int64_t kBlue = 0x5555FF;
inline constexpr int64_t kGrey = 0x555555;
inline constexpr int64_t kSelectable = 0x888888;
inline constexpr int64_t kWhite = 0xFFFFFF;

// The base of an order screen; see the example above.
class OrderState : public models::State, public std::enable_shared_from_this<OrderState> {
 public:
  models::Game* game = nullptr;
  models::StateP prev;  // the screen to go back to; owned, so it outlives this one
  ui::grid::GridP grid;

  OrderState(models::Game* g, models::StateP prev) : game(g), prev(std::move(prev)) {}

  // The complete list of cells from the model and the pending order.
  virtual std::vector<ui::grid::Choice> items() = 0;

  // Draws the grid into the body rectangle, whatever view is given.
  void Draw(const gfx::rect::Rect& view) override;
  void Loop(double dt) override;

  // Second step of making a screen: the grid of items() under the title
  // name|coins, with a "back" button to prev, or with the given back choice.
  void Build(std::string_view name);
  void Build(std::string_view name, ui::grid::Choice back);
  // After a change of the pending order: new cells, synced into the grid by name.
  void Rebuild();
};

// name + "|" + the player's cash.
std::string Title(const models::Game& g, std::string_view name);
// A back choice: Text and Callback; the grid makes it the bar's only button.
ui::grid::Choice BackChoice(std::string text, util::Fn callback);

// A callback running a method of the screen, holding it by plain pointer.
template <class S>
util::Fn Bind(S* s, void (S::*m)()) {
  return [s, m] { (s->*m)(); };
}
// The same for a click handler taking a key and a value (through MCallback).
template <class S>
util::Fn Bind(S* s, void (S::*m)(const std::string&, int64_t), const std::string& key, int64_t value) {
  return util::MCallback([s, m](const std::string& k, int64_t v) { (s->*m)(k, v); }, key, value);
}

// The bottom row: clear (X 1, red), total (X 4, white label, size 12), commit (X 10, green).
ui::grid::Choice ClearCell(std::string name, std::string body, util::Fn callback, bool disabled);
ui::grid::Choice TotalCell(std::string body);
ui::grid::Choice CommitCell(std::string name, std::string body, util::Fn callback, bool disabled);
// A label: no click, the body in the colour, at size `size` (0: the grid's own).
ui::grid::Choice LabelCell(std::string name, std::string body, int64_t x, int64_t y, int64_t w,
                           int64_t h, int64_t color, double size = 0);
// A column header on row 1: a label of size 8.
ui::grid::Choice HeaderLabel(std::string name, std::string body, int64_t color, int64_t x, int64_t w);

// Fills in a ship's slot after the common parts.
using ShipFill = std::function<void(ui::grid::Choice& cell, const models::Item& ship)>;
// Six cells named prefix + "0" to "5": slot i at X (i mod 2) * 3 + x, Y (i div 2) * 2 + 2,
// 3 by 2. A slot holding a ship gets Header "<Name> <health>%" and the ship's
// turning model, then fill; a slot without one (or whose ship is gone) is a blank label.
void AddShipColumn(std::vector<ui::grid::Choice>& cells, models::Game* g, std::string_view prefix,
                   int64_t x, const std::vector<int64_t>& ships, const ShipFill& fill);

// (Shield - Damage) * 100 / Shield, truncated; 0 for a shield below 1.
int64_t Health(const models::Item& ship);
// Greater Attack first; equal Attack, smaller N first.
bool sortByStrength(const models::Item& a, const models::Item& b);
// Sorts item numbers by sortByStrength; numbers naming nothing go last.
void SortByStrength(const models::Game& g, std::vector<int64_t>& ships);

// Cell pictures. The ship class's model turning once every 8 seconds; the
// good's icon swaying with a phase of value. actorN is not used.
void DrawShipThumb(models::Game* G, int64_t actorN, const std::string& key, int64_t value,
                   const gfx::rect::Rect& rect);
void DrawEmojiThumb(models::Game* G, int64_t actorN, const std::string& key, int64_t value,
                    const gfx::rect::Rect& rect);
// The transform and draw of a ship thumbnail for a mesh at game time t; null draws nothing.
void DrawShapeThumb(gfx::Shape* shape, double t, const gfx::rect::Rect& rect);
// The scale of a ship thumbnail in the cell `room` is for: (W + H) / 6 of the
// cell, or, for a mesh whose reach would take its lines out of the room, the
// largest that keeps them in, seen through a perspective whose eye is
// `focus` units in front of the view (0: none).
double ThumbScale(const gfx::Shape::AxisReach& reach, const ui::grid::PictureRoom& room, double focus);
// The two pictures as a cell's Draw, for the player.
util::RectFn ShipThumb(models::Game* g, const std::string& klass);
util::RectFn EmojiThumb(models::Game* g, const std::string& good, int64_t value);

// The base of the small turn actions (buy, repair, deploy, build, upgrade,
// manage, trade): no category, the actor's star, no length, the camera on the
// star, nothing drawn. Lerp is the action's own.
class SmallAction : public models::Action {
 public:
  models::Game* game = nullptr;
  int64_t actorN = 0;

  SmallAction(models::Game* g, int64_t actorN) : game(g), actorN(actorN) {}

  models::About About() override;
  void Draw(double) override {}
  void Zoom() override;

 protected:
  // The actor's star, 0 when the actor is gone.
  int64_t star() const;
};

}  // namespace states::helpers
