#pragma once
// The one current transform of the program and the only road from drawing
// to the engine. Emitters project their points through the current transform
// and queue the primitive with the engine; a primitive with any point behind
// the eye is dropped whole (there is no clipping against the eye plane).
//
// Colours are 0xRRGGBB words as the engine reads them (the two digits of a
// channel are a line's start and end colour).
#include <cstdint>
#include <vector>

#include "gfx/matrix/matrix.h"
#include "gfx/point/point.h"

namespace gfx {

using point::Point;

// A triangle of a mesh face: pointers to points owned by the face's edges.
struct Tri {
  const Point* A = nullptr;
  const Point* B = nullptr;
  const Point* C = nullptr;
  // The points' numbers in their shape's point table; -1 none (see Shape).
  int32_t NA = -1, NB = -1, NC = -1;
};

// Focus depth 512, depth shift 0, packed.
inline constexpr double kDefaultPerspective = 553664512;

// --- Current transform. Each call replaces the current matrix; the builders
// post-multiply, so a new transform acts on a point before the older ones.

// Saves a copy of the current matrix.
void Push();
// Restores the last saved matrix. Throws std::logic_error when none is saved
// (a Push/Pop mismatch is a programming error).
void Pop();
// Empties the stack and restores the default transform.
void Reset();
// The current matrix becomes the identity with the default perspective.
void Identity();
void Scale(double sv);
void Translate(double tx, double ty, double tz);
void RotateX(double a);
void RotateY(double a);
void RotateZ(double a);
void LookAt(const Point& eye, const Point& at, const Point& up);

// The current matrix and the depth of the saved stack (for tests and for
// code that must restore a known state).
const matrix::Matrix& Top();
int StackDepth();

// The eye of the default perspective, (0, 0, 512) after the current
// transform, expressed in the caller's drawing coordinates.
Point Normal();
// A new face-group number: 1 on the first call of a run, then 2, 3, ...
int64_t NextFaceN();

struct ScreenPoint {
  double X = 0, Y = 0;
  bool Ok = false;  // false (and X, Y 0) when the point is behind the eye
};
// (x, y, 0) projected through the current transform.
ScreenPoint ToScreen(double x, double y);

// --- Emitters.

// A flat line in the plane z = 0; never hidden.
void Line(int64_t color, double ax, double ay, double bx, double by);
// A hidden-line tested line in the plane z = 0, face group 0.
void ZLine(int64_t color, double ax, double ay, double bx, double by);
void ZLine3D(int64_t color, const Point& a, const Point& b, int64_t faceN);
// An occluding triangle; never drawn itself.
void ZTri3D(const Tri& t, int64_t faceN);
// The same two for points already projected through the current transform
// (matrix::PerspectiveCoords), by a mesh that projects each point once.
void ZLineProjected(int64_t color, const Point& pa, const Point& pb, int64_t faceN);
void ZTriProjected(const Point& a, const Point& b, const Point& c, int64_t faceN);
// A line from a to b in steps - 1 segments blended from ca to cb (each
// segment in the colour of its start); fewer than 2 steps: one segment in the
// halfway colour.
void ZGradient3D(int64_t ca, int64_t cb, int steps, const Point& a, const Point& b, int64_t faceN);
// Dims everything queued so far this frame.
void Post(int64_t color);

// --- Flat figures, drawn through the current transform.

// Segment lists: each element holds x1, y1, x2, y2 (shorter elements are skipped).
using Segments = std::vector<std::vector<double>>;
// Coloured segment lists: each element holds colour, x1, y1, x2, y2.
using ColorSegments = std::vector<std::vector<double>>;

// Each segment, offset by (x, y), as a flat line in color.
void Draw(int64_t color, const Segments& data, double x, double y);
// Each segment, offset by (x, y), as a flat line in its own colour.
void DrawColor(const ColorSegments& data, double x, double y);
// A regular n-gon of radius r around (x, y), z = 0, hidden-line tested; n
// below 3 means 12. The first corner lies at angle 0.
void Circle(int64_t color, double x, double y, double r, int n);
// A dashed circle: slots of arc length s, each dash dl of its slot, turning
// clockwise at s units of arc per second over time t. Nothing is drawn unless
// s and r are positive and finite.
void DottedCircle(int64_t color, double t, double s, double dl, double x, double y, double r);
// A dashed segment: dashes dl * s long every s units, travelling from the
// first point toward the second at s units per second over time t. Nothing
// is drawn for a zero-length segment or unless s is positive and finite.
void DottedLine(int64_t color, double t, double s, double dl, double x1, double y1, double x2, double y2);

}  // namespace gfx
