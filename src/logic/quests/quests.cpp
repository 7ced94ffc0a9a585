/*
 * Judges and applies quests for one actor. CalcStats gathers the actor's statistics, and both
 * Progress and GetRequirements read them. GetAllQuests filters and orders the quests, and
 * GetVisibleQuests and GetTopQuest build on that list. GetRewards, the Summary functions and
 * ApplyDescribe turn a quest's results into rows and text, skipping keys that start with "." and
 * showing keys that start with "_" as region unlocks. ApplyQuest changes the actor's coins and
 * inventory, relocks or unlocks items tied to each noun, may add a follow-on quest, and deletes
 * the applied quest. Messages go to stdout.
 */
#include "logic/quests/quests.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "logic/calc/calc.h"
#include "util/sat.h"
#include "util/text.h"

namespace logic::quests {

using models::Item;
using models::ItemP;

namespace {

// Flushing makes each line appear at once even when stdout is buffered into a pipe.
void say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

std::string join(const std::vector<std::string>& parts) {
  std::string out;
  for (size_t i = 0; i < parts.size(); i++) {
    if (i) out += ", ";
    out += parts[i];
  }
  return out;
}

}  // namespace

models::IntMap CalcStats(const models::Game& game, const Item& actor) {
  models::IntMap s = calc::Inventory(game, actor);
  // These counters overwrite any inventory entry of the same name.
  s["coins"] = actor.Coins;
  s["turns"] = game.Turn;
  s["visits"] = static_cast<int64_t>(actor.Visited.size());
  int64_t ships = 0;
  for (const auto& [n, it] : game.Items)
    if (it && it->IsShip && it->OwnerN == actor.N && it->SwarmTo == actor.N) ships++;
  s["ships"] = ships;
  return s;
}

int64_t Progress(const models::Game& game, const Item& actor, const Item& quest) {
  if (quest.QuestRequires.empty()) return 0;
  return Progress(CalcStats(game, actor), quest);
}

int64_t Progress(const models::IntMap& stats, const Item& quest) {
  if (quest.QuestRequires.empty()) return 0;
  // got is at most want but can still reach the int64 limit, so got * 1000 needs 128 bits.
  __int128 sum = 0;
  for (const auto& [noun, want] : quest.QuestRequires) {
    // A wanted amount of 0 or less counts as fully met, which also avoids dividing by zero.
    if (want <= 0) {
      sum += 1000;
      continue;
    }
    __int128 got = std::min(models::Get(stats, noun), want);
    // Each requirement scores in thousandths, truncated: 1 of 3 gives 333.
    sum += got * 1000 / want;
  }
  double count = static_cast<double>(quest.QuestRequires.size());
  // Mean of the thousandths as a percent: scores 1000 and 333 give 100 * 1333 / 2000 = 66.65
  // before calc::Round.
  return calc::Round(100.0 * static_cast<double>(sum) / (1000.0 * count));
}

void GetAllQuests(const models::Game& game, const Item& actor, std::vector<ItemP>& out) {
  out.clear();
  // Primary quests first, then the newest; an insertion that keeps ties in
  // table order, without the buffer a stable sort would allocate.
  auto before = [](const ItemP& a, const ItemP& b) {
    if (a->QuestPrimary != b->QuestPrimary) return a->QuestPrimary;
    // Among quests alike in QuestPrimary, the larger N comes first.
    return a->N > b->N;
  };
  for (const auto& [n, it] : game.Items) {
    if (!it || !it->IsQuest || it->IsLocked) continue;
    if (it->AtLocation != 0) {
      // A quest offered at a place nothing names is listed as offered anywhere.
      auto at = game.Get(it->AtLocation);
      // The quest is hidden only when its place exists, is a location and the actor has not
      // visited it.
      if (at && at->IsLocation && !actor.HasVisited(at->N)) continue;
    }
    // upper_bound inserts after equal elements, so ties keep the iteration order of game.Items.
    out.insert(std::upper_bound(out.begin(), out.end(), it, before), it);
  }
}

std::vector<ItemP> GetAllQuests(const models::Game& game, const Item& actor) {
  std::vector<ItemP> out;
  GetAllQuests(game, actor, out);
  return out;
}

std::vector<ItemP> GetVisibleQuests(const models::Game& game, const Item& actor) {
  auto all = GetAllQuests(game, actor);
  std::vector<ItemP> out;
  for (auto& q : all)
    if (!q->QuestHidden) out.push_back(q);
  return out;
}

ItemP GetTopQuest(const models::Game& game, const Item& actor) {
  auto v = GetVisibleQuests(game, actor);
  return v.empty() ? nullptr : v.front();
}

bool AnyQuestsReady(const models::Game& game, const Item& actor, const std::vector<ItemP>& quests) {
  for (const auto& q : quests)
    if (q && Progress(game, actor, *q) > 99) return true;
  return false;
}

std::string GetType(const Item& quest) { return quest.QuestAuto ? "task" : "assignment"; }

Location QuestLocation(const models::Game& game, const Item& actor, const Item& quest) {
  // A quest offered anywhere reads as here, at the actor's own location.
  if (quest.AtLocation == 0) return {actor.AtLocation, true, "n/a"};
  auto loc = game.Get(quest.AtLocation);
  // A quest held by a non-location item is resolved one step, to the location of that holder.
  if (loc && !loc->IsLocation) loc = game.Get(loc->AtLocation);
  if (!loc) {
    say(">>> err in location lookup");
    return {actor.AtLocation, false, "unknown"};
  }
  if (loc->N == actor.AtLocation) return {loc->N, true, "here"};
  return {loc->N, false, loc->Name};
}

std::vector<Requirement> GetRequirements(const models::Game& game, const Item& actor, const Item& quest) {
  models::IntMap stats = CalcStats(game, actor);
  std::vector<Requirement> out;
  for (const auto& [noun, want] : quest.QuestRequires) {
    Requirement r;
    r.Noun = noun;
    r.Got = models::Get(stats, noun);
    r.Want = want;
    // Surplus is capped: having 5 of 3 wanted gives 100.
    r.Progress = want <= 0 ? 100
                           : calc::Round(static_cast<double>(std::min(r.Got, want)) * 100.0 /
                                         static_cast<double>(want));
    out.push_back(r);
  }
  // The map already walks its keys in byte order.
  return out;
}

std::vector<Reward> GetRewards(const models::Game&, const Item&, const Item& quest) {
  std::vector<Reward> out;
  for (const auto& [key, amount] : quest.QuestResults) {
    // Costs and scripted results are not listed as rewards.
    if (amount < 0 || key.starts_with(".")) continue;
    Reward r;
    r.Noun = key.starts_with("_") ? "unlock region" : key;
    r.Amount = amount;
    out.push_back(r);
  }
  // The stable sort keeps the map order among the several rows labelled "unlock region".
  std::stable_sort(out.begin(), out.end(),
                   [](const Reward& a, const Reward& b) { return a.Noun < b.Noun; });
  return out;
}

std::string SummaryRequirements(const std::vector<Requirement>& reqs) {
  std::vector<std::string> parts;
  for (const auto& r : reqs) parts.push_back(util::Plural(r.Want, r.Noun));
  return join(parts);
}

std::string SummaryRewards(const std::vector<Reward>& rewards) {
  std::vector<std::string> parts;
  for (const auto& r : rewards) parts.push_back(util::Plural(r.Amount, r.Noun));
  return join(parts);
}

std::vector<std::string> ApplyDescribe(const models::Game&, const Item&, const Item& quest) {
  std::vector<std::string> out;
  for (const auto& [key, amount] : quest.QuestResults) {
    if (key.starts_with(".")) continue;
    if (key.starts_with("_")) {
      out.push_back("unlock region");
    } else if (key == "coins") {
      // A coin amount of 0 produces no line.
      if (amount > 0) out.push_back("get $" + util::NumberFormat(amount));
      if (amount < 0) out.push_back("pay $" + util::NumberFormat(util::AbsSat(amount)));
    } else if (amount > 0) {
      out.push_back("gain " + util::ShortPlural(amount, key));
    } else {
      out.push_back("lose " + util::ShortPlural(util::AbsSat(amount), key));
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

void ApplyQuest(models::Game& game, Item& actor, const Item& quest) {
  // Copies: the quest may be the last owner of itself, and is deleted below.
  const int64_t questN = quest.N;
  const models::IntMap results = quest.QuestResults;
  for (const auto& [key, amount] : results) {
    if (key.starts_with(".")) {
      // Completing ".tut2" adds an automatic follow-on quest that wants 12 visits and yields 100
      // coins and ".tut3".
      if (key == ".tut2") {
        auto q = std::make_shared<Item>();
        q->IsQuest = true;
        q->QuestAuto = true;
        q->QuestRequires = {{"visits", 12}};
        q->QuestResults = {{"coins", 100}, {".tut3", 1}};
        q->QuestText = "explore 12 locations";
        q->QuestShortText = "explore";
        game.Add(q);
      } else {
        say(">>> unknown quest result " + key);
      }
      continue;
    }
    if (key == "coins") {
      // Coins live on the actor, not in the inventory, so the code below does not touch them.
      actor.Coins = util::AddSat(actor.Coins, amount);
      continue;
    }
    int64_t held = util::AddSat(models::Get(actor.Inventory, key), amount);
    // Below 1 the key is removed, so the inventory never keeps zero or negative counts.
    if (held < 1)
      actor.Inventory.erase(key);
    else
      actor.Inventory[key] = held;
    // An empty key (a malformed save) must not lock every item without a lock.
    if (key.empty()) continue;
    for (auto& [n, it] : game.Items)
      if (it && it->LockedBy == key) it->IsLocked = held < 1;
  }
  // Prints the applied quest's number.
  say(std::to_string(questN));
  // Deletion comes last because quest may refer to the deleted item; only the copies are used
  // after this.
  game.Del(questN);
}

}  // namespace logic::quests
