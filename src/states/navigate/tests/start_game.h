#pragma once
// A seeded new game as the start-up builds it, without the first visit's
// intertitle.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <memory>

#include "logic/hints/hints.h"
#include "main/main.h"
#include "models/models.h"
#include "platform/random.h"

namespace states::navigate::testing {

// Generation prints its progress on standard output; keep it off the report.
struct QuietStdout {
  int saved;
  QuietStdout() {
    std::fflush(stdout);
    saved = dup(1);
    std::FILE* null = std::fopen("/dev/null", "w");
    dup2(fileno(null), 1);
    std::fclose(null);
  }
  ~QuietStdout() {
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
  }
};

inline models::ItemP NewItem() { return std::make_shared<models::Item>(); }

inline models::GameP NewStartGame(uint64_t seed) {
  platform::random::Seed(seed);
  models::GameP g;
  {
    QuietStdout quiet;
    g = korvane::NewGalaxyGame();
  }
  // What the first visit of the home port records.
  g->PlayerItem()->Visited[1] = true;
  logic::hints::CalcHints(*g);
  return g;
}

}  // namespace states::navigate::testing
