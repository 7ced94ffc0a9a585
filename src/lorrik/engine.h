#pragma once
// The engine type. Only the instruction hand-over is here so far.
#include <mutex>
#include <vector>

#include "lorrik/lorrik.h"

namespace lorrik {

// The frame the game draws into, or the copy that Paint draws.
struct Renderer {
  std::vector<vpu::Instruction> instructions;
};

class Lorrik {
 public:
  explicit Lorrik(Opener o) : opener(std::move(o)) {}

  std::mutex mu;
  Renderer renderer;
  Renderer rendererCpy;
  Opener opener;
  TickHandler OnTick;
  EventHandler OnEvent;
};

}  // namespace lorrik
