#pragma once
// A point quadtree over item centres: which items lie in a box, and which lie
// near a point. Holds plain pointers; the items must outlive the tree.
#include <memory>
#include <vector>

#include "gfx/rect/rect.h"
#include "models/models.h"

namespace logic::quad {

using models::Item;

class Quad {
 public:
  // A leaf holds at most this many items before it splits.
  static constexpr int kLeafItems = 16;
  // A box smaller than this in both directions, or this deep, never splits,
  // so that many items at one point or on one line cannot recurse for ever.
  static constexpr double kMinSize = 1.0 / 1024;
  static constexpr int kMaxDepth = 48;

  explicit Quad(const gfx::rect::Rect& box, int depth = 0);

  void Add(Item* item);
  // Items whose centre lies in the half-open box, in tree order.
  std::vector<Item*> FilterByRect(const gfx::rect::Rect& box) const;
  // At least n items near (x, y): the box of half side r grows by doubling
  // until it holds n items or covers the whole tree.
  std::vector<Item*> FilterNear(double x, double y, double r, int n) const;

  bool IsLeaf() const { return leaf_; }
  const gfx::rect::Rect& Box() const { return rect_; }
  const std::vector<Item*>& Items() const { return items_; }
  // Children in the order top-left, top-right, bottom-left, bottom-right;
  // null in a leaf.
  const Quad* Child(int i) const { return kids_[i].get(); }

 private:
  void split();
  void collect(const gfx::rect::Rect& box, std::vector<Item*>& out) const;
  void all(std::vector<Item*>& out) const;

  gfx::rect::Rect rect_;
  int depth_;
  bool leaf_ = true;
  std::vector<Item*> items_;
  std::unique_ptr<Quad> kids_[4];
};

// A tree whose root box is the bounding box of the item centres.
std::unique_ptr<Quad> NewFromItems(const std::vector<Item*>& items);

}  // namespace logic::quad
