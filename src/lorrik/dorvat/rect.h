#pragma once
#include <cstdint>

namespace lorrik::dorvat {

// A rectangle in pixels, screen or view units; (X, Y) its lower left corner.
struct Rect {
  float X = 0, Y = 0, W = 0, H = 0;
  bool operator==(const Rect&) const = default;
};

}  // namespace lorrik::dorvat
