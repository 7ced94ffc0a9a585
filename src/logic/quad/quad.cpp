/*
 * Builds a point quadtree over item centres. Add sends an item down to the quadrant that holds its
 * centre, and a leaf that grows past kLeafItems splits into four equal boxes and re-adds its
 * items. Queries walk only the children whose box meets the query box. FilterNear repeats that
 * walk with a doubling box and falls back to every item once the numbers stop being finite.
 * NewFromItems sizes the root to the bounding box of the centres.
 */
#include "logic/quad/quad.h"

#include <algorithm>
#include <cmath>

namespace logic::quad {

using gfx::rect::Rect;

namespace {

// Whether the half-open box q holds every point of the closed box r.
bool covers(const Rect& q, const Rect& r) {
  // The right and bottom edges of r must lie strictly inside q, because q excludes its own far
  // edges.
  return q.X <= r.X && r.X + r.W < q.X + q.W && q.Y <= r.Y && r.Y + r.H < q.Y + q.H;
}

}  // namespace

Quad::Quad(const Rect& box, int depth) : rect_(box), depth_(depth) {}

void Quad::Add(Item* item) {
  if (!leaf_) {
    // A centre on a midline goes right or down; index 0 and 1 are the top pair, 2 and 3 the bottom
    // pair.
    bool left = item->X < rect_.X + rect_.W / 2;
    bool top = item->Y < rect_.Y + rect_.H / 2;
    kids_[(top ? 0 : 2) + (left ? 0 : 1)]->Add(item);
    return;
  }
  items_.push_back(item);
  // Splits only on exceeding the limit, so 16 items stay one leaf and the 17th splits it.
  if (static_cast<int>(items_.size()) > kLeafItems) split();
}

void Quad::split() {
  // A box too small (or not finite) to halve keeps its items in one leaf.
  bool small = !(rect_.W >= kMinSize) && !(rect_.H >= kMinSize);
  // A NaN size also counts as small, since !(NaN >= x) is true.
  if (small || depth_ >= kMaxDepth || !std::isfinite(rect_.W) || !std::isfinite(rect_.H)) return;
  double hw = rect_.W / 2, hh = rect_.H / 2;
  kids_[0] = std::make_unique<Quad>(Rect{rect_.X, rect_.Y, hw, hh}, depth_ + 1);
  kids_[1] = std::make_unique<Quad>(Rect{rect_.X + hw, rect_.Y, hw, hh}, depth_ + 1);
  kids_[2] = std::make_unique<Quad>(Rect{rect_.X, rect_.Y + hh, hw, hh}, depth_ + 1);
  kids_[3] = std::make_unique<Quad>(Rect{rect_.X + hw, rect_.Y + hh, hw, hh}, depth_ + 1);
  leaf_ = false;
  std::vector<Item*> moved;
  // With leaf_ already false, the Add calls below route each moved item into the children instead
  // of back into items_.
  moved.swap(items_);
  for (Item* it : moved) Add(it);
}

void Quad::collect(const Rect& box, std::vector<Item*>& out) const {
  if (leaf_) {
    for (Item* it : items_)
      if (box.CollidePoint(gfx::rect::Point(it->X, it->Y))) out.push_back(it);
    return;
  }
  for (const auto& k : kids_)
    if (k->rect_.CollideRect(box)) k->collect(box, out);
}

void Quad::all(std::vector<Item*>& out) const {
  if (leaf_) {
    out.insert(out.end(), items_.begin(), items_.end());
    return;
  }
  for (const auto& k : kids_) k->all(out);
}

std::vector<Item*> Quad::FilterByRect(const Rect& box) const {
  std::vector<Item*> out;
  collect(box, out);
  return out;
}

std::vector<Item*> Quad::FilterNear(double x, double y, double r, int n) const {
  // Zero, negative, NaN or infinite radii start at 1.
  if (!(r > 0) || !std::isfinite(r)) r = 1;
  std::vector<Item*> out;
  for (;;) {
    Rect box{x - r, y - r, 2 * r, 2 * r};
    out.clear();
    collect(box, out);
    // An empty tree has a zero root box at the origin, which the first box covers, so it returns
    // empty at once.
    if (static_cast<int>(out.size()) >= n || covers(box, rect_)) return out;
    r *= 2;
    // Doubling ran out of range before the box covered the tree (a point or
    // tree far out of range): hand back every item.
    if (!std::isfinite(box.X) || !std::isfinite(r) || !std::isfinite(x - r) ||
        !std::isfinite(y - r) || !std::isfinite(2 * r)) {
      out.clear();
      all(out);
      return out;
    }
  }
}

std::unique_ptr<Quad> NewFromItems(const std::vector<Item*>& items) {
  // No items leaves a zero-size root at the origin.
  Rect box{0, 0, 0, 0};
  if (!items.empty()) {
    double x0 = items[0]->X, x1 = x0, y0 = items[0]->Y, y1 = y0;
    for (const Item* it : items) {
      x0 = std::min(x0, it->X);
      x1 = std::max(x1, it->X);
      y0 = std::min(y0, it->Y);
      y1 = std::max(y1, it->Y);
    }
    // The box is closed at its maximum: items at x1 or y1 lie on its far edge and still fall into
    // the bottom-right child.
    box = Rect{x0, y0, x1 - x0, y1 - y0};
  }
  auto root = std::make_unique<Quad>(box);
  for (Item* it : items) root->Add(it);
  return root;
}

}  // namespace logic::quad
