#pragma once
// An axis-aligned rectangle: (X, Y) the lower left corner, y up.
#include <utility>

namespace gfx::rect {

struct Rect {
  double X = 0, Y = 0, W = 0, H = 0;

  Rect Copy() const { return *this; }
  bool Equals(const Rect& b) const { return X == b.X && Y == b.Y && W == b.W && H == b.H; }
  double Bottom() const { return Y; }
  double Top() const { return Y + H; }
  double Right() const { return X + W; }
  double CenterX() const { return X + W / 2; }
  double CenterY() const { return Y + H / 2; }
  std::pair<double, double> Center() const { return {CenterX(), CenterY()}; }
  double Radius() const { return (W + H) / 4; }
  // p stands for a point (see Point below): left and lower edges are inside,
  // right and upper edges outside.
  bool CollidePoint(const Rect& p) const;
  // Overlap with positive area; rectangles that only touch do not collide.
  bool CollideRect(const Rect& b) const;
};

inline Rect New(double x, double y, double w, double h) { return {x, y, w, h}; }
// A rectangle standing for the point (x, y); only X and Y are read from it.
inline Rect Point(double x, double y) { return {x, y, 0, 0}; }

}  // namespace gfx::rect
