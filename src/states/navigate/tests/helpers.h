#pragma once
// Small builders of situations at a star.
#include <string>

#include "logic/stars/stars.h"
#include "models/models.h"
#include "states/navigate/tests/start_game.h"
#include "ui/menu/menu.h"

namespace states::navigate::testing {

// A warship of the player's fleet at star at; the pod goes.
inline models::ItemP AddShip(models::Game& g, int64_t at, int64_t damage = 0) {
  auto s = NewItem();
  s->IsShip = true;
  s->IsWarship = true;
  s->Klass = "cutter";
  s->Name = "cutter";
  s->Shield = 4;
  s->Damage = damage;
  s->Radius = 4;
  s->AtLocation = at;
  s->OwnerN = g.Player;
  s->SwarmTo = g.Player;
  s->TeamN = g.PlayerItem()->TeamN;
  g.Add(s);
  logic::stars::PodsSync(g, at);
  return s;
}

inline models::ItemP AddSatellite(models::Game& g, int64_t at) {
  auto s = NewItem();
  s->IsSatellite = true;
  s->Klass = "goatRanch";
  s->AtLocation = at;
  s->TeamN = g.Get(at)->TeamN;
  g.Add(s);
  return s;
}

// The first location that passes pred.
template <class P>
int64_t FindStar(const models::Game& g, P pred) {
  for (const auto& [n, it] : g.Items)
    if (it->IsLocation && pred(*it)) return n;
  return 0;
}

inline int64_t OrdinaryStar(const models::Game& g) {
  return FindStar(g, [](const models::Item& o) { return !o.IsPort && !o.IsBuildable; });
}
inline int64_t BuildableStar(const models::Game& g) {
  return FindStar(g, [](const models::Item& o) { return o.IsBuildable; });
}

// The menu in a line: each text followed by * default, ! blink, - disabled,
// < back.
inline std::string Describe(const ui::menu::Menu& m) {
  std::string out;
  for (const auto& c : m.items) {
    if (!out.empty()) out += ' ';
    out += c.Text;
    if (c.Default) out += '*';
    if (c.Blink) out += '!';
    if (c.Disabled) out += '-';
    if (c.Back) out += '<';
  }
  return out;
}

inline const ui::menu::Choice* Find(const ui::menu::Menu& m, const std::string& text) {
  for (const auto& c : m.items)
    if (c.Text == text) return &c;
  return nullptr;
}

}  // namespace states::navigate::testing
