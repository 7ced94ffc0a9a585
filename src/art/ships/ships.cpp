/*
 * Builds ship hulls as face lists from a tree of chunks. chunkToCells stacks a chunk's parts along
 * z, puts its origin at the last primary part, scales it, and hangs sub-chunks off primary side
 * faces with four-quad connectors, dropping the two faces it joins. SpecToShape removes faces
 * whose keys repeat and fits the hull into the unit ball. It then applies the optional conify,
 * spike and flips, adds greebles and returns a calculated Shape. Every transform goes through
 * cellsMap, which recalculates each face after moving it.
 */
#include "art/ships/ships.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <vector>

#include "gfx/gfx.h"

namespace art::ships {
namespace {

constexpr double kPi = std::numbers::pi;
using gfx::Point;
namespace mx = gfx::matrix;

bool isPrimary(const gfx::Face& f) { return (f.Value & kPrimaryBit) != 0; }
bool isSide(const gfx::Face& f) { return (f.Value & kSideBit) != 0; }

void setPrimary(gfx::Face& f, bool on) {
  if (on)
    f.Value |= kPrimaryBit;
  else
    f.Value &= ~kPrimaryBit;
}

// Moves every point of every face by fn, then recomputes centre and fan.
template <typename Fn>
void cellsMap(Cells& cells, Fn fn) {
  for (auto& f : cells) {
    for (auto& e : f->Edges) {
      e->A = fn(e->A);
      e->B = fn(e->B);
    }
    f->Calc();
  }
}

std::vector<Point> ring(int sides, double r, double z) {
  std::vector<Point> v;
  v.reserve(static_cast<size_t>(sides));
  for (int k = 0; k < sides; k++) {
    // The half-step offset centres the span from point 0 to point 1 on the +x axis; four sides
    // give -45, 45, 135 and 225 degrees.
    double a = (k - 0.5) * 2 * kPi / sides;
    v.push_back({std::cos(a) * r, std::sin(a) * r, z});
  }
  return v;
}

std::vector<Point> reverseAndShift(const std::vector<Point>& v, bool n0) {
  const size_t len = v.size();
  const size_t s = n0 ? 1 : 0;
  std::vector<Point> out(len);
  // Reverses the ring so the bottom cap winds the other way, and n0 moves the start by one: for
  // four points s 0 gives v0 v3 v2 v1, s 1 gives v1 v0 v3 v2.
  for (size_t k = 0; k < len; k++) out[k] = v[(len + s - k) % len];
  return out;
}

Point uvCupPoint(int uvCols, int uvRows, double rbot, double height, int x, int y) {
  // w runs from -1 at row 0 to 1 at the last row, so row 0 collapses to (0, 0, -height); max keeps
  // rounding from making 1 - w*w negative.
  double w = -std::cos(y * kPi / uvRows);
  double r = std::sqrt(std::max(0.0, 1 - w * w));
  double a = (x - 0.5) * 2 * kPi / uvCols;
  return {std::cos(a) * r * rbot, std::sin(a) * r * rbot, height * w};
}

void setGroup(Cells& cells, size_t from) {
  int64_t n = gfx::NextFaceN();
  for (size_t i = from; i < cells.size(); i++) cells[i]->N = n;
}

}  // namespace

// Faces in order: top cap, sides marked with kSideBit (side j between ring points j and j+1), then
// the reversed bottom cap.
Cells newCylinder(int sides, double rbot, double rtop, double height, bool n0) {
  std::vector<Point> top = ring(sides, rtop, height), bot = ring(sides, rbot, 0);
  Cells out;
  out.push_back(gfx::FaceFromPoints(top));
  for (int j = 0; j < sides; j++) {
    int k = (j + 1) % sides;
    auto f = gfx::FaceFromPoints({bot[j], bot[k], top[k], top[j]});
    f->Value |= kSideBit;
    out.push_back(std::move(f));
  }
  out.push_back(gfx::FaceFromPoints(reverseAndShift(bot, n0)));
  return out;
}

// Cone faces carry no side bit, so a cone part never takes a hung chunk.
Cells newCone(int sides, double rbot, double height, bool n0) {
  std::vector<Point> bot = ring(sides, rbot, 0);
  Point apex{0, 0, height};
  Cells out;
  for (int j = 0; j < sides; j++) out.push_back(gfx::FaceFromPoints({bot[j], bot[(j + 1) % sides], apex}));
  out.push_back(gfx::FaceFromPoints(reverseAndShift(bot, n0)));
  return out;
}

// Quads from row 0 to row rows - 1, then triangles to (0, 0, height); no side bits. Eight sides
// give four rows, 24 quads and 8 triangles.
Cells newCup(int sides, double rbot, double height, bool) {
  const int rows = std::max(sides / 2, 2);
  auto P = [&](int x, int y) { return uvCupPoint(sides, rows, rbot, height, x, y); };
  Cells out;
  for (int y = 0; y <= rows - 2; y++)
    for (int x = 0; x < sides; x++)
      out.push_back(gfx::FaceFromPoints({P(x, y), P(x + 1, y), P(x + 1, y + 1), P(x, y + 1)}));
  for (int x = 0; x < sides; x++)
    out.push_back(gfx::FaceFromPoints({P(x, rows - 1), P(x + 1, rows - 1), Point{0, 0, height}}));
  return out;
}

Cells partToCells(int sides, const Part& part, bool n0) {
  switch (part.Style) {
    case kCylinder:
      return newCylinder(sides, part.RBot, part.RTop, part.Height, n0);
    case kCone:
      return newCone(sides, part.RBot, part.Height, n0);
    case kCup:
      return newCup(sides, part.RBot, part.Height, n0);
    default:
      // chunkToCells catches this and rethrows it with the part number and chunk path.
      throw DesignError("unknown style " + std::to_string(part.Style));
  }
}

// Pairs a's corners 0-1, 2-3, 1-2 and 3-0 with b's 0-1, 2-3, 3-0 and 1-2, taken from the starts of
// the first four edges.
Cells newQuadConnector(const gfx::Face& a, const gfx::Face& b) {
  auto A = [&](int k) { return a.Edges[static_cast<size_t>(k)]->A; };
  auto B = [&](int k) { return b.Edges[static_cast<size_t>(k)]->A; };
  Cells out;
  out.push_back(gfx::FaceFromPoints({A(0), A(1), B(0), B(1)}));
  out.push_back(gfx::FaceFromPoints({A(2), A(3), B(2), B(3)}));
  out.push_back(gfx::FaceFromPoints({A(1), A(2), B(3), B(0)}));
  out.push_back(gfx::FaceFromPoints({A(3), A(0), B(1), B(2)}));
  return out;
}

Cells chunkToCells(const Chunk& chunk, int detail, const std::string& where) {
  auto fail = [&](const std::string& what) { throw DesignError(where + ": " + what); };
  int sides = chunk.Sides;
  // Low detail halves six or more sides, so 8 becomes 4 and 7 becomes 3. The check below tests the
  // halved count but reports the chunk's own.
  if (detail <= 3 && sides >= 6) sides /= 2;
  if (sides < 3) fail("a chunk needs at least 3 sides, not " + std::to_string(chunk.Sides));

  Cells cells;
  double z = 0, zp = 0;
  for (size_t n = 0; n < chunk.Parts.size(); n++) {
    Part part = chunk.Parts[n];
    const double h = part.Height;
    // Only a first part that is not primary is turned: its radii swap and it is rotated a half
    // turn about x, shifted by half its height each side.
    bool turned = n == 0 && !part.IsPrimary;
    if (turned) std::swap(part.RTop, part.RBot);
    Cells faces;
    try {
      faces = partToCells(sides, part, n == 0);
    } catch (const std::invalid_argument& e) {
      fail("part " + std::to_string(n) + ": " + e.what());
    } catch (const DesignError& e) {
      fail("part " + std::to_string(n) + ": " + e.what());
    }
    setGroup(faces, 0);
    if (turned) {
      mx::Matrix m = mx::Translate(mx::Identity(), 0, 0, h / 2);
      m = mx::RotateX(m, kPi);
      m = mx::Translate(m, 0, 0, -h / 2);
      cellsTransform(faces, m);
    }
    cellsTransform(faces, mx::Translate(mx::Identity(), 0, 0, z));
    for (auto& f : faces) {
      setPrimary(*f, part.IsPrimary);
      cells.push_back(std::move(f));
    }
    // zp ends at mid-height of the last primary part, the chunk's origin before scaling; with no
    // primary part it stays 0.
    if (part.IsPrimary) zp = z + h / 2;
    z += h;
  }
  cellsTransform(cells, mx::Translate(mx::Identity(), 0, 0, -zp));
  cellsTransform(cells, mx::Scale(mx::Identity(), chunk.ScaleX, chunk.ScaleY, chunk.ScaleZ));

  if (!chunk.Chunks.empty()) {
    // Only faces built above are scanned, so appended sub-chunk faces are never parents.
    const size_t made = cells.size();
    size_t side = 0;
    for (size_t fi = 0; fi < made; fi++) {
      gfx::Face& parent = *cells[fi];
      if (!isPrimary(parent) || !isSide(parent)) continue;
      // Primary side faces are counted in face order; a null chunk still uses up its index.
      size_t i = side++;
      if (i >= chunk.SidesN.size())
        fail("side " + std::to_string(i) + " has no entry in SidesN (" +
             std::to_string(chunk.SidesN.size()) + " entries)");
      int idx = chunk.SidesN[i];
      if (idx < 0 || static_cast<size_t>(idx) >= chunk.Chunks.size())
        fail("side " + std::to_string(i) + " names chunk " + std::to_string(idx) + ", which does not exist (" +
             std::to_string(chunk.Chunks.size()) + " chunks)");
      const Chunk* sub = chunk.Chunks[static_cast<size_t>(idx)].get();
      if (!sub) continue;
      std::string subWhere = where + "/" + std::to_string(idx);
      Cells subFaces = chunkToCells(*sub, detail, subWhere);

      const Point c = parent.Center;
      // A turn by the parent centre's angle plus pi points the sub-chunk's +x side, where its side
      // 0 sits, back at the parent face.
      cellsTransform(subFaces, mx::RotateZ(mx::Identity(), std::atan2(c.Y, c.X) + kPi));
      gfx::Face* joint = nullptr;
      for (auto& f : subFaces) {
        if (isPrimary(*f) && isSide(*f)) {
          joint = f.get();
          break;
        }
      }
      if (!joint) throw DesignError(subWhere + ": a hung chunk needs a primary cylinder to join");
      const Point j = joint->Center;
      // TranslateXY 1 puts the joint's centre on the parent's in x and y. Z rises by the parent
      // centre's height plus TranslateZ.
      cellsTransform(subFaces, mx::Translate(mx::Identity(), (c.X - j.X) * sub->TranslateXY,
                                             (c.Y - j.Y) * sub->TranslateXY, c.Z + sub->TranslateZ));
      Cells conn = newQuadConnector(parent, *joint);
      // Tmp 1 marks the joined faces for removal at the end, once the connector has their corners.
      parent.Tmp = 1;
      joint->Tmp = 1;
      for (auto& f : subFaces) cells.push_back(std::move(f));
      size_t from = cells.size();
      for (auto& f : conn) cells.push_back(std::move(f));
      // The connector gets its own face group; sub-chunk faces keep theirs.
      setGroup(cells, from);
    }
  }

  Cells out;
  out.reserve(cells.size());
  for (auto& f : cells)
    if (f->Tmp != 1) out.push_back(std::move(f));
  return out;
}

// Hashes corner keys in loop order. It walks forward over edge starts when the first edge's start
// key is smaller, else backward over edge ends; an empty face gives 0.
uint32_t calcFaceKey(const gfx::Face& f) {
  uint32_t k = 0;
  if (f.Edges.empty()) return k;
  if (f.Edges.front()->A.Key() < f.Edges.front()->B.Key()) {
    for (const auto& e : f.Edges) k = gfx::point::Xorshift(k) ^ e->A.Key();
  } else {
    for (auto it = f.Edges.rbegin(); it != f.Edges.rend(); ++it) k = gfx::point::Xorshift(k) ^ (*it)->B.Key();
  }
  return k;
}

// Every face whose key occurs more than once goes, all copies included, so coinciding faces remove
// each other.
Cells cellsRemoveOverlap(Cells cells) {
  std::vector<uint32_t> keys;
  keys.reserve(cells.size());
  std::map<uint32_t, int> count;
  for (const auto& f : cells) {
    keys.push_back(calcFaceKey(*f));
    count[keys.back()]++;
  }
  Cells out;
  out.reserve(cells.size());
  for (size_t i = 0; i < cells.size(); i++)
    if (count[keys[i]] == 1) out.push_back(std::move(cells[i]));
  return out;
}

void cellsTransform(Cells& cells, const mx::Matrix& m) {
  cellsMap(cells, [&](const Point& p) { return mx::Coords(m, p); });
}

void cellsCenter(Cells& cells) {
  Point lo, hi;
  for (const auto& f : cells) {
    for (const auto& e : f->Edges) {
      const Point& p = e->A;
      lo = {std::min(lo.X, p.X), std::min(lo.Y, p.Y), std::min(lo.Z, p.Z)};
      hi = {std::max(hi.X, p.X), std::max(hi.Y, p.Y), std::max(hi.Z, p.Z)};
    }
  }
  Point mid = lo.Mid(hi);
  cellsMap(cells, [&](const Point& p) { return p.Sub(mid); });
}

void cellsNormalize(Cells& cells) {
  double d = 0;
  for (const auto& f : cells)
    for (const auto& e : f->Edges) d = std::max(d, std::sqrt(e->A.Dot(e->A)));
  // An empty list, all points at the origin or a NaN distance leave the cells unscaled.
  if (!(d > 0)) return;
  const double s = 1 / d;
  cellsMap(cells, [&](const Point& p) { return p.Mul(s); });
}

void cellsConify(Cells& cells) {
  cellsMap(cells, [](const Point& p) {
    // On the unit-scaled hull, z 1 gives factor 0.5, z 0 gives 1 and z -1 gives 1.5.
    double f = (1 - p.Z) / 2 + 0.5;
    return Point{p.X * f, p.Y * f, p.Z};
  });
}

void cellsSpike(Cells& cells, double v) {
  // With v 1, a point 0.5 from the z axis rises by 0.5.
  cellsMap(cells, [&](const Point& p) { return Point{p.X, p.Y, p.Z + v * std::sqrt(p.X * p.X + p.Y * p.Y)}; });
}

std::unique_ptr<gfx::Shape> SpecToShape(const Spec& spec, int detail) {
  const std::string where = "design \"" + spec.Name + "\", chunk root";
  if (!spec.Chunk) throw DesignError("design \"" + spec.Name + "\": no root chunk");
  Cells cells = cellsRemoveOverlap(chunkToCells(*spec.Chunk, detail, where));
  cellsCenter(cells);
  cellsNormalize(cells);
  if (spec.Conify) {
    cellsConify(cells);
    // Conify and spike change the extent, so centring and scaling are redone after each.
    cellsCenter(cells);
    cellsNormalize(cells);
  }
  if (spec.Spike) {
    cellsSpike(cells, 1);
    cellsCenter(cells);
    cellsNormalize(cells);
  }
  if (spec.FlipX) cellsTransform(cells, mx::RotateX(mx::Identity(), kPi));
  // FlipY turns a quarter turn about y; the other flips turn a half turn.
  if (spec.FlipY) cellsTransform(cells, mx::RotateY(mx::Identity(), kPi / 2));
  if (spec.FlipZ) cellsTransform(cells, mx::RotateZ(mx::Identity(), kPi));

  // Greebles point at faces; moving the unique_ptrs into shape->Faces keeps those faces where they
  // are.
  auto deco = std::make_shared<GreebleDeco>();
  if (spec.LineGreeble) cellsGreeble(cells, *deco, detail);
  if (spec.PointGreeble) cellsGreeble2(cells, *deco, detail);

  auto shape = std::make_unique<gfx::Shape>();
  shape->Faces = std::move(cells);
  shape->Deco = deco;
  shape->SetColors(2, 2, 3);
  shape->Calc();
  return shape;
}

}  // namespace art::ships
