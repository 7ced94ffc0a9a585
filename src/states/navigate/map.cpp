// The galaxy map: pick a star, fly there.
#include <algorithm>
#include <cmath>
#include <utility>

#include "actions/fly/fly.h"
#include "draw/draw.h"
#include "gfx/gfx.h"
#include "logic/calc/calc.h"
#include "logic/flight/flight.h"
#include "logic/quests/quests.h"
#include "states/navigate/navigate.h"
#include "ui/dev/dev.h"

namespace states::navigate {

using ui::menu::Choice;

namespace {

// The hovered star's panels stand 64 units further out than on the star
// screen (outer edges at x -184 and 184) where the view holds them; in a
// narrower view their outer edges come in to 8 units inside its edges, but
// never in past the star screen's.
double panelOffset(const gfx::rect::Rect& view) {
  constexpr double kEdge = 120, kFull = 64, kMargin = 8;
  const double half = view.W / 2;
  if (half >= kEdge + kFull) return kFull;
  return std::max(0.0, half - kMargin - kEdge);
}

}  // namespace

MapState::MapState(models::Game* g) : game(g) {}

models::StateP NewMapState(models::Game* g) {
  auto m = std::make_shared<MapState>(g);
  m->rebuild();
  return m;
}

void pathAction::Callback() const {
  // Copies first: queueing the flight may free the menu holding this record.
  models::Game* g = game;
  std::vector<int64_t> p = path;
  if (!g || p.empty()) return;
  logic::flight::Begin(*g, g->Player, p);
  g->AddAction(actions::fly::NewAction(g, g->Player));
}

pathAction newPathAction(models::Game* g, std::vector<int64_t> path) {
  return pathAction{g, std::move(path)};
}

models::ItemP calcHover(const models::Game&, const std::vector<models::ItemP>& possible,
                        double pad) {
  models::ItemP best;
  double bestD = 0;
  for (const auto& o : possible) {
    if (!o || !o->TmpRect) continue;
    const auto& r = *o->TmpRect;
    double d = std::hypot(ui::dev::MX - r.CenterX(), ui::dev::MY - r.CenterY());
    if (d > r.Radius() + pad) continue;
    if (!best || d < bestD) {
      best = o;
      bestD = d;
    }
  }
  return best;
}

void MapState::rebuild() {
  path.clear();
  auto player = game->PlayerItem();
  int64_t loc = player ? player->AtLocation : 0;
  auto here = game->Get(loc);
  std::string zoomText = "Zoom to " + (here ? here->Name : std::string());

  Choice c;
  if (hover && here && hover->N == loc) {
    c.Text = zoomText;
    c.Default = true;
    c.Back = true;
    c.Callback = [this] { zoomToStar(); };
  } else if (hover && here && hover->IsLocation && !hover->IsLocked &&
             logic::calc::CanFlyTo(*game, game->Player, hover->N)) {
    auto open = logic::calc::ReachableStarIDs(*game, game->Player, loc, hover->N);
    auto route = logic::flight::RouteCalcFull(*game, &open, loc, hover->N);
    if (route && !route->empty()) {
      path = *route;
      c.Text = "fly to " + hover->Name;
      c.Default = true;
      auto act = newPathAction(game, path);
      c.Callback = [act] { act.Callback(); };
    }
  }
  if (c.Text.empty()) {
    c.Text = zoomText;
    c.Back = true;
    c.Callback = [this] { zoomToStar(); };
  }
  c.Color = 0x555555;
  menu = ui::menu::New({std::move(c)});
}

void MapState::zoomToStar() {
  auto player = game->PlayerItem();
  int64_t focus = player ? player->AtLocation : 0;
  auto star = NewStarState(game);
  game->State = NewZoomState(game, focus, draw::MapScale, 1, star);
}

void MapState::Loop(double dt) {
  // zoomToStar replaces this screen; it lives to the end of the call.
  auto keep = weak_from_this().lock();
  draw::WarmStars(*game, 1);
  if (ui::dev::MM || first) {
    first = false;
    std::vector<models::ItemP> candidates;
    for (const auto& [n, it] : game->Items)
      if (it && it->IsLocation && !it->IsLocked && logic::calc::CanFlyTo(*game, game->Player, n))
        candidates.push_back(it);
    auto best = calcHover(*game, candidates, 10);
    if (best != hover) {
      hover = best;
      rebuild();
    }
  }
  if (ui::dev::BTNP(ui::dev::SUP)) {
    zoomToStar();
    return;
  }
  if (menu->Loop(dt)) return;
  // "fly to" is no Back entry, so the menu leaves these to us.
  if (ui::dev::BTNP(ui::dev::B) || ui::dev::BTNP(ui::dev::ESCAPE)) zoomToStar();
}

void MapState::Draw(const gfx::rect::Rect& view) {
  gfx::Push();
  game->Scale = draw::MapScale;
  gfx::Scale(draw::MapScale);
  draw::ItemsDraw(*game, game->Items, true);
  if (hover) gfx::Circle(0x55FFFF, hover->X, hover->Y, hover->Radius + 4, 12);
  draw::Hints(*game, hover ? hover->N : 0, true);
  for (int64_t i = 0; i + 1 < static_cast<int64_t>(path.size()); i++) {
    auto a = game->Get(path[i]);
    auto b = game->Get(path[i + 1]);
    if (a && b) gfx::Line(0xFFFFFF, a->X, a->Y, b->X, b->Y);
  }
  gfx::Pop();

  draw::TurnInfo(*game);
  draw::CoinInfo(*game);
  auto player = game->PlayerItem();
  if (player) {
    // The first visible quest, gathered into a kept buffer.
    logic::quests::GetAllQuests(*game, *player, quests);
    auto top = std::find_if(quests.begin(), quests.end(), [](const models::ItemP& q) { return !q->QuestHidden; });
    if (top != quests.end()) draw::TopQuest(*game, (*top)->N);
    quests.clear();
  }
  const double dx = panelOffset(view);
  if (hover && hover->IsLocation && player && player->HasVisited(hover->N)) {
    draw::StarDrawInfo(*game, hover->N, dx);
    if (int64_t dock = logic::calc::SatelliteAt(*game, hover->N))
      draw::StarDrawSatelliteInfo(*game, dock, dx, 0);
  }
  if (player) draw::StarDrawInventory(*game, game->Player, hover ? hover->N : 1, dx);
  menu->Draw(view);
}

}  // namespace states::navigate
