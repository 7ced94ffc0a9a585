// A whole game played through the real window with a player's keys and mouse,
// checked on screen and in save.tsv after every step.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <typeinfo>
#include <vector>

#include "main/tests/play.h"
#include "states/action/action.h"
#include "states/helpers/helpers.h"
#include "states/helpers/tests/lit.h"
#include "states/intertitle/intertitle.h"
#include "states/navigate/navigate.h"

namespace korvane::testing {
namespace {

using states::helpers::testing::LitIn;
using states::helpers::testing::LitInside;
using states::navigate::MapState;
using states::navigate::StarState;

// The seed whose galaxy has the route played below: the port's neighbour
// gegoz-8 sells bananas and holds one rival, its neighbour zotuviliv-44 buys
// bananas and sells apples, and the port's other neighbour migeva-37 is
// buildable.
constexpr uint64_t kSeed = 7;
constexpr int64_t kPort = 1, kRival = 8, kSeller = 44, kBuildable = 37;

class Player {
 public:
  explicit Player(Play& p) : p(p) {}
  Play& p;
  int shots = 0;

  models::Game& g() { return p.game(); }
  models::Item& me() { return *g().PlayerItem(); }

  // play-NN-<name>.png of the next frame, with the title lit.
  lorrik::Capture Shot(const std::string& name, bool title = true) {
    char file[96];
    std::snprintf(file, sizeof file, "play-%02d-%s", ++shots, name.c_str());
    auto c = p.Shot(file);
    EXPECT_EQ(c.Err, "") << file;
    if (title) {
      EXPECT_GT(LitIn(c, -128, 104, 128, 128), 50) << file << ": title";
    }
    return c;
  }
  // Every cell of an order screen that holds anything shows something.
  void CellsLit(const lorrik::Capture& c) {
    auto s = p.screenAs<states::helpers::OrderState>();
    ASSERT_TRUE(s);
    for (const auto& cl : s->grid->items) {
      if (cl.Label && cl.Body.empty() && cl.Text.empty()) continue;
      EXPECT_GT(cl.Label ? LitInside(c, cl.rect, 0) : LitInside(c, cl.rect), 10) << cl.Name;
    }
  }
  // Every entry of the star screen's or the map's menu is lit where it is.
  void MenuLit(const lorrik::Capture& c, const ui::menu::Menu& m) {
    for (const auto& e : m.items) EXPECT_GT(LitInside(c, e.rect, 0), 10) << e.Text;
  }

  bool AtStar() {
    auto s = p.screenAs<StarState>();
    return s && g().Actions.empty() && g().Scenes.empty();
  }
  // Frames until the turn is over and the star screen is back.
  bool UntilStar(int max = 1200) {
    if (p.Until([&] { return AtStar(); }, max)) return true;
    Dump();
    return false;
  }

  // Clicks the star screen's (or the map's) menu entry of that text.
  void Menu(const std::string& text) {
    const ui::menu::Menu* m = nullptr;
    if (auto s = p.screenAs<StarState>()) m = s->menu.get();
    if (auto s = p.screenAs<MapState>()) m = s->menu.get();
    ASSERT_TRUE(m) << "no menu on screen for " << text;
    for (const auto& e : m->items)
      if (e.Text == text || e.Text.rfind(text, 0) == 0) {
        p.Click(e.rect);
        p.Frames(2);
        return;
      }
    ADD_FAILURE() << "no menu entry " << text;
  }
  // Clicks the cell of that name on the current order screen.
  void Cell(const std::string& name) {
    auto s = p.screenAs<states::helpers::OrderState>();
    ASSERT_TRUE(s) << "no order screen for " << name;
    const auto* c = s->grid->Find(name);
    ASSERT_TRUE(c) << "no cell " << name;
    EXPECT_FALSE(c->Disabled) << name;
    p.Click(c->rect);
    p.Frames(2);
  }

