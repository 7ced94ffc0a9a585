#pragma once
// A late game for the renderer's frame tests and benchmarks: a seeded
// generated galaxy, the player placed as a new game does, every location
// visited, a fleet, a satellite at a buildable star and the hints worked out.
#include <cstdio>
#include <memory>

#include "data/satellites.h"
#include "draw/draw.h"
#include "gfx/gfx.h"
#include "logic/calc/calc.h"
#include "logic/generate/generate.h"
#include "logic/generate/tests/start_player.h"
#include "logic/hints/hints.h"
#include "logic/misc/misc.h"
#include "logic/stars/stars.h"
#include "models/models.h"
#include "platform/random.h"

namespace draw::testing {

inline models::GameP LateGalaxy(uint64_t seed = 11) {
  platform::random::Seed(seed);
  models::GameP g = logic::generate::BuildGalaxy();
  models::ItemP actor = logic::generate::testing::AddStartPlayer(*g);
  int64_t teamN = actor->TeamN;
  double x = actor->X, y = actor->Y;

  auto quest = std::make_shared<models::Item>();
  quest->IsQuest = true;
  quest->AtLocation = 1;
  quest->QuestRequires = {{"postcard", 7}};
  quest->QuestResults = {{"staycation", 1}};
  quest->QuestText = "Tour the galaxy, find 7 postcards, and return home.";
  quest->QuestShortText = "get postcards";
  g->Add(quest);

  for (const auto& [n, it] : g->Items)
    if (it->IsLocation) actor->Visited[n] = true;
  for (const char* klass : {"greatFrigateX2", "frigate", "sloop"}) {
    auto ship = std::make_shared<models::Item>();
    ship->IsShip = true;
    ship->IsWarship = true;
    ship->Klass = klass;
    ship->OwnerN = ship->SwarmTo = g->Player;
    ship->TeamN = teamN;
    ship->AtLocation = 1;
    ship->X = x + 1;
    ship->Y = y;
    ship->Radius = 0.5;
    ship->Color = actor->Color;
    ship->Inventory = {{"bananas", 3}};
    g->Add(ship);
  }
  logic::stars::PodsSync(*g, 1);
  actor->Inventory = {{"apples", 2}, {"postcard", 1}};

  // A satellite of the player's team at the first buildable star.
  for (const auto& [n, it] : g->Items) {
    if (!it->IsBuildable) continue;
    it->TeamN = teamN;
    auto sat = std::make_shared<models::Item>();
    const auto& kit = data::SATELLITES().at("goatRanch");
    sat->IsSatellite = true;
    sat->Klass = "goatRanch";
    sat->OwnerN = g->Player;
    sat->TeamN = teamN;
    sat->AtLocation = n;
    sat->Imports = kit.Imports;
    sat->Exports = kit.Exports;
    sat->Production = kit.Production;
    sat->Limits = kit.Limits;
    sat->Coins = 1234;
    sat->X = it->X + 1;
    sat->Y = it->Y;
    sat->Radius = 0.5;
    sat->Color = actor->Color;
    g->Add(sat);
    break;
  }
  logic::hints::CalcHints(*g);
  std::fflush(stdout);
  return g;
}

// Moves the player and its fleet to star n.
inline void MoveTo(models::Game& g, int64_t n) {
  auto star = g.Get(n);
  for (const auto& [k, it] : g.Items)
    if (it->N == g.Player || it->SwarmTo == g.Player) {
      it->AtLocation = n;
      it->X = star->X + 1;
      it->Y = star->Y;
    }
  logic::hints::CalcHints(g);
}

// The star screen's drawing: the galaxy at zoom 1 around the player's star,
// the overlay, the top line and the panels.
inline void StarFrame(models::Game& g) {
  auto actor = g.PlayerItem();
  auto star = g.Get(actor->AtLocation);
  gfx::Push();
  g.Scale = 1;
  gfx::Scale(1);
  gfx::Translate(-star->X, -star->Y, 0);
  ItemsDraw(g, g.Items, false);
  Hints(g, star->N, false);
  gfx::Pop();
  TurnInfo(g);
  CoinInfo(g);
  StarDrawInfo(g, star->N, 0);
  StarDrawInventory(g, g.Player, star->N, 0);
  if (int64_t dock = logic::calc::SatelliteAt(g, star->N)) StarDrawSatelliteInfo(g, dock, 0, 0);
}

// The galaxy at zoom s, centred on c (a point between the port and the focus).
inline void GalaxyFrame(models::Game& g, double s, double cx, double cy, int64_t hoverN, bool blink) {
  gfx::Push();
  g.Scale = s;
  gfx::Scale(s);
  gfx::Translate(-cx, -cy, 0);
  ItemsDraw(g, g.Items, blink);
  Hints(g, hoverN, blink);
  gfx::Pop();
}

}  // namespace draw::testing
