#pragma once
// Item: one record for every object of the galaxy (star port, star,
// constellation, team, actor, ship, escape pod, satellite, quest).
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gfx/rect/rect.h"

namespace models {

// Good, stat and result keys to amounts. A missing key reads as 0: read with
// Get so that a lookup never inserts.
using IntMap = std::map<std::string, int64_t>;

// The amount under key, 0 when absent.
int64_t Get(const IntMap& m, const std::string& key);

// Every object of the galaxy. The fields from N to Seed are saved, in this
// order; the Tmp fields live for the run only. A number field that refers to
// nothing holds 0.
struct Item {
  int64_t N = 0;
  int64_t OwnerN = 0;
  std::string Name;
  int64_t Attack = 0;
  int64_t Shield = 0;
  int64_t Damage = 0;
  int64_t HoldSize = 0;
  int64_t UsedStorage = 0;
  IntMap Exports;
  IntMap Imports;
  IntMap Inventory;  // keys beginning with "_" are unlock tokens
  IntMap Limits;
  IntMap Production;  // "coins" adds to Coins instead of stock
  int64_t ProductionRate = 0;
  IntMap Upgrades;
  IntMap QuestRequires;
  IntMap QuestResults;
  std::string QuestText;
  std::string QuestShortText;
  bool QuestSeen = false;
  bool QuestAuto = false;
  bool IsQuest = false;
  bool QuestHidden = false;
  bool QuestPrimary = false;
  bool QuestNotifyProgress = false;
  bool IsLocked = false;
  std::string LockedBy;
  int64_t TeamN = 0;
  int64_t Coins = 0;
  std::string Klass;
  std::vector<int64_t> Routes;
  std::vector<int64_t> Path;
  int64_t PathN = 0;
  int64_t AtLocation = 0;
  std::vector<int64_t> Consts;  // pairs of location numbers, smaller first
  std::map<int64_t, bool> Visited;
  int64_t Color = 0;
  double X = 0;
  double Y = 0;
  double Radius = 0;
  int64_t SwarmTo = 0;
  std::string LogicFunc;
  bool HasLogic = false;
  bool IsConsts = false;
  bool IsLocation = false;
  bool IsShip = false;
  bool IsPod = false;
  bool IsPodEquipable = false;
  bool IsActor = false;
  bool IsSatellite = false;
  bool IsPort = false;
  bool IsTeam = false;
  bool IsWarship = false;
  bool IsWarzone = false;
  bool IsFlying = false;
  bool IsBuildable = false;
  int32_t Seed = 0;

  // Where the item was drawn last frame, in view units; none before.
  std::optional<gfx::rect::Rect> TmpRect;
  bool TmpFlying = false;
  double TmpX = 0;
  double TmpY = 0;
  double TmpMinX = 0;
  double TmpMinY = 0;
  double TmpMaxX = 0;
  double TmpMaxY = 0;
  double TmpWeight = 0;
  double TmpA = 0;
  bool TmpAInit = false;
  double TmpFocusX = 0;
  double TmpFocusY = 0;
  double TmpPrevX = 0;
  double TmpPrevY = 0;
  double TmpDx = 0;
  double TmpDy = 0;
  double TmpSmooth = 0;
  IntMap TmpStats;

  // Makes the item's maps ready for use; maps already holding entries are
  // kept. (The maps are values here, so none is ever missing.)
  void Init();

  // Path[PathN], or 0 when PathN lies outside the path.
  int64_t PathAt() const;
  // Visited holds n as true.
  bool HasVisited(int64_t n) const;
};

using ItemP = std::shared_ptr<Item>;

}  // namespace models
