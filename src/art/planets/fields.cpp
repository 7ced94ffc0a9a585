#include "art/planets/fields.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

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

double osnF(double x, double y, double z, int n) { return OctaveSum(x, y, z, n).finish(); }

OctaveSum::OctaveSum(double x, double y, double z, int n) : x_(x), y_(y), z_(z), left_(n), noise_(&current()) {
  for (double w = 1; n > 0; n--, w *= 0.5) left_weight_ += w;
  reach_ = kReach * left_weight_;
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
// the other vertex. The first entry of each key sits in an open-addressed
// table (lookups only, so its order never shows); entries of one key are
// chained through `next`.
class SwirlTable {
 public:
  struct Entry {
    gfx::Point from, to;
    int next;
  };

  explicit SwirlTable(size_t points) {
    while ((size_t{1} << bits_) < points + points / 2) bits_++;
    slots_.assign(size_t{1} << bits_, Slot{0, -1, false});
    entries_.reserve(points);
  }

  // The head of the chain of key k, to be set by add when there is none.
  int& head(uint32_t k) {
    const size_t mask = slots_.size() - 1;
    size_t i = static_cast<size_t>((k * uint64_t{0x9e3779b97f4a7c15}) >> (64 - bits_));
    while (slots_[i].used && slots_[i].key != k) i = (i + 1) & mask;
    if (!slots_[i].used) {
      // Kept at most two thirds full.
      if (++used_ * 3 > slots_.size() * 2) {
        grow();
        return head(k);
      }
      slots_[i] = {k, -1, true};
    }
    return slots_[i].head;
  }
  const Entry& entry(int i) const { return entries_[static_cast<size_t>(i)]; }
  int add(const Entry& e) {
    entries_.push_back(e);
    return static_cast<int>(entries_.size()) - 1;
  }

 private:
  struct Slot {
    uint32_t key;
    int head;
    bool used;
  };
  void grow() {
    std::vector<Slot> old = std::move(slots_);
    bits_++;
    slots_.assign(size_t{1} << bits_, Slot{0, -1, false});
    used_ = 0;
    for (const Slot& s : old)
      if (s.used) head(s.key) = s.head;
  }
  int bits_ = 4;
  size_t used_ = 0;
  std::vector<Slot> slots_;
  std::vector<Entry> entries_;
};

void doSwirl(double mag, SwirlTable& table, gfx::Point& p) {
  constexpr double kSame = 1e-4;  // well inside the spacing of sphere vertices
  int& head = table.head(p.Key());
  for (int i = head; i >= 0; i = table.entry(i).next) {
    const SwirlTable::Entry& e = table.entry(i);
    if (std::abs(e.from.X - p.X) < kSame && std::abs(e.from.Y - p.Y) < kSame &&
        std::abs(e.from.Z - p.Z) < kSame) {
      p = e.to;
      return;
    }
  }
  gfx::Point q = gfx::matrix::Coords(gfx::matrix::RotateY(gfx::matrix::Identity(), -p.Y * mag), p);
  double len = std::sqrt(q.Dot(q));
  if (len > 0) q = q.Mul(1 / len);
  head = table.add({p, q, head});
  p = q;
}

}  // namespace

void cellsSwirl(gfx::Shape& s, double mag) {
  // Every vertex of a closed mesh is shared by three or more faces.
  size_t edges = 0;
  for (auto& f : s.Faces) edges += f->Edges.size();
  SwirlTable table(edges / 2 + 16);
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
      bool hide = twin ? twin->OverrideColor == -2 : !OctaveSum(e->A.Mid(e->B).Mul(8), 3).above(0, true);
      if (hide) e->OverrideColor = -2;
    }
  }
  for (size_t i = 0; i < s.Faces.size(); i++) s.Faces[i]->Tmp = savedTmp[i];
}

void addRiversGradient(gfx::Shape& s) {
  markRivers(s);
  s.Calc();
}

void markRivers(gfx::Shape& s) {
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
}

}  // namespace art::planets
