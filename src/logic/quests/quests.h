#pragma once
// Quests: an actor's statistics, a quest's progress, the quests an actor can
// see, where a quest is offered, its requirements and rewards as rows and
// text, and applying a completed quest.
#include <cstdint>
#include <string>
#include <vector>

#include "models/models.h"

namespace logic::quests {

struct Requirement {
  std::string Noun;
  int64_t Color = 0xffffff;
  int64_t Got = 0;
  int64_t Want = 0;
  int64_t Progress = 0;  // percent
};

struct Reward {
  std::string Noun;
  int64_t Amount = 0;
  int64_t Color = 0xffffff;
};

// Where a quest is offered, as QuestLocation finds it.
struct Location {
  int64_t N = 0;
  bool Here = false;
  std::string Label;
};

// The actor's holdings and escort cargo, then coins, turns, visits, ships.
models::IntMap CalcStats(const models::Game& game, const models::Item& actor);
// Percent done. A wanted amount of 0 or less counts as met; a quest without
// requirements is at 0 and never completes by itself.
int64_t Progress(const models::Game& game, const models::Item& actor, const models::Item& quest);
// Progress from stats already gathered (absent keys and keys at 0 alike read 0).
int64_t Progress(const models::IntMap& stats, const models::Item& quest);

// Unlocked quests offered anywhere or at a place the actor knows: primary
// quests first, then the newest first.
std::vector<models::ItemP> GetAllQuests(const models::Game& game, const models::Item& actor);
// The same list into out, reusing its storage.
void GetAllQuests(const models::Game& game, const models::Item& actor, std::vector<models::ItemP>& out);
// GetAllQuests without the hidden ones.
std::vector<models::ItemP> GetVisibleQuests(const models::Game& game, const models::Item& actor);
// The first visible quest, or null.
models::ItemP GetTopQuest(const models::Game& game, const models::Item& actor);
bool AnyQuestsReady(const models::Game& game, const models::Item& actor,
                    const std::vector<models::ItemP>& quests);
// "task" for a quest that completes by itself, else "assignment".
std::string GetType(const models::Item& quest);

Location QuestLocation(const models::Game& game, const models::Item& actor, const models::Item& quest);

std::vector<Requirement> GetRequirements(const models::Game& game, const models::Item& actor,
                                         const models::Item& quest);
std::vector<Reward> GetRewards(const models::Game& game, const models::Item& actor,
                               const models::Item& quest);
std::string SummaryRequirements(const std::vector<Requirement>& reqs);
std::string SummaryRewards(const std::vector<Reward>& rewards);
// The lines that announce a completion, in byte order.
std::vector<std::string> ApplyDescribe(const models::Game& game, const models::Item& actor,
                                       const models::Item& quest);
// Applies the quest's results to the actor and deletes the quest.
void ApplyQuest(models::Game& game, models::Item& actor, const models::Item& quest);

}  // namespace logic::quests
