// Any bytes as a save file: loading never crashes, a playable load starts a
// game, and what was loaded is written back the same way every time; what
// the game wrote of a playable game reads back with nothing to say.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "flow/flow.h"
#include "flow/save.h"
#include "logic/hints/hints.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  models::GameP g = flow::deserialize(bytes);
  if (!g) __builtin_trap();
  const std::string once = flow::serialize(*g);
  if (flow::serialize(*flow::deserialize(once)) != once) __builtin_trap();
  if (!flow::Unplayable(*g).empty()) return 0;
  auto quiet = [](const std::string& written) {
    flow::Unread unread;
    (void)flow::deserialize(written, &unread);
    return unread.empty();
  };
  if (!quiet(once)) __builtin_trap();
  // What start-up and the end of a turn do with a loaded game, no screens.
  logic::hints::CalcHints(*g);
  flow::preTurn(*g);
  g->Actions.clear();
  g->Battles.clear();
  flow::postTurn(*g);
  if (!quiet(flow::serialize(*g))) __builtin_trap();
  return 0;
}
