#pragma once
// Design trees of ships and the star port: stacks of simple solids along z,
// with further stacks hung on the side faces of the main one.
#include <memory>
#include <string>
#include <vector>

namespace art::ships {

enum Style { kCylinder = 0, kCone = 1, kCup = 2 };

// One solid of a stack.
struct Part {
  bool IsPrimary = false;
  double RTop = 0;    // cylinder only
  double RBot = 0;    // base radius of a cone, equator radius of a cup
  double Height = 0;  // the slot in the stack (half height of a cup)
  int Style = kCylinder;
};

// One stack of parts.
struct Chunk {
  int Sides = 0;
  // Per side face of the primary cylinder: the index into Chunks hung there.
  std::vector<int> SidesN;
  std::vector<Part> Parts;  // bottom to top
  double ScaleX = 1, ScaleY = 1, ScaleZ = 1;
  double TranslateXY = 0;  // read only when hung on a side
  double TranslateZ = 0;
  // Entry 0 stays null so that a SidesN entry of 0 hangs nothing.
  std::vector<std::shared_ptr<const Chunk>> Chunks;
};

struct Spec {
  // Names the design in error messages.
  std::string Name;
  std::shared_ptr<const ::art::ships::Chunk> Chunk;
  bool Conify = false;
  bool Spike = false;
  bool FlipX = false;
  bool FlipY = false;
  bool FlipZ = false;
  bool LineGreeble = false;
  bool PointGreeble = false;
};

}  // namespace art::ships
