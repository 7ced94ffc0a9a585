#pragma once
// The advice that guides the player: quests ready to hand in, goods to
// deliver to own satellites or to sell, goods to buy for a satellite running
// short, and satellite products to load.
#include <string>
#include <vector>

#include "models/models.h"

namespace logic::hints {

// Rebuilds the game's Hints.
void CalcHints(models::Game& game);

// The ordering of the hints: Priority, At, then Item, Label, Action, Payout.
bool SortHints(const models::Hint& a, const models::Hint& b);
double items_dist(const models::Item& a, const models::Item& b);

// Some Ok hint at `at` with this action and good.
bool IsHintAction(const std::vector<models::HintP>& hints, int64_t at, const std::string& action,
                  const std::string& item);
// Some Ok hint at `at` says "load" or "deliver".
bool IsHintDock(const std::vector<models::HintP>& hints, int64_t at);
// Some Ok hint at `at` says "buy" or "sell".
bool IsHintTrade(const std::vector<models::HintP>& hints, int64_t at);

}  // namespace logic::hints
