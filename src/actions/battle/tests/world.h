#pragma once
// A small hand-made galaxy for battle and ship-screen tests: the home port,
// one warzone star, the player's and the rivals' teams, the player's actor
// at the star and ships of chosen classes.
#include <cstdint>
#include <string>

#include "data/ships.h"
#include "models/game.h"

namespace testworld {

struct World {
  models::GameP g = models::NewGame();
  int64_t port = 0, star = 0, team = 0, bots = 0, player = 0;

  World() {
    auto p = std::make_shared<models::Item>();
    p->IsLocation = p->IsPort = true;
    p->Name = "home";
    p->Radius = 40;
    port = g->Add(p);

    auto s = std::make_shared<models::Item>();
    s->IsLocation = s->IsWarzone = true;
    s->Name = "Vega";
    s->X = 500;
    s->Y = 300;
    s->Radius = 30;
    s->Color = 0x555555;
    star = g->Add(s);

    team = addTeam("player", 0x55aaff);
    bots = addTeam("bots", 0xff5555);

    auto a = std::make_shared<models::Item>();
    a->IsActor = a->IsPodEquipable = true;
    a->Name = "you";
    a->TeamN = team;
    a->Coins = 5000;
    a->AtLocation = star;
    a->X = 520;
    a->Y = 300;
    a->Color = 0x55aaff;
    player = g->Add(a);
    g->Player = player;
  }

  int64_t addTeam(const std::string& name, int64_t color) {
    auto t = std::make_shared<models::Item>();
    t->IsTeam = true;
    t->Name = name;
    t->Color = color;
    return g->Add(t);
  }

  // A ship of the class; owner and leader the player's actor.
  models::ItemP ship(const std::string& klass, int64_t damage = 0) {
    const auto& c = data::GetShip(klass);
    auto it = std::make_shared<models::Item>();
    it->IsShip = true;
    it->IsWarship = c.IsWarship;
    it->Klass = klass;
    it->Name = c.Name;
    it->Attack = c.Attack;
    it->Shield = c.Shield;
    it->HoldSize = c.HoldSize;
    it->Radius = c.Radius;
    it->Damage = damage;
    it->OwnerN = it->SwarmTo = player;
    it->TeamN = team;
    it->AtLocation = star;
    it->X = 510 + double(g->AutoN);
    it->Y = 290;
    it->Color = 0x55aaff;
    g->Add(it);
    return it;
  }

  // A rival "beast": its own owner and leader, moved by the rival logic.
  models::ItemP beast(int64_t coins = 1000) {
    auto b = ship("beast");
    b->IsActor = b->HasLogic = true;
    b->OwnerN = b->SwarmTo = b->N;
    b->TeamN = bots;
    b->Coins = coins;
    b->X = 480;
    b->Y = 310 + double(b->N);
    b->Color = 0xff5555;
    return b;
  }

  models::Item& me() { return *g->Get(player); }
};

}  // namespace testworld
