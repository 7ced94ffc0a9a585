// The optimised hidden-line pass against a plain, unhurried version of the
// same rules (a tree of nested lists, a stable sort, one triangle at a time),
// on random scenes full of shared edges, view borders and node borders. The
// two must agree bit for bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "lorrik/vpu/vpu.h"

namespace lorrik::vpu {
namespace {

namespace ref {

// Maps a depth z to 4096 / (2048 - z), so a nearer point gets a larger value: z = 0 gives 2 and z
// = 1024 gives 4. At z = 2048 the float division gives infinity.
float zNorm(float z) { return 4096.0f / (2048.0f - z); }

// Every edge counts as inside, so a point exactly on the view's border needs no clipping.
bool inView(const Point& p, const Rect& v) {
  return v.X <= p.X && p.X <= v.X + v.W && v.Y <= p.Y && p.Y <= v.Y + v.H;
}

// Liang–Barsky clipping on the parameter t in [0, 1]. Example: p0 = (-200, 0, 0), p1 = (0, 0, 10)
// against -128..128 gives dx = 200. The left edge has p = -200 and q = -72, so r = 0.36 raises t0.
// p0 becomes (-128, 0, 3.6), with depth interpolated like X and Y.
bool clip(const Rect& v, Point& p0, Point& p1) {
  const float left = v.X, right = v.X + v.W, bottom = v.Y, top = v.Y + v.H;
  float t0 = 0, t1 = 1;
  const float dx = p1.X - p0.X, dy = p1.Y - p0.Y, dz = p1.Z - p0.Z;
  const float p[4] = {-dx, dx, -dy, dy};
  const float q[4] = {p0.X - left, right - p0.X, p0.Y - bottom, top - p0.Y};
  for (int i = 0; i < 4; i++) {
    // A zero p means the segment runs parallel to that edge, so it is rejected only when it lies
    // wholly outside it.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const float r = q[i] / p[i];
    if (p[i] < 0) {
      if (r > t1) return false;
      if (r > t0) t0 = r;
    } else {
      if (r < t0) return false;
      if (r < t1) t1 = r;
    }
  }
  // p0 is overwritten first, so p1 must be computed from this saved copy of the original start.
  const Point a = p0;
  p0 = {a.X + t0 * dx, a.Y + t0 * dy, a.Z + t0 * dz};
  p1 = {a.X + t1 * dx, a.Y + t1 * dy, a.Z + t1 * dz};
  return true;
}

// r is the triangle's bounding box, and its zMax holds the largest normalised corner depth.
struct Tri {
  Rect r;
  uint32_t face;
  Point a, b, c;
};

// subs is the index of the first of four consecutive children, or -1 for a leaf; only leaves keep
// items.
struct Node {
  Rect r;
  std::vector<size_t> items;
  int subs = -1;
};

// Strict comparisons: boxes that only touch along an edge do not overlap.
bool overlaps(const Rect& n, const Rect& b) {
  return n.X < b.X + b.W && b.X < n.X + n.W && n.Y < b.Y + b.H && b.Y < n.Y + n.H;
}

struct Tree {
  std::vector<Tri> tris;
  std::vector<Node> nodes;

  void build(size_t node, const std::vector<size_t>& parent) {
    // r is copied because the push_back calls below may reallocate nodes and move the parent.
    const Rect r = nodes[node].r;
    std::vector<size_t> kept;
    for (size_t i : parent)
      if (overlaps(r, tris[i].r)) kept.push_back(i);
    // A node splits only when it holds more than 16 triangles and both sides exceed 8. Filtering
    // keeps the parent's order, so every leaf stays sorted nearest first.
    if (kept.size() > 16 && r.W > 8 && r.H > 8) {
      const int first = static_cast<int>(nodes.size());
      nodes[node].subs = first;
      const float w = r.W / 2, h = r.H / 2;
      nodes.push_back({{r.X, r.Y, w, h, 0}, {}, -1});
      nodes.push_back({{r.X + r.W / 2, r.Y, w, h, 0}, {}, -1});
      nodes.push_back({{r.X, r.Y + r.H / 2, w, h, 0}, {}, -1});
      nodes.push_back({{r.X + r.W / 2, r.Y + r.H / 2, w, h, 0}, {}, -1});
      // Children are pushed in the order (left, bottom), (right, bottom), (left, top), (right,
      // top), which is the order visible() indexes by adding 2 for the top half and 1 for the
      // right half.
      for (int k = 0; k < 4; k++) build(static_cast<size_t>(first + k), kept);
    } else {
      nodes[node].items = kept;
    }
  }

