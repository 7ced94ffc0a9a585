/*
 * Builds and runs the battle report screen. Cells turns report lines into labels. A line whose
 * attacker is the player becomes a win on the left; otherwise a line whose defender is the player
 * becomes a loss on the right. Each side keeps at most six rows in the order given. Totals count
 * only the rows shown, and three blank cells draw the divider rules. reportScene keeps one grid
 * built from Cells at construction. Each Loop advances the grid and closes the scene by clearing
 * game->State on A or B. Each Draw paints the galaxy around the battle star, then the grid over
 * it. NewScene creates the scene.
 */
#include "states/report/report.h"

#include <cstdio>
#include <string>

#include "draw/draw.h"
#include "gfx/gfx.h"
#include "states/helpers/helpers.h"
#include "ui/dev/dev.h"
#include "util/sat.h"
#include "util/text.h"

namespace states::report {

namespace {

constexpr int64_t kWinColor = 0x55FF55;
constexpr int64_t kLossColor = 0xFF5555;
constexpr int64_t kEdgeColor = 0x555555;
// Six rows fit between the header row 1 and the totals row 8, using rows 2 to 7.
constexpr size_t kMaxRows = 6;

// Reorders the arguments for LabelCell; a size of 0 leaves the cell's text size at its default.
ui::grid::Choice label(std::string name, int64_t x, int64_t y, int64_t w, int64_t h, int64_t color,
                       std::string body, double size = 0) {
  return helpers::LabelCell(std::move(name), std::move(body), x, y, w, h, color, size);
}

// The share of its shield the defender lost here; a shield below 1 (an
// edited save) gives 0 rather than a division by it.
std::string damageText(const models::Report& r) {
  if (r.DefenderDestroyed) return "ship\nDestroyed";
  // Integer division truncates: an increase of 3 on a shield of 8 gives 300/8 = 37%. MulSat keeps
  // a huge increase from overflowing, so the largest int64 over a shield of 1 prints as the
  // largest int64.
  int64_t share = r.DefenderShield < 1 ? 0 : util::MulSat(r.DefenderDamageIncrease, 100) / r.DefenderShield;
  char buf[48];
  // 48 bytes hold a 20-character int64 plus the suffix.
  std::snprintf(buf, sizeof buf, "%lld%%\ndamage", static_cast<long long>(share));
  return buf;
}

// The scene owns its grid; atLocation is the battle star, looked up again on every draw.
class reportScene : public models::State {
 public:
  reportScene(models::Game* g, const std::vector<models::Report>& reports, int64_t at)
      : game(g), atLocation(at) {
    auto star = g->Get(at);
    // The grid is 12 columns by 8 rows. A missing star leaves the title as "Battle for " with no
    // name.
    grid = ui::grid::New(Cells(g->Player, reports), std::nullopt, 12, 8,
                         "Battle for " + (star ? star->Name : std::string()), std::nullopt);
  }

  void Loop(double dt) override {
    // Closing drops the scene from the game; it lives to the end of this call.
    auto self = game->State;
    grid->Loop(dt);
    // Clearing game->State drops the game's reference to the scene; the self copy above keeps it
    // alive until this call returns.
    if (ui::dev::BTNP(ui::dev::A) || ui::dev::BTNP(ui::dev::B)) game->State = nullptr;
  }

  void Draw(const gfx::rect::Rect&) override {
    gfx::Push();
    // The game's Scale is set as well as the graphics scale, so the galaxy drawing below uses
    // scale 1.
    game->Scale = 1;
    gfx::Scale(1);
    // Shifts the view so the battle star is at the centre.
    if (auto star = game->Get(atLocation)) gfx::Translate(-star->X, -star->Y, 0);
    draw::ItemsDraw(*game, game->Items, false);
    draw::Hints(*game, atLocation, false);
    gfx::Pop();
    // Applied after the galaxy and before the grid, so the grid cells are drawn on top of it.
    gfx::Post(0x555555);
    // The grid always draws in a fixed 256 by 200 box, whatever rectangle was passed in.
    grid->Draw({-128, -100, 256, 200});
  }

