#include "logic/quad/quad.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using logic::quad::Item;
using logic::quad::NewFromItems;
using logic::quad::Quad;

struct Field {
  std::vector<std::unique_ptr<Item>> owned;
  std::vector<Item*> items;
  Item* add(double x, double y) {
    owned.push_back(std::make_unique<Item>());
    owned.back()->X = x;
    owned.back()->Y = y;
    owned.back()->N = static_cast<int64_t>(owned.size());
    items.push_back(owned.back().get());
    return items.back();
  }
};

bool has(const std::vector<Item*>& v, const Item* it) {
  return std::find(v.begin(), v.end(), it) != v.end();
}

TEST(Quad, SixteenItemsStayOneLeafSeventeenSplit) {
  Field f;
  for (int i = 0; i < 16; i++) f.add(i % 4 * 10, i / 4 * 10);
  auto t16 = NewFromItems(f.items);
  EXPECT_TRUE(t16->IsLeaf());
  EXPECT_EQ(t16->Items().size(), 16u);

  f.add(35, 35);
  auto t17 = NewFromItems(f.items);
  ASSERT_FALSE(t17->IsLeaf());
  EXPECT_TRUE(t17->Items().empty());
  size_t total = 0;
  for (int k = 0; k < 4; k++) {
    ASSERT_NE(t17->Child(k), nullptr);
    EXPECT_TRUE(t17->Child(k)->IsLeaf());
    total += t17->Child(k)->Items().size();
  }
  EXPECT_EQ(total, 17u);
  // Top children take the smaller y, left ones the smaller x: (0, 0) is top-left,
  // and the box's far corner (35, 35) bottom-right.
  EXPECT_TRUE(has(t17->Child(0)->Items(), f.items[0]));
  EXPECT_TRUE(has(t17->Child(3)->Items(), f.items[16]));
  EXPECT_EQ(t17->Child(1)->Box().X, 17.5);
  EXPECT_EQ(t17->Child(1)->Box().Y, 0);
  // Queries gather the children in the order top-left, top-right,
  // bottom-left, bottom-right, each leaf in the order of adding.
  std::vector<Item*> order;
  for (int k = 0; k < 4; k++)
    order.insert(order.end(), t17->Child(k)->Items().begin(), t17->Child(k)->Items().end());
  EXPECT_EQ(t17->FilterByRect({-1, -1, 40, 40}), order);
}

TEST(Quad, FilterByRectIsHalfOpen) {
  Field f;
  for (int i = 0; i < 40; i++) f.add(i, i % 7);  // deep enough to split
  Item* target = f.items[15];                    // (15, 1)
  auto t = NewFromItems(f.items);
  ASSERT_FALSE(t->IsLeaf());
  // The right and upper edges lie outside, the left and lower ones inside.
  EXPECT_FALSE(has(t->FilterByRect({5, 0, 10, 10}), target));
  EXPECT_TRUE(has(t->FilterByRect({15, 0, 10, 10}), target));
  EXPECT_FALSE(has(t->FilterByRect({10, -5, 10, 6}), target));
  EXPECT_TRUE(has(t->FilterByRect({10, 1, 10, 6}), target));
  // Whatever the query, the result is exactly the items inside it.
  auto got = t->FilterByRect({5, 2, 12.5, 3});
  size_t want = 0;
  for (Item* it : f.items)
    if (it->X >= 5 && it->X < 17.5 && it->Y >= 2 && it->Y < 5) {
      want++;
      EXPECT_TRUE(has(got, it));
    }
  EXPECT_EQ(got.size(), want);
}

TEST(Quad, FilterNearGrowsUntilItHasEnough) {
  Field f;
  Item* lone = f.add(0, 0);
  for (int i = 0; i < 30; i++) f.add(1000 + i * 3, 1000 + (i % 5) * 3);
  auto t = NewFromItems(f.items);
  // r 10 holds only the lone item; doubling reaches the cluster at 1280.
  auto got = t->FilterNear(0, 0, 10, 6);
  EXPECT_GE(got.size(), 6u);
  EXPECT_TRUE(has(got, lone));
  auto box = t->FilterByRect({-1280, -1280, 2560, 2560});
  EXPECT_EQ(got.size(), box.size());
  for (Item* it : box) EXPECT_TRUE(has(got, it));
  EXPECT_EQ(t->FilterNear(0, 0, 10, 1), std::vector<Item*>{lone});
}

TEST(Quad, CoincidentAndCollinearItemsNeverRecurseForEver) {
  Field one;
  for (int i = 0; i < 500; i++) one.add(7, 7);
  auto t = NewFromItems(one.items);
  EXPECT_EQ(t->FilterByRect({0, 0, 10, 10}).size(), 500u);
  // Asking for more items than exist stops once the box covers the tree.
  EXPECT_EQ(t->FilterNear(7, 7, 1, 600).size(), 500u);

  Field line;
  for (int i = 0; i < 300; i++) line.add(i % 3 == 0 ? 5 : i * 0.5, 5);
  auto l = NewFromItems(line.items);
  EXPECT_EQ(l->FilterByRect({-1, 0, 1000, 10}).size(), 300u);
  EXPECT_EQ(l->FilterNear(0, 5, 1, 1000).size(), 300u);

  // An empty tree and a zero radius end too.
  Field none;
  EXPECT_TRUE(NewFromItems(none.items)->FilterNear(0, 0, 0, 3).empty());
}

}  // namespace
