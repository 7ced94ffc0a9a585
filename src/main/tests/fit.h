#pragma once
// What the fit test and the fit screenshots share: a late game with the
// longest names the game has, each of its screens, and the boxes of the
// texts a frame draws in view units.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "actions/build/build.h"
#include "actions/fly/fly.h"
#include "data/ships.h"
#include "draw/draw.h"
#include "gfx/matrix/matrix.h"
#include "gfx/shape.h"
#include "gfx/text/text.h"
#include "logic/calc/calc.h"
#include "logic/flight/flight.h"
#include "logic/hints/hints.h"
#include "logic/misc/misc.h"
#include "logic/quests/quests.h"
#include "logic/stars/stars.h"
#include "logic/visit/visit.h"
#include "lorrik/events.h"
#include "main/driver.h"
#include "states/action/action.h"
#include "states/helpers/helpers.h"
#include "states/intertitle/intertitle.h"
#include "states/navigate/navigate.h"
#include "states/quest/quest.h"
#include "states/report/report.h"
#include "states/satellite/satellite.h"
#include "states/ships/ships.h"
#include "states/trade/trade.h"
#include "ui/grid/grid.h"

namespace korvane::fit {

// --- Boxes.

struct Drawn {
  std::string text;
  gfx::text::Options o;
  gfx::matrix::Matrix m;
};

// Every text drawn while it lives.
class Recorder {
 public:
  Recorder() {
    gfx::text::SetDrawHook([this](std::string_view t, const gfx::text::Options& o, const gfx::matrix::Matrix& m) {
      drawn.push_back({std::string(t), o, m});
    });
  }
  ~Recorder() { gfx::text::SetDrawHook(nullptr); }
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  std::vector<Drawn> drawn;
};

// Drawn in view units, that is under the identity. Texts under the galaxy's
// transform (route, payout and coin labels) belong to the scene and may lie
// past the view; so do the good icons under a thumbnail's transform.
inline bool InViewUnits(const gfx::matrix::Matrix& m) {
  const gfx::matrix::Matrix id = gfx::matrix::Identity();
  for (int i = 0; i < 15; i++)  // element 15 packs the perspective
    if (std::abs(m[size_t(i)] - id[size_t(i)]) > 1e-12) return false;
  return true;
}

struct Box {
  std::string text;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  int owner = 0;                        // boxes of one owner are not compared with each other
  std::optional<gfx::rect::Rect> cell;  // a cell's header, body or footer stays inside it
};

// Where Draw lays the text out.
inline Box TextBox(const Drawn& d) {
  gfx::text::Extent e = gfx::text::Size(d.text, d.o.Size);
  double x0 = d.o.Align == 1 ? d.o.X : d.o.Align == 0 ? d.o.X - e.W / 2 : d.o.X - e.W;
  double y0 = d.o.Valign == 1 ? d.o.Y : d.o.Valign == 0 ? d.o.Y - e.H / 2 : d.o.Y - e.H;
  return {d.text, x0, y0, x0 + e.W, y0 + e.H, 0, std::nullopt};
}

enum class Part { kNone, kLine, kTip, kBadge };
struct InCell {
  int cell = -1;
  Part part = Part::kNone;
};

// The cell whose header, body, footer (a line), tip or badge the draw is, by
// its text and the anchor the grid gives it.
inline InCell CellOf(const Drawn& d, const std::vector<ui::grid::Choice>& cells) {
  auto at = [&](double x, double y) { return std::abs(d.o.X - x) < 1e-9 && std::abs(d.o.Y - y) < 1e-9; };
  for (size_t i = 0; i < cells.size(); i++) {
    const ui::grid::Choice& c = cells[i];
    const gfx::rect::Rect& r = c.rect;
    double ax = r.CenterX() + double(c.Align) * (r.W / 2 - 3);
    if ((d.text == c.Header && at(ax, r.Top() - 3)) || (d.text == c.Body && at(ax, r.CenterY())) ||
        (d.text == c.Footer && at(ax, r.Bottom() + 3)))
      return {int(i), Part::kLine};
    if (d.text == c.Tip && at(ax, r.Top() + 3)) return {int(i), Part::kTip};
    if (d.text == c.Badge && at(r.Right() - 5, r.Top() - 5)) return {int(i), Part::kBadge};
  }
  return {};
}

// How far a cell's texts keep from its badge and its check mark.
inline constexpr double kMarkGap = 3;

// The boxes of a frame's texts in view units, of its badges' frames and of
// its check marks. Owners: every draw call is one of its own (a label's
// glyphs are one box), except that a grid cell's header, body, footer and tip
// are one owner, the cell, and its header, body and footer must stay inside
// it. Its badge, the 10 by 10 frame and the count in it, with the gap the
// cell's texts keep to it, is another owner: the grid keeps a text clear of
// it, while a text aligned to the right edge runs under it by design and
// counts as the cell's. A checked cell's mark, 8 by 8 from 3 units in at
// the bottom right, with that gap, is an owner of its own, whatever the
// texts' alignment.
inline std::vector<Box> Boxes(const std::vector<Drawn>& drawn, const std::vector<ui::grid::Choice>& cells) {
  std::vector<Box> out;
  for (size_t i = 0; i < cells.size(); i++)
    if (const ui::grid::Choice& c = cells[i]; c.Checked) {
      const gfx::rect::Rect& r = c.rect;
      out.push_back({"mark of " + c.Name, r.Right() - 11 - kMarkGap, r.Bottom() + 3 - kMarkGap, r.Right(),
                     r.Bottom() + 11 + kMarkGap, int(2 * cells.size() + i), std::nullopt});
    }
  int loose = 0;
  for (const Drawn& d : drawn) {
    if (!InViewUnits(d.m) || d.text.empty()) continue;
    Box b = TextBox(d);
    InCell in = CellOf(d, cells);
    if (in.cell < 0) {
      b.owner = --loose;
      out.push_back(b);
      continue;
    }
    const ui::grid::Choice& c = cells[size_t(in.cell)];
    bool badge = in.part == Part::kBadge;
    b.owner = 2 * in.cell + (badge && c.Align != 1 ? 1 : 0);
    if (in.part == Part::kLine) b.cell = c.rect;
    out.push_back(b);
    if (badge) {
      const gfx::rect::Rect& r = c.rect;
      const double side = 10 + kMarkGap;  // inside the cell: its neighbours lie 8 units off
      out.push_back(
          {"badge frame of " + c.Name, r.Right() - side, r.Top() - side, r.Right(), r.Top(), b.owner, std::nullopt});
    }
  }
  return out;
}

inline std::string Describe(const Box& b) {
  std::string t;
  for (char ch : b.text) t += ch == '\n' ? std::string("\\n") : std::string(1, ch);
  char buf[128];
  std::snprintf(buf, sizeof buf, "' x %.2f..%.2f y %.2f..%.2f", b.x0, b.x1, b.y0, b.y1);
  return "'" + t + buf;
}

// What is wrong with a frame in a view of w by h units centred on the
// origin: a box reaching past the view or out of its cell, two boxes of
// different owners overlapping (touching is fine). One line each.
inline std::vector<std::string> Problems(const std::vector<Box>& boxes, double w, double h) {
  constexpr double eps = 1e-6;
  std::vector<std::string> out;
  char view[96];
  std::snprintf(view, sizeof view, " reaches past the view x %.2f..%.2f y %.2f..%.2f", -w / 2, w / 2, -h / 2, h / 2);
  for (const Box& b : boxes)
    if (b.x0 < -w / 2 - eps || b.x1 > w / 2 + eps || b.y0 < -h / 2 - eps || b.y1 > h / 2 + eps)
      out.push_back(Describe(b) + view);
  for (const Box& b : boxes)
    if (const auto& r = b.cell;
        r && (b.x0 < r->X - eps || b.x1 > r->Right() + eps || b.y0 < r->Y - eps || b.y1 > r->Top() + eps)) {
      char cell[96];
      std::snprintf(cell, sizeof cell, " runs out of its cell x %.2f..%.2f y %.2f..%.2f", r->X, r->Right(), r->Y,
                    r->Top());
      out.push_back(Describe(b) + cell);
    }
  for (size_t i = 0; i < boxes.size(); i++)
    for (size_t j = i + 1; j < boxes.size(); j++) {
      const Box &a = boxes[i], &b = boxes[j];
      if (a.owner == b.owner) continue;
      if (std::min(a.x1, b.x1) - std::max(a.x0, b.x0) > eps && std::min(a.y1, b.y1) - std::max(a.y0, b.y0) > eps)
        out.push_back(Describe(a) + " overlaps " + Describe(b));
    }
  return out;
}

// --- Ship thumbnails.

// A mesh drawn while it lives: where its transform puts its centre, at what
// scale, and how far the mesh reaches along its x axis and around it.
struct Thumb {
  double x = 0, y = 0, scale = 0;
  gfx::Shape::AxisReach reach;
};

// Every mesh of the game's cache drawn while it lives, seen through its Deco,
// which a mesh draws under its own transform last.
class ThumbRecorder {
 public:
  explicit ThumbRecorder(models::Game& g) {
    for (auto& [key, shape] : g.Shapes) {
      if (!shape) continue;
      auto spy = std::make_shared<Spy>();
      spy->shape = shape.get();
      spy->inner = shape->Deco;
      spy->out = &thumbs;
      kept.push_back({shape, shape->Deco});
      shape->Deco = spy;
    }
  }
  ~ThumbRecorder() {
    for (auto& [shape, deco] : kept) shape->Deco = deco;
  }
  ThumbRecorder(const ThumbRecorder&) = delete;
  ThumbRecorder& operator=(const ThumbRecorder&) = delete;

