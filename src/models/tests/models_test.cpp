/*
 * Unit tests for the game model: how Game numbers, seeds, looks up and queues items and actions,
 * and what Item's helpers return. Each test builds its own game with NewGame and fresh items from
 * item(). The only state the tests share is the random source, which the seeding tests reset with
 * platform::random::Seed before they read from it.
 */
#include "models/models.h"

#include <gtest/gtest.h>

#include "platform/random.h"

namespace {

using models::Item;
using models::ItemP;

ItemP item() { return std::make_shared<Item>(); }

TEST(Game, AddNumbersFromOneAndNeverReuses) {
  auto g = models::NewGame();
  EXPECT_EQ(g->Add(item()), 1);
  EXPECT_EQ(g->Add(item()), 2);
  g->Del(2);
  g->Del(1);
  // AutoN is still 2 after both deletions, so Add steps to 3: numbers freed by Del are never
  // handed out again.
  EXPECT_EQ(g->Add(item()), 3);
  EXPECT_EQ(g->AutoN, 3);
  ASSERT_NE(g->Get(3), nullptr);
  EXPECT_EQ(g->Get(3)->N, 3);
}

TEST(Game, AddSkipsNumbersAlreadyTaken) {
  // A save whose AutoN lags behind its items must not lose one to Add.
  auto g = models::NewGame();
  auto old = item();
  old->Name = "kept";
  g->Items[2] = old;
  // AutoN goes from 0 to 1, which is free; the next Add steps to 2, finds "kept" there, and moves
  // on to 3.
  EXPECT_EQ(g->Add(item()), 1);
  EXPECT_EQ(g->Add(item()), 3);
  EXPECT_EQ(g->Get(2)->Name, "kept");
}

TEST(Game, AddGivesASeedOnlyWhenThereIsNone) {
  platform::random::Seed(7);
  auto g = models::NewGame();
  auto kept = item();
  // A negative seed is still nonzero, so Add keeps it and draws nothing from the random source.
  kept->Seed = -42;
  g->Add(kept);
  EXPECT_EQ(kept->Seed, -42);
  for (int i = 0; i < 50; i++) {
    auto it = item();
    g->Add(it);
    EXPECT_GT(it->Seed, 0);
  }
}

TEST(Game, AddDrawsOneValueOnlyForAnItemWithoutSeed) {
  // Generation replays from a seed: an item that brings its own seed must not
  // move the shared source, and one without takes exactly its next value.
  platform::random::Seed(21);
  // The first two draws after seed 21 are recorded, then the source is reset so that the game sees
  // the same sequence.
  int32_t first = platform::random::Int31();
  int32_t second = platform::random::Int31();
  platform::random::Seed(21);
  auto g = models::NewGame();
  auto own = item();
  own->Seed = 5;
  g->Add(own);
  auto a = item(), b = item();
  g->Add(a);
  g->Add(b);
  // A zero draw falls back to the item number; own took 1, so a is item 2 and b is item 3.
  EXPECT_EQ(a->Seed, first != 0 ? first : 2);
  EXPECT_EQ(b->Seed, second != 0 ? second : 3);
}

TEST(Game, AddOfNullAddsNothing) {
  auto g = models::NewGame();
  EXPECT_EQ(g->Add(nullptr), 0);
  EXPECT_EQ(g->AutoN, 0);
  EXPECT_TRUE(g->Items.empty());
}

TEST(Game, GetOfMissingNumberIsNullAndInsertsNothing) {
  auto g = models::NewGame();
  g->Add(item());
  EXPECT_EQ(g->Get(0), nullptr);
  EXPECT_EQ(g->Get(99), nullptr);
  // A negative number and a number never given both miss; the size check below shows that no
  // lookup inserted an entry.
  EXPECT_EQ(g->Get(-1), nullptr);
  EXPECT_EQ(g->Items.size(), 1u);
  EXPECT_EQ(g->PlayerItem(), nullptr);
  // 0 names no item even when something was stored under it.
  g->Items[0] = item();
  // Get answers 0 before it looks in Items.
  EXPECT_EQ(g->Get(0), nullptr);
}

TEST(Item, InitKeepsExistingEntries) {
  auto it = item();
  it->Inventory["postcard"] = 3;
  it->Visited[5] = true;
  auto g = models::NewGame();
  g->Add(it);
  // Init leaves the value maps as they are, so entries made before Add are still there.
  EXPECT_EQ(it->Inventory.at("postcard"), 3);
  EXPECT_TRUE(it->Visited.at(5));
}

TEST(Item, PathAtOutsideThePathIsZero) {
  Item it;
  // With an empty path, PathN 0 lies outside it and reads as 0.
  EXPECT_EQ(it.PathAt(), 0);
  it.Path = {4, 9};
  it.PathN = 1;
  EXPECT_EQ(it.PathAt(), 9);
  it.PathN = 2;
  // A PathN equal to the path's size is one past the end.
  EXPECT_EQ(it.PathAt(), 0);
  it.PathN = -1;
  EXPECT_EQ(it.PathAt(), 0);
}

class NopAction : public models::Action {
 public:
  // The fields are Category, ActorN, At, To and Duration in that order, so To is 3.
  models::About About() override { return {"flying", 1, 2, 3, 1.5}; }
  void Draw(double) override {}
  void Lerp(double) override {}
  void Zoom() override {}
};

TEST(Game, QueuesIgnoreNull) {
  auto g = models::NewGame();
  g->AddAction(nullptr);
  g->AddScene(nullptr);
  EXPECT_TRUE(g->Actions.empty());
  EXPECT_TRUE(g->Scenes.empty());
  g->AddAction(std::make_shared<NopAction>());
  ASSERT_EQ(g->Actions.size(), 1u);
  EXPECT_EQ(g->Actions[0]->About().To, 3);
}

TEST(IntMap, GetReadsMissingAsZeroWithoutInserting) {
  models::IntMap m{{"apples", 3}};
  EXPECT_EQ(models::Get(m, "apples"), 3);
  EXPECT_EQ(models::Get(m, "gems"), 0);
  EXPECT_EQ(m.size(), 1u);
}

TEST(Item, KeptItemOutlivesItsDeletion) {
  auto g = models::NewGame();
  ItemP held = item();
  int64_t n = g->Add(held);
  g->Del(n);
  EXPECT_EQ(g->Get(n), nullptr);
  // held shares ownership, so erasing the game's entry does not free the item.
  EXPECT_EQ(held->N, n);  // a screen holding it still reads valid memory
}

}  // namespace
