// Several whole games of random play through every screen with the player's
// own inputs, checking the game and its save after every turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <typeinfo>
#include <vector>

#include "flow/save.h"
#include "flow/tests/checks.h"
#include "lorrik/events.h"
#include "main/driver.h"
#include "platform/sanitized.h"
#include "states/action/action.h"
#include "states/helpers/helpers.h"
#include "states/navigate/navigate.h"
#include "ui/dev/dev.h"

namespace korvane {
namespace {

// Sanitizers run the game some ten times slower: fewer turns there.
constexpr int kTurns = platform::kSanitized ? 150 : 500;

struct Tally {
  int cells = 0, commits = 0, menus = 0, backs = 0, pointed = 0, cancels = 0, keys = 0, gifts = 0;
};

class Player {
 public:
  explicit Player(uint64_t seed) : d(seed), rng(seed * 7919 + 1) {}

  Driver d;
  std::mt19937_64 rng;
  Tally n;

  int64_t pick(int64_t k) { return int64_t(rng() % uint64_t(k)); }
  bool chance(int64_t k) { return pick(k) == 0; }

  void click(const gfx::rect::Rect& r) { d.Click(r.CenterX(), r.CenterY()); }
  static bool placed(const gfx::rect::Rect& r) { return r.W > 0 && r.H > 0; }

  // A menu entry or B.
  void menu(const ui::menu::MenuP& m) {
    std::vector<const ui::menu::Choice*> on;
    if (m)
      for (const auto& c : m->items)
        if (!c.Disabled && c.Callback && placed(c.rect)) on.push_back(&c);
    if (on.empty() || chance(int64_t(on.size()) + 2)) {
      d.Key(ui::dev::B);
      n.backs++;
      return;
    }
    auto* cc = on[size_t(pick(int64_t(on.size())))];
    click(cc->rect);
    n.menus++;
  }

  // An enabled cell or back.
  void grid(const ui::grid::GridP& gr) {
    std::vector<const ui::grid::Choice*> on;
    if (gr)
      for (const auto& c : gr->items)
        if (!c.Disabled && !c.Label && c.Callback && placed(c.rect)) on.push_back(&c);
    // Back rarely, and the commit (bottom right) often, so that turns end
    // rather than the player wandering between screens.
    if (on.empty() || chance(int64_t(on.size()) * 2 + 4)) {
      // The back bar's button, or B.
      if (gr && gr->menu && !gr->menu->items.empty() && placed(gr->menu->items[0].rect) && chance(2)) {
        click(gr->menu->items[0].rect);
      } else {
        d.Key(ui::dev::B);
      }
      n.backs++;
      return;
    }
    std::vector<const ui::grid::Choice*> bottom;
    double low = 1e9;
    for (const auto* c : on) low = std::min(low, c->rect.Y);
    for (const auto* c : on)
      if (c->rect.Y == low && c->rect.CenterX() > -60) bottom.push_back(c);
    if (!bottom.empty() && chance(2)) {
      click(bottom[size_t(pick(int64_t(bottom.size())))]->rect);
      n.commits++;
      return;
    }
    auto* cc = on[size_t(pick(int64_t(on.size())))];
    click(cc->rect);
    n.cells++;
  }

