#pragma once
// Ship and star-port meshes built from design trees: stacked solids, hung
// stacks joined by tube connectors, doubled faces removed, centred and
// scaled to radius 1, optionally tapered, spiked and turned, with greebles.
#include <memory>
#include <stdexcept>
#include <string>

#include "art/ships/greebles.h"
#include "art/ships/spec.h"
#include "gfx/matrix/matrix.h"
#include "gfx/shape.h"

namespace art::ships {

// A design that cannot be built (a side or chunk that does not exist, a hung
// chunk without a primary cylinder, an unknown part style). The message
// names the design and the chunk.
class DesignError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The mesh of a design at a detail (ships 2..4, the star port 3..5): cell
// colour 2, region 2, horizon 3, Calc done, greebles as Deco; no palette.
std::unique_ptr<gfx::Shape> SpecToShape(const Spec& spec, int detail);

// Bits of a face's Value while building.
inline constexpr int kPrimaryBit = 256;
inline constexpr int kSideBit = 512;

// The faces of one chunk with everything hung on it. `where` names the chunk
// in errors ("design \"pod\", chunk root").
Cells chunkToCells(const Chunk& chunk, int detail, const std::string& where);
// The faces of one part; n0: it is the first part of its chunk.
Cells partToCells(int sides, const Part& part, bool n0);
Cells newCylinder(int sides, double rbot, double rtop, double height, bool n0);
Cells newCone(int sides, double rbot, double height, bool n0);
Cells newCup(int sides, double rbot, double height, bool n0);
// Four faces joining two facing quads into a tube.
Cells newQuadConnector(const gfx::Face& a, const gfx::Face& b);

uint32_t calcFaceKey(const gfx::Face& f);
// Keeps, in order, only the faces whose key occurs once.
Cells cellsRemoveOverlap(Cells cells);
void cellsTransform(Cells& cells, const gfx::matrix::Matrix& m);
void cellsCenter(Cells& cells);
void cellsNormalize(Cells& cells);
void cellsConify(Cells& cells);
void cellsSpike(Cells& cells, double v);

}  // namespace art::ships
