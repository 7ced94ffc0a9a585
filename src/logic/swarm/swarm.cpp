#include "logic/swarm/swarm.h"

#include <algorithm>
#include <cmath>

#include "platform/random.h"

namespace logic::swarm {

namespace {

// A list larger than this is split before its pairs are resolved.
constexpr size_t kDirect = 16;
// Past this depth a split is taken as making no progress.
constexpr int kMaxDepth = 64;

// Split lists reused from call to call, one pair per depth, so that the
// per-tick separation does not allocate once warmed up.
struct Halves {
  std::vector<Item*> low, high;
};
std::vector<Halves>& scratch() {
  static thread_local std::vector<Halves> pool;
  return pool;
}

void split(const std::vector<Item*>& items, double x0, double y0, double x1, double y1, bool alongX,
           bool highFirst, int depth) {
  if (items.size() < 2) return;
  if (items.size() <= kDirect || (x1 - x0 < 1 && y1 - y0 < 1)) {
    collide_do(items);
    return;
  }
  double lo = alongX ? x0 : y0, hi = alongX ? x1 : y1;
  double mid = (lo + hi) / 2;
  // A box that no longer halves (not finite, or too deep) makes no progress.
  if (!(mid > lo && mid < hi) || depth >= kMaxDepth) {
    collide_do(items);
    return;
  }
  auto& pool = scratch();
  if (static_cast<int>(pool.size()) <= depth) pool.resize(depth + 1);
  pool[depth].low.clear();
  pool[depth].high.clear();
  for (Item* it : items) {
    double mn = alongX ? it->TmpMinX : it->TmpMinY;
    double mx = alongX ? it->TmpMaxX : it->TmpMaxY;
    if (mn < mid) pool[depth].low.push_back(it);
    if (mx > mid) pool[depth].high.push_back(it);
  }
  // Every item straddles the middle: halving would only repeat the same
  // list twice over, so resolve it here.
  if (pool[depth].low.size() == items.size() && pool[depth].high.size() == items.size()) {
    collide_do(items);
    return;
  }
  bool nextX = (y1 - y0) < (x1 - x0);
  double lx0 = x0, ly0 = y0, lx1 = x1, ly1 = y1;  // low half
  double hx0 = x0, hy0 = y0, hx1 = x1, hy1 = y1;  // high half
  if (alongX) {
    lx1 = mid;
    hx0 = mid;
  } else {
    ly1 = mid;
    hy0 = mid;
  }
  // Deeper calls may grow the pool, so the halves leave it for the calls and
  // go back afterwards, keeping their capacity.
  std::vector<Item*> low = std::move(pool[depth].low);
  std::vector<Item*> high = std::move(pool[depth].high);
  if (highFirst) {
    split(high, hx0, hy0, hx1, hy1, nextX, true, depth + 1);
    split(low, lx0, ly0, lx1, ly1, nextX, false, depth + 1);
  } else {
    split(low, lx0, ly0, lx1, ly1, nextX, false, depth + 1);
    split(high, hx0, hy0, hx1, hy1, nextX, true, depth + 1);
  }
  auto& back = scratch();
  back[depth].low = std::move(low);
  back[depth].high = std::move(high);
}

}  // namespace

void collide_do(const std::vector<Item*>& items) {
  const int n = static_cast<int>(items.size());
  for (int i = 0; i < n - 1; i++) {
    Item* a = items[i];
    for (int j = i + 1; j < n; j++) {
      Item* b = items[j];
      double R = a->Radius + b->Radius;
      double dx = b->X - a->X, dy = b->Y - a->Y;
      double d = std::sqrt(dx * dx + dy * dy);
      if (d >= R) continue;
      if (d < 0.001) {
        double u = platform::random::Float64();
        double v = platform::random::Float64();
        a->X += (2 * u - 1) * 0.25;
        b->Y += (2 * v - 1) * 0.25;
        continue;
      }
      double wa = a->TmpWeight, wb = b->TmpWeight;
      double D = (wa + wb) * d;
      if (!(D > 0)) continue;  // two weightless circles: nothing to weigh
      double cx = (a->X * wa + b->X * wb) / (wa + wb);
      double cy = (a->Y * wa + b->Y * wb) / (wa + wb);
      a->X = cx - wb * R * dx / D;
      a->Y = cy - wb * R * dy / D;
      b->X = cx + wa * R * dx / D;
      b->Y = cy + wa * R * dy / D;
    }
  }
}

void collide_split_x0(const std::vector<Item*>& items, double x0, double y0, double x1, double y1) {
  split(items, x0, y0, x1, y1, true, true, 0);
}
void collide_split_x1(const std::vector<Item*>& items, double x0, double y0, double x1, double y1) {
  split(items, x0, y0, x1, y1, true, false, 0);
}
void collide_split_y0(const std::vector<Item*>& items, double x0, double y0, double x1, double y1) {
  split(items, x0, y0, x1, y1, false, true, 0);
}
void collide_split_y1(const std::vector<Item*>& items, double x0, double y0, double x1, double y1) {
  split(items, x0, y0, x1, y1, false, false, 0);
}

void Settle(const std::vector<Item*>& items) {
  if (items.size() < 2) return;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool first = true;
  for (Item* it : items) {
    it->TmpMinX = it->X - it->Radius;
    it->TmpMaxX = it->X + it->Radius;
    it->TmpMinY = it->Y - it->Radius;
    it->TmpMaxY = it->Y + it->Radius;
    it->TmpWeight = it->Radius * it->Radius;
    if (first) {
      x0 = it->TmpMinX, x1 = it->TmpMaxX, y0 = it->TmpMinY, y1 = it->TmpMaxY;
      first = false;
    } else {
      x0 = std::min(x0, it->TmpMinX);
      x1 = std::max(x1, it->TmpMaxX);
      y0 = std::min(y0, it->TmpMinY);
      y1 = std::max(y1, it->TmpMaxY);
    }
  }
  if (x1 - x0 > y1 - y0)
    collide_split_x0(items, x0, y0, x1, y1);
  else
    collide_split_y0(items, x0, y0, x1, y1);
}

}  // namespace logic::swarm
