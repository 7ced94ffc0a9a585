/*
 * Runs Visit on a game with two stars, both named "Zeta Vey", and an actor numbered 5. Each test
 * checks the one intertitle scene that Visit adds: its location, colour and text. The random
 * source is seeded so that the drawn card can be predicted.
 */
#include "logic/visit/visit.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/random.h"
#include "states/intertitle/intertitle.h"

namespace {

struct Card {
  int64_t color;
  std::string text;
};

// The card for star 1, whatever the draw.
const Card kWelcome{0xFFFFFF,
                    "welcome to starport\nit's super nice here\n\nyou are the Tessilor\nyour job is "
                    "to review\ntourist traps\nall across\nthe infinite galaxy\n\nworkin' for "
                    "the\ngalactic omnibus atlas\n(G.O.AT)"};
const Card kFight{0xFFFFFF, "on the planets surface\nyou fight a rubber monster\nfor eight hours"};
// Shows "Zeta Vey" because every star in World has that name.
const Card kLove{0xFFAAAA, "While exploring Zeta Vey\nYou teach the\nInhabitants about {#ff5555}love{/}."};
const Card kParty{0xFFFFFF, "shore leave was pleasurable"};

struct World {
  models::GameP g = models::NewGame();
  models::ItemP actor = std::make_shared<models::Item>();
  World() {
    for (int64_t n : {1, 2}) {
      auto s = std::make_shared<models::Item>();
      s->N = n;
      s->IsLocation = true;
      s->Name = "Zeta Vey";
      g->Items[n] = s;
    }
    actor->N = 5;
    actor->IsActor = true;
    g->Items[5] = actor;
    g->Player = 5;
  }
  // Returns options only when exactly one scene exists and it is an intertitle; otherwise nullptr.
  const states::intertitle::Options* card() const {
    if (g->Scenes.size() != 1) return nullptr;
    auto* s = dynamic_cast<states::intertitle::IntertitleScene*>(g->Scenes[0].get());
    return s ? &s->opts() : nullptr;
  }
};

TEST(Visit, CardsByStarAndDraw) {
  // The draw below 15 picks fight, love or party by fifths; star 1 is always
  // the welcome card.
  std::set<std::string> seen;
  // Tries seeds until all four cards have been seen, giving up at 199.
  for (uint64_t seed = 1; seen.size() < 4 && seed < 200; seed++) {
    for (int64_t star : {1, 2}) {
      platform::random::Seed(seed);
      // Draws with the same seed that Visit will see, then reseeds so that Visit's draw repeats
      // this one.
      int64_t r = platform::random::Intn(15);
      platform::random::Seed(seed);
      World w;
      w.actor->AtLocation = star;
      logic::visit::Visit(*w.g, 5);
      const Card& want = star == 1 ? kWelcome : r < 5 ? kFight : r < 10 ? kLove : kParty;
      auto* c = w.card();
      ASSERT_NE(c, nullptr);
      EXPECT_EQ(c->AtLocation, star);
      EXPECT_EQ(c->Color, want.color);
      EXPECT_EQ(c->Text, want.text);
      EXPECT_TRUE(w.actor->HasVisited(star));
      seen.insert(want.text);
    }
  }
  EXPECT_EQ(seen.size(), 4u);
}

TEST(Visit, OncePerStarAndNeverWithoutActorOrStar) {
  World w;
  w.actor->AtLocation = 2;
  logic::visit::Visit(*w.g, 5);
  logic::visit::Visit(*w.g, 5);
  // The second Visit to an already visited star adds no scene.
  EXPECT_EQ(w.g->Scenes.size(), 1u);

  World lost;
  lost.actor->AtLocation = 42;  // no such star
  logic::visit::Visit(*lost.g, 5);
  logic::visit::Visit(*lost.g, 77);  // no such actor
  // Neither a missing star nor a missing actor adds a scene or marks a visit.
  EXPECT_TRUE(lost.g->Scenes.empty());
  EXPECT_TRUE(lost.actor->Visited.empty());
}

}  // namespace
