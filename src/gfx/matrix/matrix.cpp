/*
 * Builds and applies 4x4 row-major transforms whose last row only carries a packed perspective
 * value. Each public builder right-multiplies the caller's matrix by a fresh elementary matrix, so
 * the newest transform acts on points first. Coords uses rows 0 to 2. PerspectiveCoords then
 * decodes element 15 and scales by nearness to the eye, and TriVisible culls on the projected
 * corners. InvertCoords undoes Coords through a cofactor inverse of the upper-left 3x3 block.
 */
#include "gfx/matrix/matrix.h"

#include <cmath>
#include <cstdint>

namespace gfx::matrix {

using point::Point;

namespace {

// Truncation toward zero to int32, saturating; NaN gives 0.
int32_t toInt32(double v) {
  // NaN and out-of-range values are handled before the cast, because casting them to int32 is
  // undefined behaviour.
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(v);
}

// This is a plain row-by-column product. When both operands have bottom row (0, 0, 0, x), the
// result's bottom row is (0, 0, 0, a15 * b15). Every elementary matrix here has element 15 = 1, so
// the packed perspective passes through unchanged.
Matrix mtx4Mul(const Matrix& a, const Matrix& b) {
  Matrix r{};
  for (int i = 0; i < 4; i++) {
    for (int j = 0; j < 4; j++) {
      double s = 0;
      for (int k = 0; k < 4; k++) s += a[4 * i + k] * b[4 * k + j];
      r[4 * i + j] = s;
    }
  }
  return r;
}

Matrix newMtx4Scale(double sx, double sy, double sz) {
  return {sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, sz, 0, 0, 0, 0, 1};
}

Matrix newMtx4Translate(double tx, double ty, double tz) {
  return {1, 0, 0, tx, 0, 1, 0, ty, 0, 0, 1, tz, 0, 0, 0, 1};
}

Matrix newMtx4RotateX(double v) {
  double c = std::cos(v), s = std::sin(v);
  return {1, 0, 0, 0, 0, c, -s, 0, 0, s, c, 0, 0, 0, 0, 1};
}

Matrix newMtx4RotateY(double v) {
  double c = std::cos(v), s = std::sin(v);
  return {c, 0, s, 0, 0, 1, 0, 0, -s, 0, c, 0, 0, 0, 0, 1};
}

Matrix newMtx4RotateZ(double v) {
  double c = std::cos(v), s = std::sin(v);
  return {c, -s, 0, 0, s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

Matrix newMtx4LookAt(const Point& eye, const Point& at, const Point& up) {
  // f runs from the eye to the target, s = f x up, and u = s x f completes the frame. The rows (s,
  // u, -f), each offset by minus its dot with the eye, send the eye to the origin and the target
  // to negative z.
  Point f = at.Sub(eye).Normalize();
  Point s = f.Cross(up).Normalize();
  Point u = s.Cross(f);
  return {s.X,  s.Y,  s.Z,  -s.Dot(eye),  //
          u.X,  u.Y,  u.Z,  -u.Dot(eye),  //
          -f.X, -f.Y, -f.Z, f.Dot(eye),   //
          0,    0,    0,    1};
}

double mtx2Det(double a, double b, double c, double d) { return a * d - b * c; }

// Rows (a, b, c), (d, e, f), (g, h, i).
double mtx3Det(const std::array<double, 9>& m) {
  double a = m[0], b = m[1], c = m[2], d = m[3], e = m[4], f = m[5], g = m[6], h = m[7], i = m[8];
  return e * a * i + f * b * g + d * c * h - e * c * g - d * b * i - f * a * h;
}

// Inverse by cofactors; false when the block is singular.
bool mtx3Invert(const std::array<double, 9>& a, std::array<double, 9>& out) {
  double det = mtx3Det(a);
  if (det == 0 || !std::isfinite(det)) return false;
  // The indices wrap mod 3, so the cyclic 2x2 products already carry the cofactor sign. Writing
  // them to out[3j+i] transposes them into the adjugate.
  auto at = [&](int r, int c) { return a[3 * (r % 3) + (c % 3)]; };
  for (int i = 0; i < 3; i++) {
    for (int j = 0; j < 3; j++) {
      out[3 * j + i] = (at(i + 1, j + 1) * at(i + 2, j + 2) - at(i + 1, j + 2) * at(i + 2, j + 1)) / det;
    }
  }
  return true;
}

Point mtx3Coords(const std::array<double, 9>& m, const Point& p) {
  return {m[0] * p.X + m[1] * p.Y + m[2] * p.Z, m[3] * p.X + m[4] * p.Y + m[5] * p.Z,
          m[6] * p.X + m[7] * p.Y + m[8] * p.Z};
}

}  // namespace

Matrix Identity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

Matrix Copy(const Matrix& v) { return v; }

double NewPerspective(int focusDepth, int zShift) {
  return (static_cast<double>(focusDepth) + 16384) * 32768 + (static_cast<double>(zShift) + 16384);
}

void PDecode(double p, int& focusDepth, int& zShift) {
  // With 553664512, v >> 15 is 16896, which gives focus 512, and the low 15 bits are 16384, which
  // gives shift 0.
  int32_t v = toInt32(p);
  focusDepth = (v >> 15) - 16384;
  zShift = (v & 0x7fff) - 16384;
}

Matrix Scale(const Matrix& m, double sx, double sy, double sz) { return mtx4Mul(m, newMtx4Scale(sx, sy, sz)); }
Matrix Translate(const Matrix& m, double tx, double ty, double tz) {
  return mtx4Mul(m, newMtx4Translate(tx, ty, tz));
}
Matrix RotateX(const Matrix& m, double v) { return mtx4Mul(m, newMtx4RotateX(v)); }
Matrix RotateY(const Matrix& m, double v) { return mtx4Mul(m, newMtx4RotateY(v)); }
Matrix RotateZ(const Matrix& m, double v) { return mtx4Mul(m, newMtx4RotateZ(v)); }
Matrix LookAt(const Matrix& m, const Point& eye, const Point& at, const Point& up) {
  return mtx4Mul(m, newMtx4LookAt(eye, at, up));
}

Point Coords(const Matrix& m, const Point& p) {
  return {m[0] * p.X + m[1] * p.Y + m[2] * p.Z + m[3], m[4] * p.X + m[5] * p.Y + m[6] * p.Z + m[7],
          m[8] * p.X + m[9] * p.Y + m[10] * p.Z + m[11]};
}

Point PerspectiveCoords(const Matrix& m, const Point& p) {
  Point q = Coords(m, p);
  int f, s;
  PDecode(m[15], f, s);
  if (f == 0) return {q.X, q.Y, q.Z + s};
  // With focus 512, z 511 is the nearest depth kept and scales by 512 / (512 - 511) = 512. Nearer
  // depths would divide by less than one, or by zero or less.
  if (q.Z > f - 1) return {0, 0, kBehindEye};
  double fd = f;
  return {q.X * fd / (fd - q.Z), q.Y * fd / (fd - q.Z), q.Z + s};
}

bool TriVisible(const Matrix& m, const Point& a, const Point& b, const Point& c) {
  return ProjectedTriVisible(PerspectiveCoords(m, a), PerspectiveCoords(m, b), PerspectiveCoords(m, c));
}

bool ProjectedTriVisible(const Point& A, const Point& B, const Point& C) {
  // This determinant reduces to the 2-D cross product (B - A) x (C - A), which is twice the signed
  // area and negative when the corners run clockwise with y up.
  double d = mtx3Det({B.X - A.X, C.X - A.X, A.X, B.Y - A.Y, C.Y - A.Y, A.Y, 0, 0, 1});
  if (d < 0) return false;
  double area = 0.5 * mtx2Det(A.X - B.X, B.X - C.X, A.Y - B.Y, B.Y - C.Y);
  // A degenerate triangle gets d = 0, passes the winding test, and is dropped here because its
  // area is 0.
  return !(area < 0.001);
}

Point InvertCoords(const Matrix& m, const Point& p) {
  std::array<double, 9> a{m[0], m[1], m[2], m[4], m[5], m[6], m[8], m[9], m[10]}, inv{};
  if (!mtx3Invert(a, inv)) return {};
  // Coords applies the block and then adds the translation column, so that column is subtracted
  // before the inverse block is applied.
  Point r = mtx3Coords(inv, p.Sub({m[3], m[7], m[11]}));
  if (!std::isfinite(r.X) || !std::isfinite(r.Y) || !std::isfinite(r.Z)) return {};
  return r;
}

}  // namespace gfx::matrix