  void init(const Rect& view) {
    std::vector<size_t> order(tris.size());
    for (size_t i = 0; i < order.size(); i++) order[i] = i;
    // The stable sort on descending zMax keeps input order among equal depths, so both versions
    // see ties in the same order.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return tris[a].r.zMax > tris[b].r.zMax; });
    nodes.assign(1, Node{{view.X, view.Y, view.W, view.H, 0}, {}, -1});
    build(0, order);
  }

  bool visible(const Point& p, uint32_t face) const {
    const Node* n = &nodes[0];
    // The root test is half-open, so points on the view's right or top edge are never visible.
    if (!(n->r.X <= p.X && p.X < n->r.X + n->r.W && n->r.Y <= p.Y && p.Y < n->r.Y + n->r.H)) return false;
    while (n->subs >= 0) {
      int k = n->subs;
      if (!(p.Y < n->r.Y + n->r.H / 2)) k += 2;
      if (!(p.X < n->r.X + n->r.W / 2)) k += 1;
      n = &nodes[static_cast<size_t>(k)];
    }
    for (size_t i : n->items) {
      const Tri& t = tris[i];
      // Items are sorted nearest first, so once the point is at least as near as a triangle's
      // zMax, no later triangle can be in front of it.
      if (p.Z >= t.r.zMax) return true;
      if (t.face == face) continue;
      // The same half-open box test as the root, applied to each triangle's rectangle.
      if (!(t.r.X <= p.X && p.X < t.r.X + t.r.W && t.r.Y <= p.Y && p.Y < t.r.Y + t.r.H)) continue;
      const Point &a = t.a, &b = t.b, &c = t.c;
      // Barycentric weights by Cramer's rule. A degenerate triangle (den 0) leaves u = v = w = 0,
      // so it never hides anything.
      const float den = (b.X - a.X) * (c.Y - a.Y) - (c.X - a.X) * (b.Y - a.Y);
      float u = 0, v = 0, w = 0;
      if (den != 0) {
        v = ((c.Y - a.Y) * (p.X - a.X) - (c.X - a.X) * (p.Y - a.Y)) / den;
        w = ((b.X - a.X) * (p.Y - a.Y) - (p.X - a.X) * (b.Y - a.Y)) / den;
        u = 1 - v - w;
      }
      const float z = u * a.Z + v * b.Z + w * c.Z;
      // Only strictly positive weights count, so corners and edges are outside. Example: p = (1,
      // 1) in a = (0,0,1), b = (4,0,3), c = (0,4,5) gives v = w = 0.25, u = 0.5 and z = 2.5.
      if (u > 0 && v > 0 && w > 0 && p.Z < z) return false;
    }
    return true;
  }

