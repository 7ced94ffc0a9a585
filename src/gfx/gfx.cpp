/*
 * Keeps the program's single transform state in a function-local static reached through state(): a
 * current matrix, a stack of saved matrices and a face-group counter. Builder calls replace the
 * top matrix with the matrix library's result, and Push and Pop save it to and restore it from the
 * stack, last in, first out. Each emitter projects its points through the top matrix and drops the
 * primitive when any point comes back behind the eye. Otherwise it passes screen coordinates and
 * depth to lorrik. The Projected variants skip the projection step.
 */
#include "gfx/gfx.h"

#include <stdexcept>

#include "gfx/colors/colors.h"
#include "lorrik/lorrik.h"

namespace gfx {

namespace {

struct State {
  matrix::Matrix top = defaultTransform();
  std::vector<matrix::Matrix> stack;
  int64_t nextFaceN = 0;

  static matrix::Matrix defaultTransform() {
    matrix::Matrix m = matrix::Identity();
    // Slot 15 carries the packed perspective rather than a plain 1, so Identity and Reset both
    // restore this constant.
    m[15] = kDefaultPerspective;
    return m;
  }
};

// Function-local so that drawing works during static initialisation too.
State& state() {
  static State s;
  return s;
}

// A point counts as behind only when its projected Z equals kBehindEye exactly.
bool behind(const Point& p) { return p.Z == matrix::kBehindEye; }

Point project(const Point& p) { return matrix::PerspectiveCoords(state().top, p); }

}  // namespace

void Push() {
  State& s = state();
  s.stack.push_back(matrix::Copy(s.top));
}

void Pop() {
  State& s = state();
  if (s.stack.empty()) throw std::logic_error("gfx.Pop without a saved matrix");
  // The matrix is read before pop_back, which would invalidate the reference returned by back().
  s.top = s.stack.back();
  s.stack.pop_back();
}

void Reset() {
  // The face-group counter is left as it is.
  state().stack.clear();
  Identity();
}

void Identity() { state().top = State::defaultTransform(); }

void Scale(double sv) { state().top = matrix::Scale(state().top, sv, sv, sv); }
void Translate(double tx, double ty, double tz) { state().top = matrix::Translate(state().top, tx, ty, tz); }
void RotateX(double a) { state().top = matrix::RotateX(state().top, a); }
void RotateY(double a) { state().top = matrix::RotateY(state().top, a); }
void RotateZ(double a) { state().top = matrix::RotateZ(state().top, a); }
void LookAt(const Point& eye, const Point& at, const Point& up) {
  state().top = matrix::LookAt(state().top, eye, at, up);
}

const matrix::Matrix& Top() { return state().top; }
int StackDepth() { return static_cast<int>(state().stack.size()); }

Point Normal() { return matrix::InvertCoords(state().top, {0, 0, 512}); }

// Pre-increment makes the first number 1, leaving 0 to the plain ZLine group.
int64_t NextFaceN() { return ++state().nextFaceN; }

ScreenPoint ToScreen(double x, double y) {
  Point p = project({x, y, 0});
  if (behind(p)) return {0, 0, false};
  return {p.X, p.Y, true};
}

void Line(int64_t color, double ax, double ay, double bx, double by) {
  Point a = project({ax, ay, 0});
  Point b = project({bx, by, 0});
  if (behind(a) || behind(b)) return;
  lorrik::Line(color, a.X, a.Y, b.X, b.Y);
}

void ZLine(int64_t color, double ax, double ay, double bx, double by) {
  Point a = project({ax, ay, 0});
  Point b = project({bx, by, 0});
  if (behind(a) || behind(b)) return;
  lorrik::ZLine(color, a.X, a.Y, a.Z, b.X, b.Y, b.Z, 0);
}

void ZLine3D(int64_t color, const Point& a, const Point& b, int64_t faceN) {
  ZLineProjected(color, project(a), project(b), faceN);
}

void ZTri3D(const Tri& t, int64_t faceN) { ZTriProjected(project(*t.A), project(*t.B), project(*t.C), faceN); }

void ZLineProjected(int64_t color, const Point& pa, const Point& pb, int64_t faceN) {
  if (behind(pa) || behind(pb)) return;
  lorrik::ZLine(color, pa.X, pa.Y, pa.Z, pb.X, pb.Y, pb.Z, faceN);
}

void ZTriProjected(const Point& a, const Point& b, const Point& c, int64_t faceN) {
  if (behind(a) || behind(b) || behind(c)) return;
  lorrik::ZTri(a.X, a.Y, a.Z, b.X, b.Y, b.Z, c.X, c.Y, c.Z, faceN);
}

void ZGradient3D(int64_t ca, int64_t cb, int steps, const Point& a, const Point& b, int64_t faceN) {
  if (steps < 2) {
    ZLine3D(colors::Mix(ca, cb, 0.5), a, b, faceN);
    return;
  }
  // Example: steps = 3 gives n1 = 2, half the span per segment and weights 0 and 0.5, so cb itself
  // is never drawn.
  double n1 = steps - 1;
  Point d{(b.X - a.X) / n1, (b.Y - a.Y) / n1, (b.Z - a.Z) / n1};
  Point p = a;
  for (int i = 0; i < steps - 1; i++) {
    Point q = p.Add(d);
    ZLine3D(colors::Mix(ca, cb, i / n1), p, q, faceN);
    p = q;
  }
}

void Post(int64_t color) { lorrik::Post(color); }

}  // namespace gfx
