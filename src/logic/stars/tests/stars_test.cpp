#include "logic/stars/stars.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/random.h"

namespace {

using logic::stars::PodsSync;
using logic::stars::TeamSync;
using models::Item;
using models::ItemP;

// A port, two stars, the teams "player" (0x55aaff) and "bots" (0xffaa55),
// and the player's actor at the port.
class World : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::random::Seed(1);
    port = add([](Item& i) { i.IsLocation = i.IsPort = true; });
    star = add([](Item& i) {
      i.IsLocation = i.IsWarzone = true;
      i.Color = 0x555555;
      i.Coins = 40;
    });
    other = add([](Item& i) { i.IsLocation = i.IsWarzone = true; });
    player = add([](Item& i) {
      i.IsTeam = true;
      i.Color = 0x55aaff;
    });
    bots = add([](Item& i) {
      i.IsTeam = true;
      i.Color = 0xffaa55;
    });
    actor = add([&](Item& i) {
      i.IsActor = i.IsPodEquipable = true;
      i.TeamN = player;
      i.AtLocation = port;
      i.X = 3;
      i.Y = -4;
      i.Color = 0x55aaff;
    });
  }

  template <class F>
  int64_t add(F f) {
    auto it = std::make_shared<Item>();
    f(*it);
    return g.Add(it);
  }

  int64_t ship(int64_t owner, int64_t swarmTo, int64_t at, int64_t team) {
    return add([&](Item& i) {
      i.IsShip = i.IsWarship = true;
      i.OwnerN = owner;
      i.SwarmTo = swarmTo;
      i.AtLocation = at;
      i.TeamN = team;
    });
  }

  std::vector<ItemP> podsOf(int64_t owner) {
    std::vector<ItemP> out;
    for (const auto& [n, it] : g.Items) {
      if (it->IsPod && it->OwnerN == owner) out.push_back(it);
    }
    return out;
  }

  models::Game g;
  int64_t port, star, other, player, bots, actor;
};

TEST_F(World, PodThroughItsWholeLife) {
  // Alone at the port: a pod at once, just one however often it syncs.
  PodsSync(g, port);
  PodsSync(g, port);
  auto pods = podsOf(actor);
  ASSERT_EQ(pods.size(), 1u);
  const Item& p = *pods[0];
  EXPECT_EQ(p.Name, "escape pod");
  EXPECT_EQ(p.Klass, "pod");
  EXPECT_EQ(p.SwarmTo, actor);
  EXPECT_EQ(p.TeamN, actor);
  EXPECT_EQ(p.AtLocation, port);
  EXPECT_EQ(p.X, 3);
  EXPECT_EQ(p.Y, -4);
  EXPECT_EQ(p.Radius, 0.5);
  EXPECT_EQ(p.Color, 0x55aaff);
  EXPECT_NE(p.Seed, 0);
  int64_t podN = p.N;

  // A bought ship escorts the actor: the pod goes.
  int64_t s = ship(actor, actor, port, player);
  PodsSync(g, port);
  EXPECT_TRUE(podsOf(actor).empty());
  EXPECT_EQ(g.Get(podN), nullptr);

  // The ship parked at the port no longer escorts: a new pod, a new number.
  g.Get(s)->SwarmTo = port;
  PodsSync(g, port);
  pods = podsOf(actor);
  ASSERT_EQ(pods.size(), 1u);
  EXPECT_GT(pods[0]->N, podN);

  // The ship destroyed: the actor keeps the pod it has.
  g.Del(s);
  PodsSync(g, port);
  EXPECT_EQ(podsOf(actor).size(), 1u);
}

TEST_F(World, PodsSyncLooksOnlyAtTheLocation) {
  g.Get(actor)->AtLocation = star;
  PodsSync(g, port);
  EXPECT_TRUE(podsOf(actor).empty());
  // A ship escorting the actor at another location does not count here.
  ship(actor, actor, other, player);
  PodsSync(g, star);
  EXPECT_EQ(podsOf(actor).size(), 1u);
  EXPECT_EQ(podsOf(actor)[0]->AtLocation, star);
}

