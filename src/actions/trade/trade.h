#pragma once
// Moves the planned goods and coins at the end of the turn's animation,
// under a "trade" progress bar.
#include <cstdint>
#include <memory>

#include "actions/progress/progress.h"
#include "states/helpers/cargo.h"
#include "states/helpers/helpers.h"

namespace actions::trade {

class TradeAction : public states::helpers::SmallAction {
 public:
  states::helpers::Orders orders;  // its own copy: the screen dies with the commit

  TradeAction(models::Game* g, int64_t actorN, states::helpers::Orders orders);
  void Draw(double t) override;
  void Lerp(double t) override;

 private:
  std::shared_ptr<actions::progress::ProgressAction> bar_;  // made once: Draw allocates nothing
};

std::shared_ptr<TradeAction> NewTradeAction(models::Game* g, int64_t actorN,
                                            states::helpers::Orders orders);

}  // namespace actions::trade
