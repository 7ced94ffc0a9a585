/*
 * Exercises the quest rules on a small game built by World, which adds a player actor and lets
 * each test place stars, ships and quests around it. The tests check percentages and requirement
 * rows, the stats that requirements are measured against, listing order and visibility, where a
 * quest is offered, how rewards and results are summarised and described, and what applying a
 * quest changes. Calls that print are wrapped in stdout capture so that the printed lines can be
 * compared too.
 */
#include "logic/quests/quests.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using models::Item;
using models::ItemP;
namespace q = logic::quests;

// A fresh game whose player is its first added item; every helper adds through g->Add, so item
// numbers come from the game.
struct World {
  models::GameP g = models::NewGame();
  ItemP player;
  World() {
    player = add([](Item& p) { p.IsActor = true; });
    g->Player = player->N;
  }
  // Lets the callback set fields before the item joins the game; with no callback, a blank item is
  // added.
  ItemP add(std::function<void(Item&)> f = {}) {
    auto it = std::make_shared<Item>();
    if (f) f(*it);
    g->Add(it);
    return it;
  }
  ItemP star(const std::string& name) {
    return add([&](Item& s) {
      s.IsLocation = true;
      s.Name = name;
    });
  }
  // Requirements and results are noun-to-amount maps, and at == 0 leaves the quest tied to no
  // location.
  ItemP quest(models::IntMap wants, models::IntMap results, int64_t at = 0) {
    return add([&](Item& x) {
      x.IsQuest = true;
      x.QuestRequires = wants;
      x.QuestResults = results;
      x.AtLocation = at;
    });
  }
  // Collects the numbers of the quests the player is shown, in the order they are listed.
  std::vector<int64_t> listed() {
    std::vector<int64_t> out;
    for (auto& x : q::GetVisibleQuests(*g, *player)) out.push_back(x->N);
    return out;
  }
};

TEST(Quests, ProgressAndRequirementRows) {
  World w;
  w.player->Inventory["postcard"] = 3;
  auto main = w.quest({{"postcard", 7}}, {{"staycation", 1}});
  // 3 of 7 is 42.86 percent, which rounds up to 43.
  EXPECT_EQ(q::Progress(*w.g, *w.player, *main), 43);  // 428 parts of 1000
  auto rows = q::GetRequirements(*w.g, *w.player, *main);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].Noun, "postcard");
  EXPECT_EQ(rows[0].Got, 3);
  EXPECT_EQ(rows[0].Want, 7);
  EXPECT_EQ(rows[0].Progress, 43);
  // A single requirement row is expected in plain white.
  EXPECT_EQ(rows[0].Color, 0xffffff);

  struct Case {
    models::IntMap wants;
    int64_t percent;
  } cases[] = {
      {{{"coins", 1}, {"postcard", 7}}, 50},  // 0 coins held, 7 postcards
      {{{"postcard", 0}}, 100},               // nothing wanted is met
      {{{"postcard", -3}, {"ships", 1}}, 50},
      {{}, 0},  // no requirements: never ready by itself
      {{{"postcard", INT64_MAX}}, 0},
  };
  // With 7 postcards and no coins, the percent of a quest is the average of its rows: one met and
  // one unmet row give 50, a zero or negative want counts as met, and an INT64_MAX want rounds 7
  // of it down to 0.
  w.player->Inventory["postcard"] = 7;
  for (const Case& c : cases) {
    auto quest = w.quest(c.wants, {});
    EXPECT_EQ(q::Progress(*w.g, *w.player, *quest), c.percent) << quest->N;
    // Each row must stay within 0 to 100, even for the negative and INT64_MAX wants.
    for (const auto& r : q::GetRequirements(*w.g, *w.player, *quest)) {
      EXPECT_GE(r.Progress, 0);
      EXPECT_LE(r.Progress, 100);
    }
  }
  auto none = w.quest({}, {});
  // A quest with no requirements is never ready, so only the met postcard quest makes the list
  // ready.
  EXPECT_FALSE(q::AnyQuestsReady(*w.g, *w.player, {none}));
  EXPECT_TRUE(q::AnyQuestsReady(*w.g, *w.player, {none, w.quest({{"postcard", 7}}, {})}));
}

