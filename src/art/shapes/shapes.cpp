#include "art/shapes/shapes.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "gfx/keytable.h"

namespace art::shapes {

using gfx::Face;
using gfx::FaceFromPoints;
using gfx::Point;
using gfx::Shape;

namespace {

constexpr double kPi = std::numbers::pi;

int clampDepth(int depth) { return std::clamp(depth, 1, 16); }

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

using Corners = std::array<Point, 3>;

// A face with the edges of the loop ps and nothing worked out yet: the
// sphere's Calc finds centres and triangles for all faces at once.
std::unique_ptr<Face> loopFace(std::initializer_list<Point> ps) {
  auto f = std::make_unique<Face>();
  f->Edges.reserve(ps.size());
  const Point* prev = nullptr;
  const Point* first = ps.begin();
  for (const Point& p : ps) {
    if (prev) f->AddEdge(*prev, p);
    prev = &p;
  }
  f->AddEdge(*prev, *first);
  return f;
}

// Cuts the triangle (a, b, c) into divs^2 triangles of the same winding,
// their corners pushed out to the unit sphere; emit gets the corners of each.
template <class Emit>
void makeGeoTris(const Point& a, const Point& b, const Point& c, int divs, std::vector<Point>& grid,
                 const Emit& emit) {
  Point u = b.Sub(a).Div(divs), v = c.Sub(a).Div(divs);
  // P(i, j) for i + j <= divs, summed on the flat triangle, then normalised;
  // row i starts at start(i).
  grid.clear();
  Point row = a;
  for (int i = 0; i <= divs; i++) {
    Point q = row;
    for (int j = 0; j <= divs - i; j++) {
      grid.push_back(q.Normalize());
      q = q.Add(v);
    }
    row = row.Add(u);
  }
  auto start = [divs](int i) { return static_cast<size_t>(i * (divs + 1) - i * (i - 1) / 2); };
  for (int i = 0; i < divs; i++) {
    const Point* r0 = &grid[start(i)];
    const Point* r1 = &grid[start(i + 1)];
    for (int j = 0; j < divs - i; j++) {
      emit(r0[j], r1[j], r0[j + 1]);
      if (j < divs - i - 1) emit(r1[j + 1], r0[j + 1], r1[j]);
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

// The corners of the geodesic sphere's triangles, in face order: each factor
// of the depth cuts every triangle of the level before.
std::vector<Corners> geodesicCorners(int depth) {
  std::vector<Corners> tris;
  tris.reserve(20);
  for (const auto& t : icosData()) tris.push_back({t[0].Normalize(), t[1].Normalize(), t[2].Normalize()});
  std::vector<Point> grid;
  for (int f : factors(clampDepth(depth))) {
    std::vector<Corners> next;
    next.reserve(tris.size() * f * f);
    for (const Corners& t : tris)
      makeGeoTris(t[0], t[1], t[2], f, grid,
                  [&](const Point& a, const Point& b, const Point& c) { next.push_back({a, b, c}); });
    tris = std::move(next);
  }
  return tris;
}

}  // namespace

std::unique_ptr<Shape> NewGeodesicSphere(int depth) {
  const std::vector<Corners> tris = geodesicCorners(depth);
  auto s = std::make_unique<Shape>();
  s->Faces.reserve(tris.size());
  for (const Corners& t : tris) s->Faces.push_back(loopFace({t[0], t[1], t[2]}));
  s->SetFaceN(gfx::NextFaceN());
  s->Calc();
  return s;
}

std::unique_ptr<Shape> NewHexasphere(int depth) {
  // The geodesic sphere of that depth, worked out on its bare corners just as
  // its Calc would: the centres, and the triangle across each edge (by the
  // edge keys; the first edge of a key is matched by every later one).
  const std::vector<Corners> tris = geodesicCorners(depth);
  gfx::NextFaceN();  // the geodesic sphere's face group
  const size_t nt = tris.size();
  std::vector<Point> centre(nt);
  std::vector<uint32_t> pointKey(3 * nt);
  for (size_t t = 0; t < nt; t++) {
    centre[t] = Point{}.Add(tris[t][0]).Add(tris[t][1]).Add(tris[t][2]).Div(3.0);
    for (size_t i = 0; i < 3; i++) pointKey[3 * t + i] = tris[t][i].Key();
  }
  std::vector<int> across(3 * nt, -1);  // edge 3t + i: its neighbour triangle
  gfx::KeyTable edges(3 * nt);
  for (size_t t = 0; t < nt; t++) {
    for (size_t i = 0; i < 3; i++) {
      size_t e = 3 * t + i;
      uint32_t k = gfx::EdgeKey(pointKey[e], pointKey[3 * t + (i + 1) % 3]);
      int first = edges.FindOrAdd(k, static_cast<int>(e));
      if (first >= 0) {
        across[static_cast<size_t>(first)] = static_cast<int>(t);
        across[e] = first / 3;
      }
    }
  }
  int bad = 0;
  for (int n : across) bad += n < 0;
  if (bad > 0) std::printf("goodbad %d %d\n", static_cast<int>(across.size()) - bad, bad);

  // One face per geodesic corner (per distinct point key), in the order of
  // the keys; each triangle around the corner adds the edge from the centre
  // of the triangle before it (across the edge leaving the corner) to its own
  // centre, which runs counter-clockwise. An unmatched edge starts at the
  // origin, the centre of the empty face.
  gfx::KeyTable cornerOf(3 * nt);
  std::vector<uint32_t> cornerKey;
  std::vector<int> cornerEdges;
  std::vector<int> edgeCorner(3 * nt);
  for (size_t e = 0; e < 3 * nt; e++) {
    int c = cornerOf.FindOrAdd(pointKey[e], static_cast<int>(cornerKey.size()));
    if (c < 0) {
      c = static_cast<int>(cornerKey.size());
      cornerKey.push_back(pointKey[e]);
      cornerEdges.push_back(0);
    }
    cornerEdges[static_cast<size_t>(c)]++;
    edgeCorner[e] = c;
  }
  // Corner numbers sorted by key (keys are distinct), packed under the key.
  std::vector<uint64_t> order(cornerKey.size());
  for (size_t i = 0; i < order.size(); i++) order[i] = uint64_t{cornerKey[i]} << 32 | i;
  std::sort(order.begin(), order.end());

  auto s = std::make_unique<Shape>();
  s->Faces.reserve(order.size());
  std::vector<Face*> corners(order.size());
  for (uint64_t packed : order) {
    auto c = static_cast<size_t>(packed & 0xffffffff);
    s->Faces.push_back(std::make_unique<Face>());
    s->Faces.back()->Edges.reserve(static_cast<size_t>(cornerEdges[c]));
    corners[c] = s->Faces.back().get();
  }
  for (size_t e = 0; e < 3 * nt; e++) {
    int n = across[e];
    corners[static_cast<size_t>(edgeCorner[e])]->AddEdge(n < 0 ? Point{} : centre[static_cast<size_t>(n)],
                                                         centre[e / 3]);
  }
  s->SetFaceN(gfx::NextFaceN());
  s->Calc();
  return s;
}

std::unique_ptr<Shape> NewUVSphere(int depth) {
  depth = clampDepth(depth);
  double f = std::sqrt(30.0 * depth * depth / 4);
  int rows = static_cast<int>(std::floor(f));
  int cols = static_cast<int>(std::floor(2 * f));
  // Every grid point once; x runs to cols, which wraps round to column 0.
  std::vector<Point> grid;
  grid.reserve(static_cast<size_t>((cols + 1) * (rows + 1)));
  for (int y = 0; y <= rows; y++)
    for (int x = 0; x <= cols; x++) grid.push_back(uvPoint(cols, rows, x, y));
  auto P = [&](int x, int y) -> const Point& { return grid[static_cast<size_t>(y * (cols + 1) + x)]; };
  auto s = std::make_unique<Shape>();
  s->Faces.reserve(static_cast<size_t>((rows - 2) * cols + 2 * cols));
  for (int y = 1; y <= rows - 2; y++)
    for (int x = 0; x < cols; x++)
      s->Faces.push_back(loopFace({P(x, y), P(x, y + 1), P(x + 1, y + 1), P(x + 1, y)}));
  for (int x = 0; x < cols; x++) s->Faces.push_back(loopFace({P(x, 1), P(x + 1, 1), P(x, 0)}));
  for (int x = 0; x < cols; x++) s->Faces.push_back(loopFace({P(x + 1, rows), P(x + 1, rows - 1), P(x, rows - 1)}));
  s->SetFaceN(gfx::NextFaceN());
  s->Calc();
  return s;
}

}  // namespace art::shapes
