// The star screen and the menus of the three kinds of star.
#include <cstdio>
#include <set>
#include <string>
#include <utility>

#include "actions/battle/battle.h"
#include "actions/progress/progress.h"
#include "data/satellites.h"
#include "draw/draw.h"
#include "gfx/gfx.h"
#include "logic/calc/calc.h"
#include "logic/hints/hints.h"
#include "logic/items/items.h"
#include "logic/quests/quests.h"
#include "platform/random.h"
#include "states/navigate/navigate.h"
#include "states/quest/quest.h"
#include "states/satellite/satellite.h"
#include "states/ships/ships.h"
#include "states/trade/trade.h"
#include "ui/dev/dev.h"
#include "util/sat.h"
#include "util/text.h"

namespace states::navigate {

using ui::menu::Choice;

namespace {

// Builds a menu choice with only its text and callback set; blink, default, disabled, tip and
// colour keep the Choice defaults for the caller to fill in.
Choice entry(const char* text, util::Fn cb) {
  Choice c;
  c.Text = text;
  c.Callback = std::move(cb);
  return c;
}

// The player's ships parked at or following into the star.
bool fleetAt(const models::Game& g, int64_t starN, bool* damaged) {
  // Only ships both owned by and swarming to the player count, and null entries are skipped.
  // *damaged is only ever set to true, never cleared, so the caller must start it at false.
  bool any = false;
  for (const auto& [n, it] : g.Items) {
    if (!it || !it->IsShip || it->AtLocation != starN) continue;
    if (it->OwnerN != g.Player || it->SwarmTo != g.Player) continue;
    any = true;
    if (it->Damage > 0) *damaged = true;
  }
  return any;
}

}  // namespace

// Pays 25 plus Intn(25) coins, which the test sees as 25 to 49, adding with saturation so a full
// purse cannot overflow; with no player item it does nothing.
void starMenuBegCallback(models::Game& g) {
  auto p = g.PlayerItem();
  if (!p) return;
  p->Coins = util::AddSat(p->Coins, 25 + platform::random::Intn(25));
}

StarState::StarState(models::Game* g) : game(g) {}

// The menu is built before the state is returned, so Loop and Draw can use it at once; make_shared
// is what lets the entry callbacks call shared_from_this.
models::StateP NewStarState(models::Game* g) {
  auto s = std::make_shared<StarState>(g);
  s->rebuild();
  return s;
}

// Empty unless the player stands at a star whose Klass is starPort. The suggestion is beg below
// 100 coins, else repair if a fleet ship is damaged, else shipyard. Only shipyard can become
// Default, so with 99 coins no entry is default, and with 100 coins and a damaged ship repair
// blinks instead.
std::vector<Choice> StarState::getPortChoices() {
  std::vector<Choice> out;
  auto player = game->PlayerItem();
  auto star = player ? game->Get(player->AtLocation) : nullptr;
  if (!star || star->Klass != "starPort") return out;
  bool damaged = false;
  bool fleet = fleetAt(*game, star->N, &damaged);
  const char* suggest = player->Coins < 100 ? "beg" : damaged ? "repair" : "shipyard";
  bool pod = logic::calc::ActorHasPod(*game, game->Player);

  Choice buy = entry("shipyard", [this] { starMenuBuy(); });
  // Shipyard blinks while the player still rides a pod.
  buy.Blink = pod;
  buy.Default = std::string_view(suggest) == "shipyard";
  out.push_back(std::move(buy));
  // Repair is offered only when at least one of the player's ships is here.
  if (fleet) {
    Choice rep = entry("repair", [this] { starMenuRepair(); });
    rep.Blink = std::string_view(suggest) == "repair";
    out.push_back(std::move(rep));
  }
  // Begging is offered, always blinking, only below 100 coins; at exactly 100 it is gone.
  if (player->Coins < 100) {
    Choice beg = entry("beg", [this] { starMenuBeg(); });
    beg.Blink = true;
    out.push_back(std::move(beg));
  }
  return out;
}

std::vector<Choice> StarState::getSatelliteChoices() {
  std::vector<Choice> out;
  auto player = game->PlayerItem();
  auto star = player ? game->Get(player->AtLocation) : nullptr;
  if (!star) return out;
  // dock is the satellite at this star; when Get gives nothing, the build entry takes the place of
  // dock and upgrade.
  int64_t dockN = logic::calc::SatelliteAt(*game, star->N);
  auto dock = game->Get(dockN);
  bool ours = star->TeamN == player->TeamN;
  // Foreign stars default to fleet; on a star of the player's team the default is dock when a
  // satellite stands there and build otherwise.
  std::string_view def = "fleet";
  if (ours) def = dock ? "dock" : "build";

  if (dock) {
    Choice c = entry("dock", [this] { dockMenuManage(); });
    // The tip is set whether or not the entry is disabled; only owning the star enables it.
    c.Blink = logic::hints::IsHintDock(game->Hints, star->N);
    c.Disabled = !ours;
    c.Tip = "conquer to manage";
    out.push_back(std::move(c));
  }
  out.push_back(entry("fleet", [this] { starMenuFleet(); }));
  if (logic::calc::ActorCanBattleAt(*game, game->Player, star->N))
    out.push_back(entry("attack", [this] { starMenuBattle(); }));
  if (!dock) {
    Choice c = entry("build", [this] { dockMenuBuild(); });
    c.Disabled = !ours;
    c.Tip = "conquer to build";
    out.push_back(std::move(c));
  } else {
    Choice c = entry("upgrade", [this] { dockMenuUpgrade(); });
    c.Disabled = !ours;
    c.Tip = "conquer to upgrade";
    // Blinks if any upgrade of this satellite kind costs strictly less than the purse and is still
    // at level 0: an upgrade priced 1000 blinks it at 1001 coins but not at 1000.
    for (const auto& u : data::GetSatellite(dock->Klass).Upgrades)
      if (u.Price < player->Coins && models::Get(dock->Upgrades, u.ID) == 0) c.Blink = true;
    out.push_back(std::move(c));
  }
  // Only the entry whose text equals def stays Default; every other entry is cleared, overwriting
  // any Default set earlier.
  for (auto& c : out) c.Default = c.Text != "upgrade" && c.Text == def;
  return out;
}

void StarState::rebuild() {
  std::vector<Choice> choices;
  auto player = game->PlayerItem();
  auto star = player ? game->Get(player->AtLocation) : nullptr;
  if (star) {
    if (star->IsPort) {
      choices = getPortChoices();
    } else if (star->IsBuildable) {
      choices = getSatelliteChoices();
    } else {
      bool pod = logic::calc::ActorHasPod(*game, game->Player);
      Choice trade = entry("trade", [this] { starMenuTrade(); });
      trade.Blink = logic::hints::IsHintTrade(game->Hints, star->N);
      // Trade is disabled and never default while the player has only a pod; with a ship it is the
      // default.
      trade.Disabled = pod;
      trade.Tip = "buy a ship";
      trade.Default = !pod;
      choices.push_back(std::move(trade));
      choices.push_back(entry("fleet", [this] { starMenuFleet(); }));
      if (logic::calc::ActorCanBattleAt(*game, game->Player, star->N))
        choices.push_back(entry("attack", [this] { starMenuBattle(); }));
    }
  }

  Choice todos = entry("todos", [this] { starMenuQuest(); });
  int64_t visible = 0;
  if (player) {
    auto quests = logic::quests::GetVisibleQuests(*game, *player);
    visible = static_cast<int64_t>(quests.size());
    for (const auto& q : quests)
      if (q && logic::quests::Progress(*game, *player, *q) > 99) todos.Blink = true;
  }
  todos.Tip = util::Plural(visible, "quest") + " in progress";
  choices.push_back(std::move(todos));

  Choice map = entry("map", [this] { zoomToMap(); });
  // Map is the back entry, so the bar's back shortcut zooms out to the map.
  map.Back = true;
  choices.push_back(std::move(map));
  _rebuild(std::move(choices));
}

// Keeps the first entry of each text and drops later ones. It resets each rect so the new menu
// lays them out afresh, and it gives uncoloured entries the grey 0x555555. The old menu is
// replaced whole.
void StarState::_rebuild(std::vector<Choice> choices) {
  std::vector<Choice> kept;
  std::set<std::string> seen;
  for (auto& c : choices) {
    if (!seen.insert(c.Text).second) continue;
    c.rect = {};
    if (c.Color == 0) c.Color = 0x555555;
    kept.push_back(std::move(c));
  }
  menu = ui::menu::New(std::move(kept));
}

// A null next state leaves this screen current and only prints "hover <text>" to stderr; otherwise
// the new screen becomes game->State.
void StarState::open(const char* text, const models::StateP& next) {
  if (!next) {
    std::fprintf(stderr, "hover %s\n", text);
    return;
  }
  game->State = next;
}

// Each sub-screen gets this screen as the one to return to, which needs the state owned by a
// shared_ptr.
void StarState::starMenuTrade() { open("trade", states::trade::NewState(game, shared_from_this())); }
void StarState::starMenuFleet() { open("fleet", states::ships::NewFleetState(game, shared_from_this())); }
void StarState::starMenuQuest() { open("todos", states::quest::NewListState(game, shared_from_this())); }
void StarState::starMenuBuy() { open("shipyard", states::ships::NewBuyState(game, shared_from_this())); }
void StarState::starMenuRepair() {
  open("repair", states::ships::NewRepairState(game, shared_from_this()));
}
void StarState::dockMenuManage() {
  open("dock", states::satellite::NewManageState(game, shared_from_this()));
}
void StarState::dockMenuBuild() {
  open("build", states::satellite::NewBuildState(game, shared_from_this()));
}
void StarState::dockMenuUpgrade() {
  open("upgrade", states::satellite::NewUpgradeState(game, shared_from_this()));
}

// Queues a battle at the player's star and stays on this screen.
void StarState::starMenuBattle() {
  auto player = game->PlayerItem();
  if (!player) return;
  game->AddAction(actions::battle::NewAction(game, game->Player, player->AtLocation));
}

// The callback captures only the Game pointer, not this screen, so the payment does not depend on
// the star screen outliving the action.
void StarState::starMenuBeg() {
  models::Game* g = game;
  game->AddAction(actions::progress::NewAction(g, g->Player, "begging",
                                                [g] { starMenuBegCallback(*g); }));
}

// Zooms from scale 1 to draw::MapScale around the player's star, or item 0 when there is no
// player, handing over to a fresh map at the end.
void StarState::zoomToMap() {
  auto player = game->PlayerItem();
  int64_t focus = player ? player->AtLocation : 0;
  auto map = NewMapState(game);
  game->State = NewZoomState(game, focus, 1, draw::MapScale, map);
}

void StarState::Loop(double dt) {
  // A callback may replace this screen; it lives to the end of the call.
  auto keep = weak_from_this().lock();
  t += dt;
  logic::items::Loop(*game, dt, false);
  // Idle time builds the planets a zoom to the map will need.
  draw::WarmStars(*game, 1);
  // Counting the queued actions before the menu runs lets the next line tell whether a choice
  // queued one.
  size_t queued = game->Actions.size();
  // When the menu fired and either swapped the screen or queued an action, Loop stops here, so a
  // wheel turn in the same tick cannot also zoom out.
  if (menu->Loop(dt) && (game->State.get() != this || game->Actions.size() != queued)) return;
  // SDOWN is read only after the menu has run, and it zooms out to the map.
  if (ui::dev::BTNP(ui::dev::SDOWN)) zoomToMap();
}

// The galaxy is drawn scaled by zoom and shifted so the star at itemN sits at the origin, and
// game->Scale records that zoom. The turn, coin and menu overlays come after Pop, outside that
// transform.
void StarState::_draw(const gfx::rect::Rect& view, int64_t itemN, double zoom) {
  gfx::Push();
  game->Scale = zoom;
  gfx::Scale(zoom);
  if (auto star = game->Get(itemN)) gfx::Translate(-star->X, -star->Y, 0);
  draw::ItemsDraw(*game, game->Items, false);
  draw::Hints(*game, itemN, false);
  gfx::Pop();
  draw::TurnInfo(*game);
  draw::CoinInfo(*game);
  menu->Draw(view);
}

void StarState::Draw(const gfx::rect::Rect& view) {
  auto player = game->PlayerItem();
  int64_t loc = player ? player->AtLocation : 0;
  _draw(view, loc, 1);
  // The star's panels need a real location; a missing one still gets the galaxy and the menu
  // drawn.
  if (!game->Get(loc)) return;
  draw::StarDrawInfo(*game, loc, 0);
  draw::StarDrawInventory(*game, game->Player, loc, 0);
  // Only a nonzero satellite number draws the satellite panel.
  if (int64_t dock = logic::calc::SatelliteAt(*game, loc)) draw::StarDrawSatelliteInfo(*game, dock, 0, 0);
}

}  // namespace states::navigate
