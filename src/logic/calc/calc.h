#pragma once
// Small rules shared by many screens: prices, repair costs, where an actor
// may fly, whether a battle can happen, combined holdings, the satellite at a
// star and the player's cash as text. None of them changes the game.
#include <cstdint>
#include <set>
#include <string>

#include "models/models.h"

namespace logic::calc {

// x rounded half away from zero, saturated to the 64-bit range (0 for NaN).
int64_t Round(double x);

// What star starN pays actorN for one unit of good.
int64_t ImportPrice(const models::Game& game, int64_t actorN, int64_t starN, const std::string& good);
// What star starN asks actorN for one unit of good.
int64_t ExportPrice(const models::Game& game, int64_t actorN, int64_t starN, const std::string& good);
// Half the class price for a ship damaged down to nothing; 0 for a ship
// without shield.
int64_t RepairCost(const models::Item& ship);

bool ActorHasPod(const models::Game& game, int64_t n);
// Whether actor uid may choose star sid as a flight target.
bool CanFlyTo(const models::Game& game, int64_t uid, int64_t sid);
// The locations a route of userN from src to dst may pass through.
std::set<int64_t> ReachableStarIDs(const models::Game& game, int64_t userN, int64_t src, int64_t dst);

// Warships of two or more teams are at the location.
bool CanBattleAt(const models::Game& game, int64_t atLocation);
// CanBattleAt, and actorN owns a warship there.
bool ActorCanBattleAt(const models::Game& game, int64_t actorN, int64_t atLocation);

// The player's holdings without unlock tokens, plus the cargo of the ships
// travelling with the player.
models::IntMap Inventory(const models::Game& game, const models::Item& player);
// The first satellite at the location, 0 when there is none.
int64_t SatelliteAt(const models::Game& game, int64_t atLocation);
// "$" and the player's coins with thousands separators.
std::string CashStr(const models::Game& game);

}  // namespace logic::calc