TEST(Quests, StatsCountShipsVisitsTurnsAndCoins) {
  World w;
  w.g->Turn = 9;
  w.player->Coins = 40;
  // The 999 coins in the inventory are not counted: coins are expected from the Coins field (40).
  // "_key" is also left out, so underscore nouns are not expected to count.
  w.player->Inventory = {{"coins", 999}, {"_key", 1}, {"apples", 2}};
  w.player->Visited = {{5, true}, {6, true}};
  auto star = w.star("s");
  // Two ships swarm to their owner and one is sent to a star, so only the two at the owner's side
  // are expected to count as ships.
  for (int64_t swarm : {w.player->N, w.player->N, star->N})
    w.add([&](Item& s) {
      s.IsShip = true;
      s.OwnerN = w.player->N;
      s.SwarmTo = swarm;
    });
  EXPECT_EQ(q::CalcStats(*w.g, *w.player),
            (models::IntMap{{"apples", 2}, {"coins", 40}, {"ships", 2}, {"turns", 9}, {"visits", 2}}));
}

TEST(Quests, ListingOrderAndVisibility) {
  World w;
  auto home = w.star("home"), away = w.star("away");
  w.player->Visited[home->N] = true;
  auto a = w.quest({{"ships", 1}}, {}, home->N);
  auto b = w.quest({{"ships", 1}}, {}, away->N);  // not known yet
  auto c = w.quest({{"ships", 1}}, {});
  auto hidden = w.quest({{"ships", 1}}, {});
  hidden->QuestHidden = true;
  auto locked = w.quest({{"ships", 1}}, {});
  locked->IsLocked = true;
  auto lost = w.quest({{"ships", 1}}, {}, 999);  // names nothing: offered anywhere
  auto sat = w.add([&](Item& s) {
    s.IsSatellite = true;
    s.AtLocation = away->N;
  });
  auto atSat = w.quest({{"ships", 1}}, {}, sat->N);  // not a location: listed
  // b is at an unvisited star, and the hidden and locked quests are not shown. The rest come
  // newest first, including lost (at an item that does not exist) and atSat (at a satellite).
  EXPECT_EQ(w.listed(), (std::vector<int64_t>{atSat->N, lost->N, c->N, a->N}));
  // The full list is expected to hold five of the seven quests.
  EXPECT_EQ(q::GetAllQuests(*w.g, *w.player).size(), 5u);

  w.player->Visited[away->N] = true;
  a->QuestPrimary = true;
  // Visiting away brings b in last as the oldest, and making a primary puts it ahead of every
  // newer quest.
  EXPECT_EQ(w.listed(), (std::vector<int64_t>{a->N, atSat->N, lost->N, c->N, b->N}));
  EXPECT_EQ(q::GetTopQuest(*w.g, *w.player)->N, a->N);
  EXPECT_EQ(q::GetType(*a), "assignment");
  a->QuestAuto = true;
  EXPECT_EQ(q::GetType(*a), "task");

  World empty;
  // With no quests, there is no top quest and nullptr is returned.
  EXPECT_EQ(q::GetTopQuest(*empty.g, *empty.player), nullptr);
}

