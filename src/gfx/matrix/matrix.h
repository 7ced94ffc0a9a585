#pragma once
// 4x4 transforms stored row by row and applied to column vectors. Row 3 is
// (0, 0, 0, p) where p packs the perspective (focus depth and depth shift);
// it takes no part in transforming points, and every builder keeps it.
#include <array>

#include "gfx/point/point.h"

namespace gfx::matrix {

using Matrix = std::array<double, 16>;

// Depth of the behind-the-eye marker returned by PerspectiveCoords.
inline constexpr double kBehindEye = 65536;

// The plain identity (element 15 = 1): for affine work, never projected.
Matrix Identity();
Matrix Copy(const Matrix& v);
// (focusDepth + 16384) * 32768 + (zShift + 16384); zShift in -16384..16383.
double NewPerspective(int focusDepth, int zShift);

// Each builder returns m x T: the new transform acts on a point first.
Matrix Scale(const Matrix& m, double sx, double sy, double sz);
Matrix Translate(const Matrix& m, double tx, double ty, double tz);
Matrix RotateX(const Matrix& m, double v);
Matrix RotateY(const Matrix& m, double v);
Matrix RotateZ(const Matrix& m, double v);
// The eye goes to the origin looking along -z with up mapped to +y. The eye
// and target must differ and up must not be parallel to the view direction.
Matrix LookAt(const Matrix& m, const point::Point& eye, const point::Point& at, const point::Point& up);

// The affine image of p (rows 0 to 2).
point::Point Coords(const Matrix& m, const point::Point& p);
// The projected point; depth stays linear (growing toward the viewer) plus
// the depth shift. A point less than one unit in front of the eye gives the
// marker (0, 0, kBehindEye). Focus depth 0 means no perspective.
point::Point PerspectiveCoords(const Matrix& m, const point::Point& p);
// True when the projected triangle runs counter-clockwise (y up) and covers
// at least 0.001 square view units.
bool TriVisible(const Matrix& m, const point::Point& a, const point::Point& b, const point::Point& c);
// The same test on points PerspectiveCoords has already projected.
bool ProjectedTriVisible(const point::Point& a, const point::Point& b, const point::Point& c);
// The point that Coords(m, .) maps to p. A singular matrix gives the origin.
point::Point InvertCoords(const Matrix& m, const point::Point& p);

// Decodes element 15 into focus depth and depth shift.
void PDecode(double p, int& focusDepth, int& zShift);

}  // namespace gfx::matrix
