#pragma once
// The hidden-line processor: clips a frame's instructions to the view, maps
// depths, builds a quadtree over the occluding triangles and cuts every
// depth-tested line into the runs no nearer triangle covers. Plain data and
// 32-bit floats only; every list keeps its capacity from frame to frame.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "lorrik/vpu/types.h"

namespace lorrik::vpu {

// An occluding triangle ready for tests: bounding rectangle with the largest
// mapped corner depth, and the corners with mapped depths.
struct quadTri {
  vpu::Rect Rect;
  uint32_t FaceN = 0;
  Point P1, P2, P3;
};

// A depth-tested line ready for tests (mapped depths).
struct zLine {
  uint32_t Color = 0;
  Point P1, P2;
  uint32_t FaceN = 0;
};

// A tree node. Children are four consecutive nodes starting at `Subs` in the
// store (-1 for a leaf), so links survive the store growing while it is built.
struct quad {
  vpu::Rect Rect;
  uint32_t ItemsBegin = 0;  // the leaf's first block in quadStore::Items
  uint32_t ItemsCount = 0;  // its number of triangles
  int32_t Subs = -1;
  // The bounds that the walk from the root compares a point against on its
  // way here: exactly the points within them reach this node.
  float WX0 = 0, WX1 = 0, WY0 = 0, WY1 = 0;
  // A leaf whose triangles all share one face group: it hides nothing of
  // that group, so a point of it needs no scan.
  bool OneFace = false;
  uint32_t Face = 0;
};

// What the tree and the point test read of a triangle: its bounding rectangle
// as edges (X1 = X + W, Y1 = Y + H, the same sums the tests would make) and
// its largest depth.
struct quadKey {
  float zMax = 0;
  float X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
  uint32_t FaceN = 0;
  uint32_t Tri = 0;  // index in the triangle list
};

// Four triangles of a leaf's list side by side, so the point test checks
// them together. A leaf's last block is filled up with entries that are never
// nearer than anything.
struct leafBlock {
  float Z[4], X0[4], X1[4], Y0[4], Y1[4];
  uint32_t Face[4], Tri[4];
};

struct quadStore {
  std::vector<quad> Quads;
  // The leaves' triangle lists, nearest first: one run of blocks per leaf.
  // Only the first itemsLen_ blocks are in use; the rest is kept capacity.
  std::vector<leafBlock> Items;
  // A stack of working lists (runs of indices into Keys) used while building.
  std::vector<uint32_t> Scratch;
  // The triangles sorted by zMax, largest (nearest) first.
  std::vector<quadKey> Keys;
  // The triangles the tree was last built over.
  const std::vector<quadTri>* Tris = nullptr;

  // Builds the tree over `view` from `tris` (left in their order); returns
  // the root's index in Quads.
  int32_t init(const Rect& view, const std::vector<quadTri>& tris);
  // The k-th triangle of a leaf (tests).
  quadKey item(const quad& leaf, uint32_t k) const;

 private:
  void sortKeys(const std::vector<quadTri>& tris);
  void build(int32_t node, size_t from, size_t to);
  std::vector<uint64_t> order_, orderTmp_;
  size_t itemsLen_ = 0;

 public:
  // The leaf the last point test reached. A line is tested in small steps,
  // so the next point often lies in the same leaf and skips the walk.
  mutable int32_t LastRoot = -1, LastLeaf = 0;
};

class VPU {
 public:
  // The visible pieces of `todos` seen through `view` (its zMax is unused):
  // first the flat lines in order, then the pieces of the depth-tested lines
  // in order, each line's pieces from P1 toward P2. The list is the VPU's own
  // and stays valid until the next call.
  const std::vector<Line>& Process(const Rect& view, const std::vector<Instruction>& todos);

  // Inner steps, public for tests.
  void split();
  void calcZLines(int32_t root);

  const std::vector<Instruction>* todos = nullptr;
  Rect view;
  std::vector<Line> lines;
  std::vector<quadTri> ztris;
  std::vector<zLine> zlines;
  quadStore store;
};

struct UVW {
  float U = 0, V = 0, W = 0;
};
struct TriDepth {
  float Z = 0;          // depth of the triangle's plane at the point
  bool Inside = false;  // strictly inside (edges and corners are outside)
};

// Maps a depth below 2048 so that larger stays nearer: 4096 / (2048 - z).
float zNorm(float z);
// Whether any channel's two hex digits differ.
bool isGradient(uint32_t c);
// Clips p0-p1 in place against the four edges; false when nothing is left.
bool liangBarsky(float left, float right, float bottom, float top, Point& p0, Point& p1);
// Barycentric weights from x and y; all 0 for a degenerate triangle.
UVW calcUVW(const Point& p, const Point& a, const Point& b, const Point& c);
TriDepth pointInTriWithZ(const Point& p, const Point& a, const Point& b, const Point& c);
// Bounding rectangle of a triangle instruction, zMax its largest mapped depth.
Rect rectFromInsTriWithMaxZ(const Instruction& ins);
// Whether p is seen from the tree rooted at q, triangles of face `faceN`
// ignored. Points outside the root (right and top edges included) are hidden.
bool isPointVisible(const quadStore& s, int32_t q, const Point& p, uint32_t faceN);
// a visible, b hidden: a visible-side point within half a unit of the change.
Point lineVisibilitySearch(const quadStore& s, int32_t q, Point a, Point b, uint32_t faceN);

}  // namespace lorrik::vpu
