#include "gfx/shape.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <vector>

#include "gfx/keytable.h"
#include "gfx/matrix/matrix.h"

namespace gfx {

uint32_t EdgeKey(uint32_t ka, uint32_t kb) {
  uint32_t lo = ka < kb ? ka : kb;
  uint32_t hi = ka < kb ? kb : ka;
  return point::Xorshift(lo) ^ hi;
}

uint32_t Edge::calcKey() const { return EdgeKey(A.Key(), B.Key()); }

Edge& Face::AddEdge(const Point& a, const Point& b) {
  Edges.push_back(std::make_unique<Edge>(a, b));
  return *Edges.back();
}

namespace {

// Per-edge point keys of the face being calculated; kept between calls so
// that building a mesh does not allocate for them.
std::vector<uint32_t>& keyScratch() {
  static std::vector<uint32_t> keys;
  return keys;
}

// Centre and fan of f; with edgeKeys also every edge's key. Each point key is
// worked out once where it can be: an edge that ends exactly where another
// one starts (in a closed loop, the next) takes that start's key, since equal
// coordinates always give equal keys.
void calcFace(Face& f, bool edgeKeys) {
  Point sum;
  for (const auto& e : f.Edges) sum = sum.Add(e->A);
  const size_t n = f.Edges.size();
  f.Center = n == 0 ? Point{} : sum.Div(static_cast<double>(n));
  f.centerKey = f.Center.Key();

  f.tris.clear();
  if (n == 0) return;
  std::vector<uint32_t>& keys = keyScratch();
  keys.resize(2 * n);  // start keys, then end keys
  for (size_t i = 0; i < n; i++) keys[i] = f.Edges[i]->A.Key();
  for (size_t i = 0; i < n; i++) {
    const Point& b = f.Edges[i]->B;
    size_t j = i + 1 == n ? 0 : i + 1;
    // Edges out of loop order (the hexasphere's) still end at some start.
    for (size_t tries = 0; tries < n && !(b == f.Edges[j]->A); tries++) j = j + 1 == n ? 0 : j + 1;
    keys[n + i] = b == f.Edges[j]->A ? keys[j] : b.Key();
  }
  if (edgeKeys) {
    for (size_t i = 0; i < n; i++) f.Edges[i]->key = EdgeKey(keys[i], keys[n + i]);
  }
  f.tris.reserve(n - 1);
  const Point& c = f.Edges[0]->A;
  const uint32_t ck = keys[0];
  for (size_t i = 1; i < n; i++) {
    const Edge& e = *f.Edges[i];
    if (keys[n + i] != ck) f.tris.push_back({&e.A, &e.B, &c});
  }
}

}  // namespace

void Face::Calc() { calcFace(*this, false); }

uint32_t Face::Key() const { return Center.Key(); }

std::unique_ptr<Face> FaceFromPoints(const std::vector<Point>& ps) {
  size_t n = ps.size();
  if (n < 3) throw std::invalid_argument("not enough points");
  auto f = std::make_unique<Face>();
  f->Edges.reserve(n);
  for (size_t i = 0; i < n; i++) f->AddEdge(ps[i], ps[(i + 1) % n]);
  f->Calc();
  if (f->tris.empty()) throw std::invalid_argument("something is wrong");
  return f;
}

void Shape::Calc() {
  // The edge keys come with the faces' own points, so calcNeighbors need not
  // hash every point again.
  for (auto& f : Faces) calcFace(*f, true);
  calcNeighbors();
  calcColors();
  calcPoints();
}

namespace {

// The first edge seen with each key; the table holds indices into `firsts`.
// Kept between calls so that Calc does not allocate for them.
struct EdgeN {
  Face* face;
  Edge* edge;
};

struct EdgeTable {
  KeyTable slots;
  std::vector<EdgeN> firsts;
};

EdgeTable& edgeTable() {
  static EdgeTable table;
  return table;
}

}  // namespace

void Shape::calcNeighbors() {
  size_t edges = 0;
  for (auto& f : Faces) {
    edges += f->Edges.size();
    for (auto& e : f->Edges) e->Neighbor = nullptr;
  }

  EdgeTable& table = edgeTable();
  table.slots.Reset(edges);
  table.firsts.clear();
  for (auto& f : Faces) {
    for (auto& e : f->Edges) {
      int first = table.slots.FindOrAdd(e->key, static_cast<int>(table.firsts.size()));
      if (first >= 0) {
        const EdgeN& n = table.firsts[static_cast<size_t>(first)];
        n.edge->Neighbor = f.get();
        e->Neighbor = n.face;
      } else {
        table.firsts.push_back({f.get(), e.get()});
      }
    }
  }

  // The empty face has no edges and is never visible, so one serves every
  // run of Calc and no edge is left pointing at a freed face.
  if (!empty_) empty_ = std::make_unique<Face>();
  int good = 0, bad = 0;
  for (auto& f : Faces) {
    for (auto& e : f->Edges) {
      if (e->Neighbor) {
        good++;
      } else {
        e->Neighbor = empty_.get();
        bad++;
      }
    }
  }
  if (bad > 0) std::printf("goodbad %d %d\n", good, bad);
}

void Shape::calcColors() {
  for (auto& f : Faces) {
    for (auto& e : f->Edges) {
      const Face& n = *e->Neighbor;
      e->color = f->CellColor;
      e->horizonColor = f->HorizonColor;
      if (f->Value < n.Value) {
        e->color = n.RegionColor == -1 ? n.Value : n.RegionColor;
        e->horizonColor = n.HorizonColor == -1 ? n.Value : n.HorizonColor;
      } else if (n.Value < f->Value) {
        e->color = f->RegionColor;
      }
      if (e->OverrideColor != 0) e->color = e->OverrideColor;
      if (e->color == -1) e->color = f->Value;
      if (e->horizonColor == -1) e->horizonColor = f->Value;
    }
  }
}

void Shape::SetFaceN(int64_t n) {
  for (auto& f : Faces) f->N = n;
}

void Shape::SetColors(int cell, int region, int horizon) {
  for (auto& f : Faces) {
    f->CellColor = cell;
    f->RegionColor = region;
    f->HorizonColor = horizon;
  }
}

void Shape::UpdateVisible() {
  if (Transparent) {
    for (auto& f : Faces) f->Visible = true;
    return;
  }
  const matrix::Matrix& m = Top();
  for (auto& f : Faces) {
    // A face without triangles has no side to show.
    f->Visible = !f->tris.empty() && matrix::TriVisible(m, *f->tris[0].A, *f->tris[0].B, *f->tris[0].C);
  }
}

namespace {

struct PointTable {
  KeyTable slots;
  std::vector<const Point*> firsts;
};

PointTable& pointTable() {
  static PointTable table;
  return table;
}

// A hash of the exact bits: Point::Key rounds, so near points would share it.
uint32_t bitsKey(const Point& p) {
  uint64_t h = std::bit_cast<uint64_t>(p.X) * 0x9e3779b97f4a7c15u;
  h = (h ^ (h >> 29) ^ std::bit_cast<uint64_t>(p.Y)) * 0xbf58476d1ce4e5b9u;
  h = (h ^ (h >> 31) ^ std::bit_cast<uint64_t>(p.Z)) * 0x94d049bb133111ebu;
  return static_cast<uint32_t>(h ^ (h >> 32));
}

bool sameBits(const Point& a, const Point& b) {
  return std::bit_cast<uint64_t>(a.X) == std::bit_cast<uint64_t>(b.X) &&
         std::bit_cast<uint64_t>(a.Y) == std::bit_cast<uint64_t>(b.Y) &&
         std::bit_cast<uint64_t>(a.Z) == std::bit_cast<uint64_t>(b.Z);
}

}  // namespace

void Shape::calcPoints() {
  flat_ = false;
  flatFaces_.clear();
  flatEdges_.clear();
  flatTris_.clear();
  points_.clear();
  size_t ends = 0;
  for (auto& f : Faces) ends += 2 * f->Edges.size();
  PointTable& table = pointTable();
  table.slots.Reset(ends);
  table.firsts.clear();
  auto number = [&](const Point& p) {
    int32_t n = static_cast<int32_t>(table.firsts.size());
    int first = table.slots.FindOrAdd(bitsKey(p), n);
    // Equal hashes of unequal points (rare): the later one gets its own number.
    if (first >= 0 && sameBits(*table.firsts[static_cast<size_t>(first)], p)) return static_cast<int32_t>(first);
    table.firsts.push_back(&p);
    return n;
  };
  std::map<const Face*, int32_t> faceN;
  for (size_t i = 0; i < Faces.size(); i++) faceN[Faces[i].get()] = static_cast<int32_t>(i);
  bool complete = true;
  for (auto& f : Faces) {
    FlatFace ff{f.get(), static_cast<int32_t>(flatEdges_.size()), static_cast<int32_t>(f->Edges.size()),
                static_cast<int32_t>(flatTris_.size() / 3), static_cast<int32_t>(f->tris.size())};
    for (auto& e : f->Edges) {
      e->NA = number(e->A);
      e->NB = number(e->B);
      FlatEdge fe{e.get(), e->NA, e->NB, -1, false};
      auto n = faceN.find(e->Neighbor);
      if (n != faceN.end()) {
        fe.neighbor = n->second;
        fe.neighborDraws = f->centerKey < e->Neighbor->centerKey;
      }
      flatEdges_.push_back(fe);
    }
    // Fan triangles point at their face's own edge ends.
    for (Tri& t : f->tris) {
      t.NA = t.NB = t.NC = -1;
      for (const auto& e : f->Edges) {
        if (t.A == &e->A) t.NA = e->NA;
        if (t.B == &e->B) t.NB = e->NB;
      }
      if (!f->Edges.empty() && t.C == &f->Edges[0]->A) t.NC = f->Edges[0]->NA;
      complete = complete && t.NA >= 0 && t.NB >= 0 && t.NC >= 0;
      flatTris_.insert(flatTris_.end(), {t.NA, t.NB, t.NC});
    }
    flatFaces_.push_back(ff);
  }
  points_.reserve(table.firsts.size());
  reach_ = {};
  for (const Point* p : table.firsts) {
    points_.push_back(*p);
    reach_.Along = std::max(reach_.Along, std::abs(p->X));
    reach_.Around = std::max(reach_.Around, std::hypot(p->Y, p->Z));
  }
  projected_.resize(points_.size());
  visible_.resize(Faces.size());
  faceN_.resize(Faces.size());
  flat_ = complete;
}

bool Shape::drawFlat() {
  if (!flat_ || flatFaces_.size() != Faces.size()) return false;
  const matrix::Matrix& m = Top();
  for (size_t i = 0; i < points_.size(); i++) projected_[i] = matrix::PerspectiveCoords(m, points_[i]);
  auto P = [&](int32_t n) -> const Point& { return projected_[static_cast<size_t>(n)]; };
  // Culling comes first and queues nothing, so a table found stale on the
  // way (a face added or changed in size since Calc) can still give way to
  // the plain walk. Faces and edges are separate heap blocks: each is fetched
  // a few steps ahead, and a face's group is read while it is at hand.
  constexpr size_t kAhead = 8;
  const size_t nf = flatFaces_.size();
  for (size_t i = 0; i < nf; i++) {
    if (i + kAhead < nf) __builtin_prefetch(Faces[i + kAhead].get());
    const FlatFace& ff = flatFaces_[i];
    const Face* f = Faces[i].get();
    if (ff.face != f || static_cast<size_t>(ff.edges) != f->Edges.size() ||
        static_cast<size_t>(ff.tris) != f->tris.size())
      return false;
    bool v = Transparent;
    if (!v && ff.tris > 0) {
      const int32_t* t = &flatTris_[3 * static_cast<size_t>(ff.firstTri)];
      v = matrix::ProjectedTriVisible(P(t[0]), P(t[1]), P(t[2]));
    }
    visible_[i] = v;
    faceN_[i] = f->N;
    ff.face->Visible = v;
  }
  const size_t ne = flatEdges_.size();
  for (size_t i = 0; i < nf; i++) {
    if (!visible_[i]) continue;
    const FlatFace& ff = flatFaces_[i];
    const int64_t faceN = faceN_[i];
    for (int32_t k = ff.firstEdge; k < ff.firstEdge + ff.edges; k++) {
      const auto ku = static_cast<size_t>(k);
      if (ku + kAhead < ne) __builtin_prefetch(&flatEdges_[ku + kAhead].edge->color);
      const FlatEdge& e = flatEdges_[ku];
      bool nVisible = e.neighbor >= 0 && visible_[static_cast<size_t>(e.neighbor)];
      if (nVisible && e.neighborDraws) continue;
      // Colours are read from the edge: callers may set them after Calc.
      int index = nVisible ? e.edge->color : e.edge->horizonColor;
      if (InPalette(Palette, index)) ZLineProjected(Palette[static_cast<size_t>(index)], P(e.a), P(e.b), faceN);
    }
    if (!Transparent)
      for (int32_t k = ff.firstTri; k < ff.firstTri + ff.tris; k++) {
        const int32_t* t = &flatTris_[3 * static_cast<size_t>(k)];
        ZTriProjected(P(t[0]), P(t[1]), P(t[2]), faceN);
      }
  }
  return true;
}

void Shape::drawEachUse() {
  UpdateVisible();
  for (const auto& fp : Faces) {
    const Face& f = *fp;
    if (!f.Visible) continue;
    for (const auto& ep : f.Edges) {
      const Edge& e = *ep;
      // Drawn before Calc, an edge has no neighbour yet: treat it as unmatched.
      bool nVisible = e.Neighbor && e.Neighbor->Visible;
      if (nVisible && f.centerKey < e.Neighbor->centerKey) continue;  // the neighbour draws it
      int index = nVisible ? e.color : e.horizonColor;
      if (InPalette(Palette, index)) ZLine3D(Palette[static_cast<size_t>(index)], e.A, e.B, f.N);
    }
    if (!Transparent)
      for (const Tri& t : f.tris) ZTri3D(t, f.N);
  }
}

void Shape::Draw() {
  if (!drawFlat()) drawEachUse();
  if (Deco) Deco->Draw(Palette);
}

}  // namespace gfx
