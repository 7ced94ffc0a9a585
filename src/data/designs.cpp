/*
 * Builds the fixed ship designs and the star-port design as trees of Chunk and Part values.
 * Helpers fill Parts in field order, make a root chunk with its side table and hung chunks, make
 * hung chunks with their translations, and turn a bitmask of switches into a Spec's flags.
 * SHIP_SPECS and STARPORT_SPEC each build their value once in a function-local static on first
 * call and hand out a const reference to it. Every Chunks list here begins with nullptr, so a
 * SidesN entry of 0 hangs nothing and an entry n hangs Chunks[n].
 */
#include "data/designs.h"

#include <utility>

namespace data {
namespace {

using art::ships::Chunk;
using art::ships::Part;
using art::ships::Spec;
using ChunkPtr = std::shared_ptr<const Chunk>;

// Parts written top radius, bottom radius, height.
Part cyl(double top, double bot, double h, bool primary = false) {
  // Field order of Part: IsPrimary, RTop, RBot, Height, Style.
  return {primary, top, bot, h, art::ships::kCylinder};
}
Part cone(double top, double bot, double h, bool primary = false) {
  return {primary, top, bot, h, art::ships::kCone};
}
Part cup(double top, double bot, double h, bool primary = false) {
  return {primary, top, bot, h, art::ships::kCup};
}
constexpr bool P = true;

struct Scale {
  double x, y, z;
};

// Translations stay 0 on a root; in every design below SidesN has one entry per side.
ChunkPtr root(int sides, std::vector<int> sidesN, Scale s, std::vector<Part> parts,
              std::vector<ChunkPtr> chunks) {
  auto c = std::make_shared<Chunk>();
  c->Sides = sides;
  c->SidesN = std::move(sidesN);
  c->ScaleX = s.x;
  c->ScaleY = s.y;
  c->ScaleZ = s.z;
  c->Parts = std::move(parts);
  c->Chunks = std::move(chunks);
  return c;
}

// A chunk hung on a side face.
ChunkPtr hung(int sides, Scale s, double translateXY, double translateZ, std::vector<Part> parts) {
  auto c = std::make_shared<Chunk>();
  c->Sides = sides;
  c->ScaleX = s.x;
  c->ScaleY = s.y;
  c->ScaleZ = s.z;
  c->TranslateXY = translateXY;
  c->TranslateZ = translateZ;
  c->Parts = std::move(parts);
  return c;
}

// One bit per Spec flag, combined with | in the calls below.
enum Switch { kConify = 1, kSpike = 2, kFlipX = 4, kFlipY = 8, kFlipZ = 16, kLines = 32, kPoints = 64 };

std::shared_ptr<const Spec> spec(const char* name, int switches, ChunkPtr chunk) {
  auto s = std::make_shared<Spec>();
  s->Name = name;
  s->Chunk = std::move(chunk);
  // Each flag is true when its bit is set in switches.
  s->Conify = switches & kConify;
  s->Spike = switches & kSpike;
  s->FlipX = switches & kFlipX;
  s->FlipY = switches & kFlipY;
  s->FlipZ = switches & kFlipZ;
  s->LineGreeble = switches & kLines;
  s->PointGreeble = switches & kPoints;
  return s;
}

// Beast and cutter share this layout and differ only in name; each call builds a fresh tree, and
// sides 1 and 3 both carry Chunks[2].
std::shared_ptr<const Spec> beastLike(const char* name) {
  return spec(name, 0,
              root(4, {0, 2, 0, 2}, {1, 0.5, 2}, {cyl(1, 2, 3, P), cone(1, 1, 4)},
                   {nullptr, hung(3, {2, 0.5, 0.5}, 2, 1, {cup(2, 0.5, 3), cyl(1.5, 2, 4, P)}),
                    hung(3, {0.5, 2, 1}, 2, -1, {cyl(0.5, 0.5, 2, P), cyl(2, 2, 1)})}));
}

// Each map key equals the name passed to spec, so error messages name the same design as its key.
SpecMap build() {
  SpecMap m;
  // The pod has no hung chunks and every side entry is 0, so it is a single stack.
  m["pod"] = spec("pod", kConify | kFlipX | kFlipZ,
                  root(5, {0, 0, 0, 0, 0}, {0.5, 2, 2},
                       {cyl(2, 1, 2), cyl(2, 2, 1, P), cone(0.5, 2, 1)}, {}));
  m["beast"] = beastLike("beast");
  m["cutter"] = beastLike("cutter");
  m["brig"] = spec("brig", kConify | kSpike,
                   root(5, {1, 1, 0, 0, 1}, {0.5, 2, 1},
                        {cup(0.5, 2, 4), cyl(1.5, 0.5, 2, P), cone(1, 1.5, 4)},
                        {nullptr, hung(6, {1, 1, 0.5}, 2, -2, {cyl(1, 0.5, 4, P), cyl(1, 0.5, 2)})}));
  m["sloop"] = spec(
      "sloop", 0,
      root(4, {1, 2, 0, 2}, {2, 2, 0.5}, {cup(0.5, 2, 2), cyl(0.5, 0.5, 1, P)},
           {nullptr, hung(4, {0.5, 2, 1}, 1.414, -1, {cyl(2, 1, 1), cyl(2, 0.5, 3, P)}),
            hung(4, {0.5, 2, 2}, 4, 2, {cone(1.5, 1.5, 2), cyl(1, 1.5, 3, P), cone(0.5, 1, 3)})}));
  // Side 2 carries Chunks[3], a twelve-sided chunk, while sides 1 and 3 share Chunks[2].
  m["post"] = spec("post", kSpike,
                   root(4, {1, 2, 3, 2}, {1, 1, 2}, {cone(1, 0.5, 2), cyl(1.5, 1.5, 3, P)},
                        {nullptr, hung(4, {0.5, 2, 2}, 3, 0, {cup(1.5, 2, 2), cyl(1.5, 1.5, 2, P)}),
                         hung(4, {2, 2, 0.5}, 3, 1, {cup(1.5, 0.5, 2), cyl(1.5, 2, 2, P)}),
                         hung(12, {1, 2, 1}, 1.414, -1, {cyl(1, 1, 3, P), cup(0.5, 1, 2)})}));
  m["frigate"] = spec("frigate", kConify | kSpike | kLines,
                      root(3, {0, 2, 2}, {1, 0.5, 0.5}, {cyl(2, 0.5, 1, P)},
                           {nullptr, hung(3, {2, 2, 1}, 3, -2, {cyl(0.5, 1.5, 4, P), cup(2, 0.5, 4)}),
                            hung(4, {1, 2, 2}, 4, 1, {cyl(1, 1.5, 2, P), cup(1.5, 0.5, 4)})}));
  m["frigateX2"] = spec(
      "frigateX2", kLines,
      root(3, {0, 2, 2}, {0.5, 2, 2}, {cone(1.5, 1.5, 2), cyl(2, 1.5, 4, P), cone(1.5, 1, 1)},
           {nullptr, hung(6, {0.5, 1, 1}, 3, 1, {cyl(1, 0.5, 3, P), cyl(2, 1, 1)}),
            hung(12, {0.5, 1, 1}, 2, 1, {cone(1, 1.5, 1), cyl(0.5, 1, 1, P), cone(2, 1, 3)})}));
  m["frigateX3"] = spec(
      "frigateX3", kLines,
      root(4, {1, 1, 0, 1}, {1, 0.5, 2}, {cone(1.5, 1.5, 4), cyl(1, 1.5, 4, P), cone(1, 1, 3)},
           {nullptr, hung(8, {1, 2, 2}, 3, -1, {cyl(1.5, 2, 4), cyl(2, 1.5, 1, P), cone(2, 2, 3)})}));
  m["greatFrigate"] = spec(
      "greatFrigate", kSpike | kLines,
      root(4, {0, 2, 2, 2}, {0.5, 1, 2}, {cone(2, 0.5, 3), cyl(1.5, 1.5, 4, P), cone(1, 1.5, 2)},
           {nullptr,
            hung(4, {0.5, 0.5, 1}, 1.414, 1, {cone(0.5, 1, 2), cyl(1.5, 2, 4, P), cone(1, 1.5, 4)}),
            hung(12, {2, 2, 1}, 2, 0, {cyl(0.5, 0.5, 2), cyl(1.5, 0.5, 3, P)})}));
  m["greatFrigateX2"] = spec(
      "greatFrigateX2", kConify | kLines | kPoints,
      root(3, {0, 2, 2}, {0.5, 0.5, 0.5}, {cone(1, 1.5, 4), cyl(1, 1, 2, P), cyl(2, 1, 4)},
           {nullptr, hung(3, {2, 0.5, 1}, 3, 0, {cyl(1.5, 0.5, 1), cyl(2, 1.5, 3, P), cup(1, 2, 4)}),
            hung(8, {0.5, 1, 0.5}, 3, 1, {cyl(0.5, 1, 2, P), cup(1.5, 0.5, 4)})}));
  m["shipLine"] = spec(
      "shipLine", kConify | kSpike | kLines | kPoints,
      root(4, {1, 1, 2, 1}, {2, 1, 1}, {cone(0.5, 1, 2), cyl(0.5, 0.5, 4, P)},
           {nullptr,
            hung(12, {0.5, 0.5, 2}, 4, 2, {cup(2, 0.5, 2), cyl(0.5, 2, 1, P), cup(0.5, 0.5, 2)}),
            hung(12, {1, 0.5, 2}, 3, 2, {cyl(1.5, 1.5, 3), cyl(0.5, 1.5, 2, P)})}));
  m["shipLineX2"] = spec(
      "shipLineX2", kConify | kSpike | kLines | kPoints,
      root(5, {1, 1, 0, 0, 1}, {2, 1, 1}, {cone(1, 1.5, 1), cyl(1.5, 1, 4, P)},
           {nullptr,
            hung(4, {0.5, 2, 0.5}, 1.414, 1, {cup(1.5, 0.5, 4), cyl(1, 1.5, 2, P), cup(2, 1, 4)})}));
  m["warShip"] = spec(
      "warShip", kLines | kPoints,
      root(4, {1, 1, 1, 1}, {0.5, 1, 1}, {cone(1.5, 1.5, 2), cyl(2, 1.5, 4, P), cone(2, 1.5, 4)},
           {nullptr,
            hung(12, {0.5, 1, 1}, 2, 1, {cup(0.5, 2, 2), cyl(2, 0.5, 2, P), cone(0.5, 2, 1)})}));
  return m;
}

}  // namespace

const SpecMap& SHIP_SPECS() {
  // Built on the first call only; C++ makes this initialisation run once even with concurrent
  // first callers.
  static const SpecMap m = build();
  return m;
}

const std::shared_ptr<const Spec>& STARPORT_SPEC() {
  // Every one of the ten sides carries the same eight-sided chunk, Chunks[1].
  static const std::shared_ptr<const Spec> s = spec(
      "starport", kLines | kPoints,
      root(10, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 2}, {cyl(6.5, 4.5, 4, P), cone(2, 1.5, 8)},
           {nullptr,
            hung(8, {1, 1, 2}, 4, -1, {cup(0.5, 0.5, 3), cyl(1.5, 0.5, 2, P), cup(0.5, 2, 4)})}));
  return s;
}

}  // namespace data
