#pragma once
// Builds a ranch satellite at the player's star when the turn starts.
#include <cstdint>
#include <memory>
#include <string>

#include "states/helpers/helpers.h"

namespace actions::build {

class BuildAction : public states::helpers::SmallAction {
 public:
  std::string klass;  // the kit key
  int64_t itemN = 0;  // the satellite built, once Lerp(0) ran

  BuildAction(models::Game* g, int64_t actorN, std::string klass);
  void Lerp(double t) override;
};

// Null when the actor is gone or its coins are below the kit's price.
std::shared_ptr<BuildAction> NewAction(models::Game* g, int64_t actorN, const std::string& klass);

}  // namespace actions::build