TEST_F(World, RivalShipsNeverGetAPod) {
  int64_t rival = add([&](Item& i) {
    i.IsShip = i.IsActor = i.HasLogic = i.IsWarship = true;
    i.AtLocation = star;
    i.TeamN = bots;
  });
  g.Get(rival)->OwnerN = rival;
  g.Get(rival)->SwarmTo = star;
  PodsSync(g, star);
  EXPECT_TRUE(podsOf(rival).empty());
}

TEST_F(World, EscortedActorWithTwoPodsLosesTheLaterOne) {
  auto pod = [&] {
    return add([&](Item& i) {
      i.IsPod = true;
      i.OwnerN = actor;
      i.AtLocation = port;
    });
  };
  int64_t first = pod(), second = pod();
  ship(actor, actor, port, player);
  PodsSync(g, port);
  EXPECT_NE(g.Get(first), nullptr);
  EXPECT_EQ(g.Get(second), nullptr);
}

TEST_F(World, PodOfAMissingOwnerIsLeftAlone) {
  int64_t stray = add([&](Item& i) {
    i.IsPod = true;
    i.OwnerN = 999;
    i.AtLocation = port;
  });
  PodsSync(g, port);
  EXPECT_NE(g.Get(stray), nullptr);
  EXPECT_EQ(podsOf(actor).size(), 1u);
}

TEST_F(World, TeamTakesAStarAndLosesItWhenItsShipsLeave) {
  int64_t s = ship(actor, star, star, player);
  TeamSync(g, star);
  EXPECT_EQ(g.Get(star)->TeamN, player);
  EXPECT_EQ(g.Get(star)->Color, 0x55aaff);
  EXPECT_EQ(g.Get(star)->Coins, 0);

  // Holding it: the purse stays.
  g.Get(star)->Coins = 25;
  TeamSync(g, star);
  EXPECT_EQ(g.Get(star)->Coins, 25);

  // The ship rejoins its owner: escorts hold nothing, the star falls back.
  g.Get(s)->SwarmTo = actor;
  TeamSync(g, star);
  EXPECT_EQ(g.Get(star)->TeamN, 0);
  EXPECT_EQ(g.Get(star)->Color, 0x555555);
  EXPECT_EQ(g.Get(star)->Coins, 0);
}

TEST_F(World, TeamSyncLeavesContestedOrHeldStars) {
  ship(actor, star, star, player);
  ship(0, star, star, bots);
  TeamSync(g, star);
  EXPECT_EQ(g.Get(star)->TeamN, 0);
  EXPECT_EQ(g.Get(star)->Coins, 40);
  EXPECT_EQ(g.Get(star)->Color, 0x555555);
}

TEST_F(World, FlyingShipsDoNotHold) {
  int64_t s = ship(actor, star, star, player);
  g.Get(s)->IsFlying = true;
  TeamSync(g, star);
  EXPECT_EQ(g.Get(star)->TeamN, 0);
  EXPECT_EQ(g.Get(star)->Coins, 40);  // no change of hands, no change of purse
}

TEST_F(World, TeamSyncIgnoresThePortAndMissingStars) {
  ship(actor, port, port, player);
  g.Get(port)->Coins = 9;
  TeamSync(g, port);
  EXPECT_EQ(g.Get(port)->TeamN, 0);
  EXPECT_EQ(g.Get(port)->Coins, 9);
  size_t n = g.Items.size();
  TeamSync(g, 12345);
  EXPECT_EQ(g.Items.size(), n);
}

TEST_F(World, TeamNumberWithoutATeamHoldsInNeutralColour) {
  ship(actor, other, other, 777);
  g.Get(other)->Color = 0x123456;
  TeamSync(g, other);
  EXPECT_EQ(g.Get(other)->TeamN, 777);
  EXPECT_EQ(g.Get(other)->Color, 0x555555);
}

}  // namespace
