#include "art/planets/fields.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <memory>

#include "gfx/matrix/matrix.h"
#include "platform/noise.h"

namespace art::planets {
namespace {

platform::noise::OpenSimplex& current() {
  static platform::noise::OpenSimplex n(0);
  return n;
}

}  // namespace

void nextNoise(RNG& rng) { current() = platform::noise::OpenSimplex(rng.Int()); }

double noiseAt(double x, double y, double z) { return current().Normalized(x, y, z); }

double osnF(double x, double y, double z, int n) {
  const platform::noise::OpenSimplex& noise = current();
  double sum = 0, div = 1;
  for (int i = 0; i < n; i++) {
    double v = noise.Normalized(x, y, z);
    sum += (v - 0.5) * 2 / div;
    x *= 2;
    y *= 2;
    z *= 2;
    div *= 2;
  }
  return sum;
}

double osnF(const gfx::Point& p, int n) { return osnF(p.X, p.Y, p.Z, n); }

void cellsSimplex(gfx::Shape& s, int value, double detail, int its, double cutoff) {
  for (auto& f : s.Faces) f->Value = osnF(f->Center.Mul(detail), its) > cutoff ? value : 0;
}

void cellsSimplexSwirl(gfx::Shape& s, double spin, double detail, int its, double cutoff) {
  for (auto& f : s.Faces) {
    const gfx::Point& c = f->Center;
    gfx::Point p = gfx::matrix::Coords(gfx::matrix::RotateY(gfx::matrix::Identity(), c.Y * spin), c);
    f->Value = osnF(p.Mul(detail), its) > cutoff ? 1 : 0;
  }
}

void cellsSimplexStarts(gfx::Shape& s, double detail, int values) {
  for (auto& f : s.Faces) {
    const gfx::Point& c = f->Center;
    double best = -1;
    int choice = 0;
    for (int i = 1; i <= values; i++) {
      double sh = 2.0 * i;
      double v = osnF((c.X + sh) * detail, (c.Y + sh) * detail, (c.Z + sh) * detail, 1);
      if (v > best) {
        best = v;
        choice = i;
      }
    }
    f->Value = choice;
  }
}

void cellsSimplexLayers(gfx::Shape& s, const std::vector<int>& values, double detail, int its) {
  if (values.empty()) return;
  std::vector<int> vals;
  vals.reserve(values.size() + 2);
  vals.push_back(values.front());
  vals.insert(vals.end(), values.begin(), values.end());
  vals.push_back(values.back());
  const double L = static_cast<double>(vals.size());
  for (auto& f : s.Faces) {
    double v = std::clamp(osnF(f->Center.Mul(detail), its), -1.0, 0.999);
    auto idx = static_cast<size_t>(L * (v + 1) * 0.5);
    f->Value = vals[std::min(idx, vals.size() - 1)];
  }
}

void cellsRemoveGaps(gfx::Shape& s, int target) {
  // Every face reads the values as they stood before the step. They are kept
  // per face rather than per centre key, so two faces whose keys collide
  // never see each other's value; the empty face beyond an unmatched edge
  // reads as 0.
  std::vector<int> next;
  next.reserve(s.Faces.size());
  for (auto& f : s.Faces) {
    int old = f->Value, count = 0, largest = old;
    for (auto& e : f->Edges) {
      int nv = e->Neighbor ? e->Neighbor->Value : 0;
      if (nv > old) {
        count++;
        largest = std::max(largest, nv);
      }
    }
    next.push_back(count >= target ? largest : old);
  }
  for (size_t i = 0; i < s.Faces.size(); i++) s.Faces[i]->Value = next[i];
}

namespace {

// Swirl results by the key of the starting position. A key is shared by
// positions that meet up to rounding, which must move together; a colliding
// key of a distant position gets its own entry instead of being snapped onto
// the other vertex. Entries of one key are chained through `next`.
struct SwirlTable {
  struct Entry {
    gfx::Point from, to;
    int next;
  };
  std::unordered_map<uint32_t, int> head;
  std::vector<Entry> entries;
};

void doSwirl(double mag, SwirlTable& table, gfx::Point& p) {
  constexpr double kSame = 1e-4;  // well inside the spacing of sphere vertices
  auto [it, fresh] = table.head.try_emplace(p.Key(), -1);
  for (int i = it->second; i >= 0; i = table.entries[static_cast<size_t>(i)].next) {
    const SwirlTable::Entry& e = table.entries[static_cast<size_t>(i)];
    if (std::abs(e.from.X - p.X) < kSame && std::abs(e.from.Y - p.Y) < kSame &&
        std::abs(e.from.Z - p.Z) < kSame) {
      p = e.to;
      return;
    }
  }
  gfx::Point q = gfx::matrix::Coords(gfx::matrix::RotateY(gfx::matrix::Identity(), -p.Y * mag), p);
  double len = std::sqrt(q.Dot(q));
  if (len > 0) q = q.Mul(1 / len);
  table.entries.push_back({p, q, it->second});
  it->second = static_cast<int>(table.entries.size()) - 1;
  p = q;
}

}  // namespace

void cellsSwirl(gfx::Shape& s, double mag) {
  SwirlTable table;
  table.head.reserve(s.Faces.size() * 2);
  table.entries.reserve(s.Faces.size() * 2);
  for (auto& f : s.Faces) {
    for (auto& e : f->Edges) {
      doSwirl(mag, table, e->A);
      doSwirl(mag, table, e->B);
    }
  }
}

void removeEdges(gfx::Shape& s) {
  // An edge shared by two faces takes the result of its twin when the face
  // across was tested first: one noise sum per edge, and both sides agree.
  // Tmp holds the face's position meanwhile and is restored after.
  std::vector<int> savedTmp;
  savedTmp.reserve(s.Faces.size());
  for (size_t i = 0; i < s.Faces.size(); i++) {
    savedTmp.push_back(s.Faces[i]->Tmp);
    s.Faces[i]->Tmp = static_cast<int>(i);
  }
  for (size_t i = 0; i < s.Faces.size(); i++) {
    gfx::Face* f = s.Faces[i].get();
    for (auto& e : f->Edges) {
      const gfx::Face* n = e->Neighbor;
      const gfx::Edge* twin = nullptr;
      if (n && !n->Edges.empty() && n->Tmp < static_cast<int>(i)) {
        for (const auto& t : n->Edges) {
          if (t->Neighbor == f && t->key == e->key) {
            twin = t.get();
            break;
          }
        }
      }
      bool hide = twin ? twin->OverrideColor == -2 : osnF(e->A.Mid(e->B).Mul(8), 3) < 0;
      if (hide) e->OverrideColor = -2;
    }
  }
  for (size_t i = 0; i < s.Faces.size(); i++) s.Faces[i]->Tmp = savedTmp[i];
}

void addRiversGradient(gfx::Shape& s) {
  for (auto& f : s.Faces) f->Tmp = f->Value;
  cellsSimplexLayers(s, {1, 1, 2, 3, 4}, 1, 2);
  for (auto& f : s.Faces) {
    f->RegionColor = 0;
    int lv = f->Value;
    if (lv == 1) continue;
    f->Value = 1;
    for (auto& e : f->Edges) {
      int nTmp = e->Neighbor ? e->Neighbor->Tmp : 0;
      if (nTmp != f->Tmp) {
        e->OverrideColor = lv;
        f->Value = 2;
      }
    }
  }
  s.Calc();
}

}  // namespace art::planets
