#include "flow/flow.h"

#include <algorithm>
#include <set>

#include "actions/battle/battle.h"
#include "actions/fly/fly.h"
#include "actions/quest/quest.h"
#include "flow/save.h"
#include "flow/turnsave.h"
#include "logic/flight/flight.h"
#include "logic/hints/hints.h"
#include "logic/quests/quests.h"
#include "platform/random.h"
#include "states/action/action.h"
#include "states/navigate/navigate.h"
#include "states/quest/quest.h"
#include "ui/dev/dev.h"
#include "util/sat.h"

namespace flow {

namespace {

models::StateP newRunner(models::Game& g, std::vector<models::ActionP> todo) {
  auto s = states::action::NewState(&g, NextCallback(g), std::move(todo));
  if (s) s->rebuild();
  return s;
}

models::StateP newInterrupt(models::Game& g, models::ActionP focus) {
  auto s = states::action::NewInterrupt(&g, NextCallback(g), std::move(focus));
  if (s) s->rebuild();
  return s;
}

// Warships of at least two teams are at the star.
bool contested(const models::Game& g, int64_t starN) {
  bool any = false;
  int64_t team = 0;
  for (const auto& [n, it] : g.Items) {
    if (!it || !it->IsShip || !it->IsWarship || it->AtLocation != starN) continue;
    if (!any) {
      any = true;
      team = it->TeamN;
    } else if (it->TeamN != team) {
      return true;
    }
  }
  return false;
}

bool ownsPod(const models::Game& g, int64_t actorN) {
  for (const auto& [n, it] : g.Items)
    if (it && it->IsPod && it->OwnerN == actorN) return true;
  return false;
}

struct planned {
  models::ActionP a;
  models::About about;
};

// Advancing a rival: attack, fly along a random open route, or stay.
void planRival(models::Game& g, const models::Item& ship) {
  auto star = g.Get(ship.AtLocation);
  if (!star || star->IsLocked) return;
  int64_t r = platform::random::Intn(3);
  if (r == 0) {
    if (star->IsWarzone && contested(g, star->N))
      g.AddAction(actions::battle::NewAction(&g, ship.N, star->N));
  } else if (r == 1) {
    std::vector<int64_t> routes = star->Routes;
    shuffle(routes);
    for (int64_t to : routes) {
      auto dest = g.Get(to);
      if (!dest || dest->IsLocked) continue;
      if (logic::flight::Prepare(g, ship.N, to)) g.AddAction(actions::fly::NewAction(&g, ship.N));
      break;
    }
  }
}

// A quest-completion card whose quest is gone: the batch played after the
// card was queued completed it ("Complete" at the quest's star) and paid.
bool questGone(const models::Game& g, const models::StateP& scene) {
  auto in = std::dynamic_pointer_cast<states::action::InterruptState>(scene);
  auto card = in ? std::dynamic_pointer_cast<actions::quest::QuestAction>(in->focus) : nullptr;
  if (!card) return false;
  auto q = g.Get(card->questN);
  return !q || !q->IsQuest;
}

// The first queued scene still worth showing, taken off the queue with the
// spent cards before it.
models::StateP nextScene(models::Game& g) {
  while (!g.Scenes.empty()) {
    models::StateP s = g.Scenes.front();
    g.Scenes.erase(g.Scenes.begin());
    if (!questGone(g, s)) return s;
  }
  return nullptr;
}

}  // namespace

void Resume(models::Game& g) {
  if (!g.State && g.Step == 0) {
    hijack(g);
  } else if ((g.Step == 0 && !g.Actions.empty()) || !g.State) {
    next(g);
  }
}

void next(models::Game& g) {
  ui::dev::Clear();
  for (;;) {
    logic::hints::CalcHints(g);
    if (g.Step == 0) {
      preTurn(g);
      g.Step = 1;
    }
    if (g.Step == 1) {
      if (process(g)) return;
      g.Step = 2;
      postTurn(g);
    }
    if (g.Step == 2) {
      if (process(g)) return;
      g.Step = 0;
      g.Turn = util::AddSat(g.Turn, 1);
      SaveOptions& o = Options();
      if (o.onSave) o.onSave(serialize(g));
      if (auto err = SaveTurn(g)) Say(err.Text());
      if (keepFlying(g)) continue;
      break;
    }
  }
  g.State = toNavigate(g);
}

void nextCB(models::Game* g, int64_t, const std::string&, int64_t) {
  if (g) next(*g);
}

util::Fn NextCallback(models::Game& g) { return util::Callback(nextCB, &g, 0, "", 0); }

void preTurn(models::Game& g) {
  // Planning may add items: walk a snapshot of the rivals.
  std::vector<models::ItemP> rivals;
  for (const auto& [n, it] : g.Items)
    if (it && it->HasLogic) rivals.push_back(it);
  for (const auto& ship : rivals) planRival(g, *ship);

  std::vector<planned> all;
  all.reserve(g.Actions.size());
  for (auto& a : g.Actions) {
    if (!a) continue;
    planned p{a, a->About()};
    // A battle whose sides have since left or fallen plays nothing.
    if (p.about.Category == "battle" && !contested(g, p.about.At)) continue;
    all.push_back(std::move(p));
  }
  std::set<int64_t> battleStars;
  for (const auto& p : all)
    if (p.about.Category == "battle") battleStars.insert(p.about.At);

  std::vector<planned> others;
  std::vector<models::ActionP> battles;
  std::set<int64_t> kept;
  for (auto& p : all) {
    if (p.about.Category == "battle") {
      if (kept.insert(p.about.At).second) battles.push_back(p.a);
    } else if (p.about.Category == "flying" && battleStars.count(p.about.At)) {
      // A fleet stays to fight; an escape pod slips away.
      if (ownsPod(g, p.about.ActorN)) {
        others.push_back(std::move(p));
      } else {
        logic::flight::End(g, p.about.ActorN);
      }
    } else {
      others.push_back(std::move(p));
    }
  }
  // Battles play alongside the moves unless a move starts or ends at one.
  bool apart = true;
  for (const auto& p : others)
    if (kept.count(p.about.At) || kept.count(p.about.To)) apart = false;
  g.Actions.clear();
  for (auto& p : others) g.Actions.push_back(std::move(p.a));
  g.Battles.clear();
  if (apart) {
    g.Actions.insert(g.Actions.end(), battles.begin(), battles.end());
  } else {
    g.Battles = std::move(battles);
  }
}

void shuffle(std::vector<int64_t>& list) {
  int64_t n = int64_t(list.size());
  for (int64_t i = 0; i + 1 < n; i++) {
    int64_t j = i + platform::random::Intn(n - i);
    std::swap(list[size_t(i)], list[size_t(j)]);
  }
}

bool process(models::Game& g) {
  if (auto scene = nextScene(g)) {
    g.State = std::move(scene);
    return true;
  }
  if (auto player = g.PlayerItem()) {
    for (const auto& q : logic::quests::GetAllQuests(g, *player)) {
      if (!q->QuestAuto || logic::quests::Progress(g, *player, *q) != 100) continue;
      // Its lines are taken now; should the batch below complete the quest
      // first, nextScene drops the card.
      if (auto focus = states::quest::NewQuestAction(&g, g.Player, q->N))
        g.AddScene(newInterrupt(g, std::move(focus)));
      break;
    }
  }
  for (auto* list : {&g.Actions, &g.Battles}) {
    if (list->empty()) continue;
    std::vector<models::ActionP> todo = std::move(*list);
    list->clear();
    g.State = newRunner(g, std::move(todo));
    return true;
  }
  return false;
}

void postTurn(models::Game& g) {
  // Saved rates can be anything: a cap keeps a turn short.
  constexpr int64_t kMaxCycles = 64;
  for (const auto& [n, sat] : g.Items) {
    if (!sat || !sat->IsSatellite) continue;
    int64_t cycles = std::min(sat->ProductionRate, kMaxCycles);
    for (int64_t c = 0; c < cycles; c++) {
      bool possible = true;
      for (const auto& [good, amount] : sat->Production) {
        int64_t held = models::Get(sat->Inventory, good);
        // No stock can hold the 2^63 that the most negative amount asks for.
        if (amount < 0 && (amount == util::kSatMin || held < -amount)) possible = false;
        int64_t limit = models::Get(sat->Limits, good);
        if (amount > 0 && limit > 0 && held >= limit) possible = false;
      }
      if (!possible) break;
      for (const auto& [good, amount] : sat->Production) {
        if (good == "coins") {
          sat->Coins = util::AddSat(sat->Coins, amount);
        } else {
          int64_t& held = sat->Inventory[good];
          held = util::AddSat(held, amount);
        }
      }
    }
  }
}

void hijack(models::Game& g) {
  if (auto scene = nextScene(g)) {
    g.State = std::move(scene);
    return;
  }
  g.State = toNavigate(g);
}

models::StateP toNavigate(models::Game& g) {
  if (auto player = g.PlayerItem()) {
    std::vector<models::ItemP> unseen;
    for (const auto& q : logic::quests::GetVisibleQuests(g, *player))
      if (q && !q->QuestSeen) unseen.push_back(q);
    std::sort(unseen.begin(), unseen.end(), [](const auto& a, const auto& b) { return a->N < b->N; });
    for (const auto& q : unseen) {
      q->QuestSeen = true;
      if (auto s = states::quest::NewQuestState(&g, q->N, "continue", nullptr)) return s;
    }
  }
  return states::navigate::NewStarState(&g);
}

bool keepFlying(models::Game& g) {
  auto player = g.PlayerItem();
  if (!player || !player->IsFlying) return false;
  auto hop = actions::fly::NewAction(&g, g.Player);
  if (!hop) {
    // No next star: a journey that cannot go on ends here.
    logic::flight::End(g, g.Player);
    return false;
  }
  g.AddAction(hop);
  return true;
}

}  // namespace flow
