#include "flow/flow.h"

#include <gtest/gtest.h>

#include <limits>

#include "flow/save.h"
#include "flow/tests/scripted.h"
#include "logic/quests/quests.h"
#include "main/driver.h"
#include "platform/random.h"
#include "states/action/action.h"
#include "states/navigate/navigate.h"
#include "states/quest/quest.h"
#include "ui/dev/dev.h"
#include "util/sat.h"

// Tables name only the fields that matter to a case.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace flow {
namespace {

using models::Item;
using models::ItemP;
using testing::NewScripted;

ItemP add(models::Game& g, Item it) {
  auto p = std::make_shared<Item>(std::move(it));
  g.Add(p);
  return p;
}

TEST(Production, Table) {
  struct Case {
    const char* name;
    models::IntMap production, inventory, limits;
    int64_t rate;
    models::IntMap wantInventory;
    int64_t wantCoins;
  };
  const int64_t max = util::kSatMax;
  const Case cases[] = {
      {"makes rate times", {{"ore", 2}}, {}, {}, 3, {{"ore", 6}}, 0},
      {"consumes what it holds", {{"ore", -1}, {"metal", 1}}, {{"ore", 5}}, {}, 3,
       {{"ore", 2}, {"metal", 3}}, 0},
      {"stops when short after the first cycle", {{"ore", -2}, {"metal", 1}}, {{"ore", 3}}, {}, 3,
       {{"ore", 1}, {"metal", 1}}, 0},
      {"limit tested before adding", {{"ore", 3}}, {{"ore", 4}}, {{"ore", 5}}, 4, {{"ore", 7}}, 0},
      {"at the limit makes nothing", {{"ore", 1}}, {{"ore", 5}}, {{"ore", 5}}, 2, {{"ore", 5}}, 0},
      {"a limit of 0 is no limit", {{"ore", 1}}, {{"ore", 5}}, {{"ore", 0}}, 2, {{"ore", 7}}, 0},
      {"income goes to the satellite's coins", {{"coins", 10}}, {}, {}, 2, {}, 20},
      {"rate 0 or below does nothing", {{"ore", 1}}, {}, {}, -5, {}, 0},
      {"at most 64 cycles", {{"ore", 1}}, {}, {}, 1000000000000000000, {{"ore", 64}}, 0},
      {"sums saturate", {{"ore", max}, {"coins", max}}, {{"ore", 1}}, {}, 3, {{"ore", max}}, max},
      {"a held amount of the most negative kind", {{"ore", std::numeric_limits<int64_t>::min()}},
       {{"ore", max}}, {}, 1, {{"ore", max}}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    models::Game g;
    auto sat = add(g, {.Inventory = c.inventory, .Limits = c.limits, .Production = c.production,
                       .ProductionRate = c.rate, .IsSatellite = true});
    // Only satellites produce.
    auto other = add(g, {.Production = c.production, .ProductionRate = c.rate});
    postTurn(g);
    models::IntMap inv;
    for (const auto& [k, v] : sat->Inventory)
      if (v != 0 || c.wantInventory.count(k)) inv[k] = v;
    EXPECT_EQ(inv, c.wantInventory);
    EXPECT_EQ(sat->Coins, c.wantCoins);
    EXPECT_TRUE(other->Inventory.empty());
  }
}

// A small galaxy for the planning tables: three stars, the player's actor
// at star a, warships of two teams at star b, a warzone.
struct Fixture {
  models::Game g;
  ItemP a, b, c, player, blue, red;
  Fixture() {
    a = add(g, {.Name = "a", .IsLocation = true});
    b = add(g, {.Name = "b", .IsLocation = true, .IsWarzone = true});
    c = add(g, {.Name = "c", .IsLocation = true});
    a->Routes = {b->N};
    b->Routes = {a->N, c->N};
    c->Routes = {b->N};
    player = add(g, {.TeamN = 50, .AtLocation = a->N, .IsActor = true});
    g.Player = player->N;
    blue = add(g, {.TeamN = 50, .AtLocation = b->N, .IsShip = true, .IsWarship = true});
    red = add(g, {.TeamN = 60, .AtLocation = b->N, .IsShip = true, .IsWarship = true});
  }
};

models::ActionP battleAt(int64_t star, int64_t actor = 0) {
  return NewScripted({.Category = "battle", .ActorN = actor, .At = star});
}

TEST(PreTurn, Batches) {
  struct Case {
    const char* name;
    // Builds the queued actions; returns the expected Actions and Battles
    // as indices into them.
    std::function<std::vector<models::ActionP>(Fixture&)> queue;
    std::vector<int> wantActions, wantBattles;
    std::function<void(Fixture&)> setup = nullptr;
  };
  const Case cases[] = {
      {"moves and battles apart play together",
       [](Fixture& f) {
         return std::vector<models::ActionP>{NewScripted({.ActorN = f.player->N, .At = f.a->N}),
                                             battleAt(f.b->N)};
       },
       {0, 1}, {}},
      {"a move into a battle star makes a second batch",
       [](Fixture& f) {
         return std::vector<models::ActionP>{
             battleAt(f.b->N),
             NewScripted({.Category = "flying", .ActorN = 99, .At = f.c->N, .To = f.b->N})};
       },
       {1}, {0}},
      {"one battle a star, the first kept",
       [](Fixture& f) { return std::vector<models::ActionP>{battleAt(f.b->N, 1), battleAt(f.b->N, 2)}; },
       {0}, {}},
      {"a stale battle plays nothing",
       [](Fixture& f) { return std::vector<models::ActionP>{battleAt(f.b->N), battleAt(f.c->N)}; },
       {0}, {}},
      {"a fleet leaving a battle star stays",
       [](Fixture& f) {
         return std::vector<models::ActionP>{
             battleAt(f.b->N),
             NewScripted({.Category = "flying", .ActorN = f.player->N, .At = f.b->N, .To = f.a->N})};
       },
       {0}, {}, [](Fixture& f) { f.player->AtLocation = f.b->N; }},
      {"a pod leaving a battle star goes, the battle after",
       [](Fixture& f) {
         return std::vector<models::ActionP>{
             battleAt(f.b->N),
             NewScripted({.Category = "flying", .ActorN = f.player->N, .At = f.b->N, .To = f.a->N})};
       },
       {1}, {0},
       [](Fixture& f) {
         f.player->AtLocation = f.b->N;
         add(f.g, {.OwnerN = f.player->N, .AtLocation = f.b->N, .IsPod = true});
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    if (c.setup) c.setup(f);
    auto queued = c.queue(f);
    for (auto& a : queued) f.g.AddAction(a);
    preTurn(f.g);
    std::vector<models::ActionP> wantA, wantB;
    for (int i : c.wantActions) wantA.push_back(queued[size_t(i)]);
    for (int i : c.wantBattles) wantB.push_back(queued[size_t(i)]);
    EXPECT_EQ(f.g.Actions, wantA);
    EXPECT_EQ(f.g.Battles, wantB);
  }
}

TEST(PreTurn, RivalsAtLockedStarsNeverAct) {
  Fixture f;
  f.b->IsLocked = true;
  for (auto& s : {f.blue, f.red}) s->HasLogic = true;
  for (int seed = 0; seed < 20; seed++) {
    platform::random::Seed(uint64_t(seed));
    preTurn(f.g);
    EXPECT_TRUE(f.g.Actions.empty());
    EXPECT_TRUE(f.g.Battles.empty());
  }
  // A rival whose star is gone skips.
  f.red->AtLocation = 12345;
  preTurn(f.g);
  EXPECT_TRUE(f.g.Actions.empty());
}

TEST(Shuffle, KeepsTheMembers) {
  platform::random::Seed(3);
  for (int n : {0, 1, 2, 7}) {
    std::vector<int64_t> v;
    for (int i = 0; i < n; i++) v.push_back(i * 10);
    auto w = v;
    shuffle(w);
    std::sort(w.begin(), w.end());
    EXPECT_EQ(w, v);
  }
  // Every order of three comes up.
  std::set<std::vector<int64_t>> seen;
  for (int i = 0; i < 200; i++) {
    std::vector<int64_t> v{1, 2, 3};
    shuffle(v);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 6u);
}

TEST(ToNavigate, AnnouncesUnseenQuestsLowestFirst) {
  Fixture f;
  f.player->Visited[f.a->N] = true;
  auto q1 = add(f.g, {.IsQuest = true, .AtLocation = f.a->N});
  auto hidden = add(f.g, {.IsQuest = true, .QuestHidden = true, .AtLocation = f.a->N});
  auto q2 = add(f.g, {.IsQuest = true, .AtLocation = f.a->N});
  auto far = add(f.g, {.IsQuest = true, .AtLocation = f.c->N});
  auto seen = add(f.g, {.QuestSeen = true, .IsQuest = true});
  // Each call announces at least the lowest unseen visible quest; the quest
  // screen, when there is none, moves on to the next.
  toNavigate(f.g);
  EXPECT_TRUE(q1->QuestSeen);
  if (!q2->QuestSeen) toNavigate(f.g);
  EXPECT_TRUE(q2->QuestSeen);
  EXPECT_FALSE(hidden->QuestSeen);
  EXPECT_FALSE(far->QuestSeen);
  EXPECT_TRUE(seen->QuestSeen);
  // With no player nothing is announced, and nothing breaks.
  f.g.Player = 777;
  toNavigate(f.g);
}

TEST(KeepFlying, NeedsANextStar) {
  Fixture f;
  EXPECT_FALSE(keepFlying(f.g));
  // A journey with nowhere to go cannot go on.
  for (auto path : {std::vector<int64_t>{}, std::vector<int64_t>{f.a->N}, std::vector<int64_t>{f.a->N, 999}}) {
    f.player->IsFlying = true;
    f.player->Path = path;
    f.player->PathN = 0;
    EXPECT_FALSE(keepFlying(f.g));
    EXPECT_TRUE(f.g.Actions.empty());
  }
}

TEST(Resume, TurnsAdvanceOnlyWhenThePlayerActs) {
  Fixture f;
  auto idle = std::make_shared<testing::Idle>();
  f.g.State = idle;
  for (int i = 0; i < 5; i++) Resume(f.g);
  EXPECT_EQ(f.g.State, idle);
  EXPECT_EQ(f.g.Step, 0);
  EXPECT_EQ(f.g.Turn, 0);
}

// A quest-completion card whose quest is gone (paid by "Complete" in the
// batch after it was queued) is dropped where a scene is made current: the
// next scene, the batch or the screen after the turn follows.
TEST(Scenes, ACardWhoseQuestIsGoneIsDropped) {
  enum Want { kCard, kScene, kRunner, kNothing, kStar };
  struct Case {
    const char* name;
    bool spent;      // the card's quest is gone
    bool another;    // a scene queued after the card
    bool action;     // an action waiting for its batch
    bool byHijack;   // hijack (after a turn) rather than process (within one)
    Want want;
  } cases[] = {
      {"a live card shows", false, false, false, false, kCard},
      {"then the next scene", true, true, false, false, kScene},
      {"then the batch", true, false, true, false, kRunner},
      {"then nothing to show", true, false, false, false, kNothing},
      {"after the turn, a live card shows", false, false, false, true, kCard},
      {"after the turn, the next scene", true, true, false, true, kScene},
      {"after the turn, the star screen", true, false, false, true, kStar},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    f.player->Coins = 10;
    auto q = add(f.g, {.QuestSeen = true, .QuestAuto = true, .IsQuest = true, .AtLocation = f.a->N});
    q->QuestRequires = {{"coins", 1}};
    auto card = states::action::NewInterrupt(&f.g, [] {}, states::quest::NewQuestAction(&f.g, f.g.Player, q->N));
    f.g.AddScene(card);
    auto scene = std::make_shared<testing::Idle>();
    if (c.another) f.g.AddScene(scene);
    if (c.action) f.g.AddAction(NewScripted({.ActorN = f.g.Player}));
    if (c.spent) f.g.Del(q->N);
    bool shown = true;
    if (c.byHijack) {
      hijack(f.g);
    } else {
      shown = process(f.g);
    }
    EXPECT_EQ(shown, c.want != kNothing);
    switch (c.want) {
      case kCard: EXPECT_EQ(f.g.State, card); break;
      case kScene: EXPECT_EQ(f.g.State, scene); break;
      case kRunner: EXPECT_TRUE(std::dynamic_pointer_cast<states::action::ActionState>(f.g.State)); break;
      case kNothing: EXPECT_FALSE(f.g.State); break;
      case kStar: EXPECT_TRUE(std::dynamic_pointer_cast<states::navigate::StarState>(f.g.State)); break;
    }
    EXPECT_TRUE(f.g.Scenes.empty());
  }
}

// Drives whole turns through the real start-up and tick.
class Turns : public ::testing::Test {
 protected:
  void SetUp() override {
    ::testing::internal::CaptureStdout();
    d.Start();
    ::testing::internal::GetCapturedStdout();
    Options().onSave = [this](const std::string& bytes) { saves.push_back(bytes); };
  }
  // The player's screen, where the star screen is not needed.
  void screen() {
    if (!d.game().State) d.game().State = std::make_shared<testing::Idle>();
  }
  bool turnOver(int64_t turn) {
    return d.RunUntil([&] { return d.game().Turn > turn && d.game().Step == 0; }, 20 * 60);
  }
  korvane::Driver d{21};
  std::vector<std::string> saves;
};

TEST_F(Turns, AQueuedActionPlaysOneTurnAndOneSave) {
  screen();
  models::Game& g = d.game();
  int paid = 0;
  auto act = NewScripted({.ActorN = g.Player, .At = g.PlayerItem()->AtLocation},
                         [&] { paid++; d.game().PlayerItem()->Coins += 25; });
  g.AddAction(act);
  d.Tick();
  EXPECT_EQ(g.Step, 1);
  // The frame that queued the action starts the turn: its click acts no more.
  EXPECT_FALSE(ui::dev::BTNP(ui::dev::A));
  ASSERT_TRUE(turnOver(0));
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(g.Turn, 1);
  EXPECT_EQ(g.PlayerItem()->Coins, 175);
  ASSERT_FALSE(act->lerps.empty());
  EXPECT_EQ(act->lerps.front(), 0);
  EXPECT_EQ(act->lerps.back(), 1);
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(d.SaveBytes(), saves[0]);
  EXPECT_EQ(serialize(*deserialize(saves[0])), saves[0]);
  EXPECT_TRUE(g.Actions.empty());
  EXPECT_TRUE(g.Battles.empty());
  // Nothing more happens until the player acts again.
  screen();
  for (int i = 0; i < 120; i++) d.Tick();
  EXPECT_EQ(g.Turn, 1);
  EXPECT_EQ(saves.size(), 1u);
}

TEST_F(Turns, BeggingAloneIsOneSecondOnePaymentOneSave) {
  // The welcome card and the incoming quests first, closed as a player would.
  ASSERT_TRUE(d.RunUntil(
      [&] {
        if (!std::dynamic_pointer_cast<states::navigate::StarState>(d.game().State)) d.Key(ui::dev::B);
        return bool(std::dynamic_pointer_cast<states::navigate::StarState>(d.game().State));
      },
      20));
  models::Game& g = d.game();
  const int64_t coins = g.PlayerItem()->Coins;
  std::dynamic_pointer_cast<states::navigate::StarState>(g.State)->starMenuBeg();
  int frames = 0;
  ASSERT_TRUE(d.RunUntil(
      [&] {
        if (g.Step == 0 && g.Turn == 1) return true;
        frames++;
        return false;
      },
      200));
  // One second at 60 frames, the first counting 1/60 extra.
  EXPECT_GE(frames, 59);
  EXPECT_LE(frames, 61);
  EXPECT_GE(g.PlayerItem()->Coins, coins + 25);
  EXPECT_LE(g.PlayerItem()->Coins, coins + 49);
  EXPECT_EQ(saves.size(), 1u);
  EXPECT_TRUE(std::dynamic_pointer_cast<states::navigate::StarState>(g.State));
  for (int i = 0; i < 60; i++) d.Tick();
  EXPECT_EQ(g.Turn, 1);
}

// An edited save: the task "buy ship", which has a star, met and still
// there. "Complete" chosen at its star pays once, and its completion card,
// queued as the turn began, never shows.
TEST_F(Turns, CompleteAtTheStarOfAMetTaskShowsNoCard) {
  {
    models::Game& g = d.game();
    auto me = g.PlayerItem();
    auto ship = add(g, {.OwnerN = me->N, .TeamN = me->TeamN, .Klass = "cutter", .AtLocation = me->AtLocation,
                        .SwarmTo = me->N, .IsShip = true, .IsWarship = true});
    ship->Radius = 4;
    ASSERT_FALSE(Save(d.SavePath(), g));
  }
  d.Reset();
  models::Game& g = d.game();
  ItemP task;
  for (const auto& [n, it] : g.Items)
    if (it->IsQuest && it->QuestAuto) task = it;
  ASSERT_TRUE(task);
  ASSERT_EQ(task->AtLocation, g.PlayerItem()->AtLocation);
  ASSERT_EQ(logic::quests::Progress(g, *g.PlayerItem(), *task), 100);
  const int64_t coins = g.PlayerItem()->Coins;
  // What the quest screen's "Complete" queues.
  g.AddAction(states::quest::NewQuestAction(&g, g.Player, task->N));
  int cardFrames = 0;  // frames with a completion card on screen
  ::testing::internal::CaptureStdout();
  bool over = d.RunUntil(
      [&] {
        if (std::dynamic_pointer_cast<states::action::InterruptState>(g.State)) {
          cardFrames++;
          d.Key(ui::dev::B);  // "continue", once it is offered
        }
        return g.Turn == 1 && g.Step == 0;
      },
      20 * 60);
  ::testing::internal::GetCapturedStdout();  // the quest's result line
  ASSERT_TRUE(over);
  EXPECT_EQ(cardFrames, 0);
  EXPECT_EQ(g.PlayerItem()->Coins, coins + 50);
  EXPECT_FALSE(g.Get(task->N));
  EXPECT_TRUE(g.Scenes.empty());
}

TEST_F(Turns, ResetMidTurnReturnsToTheLastSave) {
  screen();
  d.game().AddAction(NewScripted({.ActorN = d.game().Player}));
  ASSERT_TRUE(turnOver(0));
  const std::string saved = d.SaveBytes();
  screen();
  auto before = d.gameP();
  d.game().PlayerItem()->Coins = 9999;
  d.game().AddAction(NewScripted({.ActorN = d.game().Player}, [&] { d.game().PlayerItem()->Coins = 1; }));
  for (int i = 0; i < 10; i++) d.Tick();
  ASSERT_EQ(d.game().Step, 1);
  d.Reset();
  EXPECT_NE(d.gameP(), before);
  EXPECT_EQ(d.game().Step, 0);
  EXPECT_EQ(d.game().Turn, 1);
  EXPECT_TRUE(d.game().Actions.empty());
  EXPECT_TRUE(d.game().Scenes.empty());
  EXPECT_EQ(serialize(d.game()), saved);
  // The old game's runner, still held, never comes back.
  for (int i = 0; i < 120; i++) d.Tick();
  EXPECT_EQ(d.game().Turn, 1);
  EXPECT_EQ(d.SaveBytes(), saved);
}

}  // namespace
}  // namespace flow
