#pragma once
// The trade screen's record, for the screen's own file and tests.
#include <cstdint>
#include <string>
#include <vector>

#include "states/helpers/cargo.h"
#include "states/helpers/helpers.h"
#include "states/trade/trade.h"

namespace states::trade {

class TradeState : public helpers::OrderState {
 public:
  TradeState(models::Game* g, models::StateP prev);
  std::vector<int64_t> ships;  // listed, largest hold first
  helpers::Orders orders;      // one per listed ship
  int64_t balance = 0;         // what the orders earn; negative: what they cost

  std::vector<ui::grid::Choice> items() override;
  // Earnings of the sales less the cost of the purchases, saturating.
  static int64_t Balance(const helpers::Orders& orders);
  // What a purchase of a good at unitPrice can take: the largest empty hold,
  // as far as the coins and the balance pay; never below 0.
  int64_t unitsFor(int64_t unitPrice, int64_t hold) const;
  void buy(const std::string& klass, int64_t shipN);
  void sellAll(const std::string& k, int64_t);
  void reset();
  void apply();
};

}  // namespace states::trade
