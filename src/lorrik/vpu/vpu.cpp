/*
 * Turns one frame's instructions into the visible pieces of its lines. Process runs split, which
 * clips flat and depth-tested lines to the view with liangBarsky, maps depths through zNorm and
 * keeps the triangles that overlap the view. quadStore::init then sorts those triangles nearest
 * first and builds a quadtree whose leaves hold them in blocks of four. Finally calcZLines samples
 * each depth-tested line, asks isPointVisible at each sample and narrows each change of visibility
 * with lineVisibilitySearch. The store keeps a pointer to ztris, and its LastRoot/LastLeaf cache
 * carries over from one point test to the next.
 */
#include "lorrik/vpu/vpu.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace lorrik::vpu {

namespace {

// Lines are lifted this far toward the viewer so that a line lying in the
// plane of a triangle stays in front of it.
constexpr float kLift = 0.0625f;
// A node with at most this many triangles stays a leaf.
constexpr uint32_t kMaxLeafTris = 16;
// A node is split only when both its width and its height exceed this, which bounds the depth even
// where many triangles pile up on one spot.
constexpr float kMinSplitSize = 8;
// Far more halvings than any step inside a view needs; stops a search whose
// distance can no longer shrink below half a unit.
constexpr int kMaxSearchSteps = 64;

// Rejects points that mapping or clipping turned into inf or NaN; for example a depth of exactly
// 2048 maps to infinity.
bool finite(const Point& p) { return std::isfinite(p.X) && std::isfinite(p.Y) && std::isfinite(p.Z); }

// Edges count as inside, so an endpoint lying on the view's border skips clipping.
bool inside(const Point& p, float left, float right, float bottom, float top) {
  return left <= p.X && p.X <= right && bottom <= p.Y && p.Y <= top;
}

// Depth is halved too, so it is interpolated linearly in mapped depth.
Point mid(const Point& a, const Point& b) {
  return {(a.X + b.X) * 0.5f, (a.Y + b.Y) * 0.5f, (a.Z + b.Z) * 0.5f};
}

// Squared distance in x and y only, with depth ignored: the 0.25 thresholds below mean half a unit
// on screen.
float dist2(const Point& a, const Point& b) {
  float dx = b.X - a.X, dy = b.Y - a.Y;
  return dx * dx + dy * dy;
}

// Compiler vector types of four lanes; comparing two f4 values gives an i4 mask with -1 or 0 in
// each lane.
typedef float f4 __attribute__((vector_size(16)));
typedef int32_t i4 __attribute__((vector_size(16)));
typedef uint32_t u4 __attribute__((vector_size(16)));

// memcpy reads the four floats without needing the 16-byte alignment the vector type asks for.
f4 load4(const float* p) {
  f4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
u4 load4(const uint32_t* p) {
  u4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Truncates toward zero and clamps to int; zero, negatives and NaN give 0, so 3.9 gives 3.
int satInt(float v) {
  if (!(v > 0)) return 0;  // NaN too
  if (v >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return static_cast<int>(v);
}

}  // namespace

// z = 0 gives 2, z = 1024 gives 4 and z = -2048 gives 1; depths at or above 2048 give infinity or
// negative values.
float zNorm(float z) { return 4096.0f / (2048.0f - z); }

// Compares each channel's high nibble with its low one: 0x112233 gives false, 0x1F0000 gives true.
bool isGradient(uint32_t c) { return ((c >> 4) & 0x0f0f0f) != (c & 0x0f0f0f); }

// Each edge yields p and q; p < 0 enters and raises t0, p > 0 leaves and lowers t1, p == 0 is
// parallel and rejects the segment only when it lies outside. For example (-10,0) to (10,0)
// against left 0 gives t0 = 0.5 and becomes (0,0) to (10,0).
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
  // The originals are copied because p0 is overwritten before p1 is computed from them; depth is
  // cut at the same t values.
  Point a = p0, b = p1;
  float dz = b.Z - a.Z;
  p0 = {a.X + t0 * dx, a.Y + t0 * dy, a.Z + t0 * dz};
  p1 = {a.X + t1 * dx, a.Y + t1 * dy, a.Z + t1 * dz};
  return true;
}

// den is twice the signed area; v and w weight b and c. A zero-area triangle returns all zeros, so
// it never counts as containing a point.
UVW calcUVW(const Point& p, const Point& a, const Point& b, const Point& c) {
  float den = (b.X - a.X) * (c.Y - a.Y) - (c.X - a.X) * (b.Y - a.Y);
  if (den == 0) return {};
  float v = ((c.Y - a.Y) * (p.X - a.X) - (c.X - a.X) * (p.Y - a.Y)) / den;
  float w = ((b.X - a.X) * (p.Y - a.Y) - (p.X - a.X) * (b.Y - a.Y)) / den;
  return {1 - v - w, v, w};
}

TriDepth pointInTriWithZ(const Point& p, const Point& a, const Point& b, const Point& c) {
  UVW k = calcUVW(p, a, b, c);
  // All weights must be strictly positive, so a point on a shared edge or corner is hidden by
  // neither triangle.
  return {k.U * a.Z + k.V * b.Z + k.W * c.Z, k.U > 0 && k.V > 0 && k.W > 0};
}

// zMax is the largest mapped corner depth, the triangle's nearest point, which the point test uses
// as its early bound.
Rect rectFromInsTriWithMaxZ(const Instruction& ins) {
  float x0 = std::min({ins.P1.X, ins.P2.X, ins.P3.X});
  float x1 = std::max({ins.P1.X, ins.P2.X, ins.P3.X});
  float y0 = std::min({ins.P1.Y, ins.P2.Y, ins.P3.Y});
  float y1 = std::max({ins.P1.Y, ins.P2.Y, ins.P3.Y});
  float z = std::max({zNorm(ins.P1.Z), zNorm(ins.P2.Z), zNorm(ins.P3.Z)});
  return {x0, y0, x1 - x0, y1 - y0, z};
}

// Nearest first. Ties may fall in any order: the point test's answer does not
// depend on it. A radix sort on the float bits: stable, and no allocation.
void quadStore::sortKeys(const std::vector<quadTri>& tris) {
  const size_t n = tris.size();
  order_.resize(n);
  orderTmp_.resize(n);
  for (size_t i = 0; i < n; i++) {
    uint32_t bits;
    std::memcpy(&bits, &tris[i].Rect.zMax, sizeof bits);
    // Negative floats are inverted whole and positive ones get the sign bit set, so unsigned order
    // matches float order.
    bits = (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);  // ascending as unsigned
    // The inverted depth in the high word makes ascending order nearest first; the index in the
    // low word makes every key unique and lets the result name its triangle.
    order_[i] = (static_cast<uint64_t>(~bits) << 32) | i;        // descending depth
  }
  uint64_t* src = order_.data();
  uint64_t* dst = orderTmp_.data();
  // Four 8-bit passes from the lowest byte of the high word; n > 0 is needed because the skip test
  // reads src[0].
  for (int shift = 32; shift < 64 && n > 0; shift += 8) {
    size_t count[257] = {};
    for (size_t i = 0; i < n; i++) count[((src[i] >> shift) & 0xff) + 1]++;
    // If every key falls in the first key's bucket, the pass would not change the order and is
    // skipped.
    if (count[((src[0] >> shift) & 0xff) + 1] == n) continue;  // one bucket: nothing moves
    // Counts were stored one slot up, so this running sum leaves each bucket's start position in
    // count[b].
    for (int b = 0; b < 256; b++) count[b + 1] += count[b];
    for (size_t i = 0; i < n; i++) dst[count[(src[i] >> shift) & 0xff]++] = src[i];
    // After the passes, src points at whichever buffer holds the sorted keys.
    std::swap(src, dst);
  }
  Keys.resize(n);
  for (size_t i = 0; i < n; i++) {
    const auto t = static_cast<uint32_t>(src[i] & 0xffffffffu);
    const quadTri& q = tris[t];
    Keys[i] = {q.Rect.zMax, q.Rect.X, q.Rect.Y, q.Rect.X + q.Rect.W, q.Rect.Y + q.Rect.H, q.FaceN, t};
  }
}

int32_t quadStore::init(const Rect& view, const std::vector<quadTri>& tris) {
  // Items is not cleared: only itemsLen_ is reset, so the blocks' capacity is reused.
  Quads.clear();
  itemsLen_ = 0;
  Scratch.clear();
  // Only the pointer is kept: the caller's list must stay alive and unchanged for every later
  // point test.
  Tris = &tris;
  sortKeys(tris);
  LastRoot = -1;
  const float x1 = view.X + view.W, y1 = view.Y + view.H;
  // The root's walk bounds are the view itself; its zMax is not used.
  Quads.push_back({{view.X, view.Y, view.W, view.H, 0}, 0, 0, -1, view.X, x1, view.Y, y1});
  Scratch.resize(Keys.size());
  size_t kept = 0;
  for (size_t i = 0; i < Keys.size(); i++) {
    const quadKey& k = Keys[i];
    // The index is written every time and kept only when the rectangle overlaps the view strictly,
    // so triangles touching just the border are dropped and Keys' nearest-first order is kept.
    Scratch[kept] = static_cast<uint32_t>(i);
    kept += (view.X < k.X1) & (k.X0 < x1) & (view.Y < k.Y1) & (k.Y0 < y1);
  }
  build(0, 0, kept);
  Scratch.clear();
  // The root is always the first node.
  return 0;
}

// Scratch[from, to) holds the node's own triangles, nearest first. A node
// that splits hands each child the ones overlapping it, in one pass, as four
// runs on top of Scratch. Quads and Scratch may grow meanwhile, so only
// indices are held across the recursion.
void quadStore::build(int32_t node, size_t from, size_t to) {
  const Rect r = Quads[node].Rect;
  const size_t kept = to - from;
  // A node becomes a leaf when it holds at most kMaxLeafTris triangles or is too small to split.
  if (!(kept > kMaxLeafTris && r.W > kMinSplitSize && r.H > kMinSplitSize)) {
    Quads[node].ItemsBegin = static_cast<uint32_t>(itemsLen_);  // in blocks
    Quads[node].ItemsCount = static_cast<uint32_t>(kept);
    Quads[node].OneFace = false;
    // Rounds up to whole blocks: 5 triangles take 2 blocks; an empty leaf takes none.
    const size_t at = itemsLen_, blocks = (kept + 3) / 4;
    itemsLen_ += blocks;
    // Grows by at least doubling; out is taken only after any resize.
    if (Items.size() < itemsLen_) Items.resize(std::max(itemsLen_, Items.size() * 2));
    leafBlock* out = Items.data() + at;
    const uint32_t* in = Scratch.data() + from;
    const quadKey* keys = Keys.data();
    auto put = [](leafBlock* o, size_t j, const quadKey& k) {
      o->Z[j] = k.zMax, o->X0[j] = k.X0, o->X1[j] = k.X1, o->Y0[j] = k.Y0, o->Y1[j] = k.Y1;
      o->Face[j] = k.FaceN, o->Tri[j] = k.Tri;
    };
    size_t i = 0;
    for (; i + 4 <= kept; i += 4, out++) {
      for (size_t j = 0; j < 4; j++) put(out, j, keys[in[i + j]]);
    }
    if (i < kept) {
      for (size_t j = 0; j < 4; j++, i++) {
        if (i < kept) {
          put(out, j, keys[in[i]]);
        } else {
          // Padding lanes get -infinity depth, so they never count as nearer than a point and
          // always let the scan end at this block.
          out->Z[j] = -std::numeric_limits<float>::infinity();
          out->X0[j] = out->X1[j] = out->Y0[j] = out->Y1[j] = 0;
          out->Face[j] = out->Tri[j] = 0;
        }
      }
    }
    // An empty leaf keeps OneFace false; its scan covers no blocks and reports the point visible
    // anyway.
    if (kept > 0) {
      const uint32_t face = Keys[Scratch[from]].FaceN;
      bool one = true;
      for (size_t k = from + 1; k < to && one; k++) one = Keys[Scratch[k]].FaceN == face;
      Quads[node].OneFace = one;
      Quads[node].Face = face;
    }
    return;
  }
  const float hw = r.W / 2, hh = r.H / 2;
  const float midX = r.X + hw, midY = r.Y + hh;
  const auto first = static_cast<int32_t>(Quads.size());
  const quad& pa = Quads[node];
  // The parent's bounds are copied now because the push_back calls below may move Quads and leave
  // pa dangling.
  const float wx0 = pa.WX0, wx1 = pa.WX1, wy0 = pa.WY0, wy1 = pa.WY1;
  // Children's walk bounds are clipped to the parent's, so they nest; low halves end at the
  // midpoint and high halves start there, as in isPointVisible's tests.
  const float loX1 = std::min(wx1, midX), hiX0 = std::max(wx0, midX);
  const float loY1 = std::min(wy1, midY), hiY0 = std::max(wy0, midY);
  Quads[node].Subs = first;
  // Order matters: +0 low-left, +1 low-right, +2 high-left, +3 high-right, matching the walk that
  // adds 2 for the high Y half and 1 for the high X half.
  Quads.push_back({{r.X, r.Y, hw, hh, 0}, 0, 0, -1, wx0, loX1, wy0, loY1});
  Quads.push_back({{midX, r.Y, hw, hh, 0}, 0, 0, -1, hiX0, wx1, wy0, loY1});
  Quads.push_back({{r.X, midY, hw, hh, 0}, 0, 0, -1, wx0, loX1, hiY0, wy1});
  Quads.push_back({{midX, midY, hw, hh, 0}, 0, 0, -1, hiX0, wx1, hiY0, wy1});
  // Each child's far edges, summed as the child's own X + W and Y + H.
  const float leftX1 = r.X + hw, rightX1 = midX + hw, lowY1 = r.Y + hh, highY1 = midY + hh;

  // Reserves four runs of up to kept entries each; in is taken after the resize, and the recursion
  // below uses only positions in Scratch because it may move it again.
  const size_t base = Scratch.size();
  Scratch.resize(base + 4 * kept);
  uint32_t* runs = Scratch.data() + base;
  const uint32_t* in = Scratch.data() + from;
  const quadKey* keys = Keys.data();
  size_t n0 = 0, n1 = 0, n2 = 0, n3 = 0;
  for (size_t i = 0; i < kept; i++) {
    const uint32_t t = in[i];
    const quadKey& b = keys[t];
    // Strict overlap of the bounding rectangle with each half, so one triangle can go to several
    // children.
    const bool left = (r.X < b.X1) & (b.X0 < leftX1);
    const bool right = (midX < b.X1) & (b.X0 < rightX1);
    const bool low = (r.Y < b.Y1) & (b.Y0 < lowY1);
    const bool high = (midY < b.Y1) & (b.Y0 < highY1);
    // Same write-then-advance trick as in init, once per child.
    runs[n0] = t;
    n0 += left & low;
    runs[kept + n1] = t;
    n1 += right & low;
    runs[2 * kept + n2] = t;
    n2 += left & high;
    runs[3 * kept + n3] = t;
    n3 += right & high;
  }
  const size_t counts[4] = {n0, n1, n2, n3};
  for (int k = 0; k < 4; k++) {
    const size_t at = base + static_cast<size_t>(k) * kept;
    build(first + k, at, at + counts[k]);
  }
  // Drops this node's runs, leaving Scratch as the caller had it.
  Scratch.resize(base);
}

quadKey quadStore::item(const quad& leaf, uint32_t k) const {
  // The k-th entry sits in block k / 4, lane k % 4: k = 5 is block ItemsBegin + 1, lane 1.
  const leafBlock& b = Items[leaf.ItemsBegin + k / 4];
  const uint32_t j = k % 4;
  return {b.Z[j], b.X0[j], b.Y0[j], b.X1[j], b.Y1[j], b.Face[j], b.Tri[j]};
}

bool isPointVisible(const quadStore& s, int32_t q, const Point& p, uint32_t faceN) {
  // The cached leaf is reused only for the same root and only when p lies within its half-open
  // walk bounds.
  const quad* n = s.LastRoot == q ? &s.Quads[static_cast<size_t>(s.LastLeaf)] : nullptr;
  if (!(n && n->WX0 <= p.X && p.X < n->WX1 && n->WY0 <= p.Y && p.Y < n->WY1)) {
    n = &s.Quads[static_cast<size_t>(q)];
    const Rect& root = n->Rect;
    // Points outside the root are reported hidden.
    if (!(root.X <= p.X && p.X < root.X + root.W && root.Y <= p.Y && p.Y < root.Y + root.H)) return false;
    int32_t at = q;
    while (n->Subs >= 0) {
      at = n->Subs;
      if (!(p.Y < n->Rect.Y + n->Rect.H / 2)) at += 2;
      if (!(p.X < n->Rect.X + n->Rect.W / 2)) at += 1;
      n = &s.Quads[static_cast<size_t>(at)];
    }
    // The cache is written through a const store, so it is shared by every caller of this store.
    s.LastRoot = q;
    s.LastLeaf = at;
  }
  // All of this leaf's triangles are ignored for this face, so nothing here can hide p.
  if (n->OneFace && n->Face == faceN) return true;
  // A triangle can hide p only when it is nearer than p at its nearest
  // corner, of another face, and p lies in its bounding rectangle. The
  // triangles are nearest first, so the scan ends at the first one not nearer
  // than p; which of the earlier ones hides p does not matter.
  const quadTri* tris = s.Tris->data();
  const leafBlock* b = s.Items.data() + n->ItemsBegin;
  const leafBlock* end = b + (n->ItemsCount + 3) / 4;
  const f4 pz = {p.Z, p.Z, p.Z, p.Z}, px = {p.X, p.X, p.X, p.X}, py = {p.Y, p.Y, p.Y, p.Y};
  const u4 face = {faceN, faceN, faceN, faceN};
  for (; b < end; b++) {
    const f4 z = load4(b->Z);
    // One mask lane per triangle: nearer than p at its nearest corner, of another face, and p
    // within its half-open bounding rectangle.
    const i4 m = (z > pz) & (load4(b->Face) != face) & (load4(b->X0) <= px) & (px < load4(b->X1)) &
                 (load4(b->Y0) <= py) & (py < load4(b->Y1));
    if (m[0] | m[1] | m[2] | m[3]) {
      for (int j = 0; j < 4; j++) {
        if (!m[j]) continue;
        const quadTri& t = tris[b->Tri[j]];
        const TriDepth d = pointInTriWithZ(p, t.P1, t.P2, t.P3);
        // The exact test: strictly inside and the triangle's plane nearer than p at p.
        if (d.Inside && p.Z < d.Z) return false;
      }
    }
    // Z[3] is the block's smallest depth; every later block is no nearer, and padding makes this
    // always hold in a leaf's last block.
    if (p.Z >= b->Z[3]) return true;  // nothing after it is nearer
  }
  return true;
}

// Bisection that keeps a on the visible side and b on the hidden one, stopping within half a unit
// or after kMaxSearchSteps halvings; depth is interpolated as well.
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
  // lines is not cleared here; Process clears it, so flat lines come out first and in order.
  for (const Instruction& ins : *todos) {
    switch (ins.Type) {
      case kFlatLine: {
        Point a = ins.P1, b = ins.P2;
        if (!finite(a) || !finite(b)) break;
        // Only segments with an endpoint outside the view are clipped; the clipped result is
        // checked again for finite values.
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
        // Both the mapped and the raw depths must be finite.
        if (!finite(t.P1) || !finite(t.P2) || !finite(t.P3) || !std::isfinite(ins.P1.Z) ||
            !std::isfinite(ins.P2.Z) || !std::isfinite(ins.P3.Z)) {
          break;
        }
        // Built from the raw instruction, which maps its own depths for zMax.
        t.Rect = rectFromInsTriWithMaxZ(ins);
        const Rect& r = t.Rect;
        if (left < r.X + r.W && right > r.X && bottom < r.Y + r.H && top > r.Y) ztris.push_back(t);
        break;
      }
      case kZLine: {
        // kLift is added before mapping, which raises the mapped depth: z = 0 maps to 2, z =
        // 0.0625 to about 2.00006.
        Point a{ins.P1.X, ins.P1.Y, zNorm(ins.P1.Z + kLift)};
        Point b{ins.P2.X, ins.P2.Y, zNorm(ins.P2.Z + kLift)};
        if (!finite(a) || !finite(b) || !std::isfinite(ins.P1.Z) || !std::isfinite(ins.P2.Z)) break;
        if (!(inside(a, left, right, bottom, top) && inside(b, left, right, bottom, top))) {
          if (!liangBarsky(left, right, bottom, top, a, b) || !finite(a) || !finite(b)) break;
        }
        zlines.push_back({ins.Color, a, b, ins.FaceN});
        break;
      }
      // Unknown instruction types are ignored.
      default:
        break;
    }
  }
}

void VPU::calcZLines(int32_t root) {
  for (const zLine& zl : zlines) {
    const float d2 = dist2(zl.P1, zl.P2);
    // Lines shorter than half a unit, and gradient-coloured lines, are kept or dropped whole
    // according to their midpoint.
    if (d2 < 0.25f || isGradient(zl.Color)) {
      if (isPointVisible(store, root, mid(zl.P1, zl.P2), zl.FaceN)) lines.push_back({zl.Color, zl.P1, zl.P2});
      continue;
    }
    // About one sample every 8 units and at least one part: a length of 100 gives 12 parts of
    // 8.33.
    const int parts = std::max(1, satInt(std::sqrt(d2) * 0.125f));
    const auto n = static_cast<float>(parts);
    const Point step{(zl.P2.X - zl.P1.X) / n, (zl.P2.Y - zl.P1.Y) / n, (zl.P2.Z - zl.P1.Z) / n};
    Point prev = zl.P1, begin = zl.P1;
    bool prevVisible = isPointVisible(store, root, prev, zl.FaceN);
    for (int i = 0; i < parts; i++) {
      // next is built by adding step each time, so the last sample can differ slightly from P2
      // through rounding.
      const Point next{prev.X + step.X, prev.Y + step.Y, prev.Z + step.Z};
      const bool visible = isPointVisible(store, root, next, zl.FaceN);
      if (prevVisible && !visible) {
        // A visible run ends: it closes at the visible-side point found between prev and next.
        lines.push_back({zl.Color, begin, lineVisibilitySearch(store, root, prev, next, zl.FaceN)});
      } else if (!prevVisible && visible) {
        // A hidden run ends: the new run starts at the visible-side point found searching from
        // next (visible) toward prev (hidden).
        begin = lineVisibilitySearch(store, root, next, prev, zl.FaceN);
      }
      prev = next;
      prevVisible = visible;
    }
    // Closes the run still open at the last sample.
    if (prevVisible) lines.push_back({zl.Color, begin, prev});
  }
}

const std::vector<Line>& VPU::Process(const Rect& v, const std::vector<Instruction>& t) {
  todos = &t;
  view = v;
  lines.clear();
  split();
  // The store keeps a pointer into ztris, which stays unchanged through calcZLines.
  const int32_t root = store.init(view, ztris);
  calcZLines(root);
  return lines;
}

}  // namespace lorrik::vpu
