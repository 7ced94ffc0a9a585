// Placeholder until the trade screen lands.
#include "states/trade/trade.h"
namespace states::trade {
models::StateP NewState(models::Game*, models::StateP) { return nullptr; }
}  // namespace states::trade