  // Bisects between a visible point a and a hidden point b, always keeping a on the visible side.
  // It stops once their XY distance is under half a unit, or after 200 halvings when floats are
  // too coarse to get closer.
  Point search(Point a, Point b, uint32_t face) const {
    for (int i = 0; i < 200; i++) {
      const Point m{(a.X + b.X) / 2, (a.Y + b.Y) / 2, (a.Z + b.Z) / 2};
      if (visible(m, face)) {
        a = m;
      } else {
        b = m;
      }
      const float dx = b.X - a.X, dy = b.Y - a.Y;
      if (dx * dx + dy * dy < 0.25f) break;
    }
    return a;
  }
};

// Flat lines are emitted immediately. Triangles are collected, and z-lines are deferred until the
// tree is built, so every flat line precedes every z-line in the output.
std::vector<Line> process(const Rect& view, const std::vector<Instruction>& todos) {
  std::vector<Line> out;
  Tree tree;
  std::vector<Instruction> zl;
  for (const Instruction& ins : todos) {
    if (ins.Type == kFlatLine) {
      Point a = ins.P1, b = ins.P2;
      // A line already inside skips clip(), which keeps its endpoints bit for bit.
      if (!(inView(a, view) && inView(b, view)) && !clip(view, a, b)) continue;
      out.push_back({ins.Color, a, b});
    } else if (ins.Type == kTriangle) {
      Tri t{{}, ins.FaceN, ins.P1, ins.P2, ins.P3};
      t.a.Z = zNorm(t.a.Z), t.b.Z = zNorm(t.b.Z), t.c.Z = zNorm(t.c.Z);
      const float x0 = std::min({t.a.X, t.b.X, t.c.X}), x1 = std::max({t.a.X, t.b.X, t.c.X});
      const float y0 = std::min({t.a.Y, t.b.Y, t.c.Y}), y1 = std::max({t.a.Y, t.b.Y, t.c.Y});
      t.r = {x0, y0, x1 - x0, y1 - y0, std::max({t.a.Z, t.b.Z, t.c.Z})};
      const float left = view.X, right = view.X + view.W, bottom = view.Y, top = view.Y + view.H;
      // Strict comparisons drop a triangle whose box only touches the view's border.
      if (left < t.r.X + t.r.W && right > t.r.X && bottom < t.r.Y + t.r.H && top > t.r.Y) tree.tris.push_back(t);
    } else if (ins.Type == kZLine) {
      Instruction l = ins;
      // The 1/16 lift before normalising puts a line lying in a triangle's plane just in front of
      // it.
      l.P1.Z = zNorm(l.P1.Z + 0.0625f);
      l.P2.Z = zNorm(l.P2.Z + 0.0625f);
      if (!(inView(l.P1, view) && inView(l.P2, view)) && !clip(view, l.P1, l.P2)) continue;
      zl.push_back(l);
    }
  }
  tree.init(view);
  for (const Instruction& l : zl) {
    const float dx = l.P2.X - l.P1.X, dy = l.P2.Y - l.P1.Y, d2 = dx * dx + dy * dy;
    // A colour counts as a gradient when any channel's high nibble differs from its low nibble:
    // 0xffffff is not one, 0xf0f0f0 is.
    const bool gradient = ((l.Color >> 4) & 0x0f0f0f) != (l.Color & 0x0f0f0f);
    // Lines shorter than half a unit, and gradients, are kept or dropped whole by testing their
    // midpoint.
    if (d2 < 0.25f || gradient) {
      const Point m{(l.P1.X + l.P2.X) / 2, (l.P1.Y + l.P2.Y) / 2, (l.P1.Z + l.P2.Z) / 2};
      if (tree.visible(m, l.FaceN)) out.push_back({l.Color, l.P1, l.P2});
      continue;
    }
    // One sample every 8 units, at least one: a length of 100 gives 12 parts.
    const int parts = std::max(1, static_cast<int>(std::sqrt(d2) * 0.125f));
    const float n = static_cast<float>(parts);
    const Point step{(l.P2.X - l.P1.X) / n, (l.P2.Y - l.P1.Y) / n, (l.P2.Z - l.P1.Z) / n};
    Point prev = l.P1, begin = l.P1;
    bool was = tree.visible(prev, l.FaceN);
    for (int i = 0; i < parts; i++) {
      const Point next{prev.X + step.X, prev.Y + step.Y, prev.Z + step.Z};
      const bool now = tree.visible(next, l.FaceN);
      // A visible-to-hidden change ends the current piece at the searched edge. A
      // hidden-to-visible change starts a new piece at the visible end found by searching from
      // next back to prev.
      if (was && !now) out.push_back({l.Color, begin, tree.search(prev, next, l.FaceN)});
      if (!was && now) begin = tree.search(next, prev, l.FaceN);
      prev = next;
      was = now;
    }
    // The last piece ends at the summed samples, which can differ from P2 by rounding.
    if (was) out.push_back({l.Color, begin, prev});
  }
  return out;
}

}  // namespace ref

struct Rng {
  uint64_t s;
  // Xorshift with shifts 13, 7 and 17, returning the high 32 bits. A zero state would stay zero.
  uint32_t next() {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return static_cast<uint32_t>(s >> 32);
  }
  // The top 24 bits divided by 2^24 give a fraction in [0, 1).
  float in(float a, float b) { return a + (b - a) * static_cast<float>(next() >> 8) / static_cast<float>(1 << 24); }
  bool chance(int percent) { return next() % 100 < static_cast<uint32_t>(percent); }
  // Often on a half-unit grid, so that ends, steps and corners fall on the
  // edges of the view, the nodes and the triangles.
  float coord(float a, float b) {
    float v = in(a, b);
    return chance(60) ? std::round(v * 2) / 2 : v;
  }
};

std::vector<Instruction> randomScene(Rng& r, const Rect& v, int tris, int lines) {
  const uint32_t faces[] = {1, 2, 3, 4, 0xFFFFFFFFu};
  const uint32_t colours[] = {0xffffff, 0x55aaff, 0x112233, 0xf0f0f0, 0x1f2e3d};
  auto face = [&] { return faces[r.next() % 5]; };
  auto colour = [&] { return colours[r.next() % 5]; };
  const float x0 = v.X - 40, x1 = v.X + v.W + 40, y0 = v.Y - 40, y1 = v.Y + v.H + 40;
  std::vector<Instruction> out;
  for (int i = 0; i < tris; i++) {
    Point a{r.coord(x0, x1), r.coord(y0, y1), r.coord(-300, 300)};
    // 1% of triangles span 600, 30% of the rest span 40, and the others span 8.
    const float size = r.chance(1) ? 600 : r.chance(30) ? 40 : 8;
    Point b{a.X + r.coord(-size, size), a.Y + r.coord(-size, size), a.Z + r.coord(-50, 50)};
    Point c{a.X + r.coord(-size, size), a.Y + r.coord(-size, size), a.Z + r.coord(-50, 50)};
    // c is b reflected through a, so the triangle is collinear and takes the den == 0 path.
    if (r.chance(5)) c = {2 * b.X - a.X, 2 * b.Y - a.Y, c.Z};  // collinear
    out.push_back({kTriangle, 0, a, b, c, face()});
  }
  for (int i = 0; i < lines; i++) {
    Point a{r.coord(x0, x1), r.coord(y0, y1), r.coord(-300, 300)};
    // A length of 0.4 falls below half a unit and takes the midpoint-only path.
    const float len = r.chance(15) ? 0.4f : r.chance(50) ? 30 : 150;
    Point b{a.X + r.coord(-len, len), a.Y + r.coord(-len, len), a.Z + r.coord(-60, 60)};
    if (r.chance(20)) b.Y = a.Y;  // along a grid line
    // inView accepts this edge, but visible() rejects every point on it.
    if (r.chance(5)) a.X = b.X = v.X + v.W;  // on the right edge of the view
    out.push_back({r.chance(25) ? kFlatLine : kZLine, colour(), a, b, {}, face()});
  }
  return out;
}

// Small triangles of a few face groups packed into a corner of the view,
// as distant planets and ships are: the smallest leaves there stay crowded.
// Lines of the same groups cross the crowd.
std::vector<Instruction> denseScene(Rng& r, const Rect& v) {
  const uint32_t faces[] = {1, 2, 3};
  // The crowd's side is capped at 30 units, which concentrates triangles into a few small leaves.
  const float x0 = v.X + 1, y0 = v.Y + 1, side = std::min({v.W, v.H, 30.0f});
  std::vector<Instruction> out;
  for (int i = 0; i < 2500; i++) {
    Point a{r.in(x0, x0 + side), r.in(y0, y0 + side), r.coord(-50, 50)};
    const float size = r.chance(10) ? 6 : 1.5f;
    Point b{a.X + r.coord(-size, size), a.Y + r.coord(-size, size), a.Z + r.coord(-5, 5)};
    Point c{a.X + r.coord(-size, size), a.Y + r.coord(-size, size), a.Z + r.coord(-5, 5)};
    out.push_back({kTriangle, 0, a, b, c, faces[r.next() % 3]});
  }
  for (int i = 0; i < 400; i++) {
    Point a{r.coord(x0 - 4, x0 + side + 4), r.coord(y0 - 4, y0 + side + 4), r.coord(-50, 50)};
    Point b{r.coord(x0 - 4, x0 + side + 4), r.coord(y0 - 4, y0 + side + 4), r.coord(-50, 50)};
    out.push_back({kZLine, 0x55aaff, a, b, {}, faces[r.next() % 3]});
  }
  return out;
}

// A bumpy grid of quads, two triangles each, with lines along its edges that
// carry the face of their quad: mesh edges lie exactly on triangle edges.
// With `oneGroup` every quad carries the same face group, as a planet's
// faces do, so that many leaves hold triangles of one group only.
std::vector<Instruction> meshScene(Rng& r, const Rect& v, bool oneGroup = false) {
  const int n = 24;
  auto at = [&](int i, int j) {
    // The 24 by 24 grid spans the view widened by 10 on every side, so cells cross the view's
    // borders.
    const float x = v.X - 10 + (v.W + 20) * static_cast<float>(i) / n;
    const float y = v.Y - 10 + (v.H + 20) * static_cast<float>(j) / n;
    return Point{x, y, 40 * std::sin(x * 0.05f) * std::cos(y * 0.04f)};
  };
  std::vector<Instruction> out;
  for (int i = 0; i < n; i++) {
    for (int j = 0; j < n; j++) {
      const uint32_t face = oneGroup ? 7 : static_cast<uint32_t>(i * n + j + 1);
      const Point a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
      out.push_back({kTriangle, 0, a, b, c, face});
      out.push_back({kTriangle, 0, a, c, d, face});
      out.push_back({kZLine, 0xaa8844, a, b, {}, face});
      // One in five left edges carries the next quad's face, so the quad's own triangles can hide
      // it.
      out.push_back({kZLine, 0xaa8844, a, d, {}, r.chance(20) ? face + 1 : face});
      if (oneGroup) {  // another group's diagonal, behind the mesh or in front of it
        const float dz = r.chance(50) ? -20.0f : 20.0f;
        // The diagonal runs over the shared a-c edge of the quad's two triangles, offset by 20 in
        // depth.
        out.push_back({kZLine, 0x55aaff, {a.X, a.Y, a.Z + dz}, {c.X, c.Y, c.Z + dz}, {}, face + 1});
      }
    }
  }
  return out;
}

TEST(VpuReference, RandomScenesMatchAPlainVersionBitForBit) {
  const Rect views[] = {
      {-128, -128, 256, 256, 0},
      {-170.67f, -128, 341.33f, 256, 0},
      {-128, -384, 256, 768, 0},
      {-37.3f, 11.1f, 100.7f, 60.3f, 0},
  };
  // Triangle counts change sharply from frame to frame on the same VPU.
  // 1: a mesh, 2: one group, 3: a crowd of small triangles
  const int triCounts[] = {0, 40, 3000, 5, 600, 0, 1500, 1, 2, 3};
  Rng r{0x2545f4914f6cdd1dull};
  // A single VPU serves every frame, so its reuse of state between frames of very different sizes
  // is compared too.
  VPU vpu;
  int pieces = 0, frames = 0;
  for (const Rect& v : views) {
    for (int tris : triCounts) {
      const auto todos = tris == 3                ? denseScene(r, v)
                         : tris == 1 || tris == 2 ? meshScene(r, v, tris == 2)
                                                  : randomScene(r, v, tris, 300);
      const auto want = ref::process(v, todos);
      const auto& got = vpu.Process(v, todos);
      ASSERT_EQ(got.size(), want.size()) << "frame " << frames;
      for (size_t i = 0; i < want.size(); i++) {
        // Output points are compared exactly, not within a tolerance.
        ASSERT_EQ(got[i], want[i]) << "frame " << frames << " piece " << i << ": (" << got[i].P1.X << ","
                                   << got[i].P1.Y << ")-(" << got[i].P2.X << "," << got[i].P2.Y << ") want ("
                                   << want[i].P1.X << "," << want[i].P1.Y << ")-(" << want[i].P2.X << ","
                                   << want[i].P2.Y << ")";
      }
      pieces += static_cast<int>(want.size());
      frames++;
    }
  }
  EXPECT_GT(pieces, 2000);  // the scenes really draw something
}

}  // namespace
}  // namespace lorrik::vpu