  // One player action on the screen shown.
  void act() {
    models::Game& g = d.game();
    const models::StateP s = g.State;
    if (auto o = std::dynamic_pointer_cast<states::helpers::OrderState>(s)) return grid(o->grid);
    if (auto st = std::dynamic_pointer_cast<states::navigate::StarState>(s)) return menu(st->menu);
    if (auto m = std::dynamic_pointer_cast<states::navigate::MapState>(s)) {
      // Point at a star first: the menu offers a flight there.
      // Mostly the stars one hop away, which a flight surely reaches.
      std::vector<gfx::rect::Rect> stars;
      auto at = g.Get(g.PlayerItem()->AtLocation);
      bool near = at && !chance(4);
      for (const auto& [k, it] : g.Items)
        if (it->IsLocation && it->TmpRect &&
            (!near || std::find(at->Routes.begin(), at->Routes.end(), k) != at->Routes.end()))
          stars.push_back(*it->TmpRect);
      if (!stars.empty() && !chance(4)) {
        auto r = stars[size_t(pick(int64_t(stars.size())))];
        d.Event({.Type = lorrik::kMotion, .X = r.CenterX(), .Y = r.CenterY()});
        d.Tick();
        n.pointed++;
        // Moving to the bar leaves the star: a click on the star fires its flight.
        if (chance(2)) {
          click(r);
          n.menus++;
          return;
        }
      }
      return menu(m->menu);
    }
    if (std::dynamic_pointer_cast<states::action::ActionState>(s)) {
      if (chance(30)) {
        d.Key(ui::dev::B);
        n.cancels++;
      } else {
        d.Tick(0.25);
      }
      return;
    }
    if (std::dynamic_pointer_cast<states::navigate::ZoomState>(s)) return d.Tick(0.25);
    // Cards, incoming quests, completions, reports.
    d.Key(chance(2) ? ui::dev::A : ui::dev::B);
    n.keys++;
  }
};

std::string screen(const models::Game& g) { return g.State ? typeid(*g.State).name() : "none"; }

TEST(AllScreensSoak, RandomPlayOnEveryScreenKeepsTheGameAndItsSaveWhole) {
  int games = 0, turns = 0, saves = 0;
  auto started = std::chrono::steady_clock::now();
  for (uint64_t seed : {11u, 29u, 2024u, 31337u, 77777u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Player p(seed);
    std::string lastSave;
    int gameSaves = 0;
    ::testing::internal::CaptureStdout();
    p.d.Start();
    ::testing::internal::GetCapturedStdout();
    flow::Options().onSave = [&](const std::string& bytes) {
      lastSave = bytes;
      gameSaves++;
    };
    int64_t turn = p.d.game().Turn;
    int idle = 0;
    bool ok = true;
    const int64_t first = turn;
    while (ok && p.d.game().Turn - first < kTurns) {
      // The game's debug lines go; the failures printed below stay.
      ::testing::internal::CaptureStdout();
      p.act();
      ::testing::internal::GetCapturedStdout();
      models::Game& g = p.d.game();
      // Between turns, now and then, coins for a poor player, so the
      // shipyard, satellites and upgrades get bought and ships fly; the next
      // save takes them in.
      if (g.Step == 0 && g.PlayerItem()->Coins < 1500 &&
          std::dynamic_pointer_cast<states::navigate::StarState>(g.State) && p.chance(20)) {
        g.PlayerItem()->Coins += 3000;
        p.n.gifts++;
      }
      if (g.Turn == turn || g.Step != 0) {
        // A turn that never ends is a fault too.
        if (++idle > 20000) {
          ADD_FAILURE() << "no turn ended in 20000 actions, turn " << g.Turn << " on " << screen(g);
          ok = false;
        }
        continue;
      }
      idle = 0;
      turn = g.Turn;
      turns++;
      SCOPED_TRACE("turn " + std::to_string(g.Turn) + " on " + screen(g));
      flow::checks::References(g);
      const std::string now = flow::serialize(g);
      EXPECT_EQ(flow::serialize(*flow::deserialize(now)), now);
      if (gameSaves > 0) {
        EXPECT_EQ(p.d.SaveBytes(), lastSave);
      }
      if (::testing::Test::HasFailure()) ok = false;
    }
    flow::Options().onSave = nullptr;
    games++;
    saves += gameSaves;
    std::printf("allscreens soak seed %llu: to turn %lld, %d cells, %d menu entries, %d backs, %d stars pointed, "
                "%d cancels, %d keys, %d gifts, %d commits, %d saves\n",
                static_cast<unsigned long long>(seed), static_cast<long long>(p.d.game().Turn), p.n.cells,
                p.n.menus, p.n.backs, p.n.pointed, p.n.cancels, p.n.keys, p.n.gifts, p.n.commits, gameSaves);
    if (!ok) break;
  }
  double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("allscreens soak: %d games, %d turns checked, %d saves, %.1f s\n", games, turns, saves, secs);
  EXPECT_GT(saves, 0);
}

}  // namespace
}  // namespace korvane