  std::vector<Thumb> thumbs;

 private:
  struct Spy : gfx::Drawable {
    const gfx::Shape* shape = nullptr;
    std::shared_ptr<gfx::Drawable> inner;
    std::vector<Thumb>* out = nullptr;
    void Draw(const std::vector<int64_t>& palette) override {
      const gfx::matrix::Matrix& m = gfx::Top();
      out->push_back({m[3], m[7], std::hypot(m[0], m[4], m[8]), shape->Reach()});
      if (inner) inner->Draw(palette);
    }
  };
  std::vector<std::pair<std::shared_ptr<gfx::Shape>, std::shared_ptr<gfx::Drawable>>> kept;
};

// What is wrong with the ship thumbnails of a frame's cells: each one's box,
// its reach at its scale around the cell's centre, must lie inside the cell
// and 3 units in from its sides, below the band its header takes (3 units
// under the top, as high as the header is drawn), above its footer's, and
// clear of the mark of a checked cell. Meshes drawn elsewhere (the scene's
// own) are not a cell's.
inline std::vector<std::string> ThumbProblems(const std::vector<Thumb>& thumbs, const std::vector<Drawn>& drawn,
                                              const std::vector<ui::grid::Choice>& cells) {
  constexpr double eps = 1e-6;
  std::vector<std::string> out;
  for (const Thumb& t : thumbs) {
    for (size_t i = 0; i < cells.size(); i++) {
      const ui::grid::Choice& c = cells[i];
      const gfx::rect::Rect& r = c.rect;
      if (!c.Draw || std::abs(t.x - r.CenterX()) > 1e-9 || std::abs(t.y - r.CenterY()) > 1e-9) continue;
      const Box b{"", t.x - t.reach.Around * t.scale, t.y - t.reach.Along * t.scale,
                  t.x + t.reach.Around * t.scale, t.y + t.reach.Along * t.scale, 0, std::nullopt};
      double top = r.Top(), bottom = r.Bottom();
      for (const Drawn& d : drawn) {
        if (!InViewUnits(d.m) || d.text.empty()) continue;
        InCell in = CellOf(d, cells);
        if (in.cell != int(i) || in.part != Part::kLine) continue;
        Box tb = TextBox(d);
        if (d.text == c.Header && d.o.Valign == -1) top = std::min(top, tb.y0);
        if (d.text == c.Footer && d.o.Valign == 1) bottom = std::max(bottom, tb.y1);
      }
      char buf[256];
      std::snprintf(buf, sizeof buf, "thumbnail of %s x %.2f..%.2f y %.2f..%.2f", c.Name.c_str(), b.x0, b.x1, b.y0,
                    b.y1);
      if (b.x0 < r.X + 3 - eps || b.x1 > r.Right() - 3 + eps)
        out.push_back(std::string(buf) + " reaches into the cell's side margins");
      if (b.y1 > top + eps) out.push_back(std::string(buf) + " reaches into the header band or out of the cell");
      if (b.y0 < bottom - eps) out.push_back(std::string(buf) + " reaches into the footer band or out of the cell");
      if (c.Checked && b.x1 > r.Right() - 11 + eps && b.y0 < r.Bottom() + 11 - eps)
        out.push_back(std::string(buf) + " reaches over the check mark");
    }
  }
  return out;
}

// --- The late game.

// Twelve characters, the longest name the galaxy's generator makes
// ("paxorebug-30").
inline std::string LongName(int64_t n) {
  std::string digits = std::to_string(n);
  return std::string("paxorebugxyz").substr(0, 11 - digits.size()) + "-" + digits;
}

// A generated galaxy, every star visited and named as long as a name gets,
// the player at a buildable star of its own team with its elephant ranch, a
// rival warship there, a fleet of six (the largest classes by default), and
// the trading star one hop away.
class LateGame {
 public:
  explicit LateGame(int64_t coins = 1'234'567,
                    std::vector<std::string> classes = {"shipLine", "shipLineX2", "greatFrigate", "greatFrigateX2",
                                                        "sloop", "frigate"}) {
    ::testing::internal::CaptureStdout();  // generation's progress
    d.Start();
    ::testing::internal::GetCapturedStdout();
    models::Game& game = g();
    welcome = game.State;
    player = game.PlayerItem();
    game.Turn = 1234;
    for (const auto& [n, it] : game.Items)
      if (it->IsLocation) {
        it->Name = LongName(n);
        player->Visited[n] = true;
      }
    for (const auto& [n, it] : game.Items) {
      if (dockStar || !it->IsLocation || !it->IsBuildable || it->IsLocked) continue;
      for (int64_t r : it->Routes)
        if (auto t = game.Get(r);
            t && !t->IsLocked && !t->IsPort && !t->IsBuildable && !t->Exports.empty() && !t->Imports.empty()) {
          dockStar = n;
          tradeStar = r;
          break;
        }
    }
    if (!dockStar) throw std::runtime_error("no buildable star next to a trading one");
    game.Get(dockStar)->TeamN = player->TeamN;
    MoveTo(dockStar);

    // Past the first task: the exploring one is on the list.
    for (const auto& [n, it] : game.Items)
      if (it->IsQuest && it->QuestShortText == "buy ship") {
        logic::quests::ApplyQuest(game, *player, *it);
        break;
      }

    player->Coins = int64_t(1) << 40;
    actions::build::BuildAction build(&game, game.Player, "elephantRanch");
    build.Lerp(0);
    player->Coins = coins;
    auto ranch = game.Get(build.itemN);
    ranch->Inventory = {{"elephants", 3}, {"bananas", 12}, {"melons", 4}, {"apples", 20}};
    ranch->Upgrades = {{"c1", 1}, {"p1", 1}};

    const char* cargo[] = {"apples", "bananas", "melons"};
    for (size_t i = 0; i < classes.size(); i++) {
      const data::Ship& row = data::GetShip(classes[i]);
      auto s = ship(classes[i], game.Player);
      // The twins damaged, for the repair shop; the others whole, the longest header.
      if (classes[i].ends_with("X2")) s->Damage = row.Shield * 3 / 10;
      if (i < 3) {
        s->Inventory[cargo[i]] = row.HoldSize;
        s->UsedStorage = row.HoldSize;
      }
      fleet.push_back(s->N);
    }
    ship("post", dockStar);  // parked: the fleet screen's other column
    logic::stars::PodsSync(game, dockStar);

    for (const auto& [n, it] : game.Items)
      if (it->HasLogic && it->IsWarship) {
        bot = it;
        break;
      }
    bot->AtLocation = dockStar;
    std::tie(bot->X, bot->Y) = logic::misc::Nearby(*game.Get(dockStar), 2);
    logic::hints::CalcHints(game);
  }

