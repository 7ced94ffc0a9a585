/*
 * Fights a battle at a star entirely when the action is made, then replays it over time. The
 * constructor runs simulateBattle on copies of the ships' damage, keeps the ships and shots, and
 * builds the report lines from the items as they stand before any change. Lerp later applies each
 * shot's damage once as playback passes its phase, removes destroyed ships and pays bounties, and
 * at t == 1 adds the report scene. Draw shows the current phase's lasers and a shield label on
 * each living ship. NumPhases is the simulated phase count plus one, so the last stretch of
 * playback has no shots.
 */
#include "actions/battle/battle.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <string_view>

#include "draw/draw.h"
#include "gfx/gfx.h"
#include "gfx/text/text.h"
#include "logic/stars/stars.h"
#include "platform/random.h"
#include "states/report/report.h"
#include "util/pick.h"
#include "util/sat.h"

namespace actions::battle {

namespace {

constexpr int64_t kLaserColor = 0xFF5500;

// What is left of the shield, in percent; a shield below 1 (an edited save)
// has nothing left to show.
int64_t shieldLeft(const models::Item& s) {
  if (s.Shield < 1) return 0;
  // Saturating so extreme saves cannot overflow; example Shield 8, Damage 3: (8 - 3) * 100 / 8 =
  // 62.
  return util::MulSat(util::AddSat(s.Shield, util::NegSat(s.Damage)), 100) / s.Shield;
}

// An owner or team that no longer exists reads as an empty name.
std::string nameOf(const models::Game& g, int64_t n) {
  auto it = g.Get(n);
  return it ? it->Name : std::string();
}

}  // namespace

// Each phase, every living ship fires once, in the order sorted below, at a weighted random enemy.
// The battle stops when one team is left, when a phase fires no shot, or once kMaxShots is passed.
Simulation simulateBattle(models::Game& g, int64_t location) {
  Simulation out;
  std::vector<int64_t> nums;
  for (const auto& [n, it] : g.Items) {
    // Null entries, non-warships and ships at other locations stay out of the battle.
    if (it && it->IsShip && it->IsWarship && it->AtLocation == location) {
      out.AllShips.push_back(it);
      nums.push_back(n);
    }
  }
  const auto& ships = out.AllShips;
  const int64_t count = int64_t(ships.size());

  // Damage is tracked here, so the items in the game keep their Damage until Lerp applies it.
  std::vector<int64_t> dmg(size_t(count), 0);
  std::map<int64_t, int64_t> teams;  // team to ships not yet destroyed
  std::map<int64_t, int64_t> index;  // item number to list index
  for (int64_t i = 0; i < count; i++) {
    dmg[size_t(i)] = ships[size_t(i)]->Damage;
    teams[ships[size_t(i)]->TeamN]++;
    index[nums[size_t(i)]] = i;
  }
  // A ship whose damage already reaches its shield never fires and is never a target.
  auto alive = [&](int64_t i) { return dmg[size_t(i)] < ships[size_t(i)]->Shield; };

  // Per team, the weights of the living ships it may fire at, kept up to
  // date shot by shot instead of rebuilt for every attacker.
  std::map<int64_t, std::map<int64_t, int64_t>> targets;
  for (const auto& [team, n] : teams) targets[team];
  // For every team but the ship's own, the ship's weight is its Attack plus its damage so far, so
  // strong and battered ships draw more fire. Example: Attack 5 with 2 damage weighs 7. A
  // destroyed ship is dropped from all lists.
  auto weigh = [&](int64_t j) {
    const auto& s = *ships[size_t(j)];
    for (auto& [team, w] : targets) {
      if (team == s.TeamN) continue;
      if (alive(j)) {
        w[nums[size_t(j)]] = util::AddSat(s.Attack, dmg[size_t(j)]);
      } else {
        w.erase(nums[size_t(j)]);
      }
    }
  };
  for (int64_t j = 0; j < count; j++) weigh(j);

  std::vector<int64_t> order;
  std::vector<battleEvent> phaseEvents;
  int64_t shots = 0;
  // Both ends are checked only between phases, so a phase always finishes once begun.
  while (teams.size() > 1 && shots < kMaxShots) {
    order.clear();
    for (int64_t i = 0; i < count; i++) {
      if (alive(i)) order.push_back(i);
    }
    // Weaker ships fire first; among equals the more damaged, then by number.
    std::sort(order.begin(), order.end(), [&](int64_t a, int64_t b) {
      const auto& sa = *ships[size_t(a)];
      const auto& sb = *ships[size_t(b)];
      if (sa.Attack != sb.Attack) return sa.Attack < sb.Attack;
      if (dmg[size_t(a)] != dmg[size_t(b)]) return dmg[size_t(a)] > dmg[size_t(b)];
      return nums[size_t(a)] < nums[size_t(b)];
    });

    phaseEvents.clear();
    for (int64_t a : order) {
      if (!alive(a)) continue;  // destroyed earlier in this phase
      const auto& attacker = *ships[size_t(a)];
      const auto& weights = targets[attacker.TeamN];
      if (weights.empty()) continue;
      // PickWeightedKey returns a negative key when the weights sum to nothing, for example a
      // single enemy weighing -10.
      int64_t key = util::PickWeightedKey(weights);
      if (key < 0) continue;  // weights that sum to nothing: hold fire
      // index maps the drawn item number back to its place in ships, dmg and nums.
      int64_t d = index.at(key);
      const auto& defender = *ships[size_t(d)];

      // A shot is 1 plus the Intn draw, saturating: a draw of 0 gives 1. An Attack below 1 shoots
      // exactly 1 without drawing.
      int64_t shot = attacker.Attack < 1 ? 1 : util::AddSat(1, platform::random::Intn(attacker.Attack));
      dmg[size_t(d)] = util::AddSat(dmg[size_t(d)], shot);
      // Reweighing at once keeps a ship destroyed by this shot from being picked by later
      // attackers in the same phase.
      weigh(d);
      // Two random angles on a circle of half the defender's radius: the laser's end point sweeps
      // from the first to the second during the phase.
      double a1 = 2 * std::numbers::pi * platform::random::Float64();
      double a2 = 2 * std::numbers::pi * platform::random::Float64();

      battleEvent e;
      e.Phase = out.Phases;
      e.AttackerN = nums[size_t(a)];
      e.DefenderN = key;
      e.Damage = shot;
      e.IsDestroyed = !alive(d);
      double r = defender.Radius * 0.5;
      e.StartX = defender.X + std::cos(a1) * r;
      e.StartY = defender.Y + std::sin(a1) * r;
      e.EndX = defender.X + std::cos(a2) * r;
      e.EndY = defender.Y + std::sin(a2) * r;
      phaseEvents.push_back(e);

      // When a team's last ship falls it is erased, and the while loop then ends after this phase
      // if one team remains.
      if (e.IsDestroyed) {
        auto t = teams.find(defender.TeamN);
        if (t != teams.end() && --t->second <= 0) teams.erase(t);
      }
    }
    // A phase in which everyone held fire ends the battle and is not counted in Phases.
    if (phaseEvents.empty()) break;
    out.Events.insert(out.Events.end(), phaseEvents.begin(), phaseEvents.end());
    // Shots are added per phase, so the total may pass kMaxShots by up to one phase's worth.
    shots += int64_t(phaseEvents.size());
    out.Phases++;
  }
  return out;
}

BattleAction::BattleAction(models::Game* g, int64_t actor, int64_t at)
    : actorN(actor), atLocation(at), game(g) {
  auto sim = simulateBattle(*g, at);
  AllShips = std::move(sim.AllShips);
  BattleEvents = std::move(sim.Events);
  // Example: 2 phases with shots give NumPhases 3, and playback phase 2 is quiet.
  NumPhases = sim.Phases + 1;
  Reports = GenerateReports();
}

// Keeps one line per defender. The defender's fields are filled from its first event, with
// DefenderDamageTotal starting from its pre-battle Damage. Damage and losses accumulate over all
// its events, and the attacker fields are overwritten by each event, so the last attacker to hit
// it is the one shown.
std::vector<models::Report> BattleAction::GenerateReports() const {
  std::map<int64_t, const models::Item*> ships;
  for (const auto& s : AllShips) ships[s->N] = s.get();

  std::map<int64_t, models::Report> lines;  // by defender, ascending
  for (const auto& e : BattleEvents) {
    auto d = ships.find(e.DefenderN);
    auto a = ships.find(e.AttackerN);
    // Events naming a ship outside AllShips are skipped.
    if (d == ships.end() || a == ships.end()) continue;
    const auto& def = *d->second;
    const auto& att = *a->second;

    auto [it, made] = lines.try_emplace(e.DefenderN);
    auto& r = it->second;
    if (made) {
      r.DefenderShipN = e.DefenderN;
      r.DefenderOwnerN = def.OwnerN;
      r.DefenderOwner = nameOf(*game, def.OwnerN);
      r.DefenderKlass = def.Klass;
      r.DefenderName = def.Name;
      r.DefenderColor = def.Color;
      r.DefenderTeamN = def.TeamN;
      r.DefenderTeam = nameOf(*game, def.TeamN);
      r.DefenderShield = def.Shield;
      r.DefenderDamageTotal = def.Damage;
    }
    r.DefenderDamageIncrease = util::AddSat(r.DefenderDamageIncrease, e.Damage);
    r.DefenderDamageTotal = util::AddSat(r.DefenderDamageTotal, e.Damage);
    if (e.IsDestroyed) {
      r.DefenderCoinsLost = util::AddSat(r.DefenderCoinsLost, def.Coins);
      r.DefenderDestroyed = true;
      // Only the first Inventory entry is reported as lost cargo.
      if (def.Inventory.empty()) {
        r.DefenderCargoLostTotal = 0;
        r.DefenderCargoLostKlass.clear();
      } else {
        r.DefenderCargoLostKlass = def.Inventory.begin()->first;
        r.DefenderCargoLostTotal = def.Inventory.begin()->second;
      }
    }
    r.AttackerOwnerN = att.OwnerN;
    r.AttackerOwner = nameOf(*game, att.OwnerN);
    r.AttackerKlass = att.Klass;
    r.AttackerName = att.Name;
    r.AttackerColor = att.Color;
    r.AttackerTeamN = att.TeamN;
    r.AttackerTeam = nameOf(*game, att.TeamN);
  }

  std::vector<models::Report> out;
  for (auto& [n, r] : lines) {
    // A line is kept only when the player owns the defender or the last attacker recorded on it.
    if (r.AttackerOwnerN == game->Player || r.DefenderOwnerN == game->Player) out.push_back(r);
  }
  return out;
}

models::About BattleAction::About() {
  models::About a;
  a.Category = "battle";
  a.ActorN = actorN;
  a.At = atLocation;
  a.To = 0;
  // Two units of time per phase: NumPhases 3 lasts 6.
  a.Duration = 2.0 * double(NumPhases);
  return a;
}

void BattleAction::Zoom() { draw::CameraAttack(*game, atLocation); }

void BattleAction::Lerp(double t) {
  // Events of phases strictly below floor(NumPhases * t) are applied. Example: with NumPhases 3, t
  // = 0.6 gives floor(1.8) = 1, so only phase 0 is applied, while t = 0.7 gives 2, which applies
  // phase 1. At t = 1 everything is applied.
  double current = std::floor(double(NumPhases) * t);
  for (auto& e : BattleEvents) {
    // Events are in phase order, so the first not yet due ends the walk.
    if (!(double(e.Phase) < current)) break;
    // The wasApplied flag makes repeated or overlapping Lerp calls apply each shot and pay each
    // bounty once.
    if (e.wasApplied) continue;
    e.wasApplied = true;
    // Kept past Del: its coins are read after it left the game.
    models::ItemP defender = game->Get(e.DefenderN);
    // A defender already removed from the game takes no further damage.
    if (!defender) continue;
    defender->Damage = util::AddSat(defender->Damage, e.Damage);
    if (!e.IsDestroyed) continue;
    int64_t bounty = defender->Coins;
    game->Del(e.DefenderN);
    // The star's pods and teams are resynced after every removal, before the bounty is paid.
    logic::stars::PodsSync(*game, atLocation);
    logic::stars::TeamSync(*game, atLocation);
    // Rival ships are actors themselves and take no bounty.
    auto attacker = game->Get(e.AttackerN);
    if (!attacker || attacker->IsActor) continue;
    if (auto owner = game->Get(attacker->OwnerN)) owner->Coins = util::AddSat(owner->Coins, bounty);
  }
  // Every call with t exactly 1 adds one report scene.
  if (t == 1) game->AddScene(states::report::NewScene(game, Reports, atLocation));
}

void BattleAction::Draw(double t) {
  // p is the fraction through the current phase, used to move the laser's end point from Start to
  // End.
  double x = double(NumPhases) * t;
  double current = std::floor(x);
  double p = x - current;
  for (const auto& e : BattleEvents) {
    // Events are in phase order: stop past the current phase and skip earlier ones.
    if (double(e.Phase) > current) break;
    if (double(e.Phase) != current) continue;
    auto attacker = game->Get(e.AttackerN);
    // An attacker already removed by Lerp draws no laser.
    if (!attacker) continue;
    gfx::Line(kLaserColor, attacker->X, attacker->Y, e.StartX + (e.EndX - e.StartX) * p,
              e.StartY + (e.EndY - e.StartY) * p);
  }
  // 32 bytes hold the widest int64 value, its sign, the percent sign and the terminator.
  char label[32];
  for (const auto& s : AllShips) {
    auto ship = game->Get(s->N);
    if (!ship) continue;
    gfx::Push();
    gfx::Translate(ship->X, ship->Y, 0);
    // A heading above 0 gives m = -1, which flips the label to the other side (Valign -1) and
    // reverses the quarter turn added to the rotation.
    double m = ship->TmpA > 0 ? -1 : 1;
    gfx::RotateZ(ship->TmpA + m * std::numbers::pi / 2);
    int len = std::snprintf(label, sizeof label, "%lld%%", static_cast<long long>(shieldLeft(*ship)));
    gfx::text::Options o;
    o.X = 0;
    o.Y = (ship->Radius + 3) * m;
    o.Size = 6;
    o.Align = 0;
    o.Valign = int(m);
    o.Color = ship->Color;
    gfx::text::Draw(std::string_view(label, size_t(len)), o);
    gfx::Pop();
  }
}

models::ActionP NewAction(models::Game* g, int64_t actorN, int64_t atLocation) {
  return std::make_shared<BattleAction>(g, actorN, atLocation);
}

}  // namespace actions::battle
