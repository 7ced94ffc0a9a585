#pragma once
// Pays for the chosen satellite upgrades and applies them when the turn starts.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "states/helpers/helpers.h"

namespace actions::upgrade {

class UpgradeAction : public states::helpers::SmallAction {
 public:
  int64_t dockN = 0;
  std::vector<std::string> todo;  // upgrade IDs in the order they were chosen; a copy

  UpgradeAction(models::Game* g, int64_t actorN, int64_t dockN, std::vector<std::string> todo);
  void Lerp(double t) override;
};

std::shared_ptr<UpgradeAction> NewAction(models::Game* g, int64_t actorN, int64_t dockN,
                                         std::vector<std::string> todo);

}  // namespace actions::upgrade
