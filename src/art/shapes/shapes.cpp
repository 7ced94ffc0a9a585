#include "art/shapes/shapes.h"

#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <vector>

namespace art::shapes {

using gfx::Face;
using gfx::FaceFromPoints;
using gfx::Point;
using gfx::Shape;

namespace {

constexpr double kPi = std::numbers::pi;

int intMin(int a, int b) { return a < b ? a : b; }
int intMax(int a, int b) { return a > b ? a : b; }

int clampDepth(int depth) { return intMin(16, intMax(1, depth)); }

// The twenty triangles of a regular icosahedron, counter-clockwise from outside.
const std::vector<std::array<Point, 3>>& icosData() {
  static const std::vector<std::array<Point, 3>> tris = [] {
    const double z = 1 / std::sqrt(5.0), r = 2 / std::sqrt(5.0);
    auto ring = [&](double start, double h) {
      std::array<Point, 5> ps;
      for (int k = 0; k < 5; k++) {
        double a = (start + 72.0 * k) * kPi / 180;
        ps[k] = {r * std::cos(a), r * std::sin(a), h};
      }
      return ps;
    };
    const Point n{0, 0, 1}, s{0, 0, -1};
    const std::array<Point, 5> u = ring(-90, z), l = ring(-54, -z);
    std::vector<std::array<Point, 3>> out;
    for (int k = 0; k < 5; k++) out.push_back({n, u[k], u[(k + 1) % 5]});
    for (int k = 0; k < 5; k++) {
      out.push_back({u[k], l[k], u[(k + 1) % 5]});
      out.push_back({u[(k + 1) % 5], l[k], l[(k + 1) % 5]});
    }
    for (int k = 0; k < 5; k++) out.push_back({l[k], s, l[(k + 1) % 5]});
    return out;
  }();
  return tris;
}

// Subdivision factors by depth; their product is the number of parts each
// icosahedron edge is cut into.
const std::vector<int>& factors(int depth) {
  static const std::array<std::vector<int>, 17> table = {{
      {},            // unused
      {},            // 1
      {2},           // 2
      {3},           // 3
      {2, 2},        // 4
      {5},           // 5
      {2, 3},        // 6
      {2, 3},        // 7
      {2, 2, 2},     // 8
      {3, 3},        // 9
      {2, 5},        // 10
      {2, 5},        // 11
      {2, 2, 3},     // 12
      {2, 2, 3},     // 13
      {2, 2, 3},     // 14
      {3, 5},        // 15
      {2, 2, 2, 2},  // 16
  }};
  return table[clampDepth(depth)];
}

// Cuts the triangle (a, b, c) into divs^2 triangles of the same winding,
// their corners pushed out to the unit sphere.
void makeGeoTris(const Point& a, const Point& b, const Point& c, int divs,
                 std::vector<std::unique_ptr<Face>>& out) {
  Point u = b.Sub(a).Mul(1.0 / divs), v = c.Sub(a).Mul(1.0 / divs);
  // P(i, j) for i + j <= divs, summed on the flat triangle, then normalised.
  std::vector<std::vector<Point>> p(divs + 1);
  Point row = a;
  for (int i = 0; i <= divs; i++) {
    Point q = row;
    for (int j = 0; j <= divs - i; j++) {
      p[i].push_back(q.Normalize());
      q = q.Add(v);
    }
    row = row.Add(u);
  }
  for (int i = 0; i < divs; i++) {
    for (int j = 0; j < divs - i; j++) {
      out.push_back(FaceFromPoints({p[i][j], p[i + 1][j], p[i][j + 1]}));
      if (j < divs - i - 1) out.push_back(FaceFromPoints({p[i + 1][j + 1], p[i][j + 1], p[i + 1][j]}));
    }
  }
}

Point uvPoint(int uvCols, int uvRows, int x, int y) {
  double theta = y * kPi / uvRows;
  double a = 2 * kPi * (x % uvCols) / uvCols;
  double ct = std::cos(theta);
  double r = std::sqrt(1 - ct * ct);
  return {std::cos(a) * r, -ct, std::sin(a) * r};
}

}  // namespace

std::unique_ptr<Shape> NewGeodesicSphere(int depth) {
  depth = clampDepth(depth);
  std::vector<std::unique_ptr<Face>> faces;
  for (const auto& t : icosData())
    faces.push_back(FaceFromPoints({t[0].Normalize(), t[1].Normalize(), t[2].Normalize()}));
  for (int f : factors(depth)) {
    std::vector<std::unique_ptr<Face>> next;
    next.reserve(faces.size() * f * f);
    for (const auto& face : faces)
      makeGeoTris(face->Edges[0]->A, face->Edges[1]->A, face->Edges[2]->A, f, next);
    faces = std::move(next);
  }
  auto s = std::make_unique<Shape>();
  s->Faces = std::move(faces);
  s->SetFaceN(gfx::NextFaceN());
  s->Calc();
  return s;
}

std::unique_ptr<Shape> NewHexasphere(int depth) {
  std::unique_ptr<Shape> g = NewGeodesicSphere(depth);
  // One face per geodesic corner; each geodesic triangle around the corner
  // adds the edge from the centre of the triangle before it (across the edge
  // leaving the corner) to its own centre, which runs counter-clockwise.
  std::map<uint32_t, std::unique_ptr<Face>> corners;
  for (const auto& f : g->Faces) {
    for (const auto& e : f->Edges) {
      auto& nf = corners[e->A.Key()];
      if (!nf) nf = std::make_unique<Face>();
      nf->AddEdge(e->Neighbor->Center, f->Center);
    }
  }
  auto s = std::make_unique<Shape>();
  s->Faces.reserve(corners.size());
  for (auto& [key, f] : corners) s->Faces.push_back(std::move(f));
  s->SetFaceN(gfx::NextFaceN());
  s->Calc();
  return s;
}

std::unique_ptr<Shape> NewUVSphere(int depth) {
  depth = clampDepth(depth);
  double f = std::sqrt(30.0 * depth * depth / 4);
  int rows = static_cast<int>(std::floor(f));
  int cols = static_cast<int>(std::floor(2 * f));
  auto P = [&](int x, int y) { return uvPoint(cols, rows, x, y); };
  auto s = std::make_unique<Shape>();
  s->Faces.reserve((rows - 2) * cols + 2 * cols);
  for (int y = 1; y <= rows - 2; y++)
    for (int x = 0; x < cols; x++)
      s->Faces.push_back(FaceFromPoints({P(x, y), P(x, y + 1), P(x + 1, y + 1), P(x + 1, y)}));
  for (int x = 0; x < cols; x++) s->Faces.push_back(FaceFromPoints({P(x, 1), P(x + 1, 1), P(x, 0)}));
  for (int x = 0; x < cols; x++)
    s->Faces.push_back(FaceFromPoints({P(x + 1, rows), P(x + 1, rows - 1), P(x, rows - 1)}));
  s->SetFaceN(gfx::NextFaceN());
  s->Calc();
  return s;
}

}  // namespace art::shapes