 private:
  models::Game* game;
  ui::grid::GridP grid;
  int64_t atLocation;
};

}  // namespace

std::vector<ui::grid::Choice> Cells(int64_t player, const std::vector<models::Report>& reports) {
  std::vector<const models::Report*> wins, losses;
  // A line with the player as attacker is always a win, even when the player also owns the
  // defender. Lines where the player is neither side are skipped. Lines past the sixth on a side
  // are dropped.
  for (const auto& r : reports) {
    if (r.AttackerOwnerN == player) {
      if (wins.size() < kMaxRows) wins.push_back(&r);
    } else if (r.DefenderOwnerN == player) {
      if (losses.size() < kMaxRows) losses.push_back(&r);
    }
  }

  std::vector<ui::grid::Choice> out;
  out.push_back(label("wins-header", 1, 1, 6, 1, kWinColor, "Wins", 8));
  out.push_back(label("losses-header", 7, 1, 6, 1, kLossColor, "Losses", 8));
  int64_t coins = 0;
  for (int64_t i = 0; i < int64_t(wins.size()); i++) {
    const auto& r = *wins[size_t(i)];
    auto n = std::to_string(i);
    out.push_back(label("win-" + n, 1, i + 2, 2, 1, kWinColor, r.DefenderTeam + "\n" + r.DefenderKlass));
    out.push_back(label("win-damage-" + n, 3, i + 2, 2, 1, kWinColor, damageText(r)));
    out.push_back(label("win-coins-" + n, 5, i + 2, 2, 1, kWinColor,
                        "$" + util::NumberFormat(r.DefenderCoinsLost) + "\nbounty"));
    // Totals saturate instead of wrapping, so six huge bounties add up to the largest int64.
    coins = util::AddSat(coins, r.DefenderCoinsLost);
  }
  int64_t cargo = 0;
  for (int64_t j = 0; j < int64_t(losses.size()); j++) {
    const auto& r = *losses[size_t(j)];
    auto n = std::to_string(j);
    out.push_back(label("loss-" + n, 7, j + 2, 2, 1, kLossColor, "your\n" + r.DefenderName));
    out.push_back(label("loss-damage-" + n, 9, j + 2, 2, 1, kLossColor, damageText(r)));
    out.push_back(label("loss-cargo-" + n, 11, j + 2, 2, 1, kLossColor,
                        util::NumberFormat(r.DefenderCargoLostTotal) + "\n" +
                            (r.DefenderCargoLostTotal != 0 ? r.DefenderCargoLostKlass : "cargo")));
    cargo = util::AddSat(cargo, r.DefenderCargoLostTotal);
  }
  out.push_back(label("total-coins", 5, 8, 2, 1, kWinColor, "Total\n$" + util::NumberFormat(coins), 8));
  out.push_back(label("total-cargo", 11, 8, 2, 1, kLossColor, "Total\n" + util::NumberFormat(cargo), 8));

  // Blank labels serve only as rules: this one spans the left half, rows 1 to 8, and draws just
  // its right edge between wins and losses. The tests rely on these three cells coming last.
  auto divider = label("", 1, 1, 6, 8, 0, "");
  divider.RightEdge = kEdgeColor;
  out.push_back(divider);
  auto underHeaders = label("", 1, 1, 12, 1, 0, "");
  underHeaders.BottomEdge = kEdgeColor;
  out.push_back(underHeaders);
  auto overTotals = label("", 1, 8, 12, 1, 0, "");
  overTotals.TopEdge = kEdgeColor;
  out.push_back(overTotals);
  return out;
}

models::StateP NewScene(models::Game* g, std::vector<models::Report> reports, int64_t atLocation) {
  // The reports are passed on to the constructor, which builds the grid from them once.
  return std::make_shared<reportScene>(g, reports, atLocation);
}

}  // namespace states::report
