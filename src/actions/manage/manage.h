#pragma once
// Moves the planned cargo between the fleet and the dock at the end of the
// turn's animation, under a "transfer" progress bar.
#include <cstdint>
#include <memory>

#include "actions/progress/progress.h"
#include "states/helpers/cargo.h"
#include "states/helpers/helpers.h"

namespace actions::manage {

class ManageAction : public states::helpers::SmallAction {
 public:
  int64_t dockN = 0;
  states::helpers::Orders orders;  // its own copy: the screen dies with the commit

  ManageAction(models::Game* g, int64_t actorN, int64_t dockN, states::helpers::Orders orders);
  void Draw(double t) override;
  void Lerp(double t) override;

 private:
  std::shared_ptr<actions::progress::ProgressAction> bar_;  // made once: Draw allocates nothing
};

std::shared_ptr<ManageAction> NewManageAction(models::Game* g, int64_t actorN, int64_t dockN,
                                              states::helpers::Orders orders);

}  // namespace actions::manage