  // The save on disk agrees with the game on screen.
  void SavedAsShown(const char* step) {
    SCOPED_TRACE(step);
    auto s = p.Saved();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Turn, g().Turn);
    auto sp = s->PlayerItem();
    ASSERT_TRUE(sp);
    EXPECT_EQ(sp->Coins, me().Coins);
    EXPECT_EQ(sp->AtLocation, me().AtLocation);
    EXPECT_EQ(Fleet(*s), Fleet(g()));
  }
  // The player's ships by class, with what they hold.
  static std::map<int64_t, std::string> Fleet(const models::Game& g) {
    std::map<int64_t, std::string> out;
    for (const auto& [n, it] : g.Items) {
      if (!it->IsShip || it->OwnerN != g.Player) continue;
      std::string v = it->Klass + " at " + std::to_string(it->SwarmTo);
      for (const auto& [k, u] : it->Inventory) v += " " + k + ":" + std::to_string(u);
      out[n] = v;
    }
    return out;
  }
  int interrupts = 0, reports = 0;
  // Plays the turn out to the star screen, shooting and dismissing each
  // screen that comes in on its way: quests given (continue on the back bar)
  // and completions (continue in their menu). Returns how many came.
  int Settle() {
    using states::action::InterruptState;
    int n = 0;
    for (int i = 0; i < 8; i++) {
      bool ok = p.Until([&] {
        if (AtStar() || Named("report")) return true;
        if (auto s = p.screenAs<InterruptState>())
          return s->phase == InterruptState::phaseEnd && s->menu && !s->menu->items.empty();
        return p.screenAs<states::helpers::OrderState>() != nullptr;
      }, 1200);
      if (!ok) {
        Dump();
        Shot("unsettled", false);
        ADD_FAILURE() << "the turn did not settle";
        return n;
      }
      if (AtStar()) return n;
      if (Named("report")) {
        // A rival came for the fleet during the turn.
        reports++;
        p.Frames(20);
        Shot("battle-report");
        p.Key(GLFW_KEY_Z);
        continue;
      }
      n++;
      p.Frames(10);
      if (p.screenAs<InterruptState>()) {
        interrupts++;
        auto c = Shot("quest-complete", false);
        MenuLit(c, *p.screenAs<InterruptState>()->menu);
        Continue();
      } else {
        CellsLit(Shot("incoming-quest"));
        Back();
      }
      p.Frames(5);
    }
    return n;
  }
  bool UntilInterrupt(int max = 1200) {
    using states::action::InterruptState;
    return p.Until([&] {
      auto s = p.screenAs<InterruptState>();
      return s && s->phase == InterruptState::phaseEnd && s->menu && !s->menu->items.empty();
    }, max);
  }
  // Clicks "continue" of an interrupt.
  void Continue() {
    auto s = p.screenAs<states::action::InterruptState>();
    ASSERT_TRUE(s && s->menu && !s->menu->items.empty());
    p.Click(s->menu->items.front().rect);
    p.Frames(2);
  }
  // Clicks the back bar of the order screen.
  void Back() {
    auto s = p.screenAs<states::helpers::OrderState>();
    ASSERT_TRUE(s && s->grid->menu && !s->grid->menu->items.empty()) << "no back bar";
    p.Click(s->grid->menu->items.front().rect);
    p.Frames(2);
  }
  // What the player's ships hold, "good:units" joined by spaces.
  std::string Cargo() {
    std::string out;
    for (const auto& [n, it] : g().Items) {
      if (!it->IsShip || it->OwnerN != g().Player || it->SwarmTo != g().Player) continue;
      for (const auto& [k, u] : it->Inventory)
        if (u != 0) out += (out.empty() ? "" : " ") + k + ":" + std::to_string(u);
    }
    return out;
  }
  bool Named(const char* part) {
    auto s = p.screen();
    return s && std::string(typeid(*s).name()).find(part) != std::string::npos;
  }
  // The first-visit card of the star reached, dismissed.
  void FirstVisit() {
    bool card = p.Until([&] { return p.screenAs<states::intertitle::IntertitleScene>() != nullptr; }, 2000);
    if (!card) {
      Dump();
      Shot("no-card", false);
    }
    ASSERT_TRUE(card);
    p.Frames(10);
    Shot("first-visit", false);
    p.Key(GLFW_KEY_Z);
    ASSERT_EQ(Settle(), 0);
  }
  // Flies to star n and on again after each battle met on the way, to
  // its first-visit card and the star screen.
  void Travel(int64_t n) {
    for (int i = 0; i < 4 && me().AtLocation != n; i++) {
      FlyTo(n);
      bool ok = p.Until([&] { return Named("report") || Named("Intertitle") || AtStar(); }, 2500);
      ASSERT_TRUE(ok) << "no arrival at " << n;
      if (Named("report")) {
        p.Frames(20);
        Shot("battle-report");
        p.Key(GLFW_KEY_Z);
        ASSERT_EQ(Settle(), 0);
        continue;
      }
      if (Named("Intertitle")) FirstVisit();
      ASSERT_TRUE(AtStar());
    }
  }
  // From the star screen out to the map, and a click on star n there.
  void FlyTo(int64_t n) {
    Menu("map");
    ASSERT_TRUE(p.Until([&] { return p.screenAs<MapState>() != nullptr; }, 300));
    p.Frames(3);
    Star(n);
  }
  // Clicks the star on the map.
  void Star(int64_t n) {
    auto s = g().Get(n);
    ASSERT_TRUE(s && s->TmpRect) << "star " << n << " not drawn";
    p.Click(s->TmpRect->CenterX(), s->TmpRect->CenterY());
    p.Frames(2);

  }
  void Dump() {
    auto st = p.screen();
    std::printf("== %s turn %ld tick %ld coins %ld at %ld\n", st ? typeid(*st).name() : "null", long(g().Turn), long(p.ticks), long(me().Coins), long(me().AtLocation));
    std::printf("  actions %zu scenes %zu step %ld\n", g().Actions.size(), g().Scenes.size(), long(g().Step));
    if (auto s = p.screenAs<StarState>())
      for (auto& c : s->menu->items) std::printf("  menu '%s'\n", c.Text.c_str());
    if (auto s = p.screenAs<MapState>())
      for (auto& c : s->menu->items) std::printf("  menu '%s'\n", c.Text.c_str());
    if (auto s = p.screenAs<states::helpers::OrderState>())
      for (auto& c : s->grid->items) std::printf("  cell '%s' %s\n", c.Name.c_str(), c.Disabled ? "off" : "");
  }
  int64_t Ships() {
    int64_t n = 0;
    for (const auto& [k, it] : g().Items) n += it->IsShip && it->OwnerN == g().Player;
    return n;
  }
};

TEST(Playthrough, AWholeGameAsAPlayerPlaysIt) {
  // Shots of an earlier run would pass for this one's.
  std::error_code ec;
  for (const auto& f : std::filesystem::directory_iterator(KORVANE_SCREENS_DIR, ec))
    if (f.path().filename().string().rfind("play-", 0) == 0 ||
        f.path().filename().string().rfind("small-play-", 0) == 0)
      std::filesystem::remove(f.path(), ec);
  Play play(kSeed);
  int status = play.Run([](Play& p) {
    Player pl(p);
    p.Frames(20);

    // The welcome card, then the port's star screen.
    ASSERT_TRUE(p.screenAs<states::intertitle::IntertitleScene>());
    pl.Shot("welcome", false);
    EXPECT_FALSE(p.Saved()) << "nothing is saved before the first turn";
    p.Key(GLFW_KEY_Z);
    // Then one screen for each quest given at the start.
    EXPECT_EQ(pl.Settle(), 2);
    ASSERT_TRUE(pl.UntilStar(600));
    {
      auto c = pl.Shot("starport");
      pl.MenuLit(c, *p.screenAs<StarState>()->menu);
      EXPECT_EQ(pl.me().AtLocation, kPort);
      EXPECT_EQ(pl.me().Coins, 150);
    }

    // The shipyard: a cutter for 100 of the 150 coins.
    pl.Menu("shipyard");
    ASSERT_TRUE(p.screenAs<states::helpers::OrderState>());
    pl.CellsLit(pl.Shot("shipyard"));
    pl.Cell("cutter");
    pl.Cell("add");
    pl.CellsLit(pl.Shot("ship-preview"));
    pl.Cell("ok");
    pl.Cell("buy");
    // The tutorial's quest is done by the purchase: its completion plays
    // alone and waits for "continue"; the next part of the tutorial comes in.
    EXPECT_EQ(pl.Settle(), 2);
    EXPECT_EQ(pl.interrupts, 1);
    EXPECT_EQ(p.game().Turn, 1);
    EXPECT_EQ(pl.Ships(), 1);
    EXPECT_EQ(pl.Fleet(p.game()).begin()->second.rfind("cutter", 0), 0u);
    pl.SavedAsShown("bought a cutter");
    pl.Shot("starport-with-cutter");

    // Out to the map and one hop to gegoz, a trading star with a rival.
    pl.Menu("map");
    p.Frames(20);
    pl.Shot("zoom-out", false);
    ASSERT_TRUE(p.Until([&] { return p.screenAs<MapState>() != nullptr; }, 300));
    p.Frames(5);
    pl.Shot("map", false);
    pl.Star(kRival);
    p.Frames(40);
    pl.Shot("fly", false);
    ASSERT_TRUE(p.Until([&] { return p.screenAs<states::intertitle::IntertitleScene>() != nullptr; }, 1200));
    p.Frames(10);
    pl.Shot("first-visit", false);
    p.Key(GLFW_KEY_Z);
    pl.Settle();
    ASSERT_TRUE(pl.AtStar());
    EXPECT_EQ(pl.me().AtLocation, kRival);
    EXPECT_EQ(p.game().Turn, 2);
    pl.SavedAsShown("first hop");
    pl.MenuLit(pl.Shot("gegoz"), *p.screenAs<StarState>()->menu);

    // Bananas bought into the cutter.
    int64_t coins = pl.me().Coins;
    pl.Menu("trade");
    pl.Cell("buy-bananas");
    pl.CellsLit(pl.Shot("trade-buy"));
    pl.Cell("trade");
    ASSERT_EQ(pl.Settle(), 0);
    EXPECT_LT(pl.me().Coins, coins);
    EXPECT_EQ(pl.Cargo(), "bananas:1");
    pl.SavedAsShown("bought bananas");

    // Leaving, the fleet meets gegoz's rival: the battle and its report
    // take the turn, and the player stays.
    pl.FlyTo(kPort);
    p.Frames(150);
    ASSERT_TRUE(pl.Named("ActionState"));
    pl.Shot("battle", false);
    ASSERT_TRUE(p.Until([&] { return pl.Named("report"); }, 1500));
    p.Frames(30);
    pl.Shot("battle-report");
    EXPECT_EQ(pl.me().Coins, coins - 50 + 1000) << "the rival's 1,000 coins as bounty";
    EXPECT_EQ(pl.Ships(), 0) << "the cutter was lost";
    p.Key(GLFW_KEY_Z);
    ASSERT_EQ(pl.Settle(), 0);
    EXPECT_EQ(pl.me().AtLocation, kRival);
    pl.SavedAsShown("after the battle");

    // Home, and a brig for 1,000 of the 1,050 coins.
    pl.FlyTo(kPort);
    ASSERT_EQ(pl.Settle(), 0);
    EXPECT_EQ(pl.me().AtLocation, kPort);
    pl.Menu("shipyard");
    pl.Cell("brig");
    pl.Cell("add");
    pl.Cell("ok");
    pl.Cell("buy");
    ASSERT_EQ(pl.Settle(), 0);
    EXPECT_EQ(pl.me().Coins, 50);
    pl.SavedAsShown("bought a brig");

    // Below 100 coins the port lets the player beg: 25 to 49 coins.
    coins = pl.me().Coins;
    pl.Menu("beg");
    p.Frames(30);
    pl.Shot("begging", false);
    ASSERT_EQ(pl.Settle(), 0);
    EXPECT_GE(pl.me().Coins, coins + 25);
    EXPECT_LE(pl.me().Coins, coins + 49);
    pl.SavedAsShown("begged");

    // A ranch costs more than a short game earns: the save is given a
    // fortune and the restart key plays on from it.
    {
      auto saved = p.Saved();
      ASSERT_TRUE(saved);
      saved->PlayerItem()->Coins = 60000;
      ASSERT_FALSE(flow::Save(p.dir + "/" + flow::kSaveName, *saved));
    }
    int64_t turn = p.game().Turn;
    p.Key(GLFW_KEY_F5);
    ASSERT_EQ(pl.Settle(), 0);
    EXPECT_EQ(pl.me().Coins, 60000);
    EXPECT_EQ(p.game().Turn, turn);
    EXPECT_EQ(pl.me().AtLocation, kPort);
    EXPECT_EQ(pl.Ships(), 1);

    // Two cutters more, then bananas at gegoz.
    pl.Menu("shipyard");
    pl.Cell("cutter");
    pl.Cell("add");
    pl.Cell("add");
    pl.Cell("ok");
    pl.Cell("buy");
    ASSERT_EQ(pl.Settle(), 0);
    EXPECT_EQ(pl.Ships(), 3);
    EXPECT_EQ(pl.me().Coins, 60000 - 200);
    pl.FlyTo(kRival);
    ASSERT_EQ(pl.Settle(), 0);
    EXPECT_EQ(pl.me().AtLocation, kRival);
    pl.Menu("trade");
    pl.Cell("buy-bananas");
    pl.Cell("trade");
    ASSERT_EQ(pl.Settle(), 0);
    EXPECT_EQ(pl.Cargo(), "bananas:2") << "the brig's hold";
    pl.SavedAsShown("bought bananas again");

    // On to zotuviliv, which buys bananas and sells apples.
    pl.FlyTo(kSeller);
    pl.FirstVisit();
    EXPECT_EQ(pl.me().AtLocation, kSeller);
    coins = pl.me().Coins;
    pl.Menu("trade");
    pl.Cell("sell-bananas");
    pl.CellsLit(pl.Shot("trade-sell"));
    pl.Cell("trade");
    ASSERT_EQ(pl.Settle(), 0);
    EXPECT_GT(pl.me().Coins, coins);
    EXPECT_EQ(pl.Cargo(), "");
    pl.Menu("trade");
    pl.Cell("buy-apples");
    pl.Cell("trade");
    ASSERT_EQ(pl.Settle(), 0);
    EXPECT_EQ(pl.Cargo(), "apples:2");
    pl.SavedAsShown("sold bananas, bought apples");

    // Over gegoz and the port to migeva, buildable and not visited yet:
    // three hops in one turn (once the rivals met on the way are fought).
    pl.Travel(kBuildable);
    EXPECT_EQ(pl.me().AtLocation, kBuildable);
    pl.SavedAsShown("three hops");

    // An empty cutter parked here until the star is the player's.
    pl.Menu("fleet");
    pl.Cell("inSwarm-1");  // the brig with the apples comes first
    pl.CellsLit(pl.Shot("fleet"));
    pl.Cell("apply");
    ASSERT_EQ(pl.Settle(), 0);
    EXPECT_EQ(pl.Cargo(), "apples:2");
    auto star = p.game().Get(kBuildable);
    EXPECT_EQ(star->TeamN, pl.me().TeamN);
    pl.SavedAsShown("parked");

    // A goat ranch, apples docked into it, and an upgrade.
    pl.Menu("build");
    pl.CellsLit(pl.Shot("build"));
    pl.Cell("goatRanch");
    pl.CellsLit(pl.Shot("kit-preview"));
    pl.Cell("buy");
    ASSERT_EQ(pl.Settle(), 0);
    pl.SavedAsShown("built");
    pl.Menu("dock");
    pl.Cell("sell-apples");
    pl.CellsLit(pl.Shot("dock"));
    pl.Cell("trade");
    ASSERT_EQ(pl.Settle(), 0);
    EXPECT_EQ(pl.Cargo(), "");
    pl.SavedAsShown("docked");
    pl.Menu("upgrade");
    pl.Cell("p1");
    pl.CellsLit(pl.Shot("upgrade"));
    pl.Cell("buy");
    ASSERT_EQ(pl.Settle(), 0);
    pl.SavedAsShown("upgraded");

    // The quest list, and back.
    pl.Menu("todos");
    pl.CellsLit(pl.Shot("quest-list"));
    pl.Back();
    ASSERT_EQ(pl.Settle(), 0);

    // The map zoomed out and in again.
    pl.Menu("map");
    p.Frames(30);
    pl.Shot("zoom-out", false);
    ASSERT_TRUE(p.Until([&] { return p.screenAs<MapState>() != nullptr; }, 300));
    pl.MenuLit(pl.Shot("map", false), *p.screenAs<MapState>()->menu);
    p.Key(GLFW_KEY_ESCAPE);
    p.Frames(30);
    pl.Shot("zoom-in", false);
    ASSERT_EQ(pl.Settle(), 0);
    pl.Shot("migeva");
  });
  EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace korvane::testing
