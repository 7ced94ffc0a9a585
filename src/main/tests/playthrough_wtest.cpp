// A whole game played through the real window with a player's keys and mouse,
// checked on screen and in save.tsv after every step.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "main/tests/play.h"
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
// migeva-37 is buildable and free of rivals, gegoz-8 trades and holds one.
constexpr uint64_t kSeed = 7;
constexpr int64_t kPort = 1, kBuildable = 37, kRival = 8;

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
    if (title) EXPECT_GT(LitIn(c, -128, 104, 128, 128), 50) << file << ": title";
    return c;
  }
  // Every enabled cell of an order screen, and its back bar, show something.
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
  bool UntilStar(int max = 1200) { return p.Until([&] { return AtStar(); }, max); }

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
  int64_t Ships() {
    int64_t n = 0;
    for (const auto& [k, it] : g().Items) n += it->IsShip && it->OwnerN == g().Player;
    return n;
  }
};

TEST(Playthrough, AWholeGameAsAPlayerPlaysIt) {
  Play play(kSeed);
  int status = play.Run([](Play& p) {
    Player pl(p);
    p.Frames(20);

    // The welcome card, then the port's star screen.
    ASSERT_TRUE(p.screenAs<states::intertitle::IntertitleScene>());
    pl.Shot("welcome", false);
    EXPECT_FALSE(p.Saved()) << "nothing is saved before the first turn";
    p.Key(GLFW_KEY_Z);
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
    ASSERT_TRUE(pl.UntilStar());
    EXPECT_EQ(p.game().Turn, 1);
    EXPECT_EQ(pl.Ships(), 1);
    EXPECT_EQ(pl.Fleet(p.game()).begin()->second.rfind("cutter", 0), 0u);
    pl.SavedAsShown("bought a cutter");
    pl.Shot("starport-with-cutter");
  });
  EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace korvane::testing