  Driver d{19};
  models::ItemP player, bot;
  models::StateP welcome;  // the card the new game opened with
  int64_t dockStar = 0, tradeStar = 0;
  std::vector<int64_t> fleet;
  // The cells of a grid that the current screen keeps to itself, laid out as it does.
  std::vector<ui::grid::Choice> sceneCells;

  models::Game& g() { return d.game(); }
  std::string Name(int64_t n) { return g().Get(n)->Name; }

  // The player and its fleet at star n.
  void MoveTo(int64_t n) {
    auto [x, y] = logic::misc::Nearby(*g().Get(n), 2);
    player->AtLocation = n;
    player->X = x;
    player->Y = y;
    for (int64_t s : fleet) {
      auto it = g().Get(s);
      it->AtLocation = n;
      it->X = x;
      it->Y = y;
    }
    logic::hints::CalcHints(g());
  }

  void Point(double x, double y) { d.Event({.Type = lorrik::kMotion, .X = x, .Y = y}); }
  // The pointer on the title line, off every button and cell.
  void PointerOff() { Point(0, 127); }
  // The pointer on star n as the last frame drew it, for a frame.
  void PointAt(int64_t n) {
    const auto& r = g().Get(n)->TmpRect;
    if (!r) throw std::runtime_error("star " + Name(n) + " not drawn");
    Point(r->CenterX(), r->CenterY());
    d.Tick();
  }

