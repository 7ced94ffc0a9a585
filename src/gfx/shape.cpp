#include "gfx/shape.h"

#include <cstdio>
#include <map>
#include <stdexcept>

#include "gfx/matrix/matrix.h"

namespace gfx {

uint32_t Edge::calcKey() const {
  uint32_t ka = A.Key(), kb = B.Key();
  uint32_t lo = ka < kb ? ka : kb;
  uint32_t hi = ka < kb ? kb : ka;
  return point::Xorshift(lo) ^ hi;
}

Edge& Face::AddEdge(const Point& a, const Point& b) {
  Edges.push_back(std::make_unique<Edge>(a, b));
  return *Edges.back();
}

void Face::Calc() {
  Point sum;
  for (const auto& e : Edges) sum = sum.Add(e->A);
  Center = Edges.empty() ? Point{} : sum.Mul(1.0 / static_cast<double>(Edges.size()));
  centerKey = Center.Key();

  tris.clear();
  if (Edges.empty()) return;
  const Point& c = Edges[0]->A;
  uint32_t ck = c.Key();
  for (size_t i = 1; i < Edges.size(); i++) {
    const Edge& e = *Edges[i];
    if (e.B.Key() != ck) tris.push_back({&e.A, &e.B, &c});
  }
}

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
  for (auto& f : Faces) f->Calc();
  calcNeighbors();
  calcColors();
}

void Shape::calcNeighbors() {
  struct EdgeN {
    Face* face;
    Edge* edge;
  };
  for (auto& f : Faces)
    for (auto& e : f->Edges) e->Neighbor = nullptr;

  std::map<uint32_t, EdgeN> table;
  for (auto& f : Faces) {
    for (auto& e : f->Edges) {
      e->key = e->calcKey();
      auto [it, fresh] = table.try_emplace(e->key, EdgeN{f.get(), e.get()});
      if (!fresh) {
        it->second.edge->Neighbor = f.get();
        e->Neighbor = it->second.face;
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

void Shape::Draw() {
  UpdateVisible();
  const int64_t colors = static_cast<int64_t>(Palette.size());
  for (const auto& fp : Faces) {
    const Face& f = *fp;
    if (!f.Visible) continue;
    for (const auto& ep : f.Edges) {
      const Edge& e = *ep;
      // Drawn before Calc, an edge has no neighbour yet: treat it as unmatched.
      bool nVisible = e.Neighbor && e.Neighbor->Visible;
      if (nVisible && f.centerKey < e.Neighbor->centerKey) continue;  // the neighbour draws it
      int index = nVisible ? e.color : e.horizonColor;
      if (index > 0 && index < colors) ZLine3D(Palette[index], e.A, e.B, f.N);
    }
    if (!Transparent)
      for (const Tri& t : f.tris) ZTri3D(t, f.N);
  }
  if (Deco) Deco->Draw(Palette);
}

}  // namespace gfx
