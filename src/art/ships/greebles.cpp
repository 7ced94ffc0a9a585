/*
 * Cuts four-sided faces into random panels and records them as greebles tied to their face.
 * subGreeble adds a line for each cut and recurses into the halves or quarters. subGreeble2 makes
 * the same cuts without lines and leaves a point at each panel it stops on. Each greeble points at
 * its face, so the faces must outlive the deco.
 */
#include "art/ships/greebles.h"

#include <cmath>

#include "platform/random.h"

namespace art::ships {
namespace {

struct Quad {
  gfx::Point c0, c1, c2, c3;
};

// width is the length of the midline from side c3–c0 to side c1–c2; height is that of the midline
// from c0–c1 to c2–c3.
struct Split {
  gfx::Point m01, m12, m23, m30, ctr;
  double width, height;
  explicit Split(const Quad& q)
      : m01(q.c0.Mid(q.c1)),
        m12(q.c1.Mid(q.c2)),
        m23(q.c2.Mid(q.c3)),
        m30(q.c3.Mid(q.c0)),
        ctr(m30.Mid(m12)),
        width(m30.Dist(m12)),
        height(m01.Dist(m23)) {}
};

// Scale for the size limits: detail 4 gives 1, detail 3 gives 2, detail 5 gives 0.5.
double detailFactor(int detail) { return 16.0 / std::pow(2.0, detail); }

int draw(const Random& rnd) { return static_cast<int>(rnd() & 3); }

void subGreeble(double df, const gfx::Face& c, const Quad& p, GreebleDeco& deco, const Random& rnd) {
  Split s(p);
  int r = draw(rnd);
  // Bit 1 allows the cut m01–m23, which halves width; bit 2 allows the cut m30–m12, which halves
  // height. Every cut halves a midline, so the recursion ends once both are under the limits or
  // the draw clears the bits.
  int mask = (s.width > 0.075 ? 1 : 0) + (s.height > 0.075 * df ? 2 : 0);
  int choice = mask & r;
  auto line = [&](const gfx::Point& a, const gfx::Point& b) { deco.items.push_back({a, b, 1, c.N, &c}); };
  switch (choice) {
    case 1:
      line(s.m01, s.m23);
      subGreeble(df, c, {p.c0, s.m01, s.m23, p.c3}, deco, rnd);
      subGreeble(df, c, {s.m01, p.c1, p.c2, s.m23}, deco, rnd);
      break;
    case 2:
      line(s.m30, s.m12);
      subGreeble(df, c, {p.c0, p.c1, s.m12, s.m30}, deco, rnd);
      subGreeble(df, c, {s.m30, s.m12, p.c2, p.c3}, deco, rnd);
      break;
    case 3:
      line(s.m30, s.m12);
      line(s.m01, s.m23);
      subGreeble(df, c, {p.c0, s.m01, s.ctr, s.m30}, deco, rnd);
      subGreeble(df, c, {s.m01, p.c1, s.m12, s.ctr}, deco, rnd);
      subGreeble(df, c, {s.m30, s.ctr, s.m23, p.c3}, deco, rnd);
      subGreeble(df, c, {s.ctr, s.m12, p.c2, s.m23}, deco, rnd);
      break;
    default:
      break;
  }
}

void subGreeble2(bool n, double df, const gfx::Face& c, const Quad& p, GreebleDeco& deco,
                 const Random& rnd) {
  Split s(p);
  int r = draw(rnd);
  // Example with df 1: width 0.5 and height 0.1 give can 3 and must 1, so a draw of 0 still halves
  // the width and a draw of 2 cuts both ways.
  double low = 0.0375 * df, high = 0.3 * df;
  int can = (s.width > low ? 1 : 0) + (s.height > low ? 2 : 0);
  int must = (s.width > high ? 1 : 0) + (s.height > high ? 2 : 0);
  int choice = (r | must) & can;
  // At the top a quad too small to cut gets no point; deeper down, a stop leaves a point at c0.
  if (n && can == 0) return;
  switch (choice) {
    case 1:
      subGreeble2(false, df, c, {p.c0, s.m01, s.m23, p.c3}, deco, rnd);
      subGreeble2(false, df, c, {s.m01, p.c1, p.c2, s.m23}, deco, rnd);
      break;
    case 2:
      subGreeble2(false, df, c, {p.c0, p.c1, s.m12, s.m30}, deco, rnd);
      subGreeble2(false, df, c, {s.m30, s.m12, p.c2, p.c3}, deco, rnd);
      break;
    case 3:
      subGreeble2(false, df, c, {p.c0, s.m01, s.ctr, s.m30}, deco, rnd);
      subGreeble2(false, df, c, {s.m01, p.c1, s.m12, s.ctr}, deco, rnd);
      subGreeble2(false, df, c, {s.m30, s.ctr, s.m23, p.c3}, deco, rnd);
      subGreeble2(false, df, c, {s.ctr, s.m12, p.c2, s.m23}, deco, rnd);
      break;
    default:
      deco.items.push_back({p.c0, p.c0, 4, c.N, &c});
      break;
  }
}

// Needs four edges; both callers pass only faces with exactly four.
Quad corners(const gfx::Face& f) {
  return {f.Edges[0]->A, f.Edges[1]->A, f.Edges[2]->A, f.Edges[3]->A};
}

}  // namespace

int64_t random() { return platform::random::Intn(4); }

void cellsGreeble(const Cells& cells, GreebleDeco& deco, int detail, const Random& rnd) {
  double df = detailFactor(detail);
  for (const auto& f : cells)
    if (f->Edges.size() == 4) subGreeble(df, *f, corners(*f), deco, rnd);
}

void cellsGreeble2(const Cells& cells, GreebleDeco& deco, int detail, const Random& rnd) {
  double df = detailFactor(detail);
  for (const auto& f : cells)
    if (f->Edges.size() == 4) subGreeble2(true, df, *f, corners(*f), deco, rnd);
}

void GreebleDeco::Draw(const std::vector<int64_t>& palette) {
  for (const Greeble& g : items) {
    if (!g.face->Visible || !gfx::InPalette(palette, g.color)) continue;
    gfx::ZLine3D(palette[static_cast<size_t>(g.color)], g.a, g.b, g.faceN);
  }
}

}  // namespace art::ships