  // The screen current, for a frame, with the pointer off.
  void Open(models::StateP s, std::vector<ui::grid::Choice> cells = {}) {
    sceneCells = std::move(cells);
    g().State = std::move(s);
    PointerOff();
    d.Tick();
  }
  models::StateP Star() { return states::navigate::NewStarState(&g()); }

  // The current screen's grid cells, for the boxes' owners.
  std::vector<ui::grid::Choice> Cells() {
    if (auto* o = dynamic_cast<states::helpers::OrderState*>(g().State.get()); o && o->grid) return o->grid->items;
    return sceneCells;
  }
  const ui::grid::Choice& Cell(std::string_view name) {
    auto* o = dynamic_cast<states::helpers::OrderState*>(g().State.get());
    const ui::grid::Choice* c = o && o->grid ? o->grid->Find(name) : nullptr;
    if (!c) throw std::runtime_error("no cell " + std::string(name));
    return *c;
  }
  // A click on the current screen's cell, then the pointer off.
  void Click(std::string_view name) {
    gfx::rect::Rect r = Cell(name).rect;
    d.Click(r.CenterX(), r.CenterY());
    PointerOff();
  }

  // A route from the dock star of three stars or more.
  std::vector<int64_t> LongFlight() {
    for (const auto& [n, it] : g().Items) {
      if (!it->IsLocation || it->IsLocked || n == dockStar) continue;
      auto open = logic::calc::ReachableStarIDs(g(), g().Player, dockStar, n);
      auto route = logic::flight::RouteCalcFull(g(), &open, dockStar, n);
      if (route && route->size() >= 3) return *route;
    }
    throw std::runtime_error("no flight of two hops");
  }

