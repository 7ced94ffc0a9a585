#pragma once
// Surface detail of ship hulls: random panel lines that split the four-sided
// faces into smaller panels, and points at the corners of random panels.
// Drawn after the mesh, on the faces visible in the frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "gfx/shape.h"

namespace art::ships {

using Cells = std::vector<std::unique_ptr<gfx::Face>>;

// A uniform integer 0..3 per visited quad.
using Random = std::function<int64_t()>;
// The process-wide random source.
int64_t random();

// One segment (a point when a equals b) lying on `face`.
struct Greeble {
  gfx::Point a, b;
  int color = 0;
  int64_t faceN = 0;
  const gfx::Face* face = nullptr;
};

class GreebleDeco : public gfx::Drawable {
 public:
  std::vector<Greeble> items;
  void Draw(const std::vector<int64_t>& palette) override;
};

// Panel lines (palette index 1) on every face with exactly four edges.
void cellsGreeble(const Cells& cells, GreebleDeco& deco, int detail, const Random& rnd = random);
// Panel points (palette index 4) on every face with exactly four edges.
void cellsGreeble2(const Cells& cells, GreebleDeco& deco, int detail, const Random& rnd = random);

}  // namespace art::ships
