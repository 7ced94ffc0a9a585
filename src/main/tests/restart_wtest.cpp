// The game binary as a player starts it, driven through XTest: the quit key,
// a second start in the same folder and the restart key, seen in save.tsv.
#include <gtest/gtest.h>

#include <filesystem>

#include "main/tests/child.h"

namespace korvane::testing {
namespace {

class Restart : public GameFolder {};

TEST_F(Restart, QuitSecondStartAndRestartKeyKeepTheGame) {
  write(3, 10);

  Child first(dir);
  ASSERT_NE(first.Window(), "") << "the game's window did not open";
  beg(first, 4);
  auto a = saved();
  ASSERT_TRUE(a);
  int64_t coins = a->PlayerItem()->Coins;
  EXPECT_GE(coins, 10 + 25);
  EXPECT_LE(coins, 10 + 49);
  first.Key("ctrl+q");
  EXPECT_EQ(first.Wait(15), 0) << "the quit key ends the run with status 0";
  auto kept = saved();
  ASSERT_TRUE(kept) << "the save is on disk";
  EXPECT_EQ(kept->Turn, 4);

  // The second start plays on from turn 4 with the same coins at the port.
  Child second(dir);
  ASSERT_NE(second.Window(), "");
  beg(second, 5);
  auto b = saved();
  ASSERT_TRUE(b);
  EXPECT_GE(b->PlayerItem()->Coins, coins + 25);
  EXPECT_LE(b->PlayerItem()->Coins, coins + 49);
  EXPECT_EQ(b->PlayerItem()->AtLocation, 1);

  // A save put there mid-game and the restart key: play goes on from it.
  write(9, 20);
  second.Key("F5");
  beg(second, 10);
  auto r = saved();
  ASSERT_TRUE(r);
  EXPECT_GE(r->PlayerItem()->Coins, 20 + 25);
  EXPECT_LE(r->PlayerItem()->Coins, 20 + 49);
  second.Key("ctrl+q");
  EXPECT_EQ(second.Wait(15), 0);
  EXPECT_FALSE(std::filesystem::exists(path() + ".bad")) << "no save was set aside";
}

}  // namespace
}  // namespace korvane::testing