 private:
  // A ship of the class, following the player (swarm the player) or parked at a star.
  models::ItemP ship(const std::string& klass, int64_t swarm) {
    const data::Ship& row = data::GetShip(klass);
    auto s = std::make_shared<models::Item>();
    s->IsShip = s->IsWarship = true;
    s->Klass = klass;
    s->Name = row.Name;
    s->Shield = row.Shield;
    s->Attack = row.Attack;
    s->HoldSize = row.HoldSize;
    s->Radius = row.Radius;
    s->OwnerN = g().Player;
    s->SwarmTo = swarm;
    s->TeamN = player->TeamN;
    s->Color = player->Color;
    s->AtLocation = player->AtLocation;
    s->X = player->X;
    s->Y = player->Y;
    g().Add(s);
    return s;
  }
};

// --- Every screen.

struct Screen {
  std::string name;
  // Makes the screen current in the late game; returns texts it must draw,
  // so that a screen that lost its longest names shows.
  std::function<std::vector<std::string>(LateGame&)> open;
};

inline std::vector<Screen> Screens() {
  using namespace states;
  return {
      {"star",
       [](LateGame& w) -> std::vector<std::string> {
         w.Open(w.Star());
         return {" dock ",
                 " fleet ",
                 " attack ",
                 " upgrade ",
                 " todos ",
                 " map ",
                 w.Name(w.dockStar),
                 logic::calc::CashStr(w.g()),
                 "materials",
                 "upgrades",
                 "cargo"};
       }},
      {"map",
       [](LateGame& w) -> std::vector<std::string> {
         w.Open(navigate::NewMapState(&w.g()));
         w.PointAt(w.tradeStar);
         return {"imports", "exports", "cargo", "fly to " + w.Name(w.tradeStar), "mission:"};
       }},
      {"map-dock",
       [](LateGame& w) -> std::vector<std::string> {
         w.Open(navigate::NewMapState(&w.g()));
         w.PointAt(w.dockStar);
         return {"materials", "product", "upgrades", "Zoom to " + w.Name(w.dockStar)};
       }},
      {"zoom",
       [](LateGame& w) -> std::vector<std::string> {
         auto z = std::make_shared<navigate::ZoomState>(&w.g(), w.dockStar, 1, draw::MapScale,
                                                        navigate::NewMapState(&w.g()));
         z->t = 0.5;
         w.Open(z);
         return {};
       }},
      {"fleet",
       [](LateGame& w) -> std::vector<std::string> {
         w.Open(ships::NewFleetState(&w.g(), w.Star()));
         // A ship to the star and the parked one to the fleet: both checked.
         w.Click("inSwarm-0");
         w.Click("atStar-0");
         return {"Fleet", "ship of the line 100%", "great frigate 100%", "sloop-of-war 100%", "post 100%"};
       }},
      {"shipyard",
       [](LateGame& w) -> std::vector<std::string> {
         w.Open(ships::NewBuyState(&w.g(), w.Star()));
         return {"ShipYard", "ship of the line", "fleet at capacity"};
       }},
      {"preview",
       [](LateGame& w) -> std::vector<std::string> {
         w.Open(ships::NewBuyState(&w.g(), w.Star()));
         w.Click("shipLine");
         return {"ship of the line", "6 ships maximum in fleet", "attack"};
       }},
      {"repair",
       [](LateGame& w) -> std::vector<std::string> {
         w.Open(ships::NewRepairState(&w.g(), w.Star()));
         for (const auto& c : w.Cells())
           if (c.Footer.starts_with("$")) {
             w.Click(c.Name);
             break;
           }
         return {"Repair Shop", "ship of the line 70%", "1 ship, $"};
       }},
      {"trade",
       [](LateGame& w) -> std::vector<std::string> {
         w.MoveTo(w.tradeStar);
         auto star = w.g().Get(w.tradeStar);
         const std::string& sold = star->Imports.begin()->first;
         // Something the star buys aboard the last ship, for a while.
         auto last = w.g().Get(w.fleet.back());
         last->Inventory = {{sold, last->HoldSize}};
         last->UsedStorage = last->HoldSize;
         w.Open(trade::NewState(&w.g(), w.Star()));
         w.Click("sell-" + sold);
         w.Click("buy-" + star->Exports.begin()->first);
         last->Inventory.clear();
         last->UsedStorage = 0;
         w.MoveTo(w.dockStar);
         return {"Trade Goods", "/ ea"};
       }},
      {"build",
       [](LateGame& w) -> std::vector<std::string> {
         w.Open(satellite::NewBuildState(&w.g(), w.Star()));
         return {"elephant ranch", "goat ranch"};
       }},
      {"kit",
       [](LateGame& w) -> std::vector<std::string> {
         w.Open(satellite::NewPreviewState(&w.g(), satellite::NewBuildState(&w.g(), w.Star()), "elephantRanch"));
         return {"finally, own your own elephant ranch!", "materials"};
       }},
      {"dock",
       [](LateGame& w) -> std::vector<std::string> {
         w.Open(satellite::NewManageState(&w.g(), w.Star()));
         w.Click("sell-bananas");
         w.Click("buy-elephants");
         return {"Manage elephant ranch", "0 bananas", "3 elephants"};
       }},
      {"upgrade",
       [](LateGame& w) -> std::vector<std::string> {
         w.Open(satellite::NewUpgradeState(&w.g(), w.Star()));
         w.Click("c2");
         return {"upgrade elephant ranch", "deluxe\nelephant", "1 upgrade, $2,000"};
       }},
      {"quests",
       [](LateGame& w) -> std::vector<std::string> {
         w.Open(quest::NewListState(&w.g(), w.Star()));
         for (const auto& c : w.Cells())
           if (c.Name.starts_with("location:") && c.Body.size() == 12) return {"tasks & assignments", c.Body};
         return {"tasks & assignments", "a twelve-character star name"};
       }},
      {"quest",
       [](LateGame& w) -> std::vector<std::string> {
         for (const auto& [n, q] : w.g().Items)
           if (q->IsQuest && q->QuestShortText == "buy postcard" && q->AtLocation != w.dockStar) {
             w.Open(quest::NewQuestState(&w.g(), n, "back", quest::NewListState(&w.g(), w.Star())));
             return {"assignment", "fly to\n" + w.Name(q->AtLocation)};
           }
         return {"a postcard away"};
       }},
      {"report",
       [](LateGame& w) -> std::vector<std::string> {
         int64_t you = w.g().Player;
         auto loss = [&](std::string name, bool destroyed, int64_t cargo, std::string good) {
           models::Report r;
           r.DefenderOwnerN = you;
           r.DefenderName = std::move(name);
           r.DefenderShield = 68;
           r.DefenderDamageIncrease = 30;
           r.DefenderDestroyed = destroyed;
           r.DefenderCargoLostTotal = cargo;
           r.DefenderCargoLostKlass = std::move(good);
           return r;
         };
         models::Report win;
         win.AttackerOwnerN = you;
         win.DefenderTeam = "bots";
         win.DefenderKlass = "beast";
         win.DefenderShield = 2;
         win.DefenderDamageIncrease = 2;
         win.DefenderDestroyed = true;
         win.DefenderCoinsLost = 1000;
         std::vector<models::Report> reports = {win, loss("ship of the line", true, 17, "elephants"),
                                                loss("great frigate", false, 0, ""),
                                                loss("sloop-of-war", false, 16, "bananas")};
         auto cells = ui::grid::New(report::Cells(you, reports), std::nullopt, 12, 8, "", std::nullopt)->items;
         w.Open(report::NewScene(&w.g(), reports, w.dockStar), std::move(cells));
         return {"Battle for " + w.Name(w.dockStar), "your\nship of the line", "ship\nDestroyed"};
       }},
      {"card",
       [](LateGame& w) -> std::vector<std::string> {
         // The first visit's card that names the star, the widest.
         for (int i = 0; i < 100; i++) {
           w.player->Visited.erase(w.dockStar);
           logic::visit::Visit(w.g(), w.g().Player);
           models::StateP card = w.g().Scenes.back();
           w.g().Scenes.clear();
           auto* c = dynamic_cast<intertitle::IntertitleScene*>(card.get());
           if (c && c->opts().Text.starts_with("While exploring")) {
             w.Open(card);
             break;
           }
         }
         return {"While exploring " + w.Name(w.dockStar)};
       }},
      {"welcome",
       [](LateGame& w) -> std::vector<std::string> {
         w.Open(w.welcome);
         return {"welcome to starport"};
       }},
      {"runner",
       [](LateGame& w) -> std::vector<std::string> {
         w.Open(w.Star());
         logic::flight::Begin(w.g(), w.g().Player, w.LongFlight());
         w.g().AddAction(actions::fly::NewAction(&w.g(), w.g().Player));
         w.d.Tick();  // the turn begins: the runner takes the screen
         return {" cancel flight "};
       }},
      {"interrupt",
       [](LateGame& w) -> std::vector<std::string> {
         int64_t tour = 0;
         for (const auto& [n, q] : w.g().Items)
           if (q->IsQuest && q->QuestShortText == "get postcards") tour = n;
         auto stop = action::NewInterrupt(
             &w.g(), [] {}, quest::NewQuestAction(&w.g(), w.g().Player, tour));
         stop->rebuild();
         w.Open(stop);
         stop->t = stop->maxT;
         w.d.Tick();  // played to its end: "continue"
         return {"assignment Complete", "Tour the galaxy", " continue "};
       }},
      // Last, as the ranch's star stays the rival's: the ranch's stock is not
      // the player's to see.
      {"rival-ranch",
       [](LateGame& w) -> std::vector<std::string> {
         w.MoveTo(w.dockStar);  // back from the runner's flight
         w.g().Get(w.dockStar)->TeamN = w.bot->TeamN;
         w.Open(w.Star());
         return {"materials", "product", "upgrades", "?/"};
       }},
  };
}

// The windows the game is played in and their views: 256 units across the
// shorter side.
struct View {
  const char* window;
  double w, h;
};
inline constexpr View kViews[] = {
    {"768x768", 256, 256}, {"1024x768", 1024 * 256 / 768.0, 256}, {"1280x1024", 320, 256}, {"600x900", 256, 384}};

}  // namespace korvane::fit
