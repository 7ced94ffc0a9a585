#include "lorrik/vpu/vpu.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lorrik::vpu {

namespace {

// Lines are lifted this far toward the viewer so that a line lying in the
// plane of a triangle stays in front of it.
constexpr float kLift = 0.0625f;
constexpr uint32_t kMaxLeafTris = 16;
constexpr float kMinSplitSize = 8;
// Far more halvings than any step inside a view needs; stops a search whose
// distance can no longer shrink below half a unit.
constexpr int kMaxSearchSteps = 64;

bool finite(const Point& p) { return std::isfinite(p.X) && std::isfinite(p.Y) && std::isfinite(p.Z); }

bool inside(const Point& p, float left, float right, float bottom, float top) {
  return left <= p.X && p.X <= right && bottom <= p.Y && p.Y <= top;
}

Point mid(const Point& a, const Point& b) {
  return {(a.X + b.X) * 0.5f, (a.Y + b.Y) * 0.5f, (a.Z + b.Z) * 0.5f};
}

float dist2(const Point& a, const Point& b) {
  float dx = b.X - a.X, dy = b.Y - a.Y;
  return dx * dx + dy * dy;
}

int satInt(float v) {
  if (!(v > 0)) return 0;  // NaN too
  if (v >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return static_cast<int>(v);
}

}  // namespace

float zNorm(float z) { return 4096.0f / (2048.0f - z); }

bool isGradient(uint32_t c) { return ((c >> 4) & 0x0f0f0f) != (c & 0x0f0f0f); }

bool liangBarsky(float left, float right, float bottom, float top, Point& p0, Point& p1) {
  float t0 = 0, t1 = 1;
  float dx = p1.X - p0.X, dy = p1.Y - p0.Y;
  const float ps[4] = {-dx, dx, -dy, dy};
  const float qs[4] = {p0.X - left, right - p0.X, p0.Y - bottom, top - p0.Y};
  for (int i = 0; i < 4; i++) {
    float p = ps[i], q = qs[i];
    if (p == 0) {
      if (q < 0) return false;
      continue;
    }
    float r = q / p;
    if (p < 0) {
      if (r > t1) return false;
      t0 = std::max(t0, r);
    } else {
      if (r < t0) return false;
      t1 = std::min(t1, r);
    }
  }
  Point a = p0, b = p1;
  float dz = b.Z - a.Z;
  p0 = {a.X + t0 * dx, a.Y + t0 * dy, a.Z + t0 * dz};
  p1 = {a.X + t1 * dx, a.Y + t1 * dy, a.Z + t1 * dz};
  return true;
}

UVW calcUVW(const Point& p, const Point& a, const Point& b, const Point& c) {
  float den = (b.X - a.X) * (c.Y - a.Y) - (c.X - a.X) * (b.Y - a.Y);
  if (den == 0) return {};
  float v = ((c.Y - a.Y) * (p.X - a.X) - (c.X - a.X) * (p.Y - a.Y)) / den;
  float w = ((b.X - a.X) * (p.Y - a.Y) - (p.X - a.X) * (b.Y - a.Y)) / den;
  return {1 - v - w, v, w};
}

TriDepth pointInTriWithZ(const Point& p, const Point& a, const Point& b, const Point& c) {
  UVW k = calcUVW(p, a, b, c);
  return {k.U * a.Z + k.V * b.Z + k.W * c.Z, k.U > 0 && k.V > 0 && k.W > 0};
}

Rect rectFromInsTriWithMaxZ(const Instruction& ins) {
  float x0 = std::min({ins.P1.X, ins.P2.X, ins.P3.X});
  float x1 = std::max({ins.P1.X, ins.P2.X, ins.P3.X});
  float y0 = std::min({ins.P1.Y, ins.P2.Y, ins.P3.Y});
  float y1 = std::max({ins.P1.Y, ins.P2.Y, ins.P3.Y});
  float z = std::max({zNorm(ins.P1.Z), zNorm(ins.P2.Z), zNorm(ins.P3.Z)});
  return {x0, y0, x1 - x0, y1 - y0, z};
}

int32_t quadStore::init(const Rect& view, std::vector<quadTri>& tris) {
  Quads.clear();
  Items.clear();
  Scratch.clear();
  std::sort(tris.begin(), tris.end(),
            [](const quadTri& a, const quadTri& b) { return a.Rect.zMax > b.Rect.zMax; });
  Tris = &tris;
  Quads.push_back({{view.X, view.Y, view.W, view.H, 0}, 0, 0, -1});
  for (size_t i = 0; i < tris.size(); i++) Scratch.push_back(static_cast<uint32_t>(i));
  build(0, 0, Scratch.size());
  Scratch.clear();
  return 0;
}

// Keeps the parent's triangles (Scratch[from, to)) that overlap the node, as a
// new run on top of Scratch, then splits or becomes a leaf. Quads and Scratch
// may grow meanwhile, so only indices are held.
void quadStore::build(int32_t node, size_t from, size_t to) {
  const Rect r = Quads[node].Rect;
  const std::vector<quadTri>& tris = *Tris;
  const size_t begin = Scratch.size();
  for (size_t i = from; i < to; i++) {
    uint32_t t = Scratch[i];
    const vpu::Rect& b = tris[t].Rect;
    if (r.X < b.X + b.W && b.X < r.X + r.W && r.Y < b.Y + b.H && b.Y < r.Y + r.H) Scratch.push_back(t);
  }
  const size_t end = Scratch.size();
  if (end - begin > kMaxLeafTris && r.W > kMinSplitSize && r.H > kMinSplitSize) {
    const float hw = r.W / 2, hh = r.H / 2;
    const auto first = static_cast<int32_t>(Quads.size());
    Quads.push_back({{r.X, r.Y, hw, hh, 0}, 0, 0, -1});
    Quads.push_back({{r.X + hw, r.Y, hw, hh, 0}, 0, 0, -1});
    Quads.push_back({{r.X, r.Y + hh, hw, hh, 0}, 0, 0, -1});
    Quads.push_back({{r.X + hw, r.Y + hh, hw, hh, 0}, 0, 0, -1});
    Quads[node].Subs = first;
    for (int k = 0; k < 4; k++) build(first + k, begin, end);
  } else {
    Quads[node].ItemsBegin = static_cast<uint32_t>(Items.size());
    Quads[node].ItemsCount = static_cast<uint32_t>(end - begin);
    Items.insert(Items.end(), Scratch.begin() + static_cast<std::ptrdiff_t>(begin),
                 Scratch.begin() + static_cast<std::ptrdiff_t>(end));
  }
  Scratch.resize(begin);
}

bool isPointVisible(const quadStore& s, int32_t q, const Point& p, uint32_t faceN) {
  const quad* n = &s.Quads[static_cast<size_t>(q)];
  const Rect& root = n->Rect;
  if (!(root.X <= p.X && p.X < root.X + root.W && root.Y <= p.Y && p.Y < root.Y + root.H)) return false;
  while (n->Subs >= 0) {
    int32_t i = n->Subs;
    if (!(p.Y < n->Rect.Y + n->Rect.H / 2)) i += 2;
    if (!(p.X < n->Rect.X + n->Rect.W / 2)) i += 1;
    n = &s.Quads[static_cast<size_t>(i)];
  }
  const quadTri* tris = s.Tris->data();
  const uint32_t* items = s.Items.data() + n->ItemsBegin;
  for (uint32_t k = 0; k < n->ItemsCount; k++) {
    const quadTri& t = tris[items[k]];
    if (p.Z >= t.Rect.zMax) return true;  // nothing after it is nearer
    if (t.FaceN == faceN) continue;
    const Rect& b = t.Rect;
    if (!(b.X <= p.X && p.X < b.X + b.W && b.Y <= p.Y && p.Y < b.Y + b.H)) continue;
    TriDepth d = pointInTriWithZ(p, t.P1, t.P2, t.P3);
    if (d.Inside && p.Z < d.Z) return false;
  }
  return true;
}

Point lineVisibilitySearch(const quadStore& s, int32_t q, Point a, Point b, uint32_t faceN) {
  for (int i = 0; i < kMaxSearchSteps; i++) {
    Point m = mid(a, b);
    if (isPointVisible(s, q, m, faceN)) {
      a = m;
    } else {
      b = m;
    }
    if (dist2(a, b) < 0.25f) break;
  }
  return a;
}

void VPU::split() {
  ztris.clear();
  zlines.clear();
  const float left = view.X, right = view.X + view.W, bottom = view.Y, top = view.Y + view.H;
  for (const Instruction& ins : *todos) {
    switch (ins.Type) {
      case kFlatLine: {
        Point a = ins.P1, b = ins.P2;
        if (!finite(a) || !finite(b)) break;
        if (!(inside(a, left, right, bottom, top) && inside(b, left, right, bottom, top))) {
          if (!liangBarsky(left, right, bottom, top, a, b) || !finite(a) || !finite(b)) break;
        }
        lines.push_back({ins.Color, a, b});
        break;
      }
      case kTriangle: {
        quadTri t{{}, ins.FaceN, ins.P1, ins.P2, ins.P3};
        t.P1.Z = zNorm(t.P1.Z);
        t.P2.Z = zNorm(t.P2.Z);
        t.P3.Z = zNorm(t.P3.Z);
        if (!finite(t.P1) || !finite(t.P2) || !finite(t.P3) || !std::isfinite(ins.P1.Z) ||
            !std::isfinite(ins.P2.Z) || !std::isfinite(ins.P3.Z)) {
          break;
        }
        t.Rect = rectFromInsTriWithMaxZ(ins);
        const Rect& r = t.Rect;
        if (left < r.X + r.W && right > r.X && bottom < r.Y + r.H && top > r.Y) ztris.push_back(t);
        break;
      }
      case kZLine: {
        Point a{ins.P1.X, ins.P1.Y, zNorm(ins.P1.Z + kLift)};
        Point b{ins.P2.X, ins.P2.Y, zNorm(ins.P2.Z + kLift)};
        if (!finite(a) || !finite(b) || !std::isfinite(ins.P1.Z) || !std::isfinite(ins.P2.Z)) break;
        if (!(inside(a, left, right, bottom, top) && inside(b, left, right, bottom, top))) {
          if (!liangBarsky(left, right, bottom, top, a, b) || !finite(a) || !finite(b)) break;
        }
        zlines.push_back({ins.Color, a, b, ins.FaceN});
        break;
      }
      default:
        break;
    }
  }
}

void VPU::calcZLines(int32_t root) {
  for (const zLine& zl : zlines) {
    const float d2 = dist2(zl.P1, zl.P2);
    if (d2 < 0.25f || isGradient(zl.Color)) {
      if (isPointVisible(store, root, mid(zl.P1, zl.P2), zl.FaceN)) lines.push_back({zl.Color, zl.P1, zl.P2});
      continue;
    }
    const int parts = std::max(1, satInt(std::sqrt(d2) * 0.125f));
    const auto n = static_cast<float>(parts);
    const Point step{(zl.P2.X - zl.P1.X) / n, (zl.P2.Y - zl.P1.Y) / n, (zl.P2.Z - zl.P1.Z) / n};
    Point prev = zl.P1, begin = zl.P1;
    bool prevVisible = isPointVisible(store, root, prev, zl.FaceN);
    for (int i = 0; i < parts; i++) {
      const Point next{prev.X + step.X, prev.Y + step.Y, prev.Z + step.Z};
      const bool visible = isPointVisible(store, root, next, zl.FaceN);
      if (prevVisible && !visible) {
        lines.push_back({zl.Color, begin, lineVisibilitySearch(store, root, prev, next, zl.FaceN)});
      } else if (!prevVisible && visible) {
        begin = lineVisibilitySearch(store, root, next, prev, zl.FaceN);
      }
      prev = next;
      prevVisible = visible;
    }
    if (prevVisible) lines.push_back({zl.Color, begin, prev});
  }
}

const std::vector<Line>& VPU::Process(const Rect& v, const std::vector<Instruction>& t) {
  todos = &t;
  view = v;
  lines.clear();
  split();
  const int32_t root = store.init(view, ztris);
  calcZLines(root);
  return lines;
}

}  // namespace lorrik::vpu