TEST(Quests, WhereAQuestIsOffered) {
  World w;
  auto home = w.star("home"), away = w.star("away-3");
  w.player->AtLocation = home->N;
  auto sat = w.add([&](Item& s) {
    s.IsSatellite = true;
    s.AtLocation = away->N;
  });
  // An item that is not a location and sits at a number with no item, so looking up its location
  // fails.
  auto ghost = w.add([](Item& s) { s.AtLocation = 999; });
  struct Case {
    int64_t at;
    int64_t n;
    bool here;
    std::string label;
    std::string printed;
  } cases[] = {
      {0, home->N, true, "n/a", ""},
      {home->N, home->N, true, "here", ""},
      {away->N, away->N, false, "away-3", ""},
      {sat->N, away->N, false, "away-3", ""},  // a non-location: where it is
      {ghost->N, home->N, false, "unknown", ">>> err in location lookup\n"},
      {12345, home->N, false, "unknown", ">>> err in location lookup\n"},
  };
  // Each case gives where the quest is set; n is the star expected back. When the lookup fails,
  // the player's own location is used, "unknown" is shown and one error line is printed.
  for (const Case& c : cases) {
    auto quest = w.quest({}, {}, c.at);
    testing::internal::CaptureStdout();
    auto loc = q::QuestLocation(*w.g, *w.player, *quest);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
    EXPECT_EQ(loc.N, c.n) << c.at;
    EXPECT_EQ(loc.Here, c.here) << c.at;
    EXPECT_EQ(loc.Label, c.label) << c.at;
  }
}

TEST(Quests, PostcardAssignmentCompletes) {
  World w;
  w.player->Coins = 5;
  w.player->Inventory["postcard"] = 2;
  // The -1 coins result is a payment, so it is described but not listed as a reward.
  auto card = w.quest({{"coins", 1}}, {{"postcard", 1}, {"coins", -1}});
  auto rewards = q::GetRewards(*w.g, *w.player, *card);
  ASSERT_EQ(rewards.size(), 1u);  // a payment is no reward
  EXPECT_EQ(rewards[0].Noun, "postcard");
  EXPECT_EQ(rewards[0].Amount, 1);
  // One postcard uses the singular noun, as the one coin in the requirement summary does.
  EXPECT_EQ(q::SummaryRewards(rewards), "1 postcard");
  EXPECT_EQ(q::SummaryRequirements(q::GetRequirements(*w.g, *w.player, *card)), "1 coin");
  EXPECT_EQ(q::ApplyDescribe(*w.g, *w.player, *card),
            (std::vector<std::string>{"gain postcard", "pay $1"}));

  int64_t n = card->N;
  testing::internal::CaptureStdout();
  q::ApplyQuest(*w.g, *w.player, *card);
  // Applying prints the quest number, pays, adds the goods and then removes the quest from the
  // game.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), std::to_string(n) + "\n");
  EXPECT_EQ(w.player->Coins, 4);
  EXPECT_EQ(w.player->Inventory["postcard"], 3);
  EXPECT_EQ(w.g->Get(n), nullptr);
}

TEST(Quests, RewardsAndAnnouncementsOfEveryKind) {
  World w;
  // The results include every kind: a large coin amount, a region key, a tutorial step, a good, a
  // zero, a negative amount and INT64_MIN.
  auto quest = w.quest({{"postcard", 7}, {"ships", 1}},
                       {{"coins", 1234}, {"_east", 1}, {".tut9", 1}, {"goats", 3}, {"gems", 0},
                        {"apples", -2}, {"melons", INT64_MIN}});
  std::vector<std::string> nouns;
  for (auto& r : q::GetRewards(*w.g, *w.player, *quest)) nouns.push_back(r.Noun);
  // Rewards come sorted by noun. Negative amounts and the tutorial step are left out, zero is
  // kept, and the "_east" key becomes "unlock region".
  EXPECT_EQ(nouns, (std::vector<std::string>{"coins", "gems", "goats", "unlock region"}));
  EXPECT_EQ(q::SummaryRewards(q::GetRewards(*w.g, *w.player, *quest)),
            "1,234 coins, 0 gems, 3 goats, 1 unlock region");
  EXPECT_EQ(q::SummaryRequirements(q::GetRequirements(*w.g, *w.player, *quest)), "7 postcards, 1 ship");
  // Descriptions are sorted too: positive goods are gained, coins are got, and zero or negative
  // goods are lost. Amounts use thousands separators, and the key is described as "unlock region".
  EXPECT_EQ(q::ApplyDescribe(*w.g, *w.player, *quest),
            (std::vector<std::string>{"gain 3 goats", "get $1,234", "lose 0 gems", "lose 2 apples",
                                      "lose 9,223,372,036,854,775,807 melons", "unlock region"}));
  // One of a good is the bare noun; coins of 0 give no line.
  quest->QuestResults = {{"goats", 1}, {"coins", 0}};
  EXPECT_EQ(q::ApplyDescribe(*w.g, *w.player, *quest), (std::vector<std::string>{"gain goat"}));
}

