#pragma once
// The small records the rules and the screens pass around.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "gfx/point/point.h"

namespace models {

// What an action is.
struct About {
  std::string Category;  // "battle", "flying" or empty
  int64_t ActorN = 0;
  int64_t At = 0;
  int64_t To = 0;
  double Duration = 0;
};

// One pending cargo order of one ship; dock orders leave the prices 0.
struct Trade {
  std::string SellItem;
  int64_t SellPrice = 0;
  int64_t SellQuantity = 0;
  std::string BuyItem;
  int64_t BuyPrice = 0;
  int64_t BuyQuantity = 0;
};

// A particle. Vel and Acc may be none.
struct Part {
  gfx::point::Point Prev;
  gfx::point::Point Cur;
  std::optional<gfx::point::Point> Vel;  // per tick
  std::optional<gfx::point::Point> Acc;  // per tick
  int64_t Color = 0;
  int64_t EndC = 0;
  double T = 0;      // age in seconds
  double Timer = 0;  // lifetime in seconds
};
using PartP = std::shared_ptr<Part>;

// One piece of advice.
struct Hint {
  bool Ok = false;
  int64_t Priority = 0;
  int64_t At = 0;
  int64_t From = 0;
  int64_t To = 0;
  std::string Item;
  std::string Label;
  std::string Action;
  std::string Payout;
  std::string Cur;
  std::string Getter;
  bool Auto = false;
};
using HintP = std::shared_ptr<Hint>;

// One defending ship's line of a battle report; the attacker fields are those
// of the last ship that hit the defender.
struct Report {
  int64_t DefenderShipN = 0;
  std::string AttackerKlass;
  int64_t AttackerColor = 0;
  std::string AttackerName;
  std::string AttackerOwner;
  int64_t AttackerOwnerN = 0;
  std::string AttackerTeam;
  int64_t AttackerTeamN = 0;
  int64_t DefenderColor = 0;
  int64_t DefenderDamageIncrease = 0;
  int64_t DefenderDamageTotal = 0;
  std::string DefenderKlass;
  std::string DefenderName;
  std::string DefenderOwner;
  int64_t DefenderOwnerN = 0;
  int64_t DefenderShield = 0;
  std::string DefenderTeam;
  int64_t DefenderTeamN = 0;
  bool DefenderDestroyed = false;
  int64_t DefenderCoinsLost = 0;
  int64_t DefenderCargoLostTotal = 0;
  std::string DefenderCargoLostKlass;
};

}  // namespace models
