#pragma once
// A seeded new galaxy with the player, its pod, the quests and the rival
// fleet placed as a new game does, without the first visit's intertitle.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "data/ships.h"
#include "logic/generate/generate.h"
#include "logic/generate/tests/start_player.h"
#include "logic/hints/hints.h"
#include "logic/misc/misc.h"
#include "logic/stars/stars.h"
#include "models/models.h"
#include "platform/random.h"

namespace states::navigate::testing {

// Generation prints its progress on standard output; keep it off the report.
struct QuietStdout {
  int saved;
  QuietStdout() {
    std::fflush(stdout);
    saved = dup(1);
    std::FILE* null = std::fopen("/dev/null", "w");
    dup2(fileno(null), 1);
    std::fclose(null);
  }
  ~QuietStdout() {
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
  }
};

inline models::ItemP NewItem() { return std::make_shared<models::Item>(); }

inline int64_t AddQuest(models::Game& g, int64_t at, models::IntMap req, models::IntMap res,
                        const char* text, const char* shortText) {
  auto q = NewItem();
  q->AtLocation = at;
  q->IsQuest = true;
  q->QuestRequires = std::move(req);
  q->QuestResults = std::move(res);
  q->QuestText = text;
  q->QuestShortText = shortText;
  return g.Add(q);
}

inline models::GameP NewStartGame(uint64_t seed) {
  platform::random::Seed(seed);
  models::GameP g;
  {
    QuietStdout quiet;
    g = logic::generate::BuildGalaxy();
  }
  models::ItemP actor = logic::generate::testing::AddStartPlayer(*g);
  logic::stars::PodsSync(*g, 1);

  std::vector<models::ItemP> locations;
  for (const auto& [n, it] : g->Items)
    if (it->IsLocation) locations.push_back(it);

  auto mainQ = g->Get(AddQuest(*g, 1, {{"postcard", 7}}, {{"staycation", 1}},
                               "Tour the galaxy, find 7 postcards, and return home.",
                               "get postcards"));
  mainQ->QuestNotifyProgress = true;
  auto tut = g->Get(AddQuest(*g, 1, {{"ships", 1}}, {{".tut2", 1}, {"coins", 50}},
                             "Buy a ship to begin your journey.", "buy ship"));
  tut->QuestAuto = true;
  std::vector<int64_t> drawn;
  while (drawn.size() < 7) {
    auto loc = locations[platform::random::Intn(static_cast<int64_t>(locations.size()))];
    if (loc->IsPort || std::find(drawn.begin(), drawn.end(), loc->N) != drawn.end()) continue;
    drawn.push_back(loc->N);
    std::string text = "Buy a postcard from " + loc->Name + ".";
    AddQuest(*g, loc->N, {{"coins", 1}}, {{"postcard", 1}, {"coins", -1}}, text.c_str(),
             "buy postcard");
  }

  auto bots = NewItem();
  bots->IsTeam = true;
  bots->Name = "bots";
  bots->Color = 0xFFAA55;
  int64_t botsN = g->Add(bots);
  const auto& beast = data::GetShip("beast");
  for (int i = 0; i < 24; i++) {
    auto loc = locations[platform::random::Intn(static_cast<int64_t>(locations.size()))];
    auto [bx, by] = logic::misc::Nearby(*loc, 2);
    auto s = NewItem();
    s->IsShip = true;
    s->IsActor = true;
    s->TeamN = botsN;
    s->Color = bots->Color;
    s->Coins = 1000;
    s->AtLocation = loc->N;
    s->X = bx;
    s->Y = by;
    s->LogicFunc = "beast";
    s->HasLogic = true;
    s->Klass = "beast";
    s->Name = beast.Name;
    s->Attack = beast.Attack;
    s->Shield = beast.Shield;
    s->HoldSize = beast.HoldSize;
    s->Radius = beast.Radius;
    s->IsWarship = beast.IsWarship;
    int64_t n = g->Add(s);
    s->OwnerN = n;
  }
  // What the first visit of the home port records.
  actor->Visited[1] = true;
  logic::hints::CalcHints(*g);
  return g;
}

}  // namespace states::navigate::testing