TEST(Quests, TutorialAddsExplorationWhichEndsWithAnUnknownResult) {
  World w;
  w.player->Coins = 150;
  auto other = w.star("x");
  // A primary quest is there so that the new exploration quest can be shown listed right after it.
  auto primary = w.quest({{"postcard", 7}}, {});
  primary->QuestPrimary = true;
  auto tut = w.quest({{"ships", 1}}, {{".tut2", 1}, {"coins", 50}});
  // The quest added by the .tut2 result is expected to take the next number after AutoN.
  int64_t before = w.g->AutoN;
  testing::internal::CaptureStdout();
  q::ApplyQuest(*w.g, *w.player, *tut);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), std::to_string(tut->N) + "\n");
  // 150 coins plus the 50 coin result.
  EXPECT_EQ(w.player->Coins, 200);
  auto explore = w.g->Get(before + 1);
  ASSERT_TRUE(explore);
  EXPECT_TRUE(explore->IsQuest && explore->QuestAuto);
  EXPECT_EQ(explore->QuestRequires, (models::IntMap{{"visits", 12}}));
  EXPECT_EQ(explore->QuestResults, (models::IntMap{{".tut3", 1}, {"coins", 100}}));
  EXPECT_EQ(explore->QuestText, "explore 12 locations");
  EXPECT_EQ(explore->QuestShortText, "explore");
  EXPECT_EQ(explore->AtLocation, 0);
  // Listed right after the primary quest, as the newest.
  auto listed = q::GetVisibleQuests(*w.g, *w.player);
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[1]->N, explore->N);
  auto loc = q::QuestLocation(*w.g, *w.player, *explore);
  EXPECT_EQ(loc.Label, "n/a");

  // Twelve visited entries meet the 12-visit requirement.
  for (int i = 0; i < 12; i++) w.player->Visited[100 + i] = true;
  EXPECT_EQ(q::Progress(*w.g, *w.player, *explore), 100);
  testing::internal::CaptureStdout();
  q::ApplyQuest(*w.g, *w.player, *explore);
  // The .tut3 result is unknown and printed as such, but the 100 coin result is still paid: 200
  // plus 100.
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            ">>> unknown quest result .tut3\n" + std::to_string(before + 1) + "\n");
  EXPECT_EQ(w.player->Coins, 300);
  (void)other;
}

TEST(Quests, InventoryResultsLockAndUnlock) {
  World w;
  auto region = w.star("east");
  region->IsLocked = true;
  region->LockedBy = "_east";
  // Only the star whose LockedBy names the key is expected to change.
  auto plain = w.star("plain");  // no lock: never touched
  auto open = w.quest({}, {{"_east", 1}});
  // Captures the output of both applies; each prints its quest number, which neither check needs.
  testing::internal::CaptureStdout();
  q::ApplyQuest(*w.g, *w.player, *open);
  EXPECT_FALSE(region->IsLocked);
  EXPECT_EQ(w.player->Inventory["_east"], 1);

  w.player->Inventory["_east"] = 2;
  // -2 takes the key from 2 to 0, so the entry is removed and the region is locked again. The
  // empty noun is given to check that it touches no star.
  auto close = w.quest({}, {{"_east", -2}, {"", 1}});
  q::ApplyQuest(*w.g, *w.player, *close);
  testing::internal::GetCapturedStdout();
  EXPECT_FALSE(w.player->Inventory.count("_east"));  // below 1: gone
  EXPECT_TRUE(region->IsLocked);
  EXPECT_FALSE(plain->IsLocked);
}

}  // namespace
