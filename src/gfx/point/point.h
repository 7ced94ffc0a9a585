#pragma once
// A 3-D point of doubles. Every operation returns a new point and leaves its
// operands alone, so callers may keep any result.
#include <cstdint>

namespace gfx::point {

struct Point {
  double X = 0, Y = 0, Z = 0;

  Point Copy() const { return *this; }
  Point Add(const Point& b) const { return {X + b.X, Y + b.Y, Z + b.Z}; }
  Point Sub(const Point& b) const { return {X - b.X, Y - b.Y, Z - b.Z}; }
  Point Mul(double v) const { return {X * v, Y * v, Z * v}; }
  Point Div(double v) const { return {X / v, Y / v, Z / v}; }
  Point Mid(const Point& b) const { return {(X + b.X) * 0.5, (Y + b.Y) * 0.5, (Z + b.Z) * 0.5}; }
  double Dist(const Point& b) const;
  double Dot(const Point& b) const { return X * b.X + Y * b.Y + Z * b.Z; }
  Point Cross(const Point& b) const { return {Y * b.Z - Z * b.Y, Z * b.X - X * b.Z, X * b.Y - Y * b.X}; }
  // Callers never pass the zero vector.
  Point Normalize() const;
  // Position hash: points within about 1/50000 of each other usually share it,
  // and meshes treat equal keys as the same position. The arithmetic is fixed
  // because keys are compared across meshes built at different times.
  uint32_t Key() const;

  bool operator==(const Point&) const = default;
};

inline Point New(double x, double y, double z) { return {x, y, z}; }

// The xorshift step shared by point and edge keys.
inline uint32_t Xorshift(uint32_t k) {
  k ^= k << 13;
  k ^= k >> 17;
  k ^= k << 5;
  return k;
}

}  // namespace gfx::point
