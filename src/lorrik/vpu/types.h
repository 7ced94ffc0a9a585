#pragma once
// Plain data the hidden-line processor reads and writes.
#include <cstdint>

namespace lorrik::vpu {

// Instruction type: 0 flat line, 1 occluding triangle, 2 depth-tested line.
using Code = uint8_t;
inline constexpr Code kFlatLine = 0;
inline constexpr Code kTriangle = 1;
inline constexpr Code kZLine = 2;

struct Point {
  float X = 0, Y = 0, Z = 0;
  bool operator==(const Point&) const = default;
};

struct Instruction {
  Code Type = 0;
  uint32_t Color = 0;
  Point P1, P2, P3;
  uint32_t FaceN = 0;
  bool operator==(const Instruction&) const = default;
};

// A visible piece of line: the processor's output.
struct Line {
  uint32_t Color = 0;
  Point P1, P2;
  bool operator==(const Line&) const = default;
};

struct Rect {
  float X = 0, Y = 0, W = 0, H = 0;
  float zMax = 0;
};

}  // namespace lorrik::vpu
