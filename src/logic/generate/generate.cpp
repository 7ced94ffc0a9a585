/*
 * Builds a random galaxy by retrying whole attempts until one passes its checks. An attempt adds a
 * port and 72 stars with random names, positions, sizes and trade lists, then spreads them with
 * swarm::Settle and links nearby locations by proximity rules. It is rejected if two ports are
 * linked or some location cannot be reached. Otherwise stars are grouped into locked constellation
 * items. Progress lines go to stdout, and a file-level counter records the attempts for
 * LastAttempts.
 */
#include "logic/generate/generate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <utility>

#include "data/data.h"
#include "logic/hints/hints.h"
#include "logic/quad/quad.h"
#include "logic/swarm/swarm.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "util/pick.h"

namespace logic::generate {

using models::Item;
using models::ItemP;

namespace {

constexpr int kStars = 72;
constexpr double kSpacing = 500.0 / 3;  // radius added while spacing
// These are the distance bands for linking. Up to kSoft, a pair is blocked only by a star inside
// the circle on its span. Up to kHard, it is blocked by any star nearer than the span to both
// ends. Beyond kHard, no link is made.
constexpr double kSoft = 1066, kHard = 2133;
constexpr int kConstellations = 5;
// Locations within this distance of the origin never join a constellation.
constexpr double kPortClearance = 32;

// Shared by BuildGalaxy and LastAttempts, and reset at the start of each build.
int lastAttempts = 0;

std::vector<ItemP> locations(const models::Game& game) {
  std::vector<ItemP> out;
  for (const auto& [n, it] : game.Items)
    if (it && it->IsLocation) out.push_back(it);
  return out;
}

std::vector<Item*> raw(const std::vector<ItemP>& list) {
  std::vector<Item*> out;
  out.reserve(list.size());
  for (const auto& it : list) out.push_back(it.get());
  return out;
}

// Prints one progress line: the milliseconds since the one before.
void progress(int k, int64_t& last) {
  int64_t now = timeMs();
  std::printf(">>>>%d %lld\n", k, static_cast<long long>(now - last));
  std::fflush(stdout);
  last = now;
}

void say(const char* line) {
  std::printf("%s\n", line);
  std::fflush(stdout);
}

void addStar(models::Game& game, std::map<std::string, int64_t>& kinds,
             std::map<std::string, int64_t>& imports, std::map<std::string, int64_t>& exports) {
  std::string base = genName();
  double x = platform::random::Float64();
  double y = platform::random::Float64();
  double s = platform::random::Float64();
  auto star = std::make_shared<Item>();
  star->IsLocation = true;
  star->IsWarzone = true;
  star->Klass = "star";
  // For draws between 0 and 1, this maps each star into a 6400-wide square centred on the origin,
  // with a radius between 50 and 100.
  star->X = 6400 * x - 3200;
  star->Y = 6400 * y - 3200;
  star->Radius = 50 * s + 50;
  star->Color = 0x555555;
  int64_t n = game.Add(star);
  // The name needs the number returned by Add, so it is set afterwards.
  star->Name = base + "-" + std::to_string(n);

  // Picking the least-used kind spreads kinds evenly: counts of build 1, "1" 0 and "2" 0 give "1"
  // or "2".
  std::string kind = pickLeastKey(kinds);
  kinds[kind]++;
  if (kind == "build") {
    star->IsBuildable = true;
    return;
  }
  // Each import is the least-imported good so far, so imports spread over all ordinary goods. A
  // star gets fewer than three only when the pool runs out.
  while (star->Imports.size() < 3) {
    std::map<std::string, int64_t> open;
    for (const auto& [g, c] : imports)
      if (!star->Imports.count(g)) open[g] = c;
    if (open.empty()) break;
    std::string g = pickLeastKey(open);
    star->Imports[g] = 1;
    imports[g]++;
  }
  // Exports exclude this star's own imports and draw only from goods without Product.
  while (star->Exports.size() < 3) {
    std::map<std::string, int64_t> open;
    for (const auto& [g, c] : exports)
      if (!star->Imports.count(g) && !star->Exports.count(g)) open[g] = c;
    if (open.empty()) break;
    std::string g = pickLeastKey(open);
    star->Exports[g] = 1;
    exports[g]++;
  }
}

// One attempt; null when a check fails.
models::GameP attempt() {
  auto game = models::NewGame();
  int64_t last = timeMs();

  auto port = std::make_shared<Item>();
  port->IsLocation = true;
  port->IsPort = true;
  port->Name = "starport";
  port->Klass = "starPort";
  port->Radius = 100;
  port->Color = 0x55ffff;
  game->Add(port);
  progress(1, last);

  std::map<std::string, int64_t> kinds{{"build", 0}, {"1", 0}, {"2", 0}};
  std::map<std::string, int64_t> imports, exports;
  // Special goods trade nowhere, and products can be imported but never exported.
  for (const auto& [key, good] : data::GOODS()) {
    if (good.Special) continue;
    imports[key] = 0;
    if (!good.Product) exports[key] = 0;
  }
  for (int i = 0; i < kStars; i++) addStar(*game, kinds, imports, exports);

  auto locs = locations(*game);
  auto list = raw(locs);
  // Grown radii space the stars apart; each gets its own radius back exactly,
  // free of the rounding of adding and taking away a third.
  std::vector<double> radii;
  for (Item* it : list) {
    radii.push_back(it->Radius);
    it->Radius += kSpacing;
  }
  for (int i = 0; i < 3; i++) swarm::Settle(list);
  for (size_t i = 0; i < list.size(); i++) list[i]->Radius = radii[i];

  progress(2, last);
  _network_items(*game, kSoft, kHard);
  progress(3, last);

  // Any route between two ports discards the whole attempt.
  for (const auto& a : locs) {
    if (!a->IsPort) continue;
    for (int64_t r : a->Routes) {
      auto b = game->Get(r);
      if (b && b->IsPort) {
        say("adjoining ports, retry");
        return nullptr;
      }
    }
  }

  progress(4, last);
  if (!allReachable(*game)) {
    say("unreachable locations, retry");
    return nullptr;
  }

  progress(5, last);
  addConstellations2(*game);
  progress(6, last);
  return game;
}

}  // namespace

int64_t timeMs() { return platform::clock::UnixMillis(); }

std::string genName() {
  static constexpr char kFirst[] = "bdfgjklmnprstvxzaeiou";
  static constexpr char kConsonants[] = "bdfgjklmnprstvxz";
  static constexpr char kVowels[] = "aeiou";
  auto isVowel = [](char c) { return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u'; };
  // One letter comes from the first pool, then c + 4 letters alternate: a consonant after a vowel
  // and a vowel after a consonant, giving names of c + 5 letters.
  std::string name(1, kFirst[platform::random::Intn(21)]);
  int64_t c = platform::random::Intn(5);
  for (int64_t i = 0; i < c + 4; i++) {
    if (isVowel(name.back()))
      name += kConsonants[platform::random::Intn(16)];
    else
      name += kVowels[platform::random::Intn(5)];
  }
  return name;
}

std::string pickLeastKey(const std::map<std::string, int64_t>& counts) {
  // Collects every key sharing the smallest count and picks one at random. Counts above 999999 are
  // never least, so if all counts are that high the whole map becomes the pool; an empty map gives
  // an empty string.
  int64_t least = 999999;
  std::vector<const std::string*> keys;
  for (const auto& [k, v] : counts) {
    if (v < least) {
      least = v;
      keys.clear();
    }
    if (v == least) keys.push_back(&k);
  }
  if (keys.empty()) {
    // Every count above the starting bound: fall back to the whole map.
    for (const auto& [k, v] : counts) keys.push_back(&k);
    if (keys.empty()) return "";
  }
  return *keys[platform::random::Intn(static_cast<int64_t>(keys.size()))];
}

// Removes the element it returns, so each element is drawn at most once.
ItemP pickPopItem(std::vector<ItemP>& list) {
  if (list.empty()) return nullptr;
  auto i = platform::random::Intn(static_cast<int64_t>(list.size()));
  ItemP it = list[i];
  list.erase(list.begin() + i);
  return it;
}

void _network_items(models::Game& game, double soft, double hard) {
  auto locs = locations(game);
  auto list = raw(locs);
  auto tree = quad::NewFromItems(list);
  // Existing routes are cleared so each call rebuilds the network from scratch.
  for (Item* it : list) it->Routes.clear();
  auto link = [](Item* a, Item* b) {
    if (std::find(a->Routes.begin(), a->Routes.end(), b->N) == a->Routes.end())
      a->Routes.push_back(b->N);
    if (std::find(b->Routes.begin(), b->Routes.end(), a->N) == b->Routes.end())
      b->Routes.push_back(a->N);
  };
  for (Item* a : list) {
    // Only a's nearby candidates are considered, both as partners and as blockers, with a itself
    // removed.
    auto cands = tree->FilterNear(a->X, a->Y, 10, 6);
    cands.erase(std::remove(cands.begin(), cands.end(), a), cands.end());
    for (Item* b : cands) {
      double d = hints::items_dist(*a, *b);
      if (d > hard) continue;
      bool blocked = false;
      // For a short link, a candidate inside the circle with ab as diameter blocks it. With a at
      // (0,0), b at (100,0) and c at (50,10), c lies 10 from the midpoint, under 50, so the link
      // is blocked.
      if (d <= soft) {
        double mx = (a->X + b->X) / 2, my = (a->Y + b->Y) / 2;
        for (Item* c : cands)
          if (c != b && std::hypot(c->X - mx, c->Y - my) < d / 2) {
            blocked = true;
            break;
          }
      } else {
        // For a long link, any candidate nearer than d to both ends blocks it, a wider zone than
        // the circle.
        for (Item* c : cands)
          if (c != b && hints::items_dist(*c, *a) < d && hints::items_dist(*c, *b) < d) {
            blocked = true;
            break;
          }
      }
      if (!blocked) link(a, b);
    }
  }
}

bool allReachable(const models::Game& game) {
  int64_t count = 0;
  for (const auto& [n, it] : game.Items)
    if (it && it->IsLocation) count++;
  std::set<int64_t> marked;
  // Walks routes from item 1. A location counts only when a route reaches it, the start included.
  std::vector<int64_t> todo{1};
  while (!todo.empty()) {
    int64_t n = todo.back();
    todo.pop_back();
    auto it = game.Get(n);
    if (!it) continue;
    for (int64_t r : it->Routes) {
      auto to = game.Get(r);
      if (!to || !to->IsLocation) continue;
      if (marked.insert(r).second) todo.push_back(r);
    }
  }
  return static_cast<int64_t>(marked.size()) == count;
}

void addConstellations2(models::Game& game) {
  using Line = std::pair<int64_t, int64_t>;
  auto list = locations(game);
  std::set<int64_t> used;
  for (const auto& it : list)
    if (std::hypot(it->X, it->Y) < kPortClearance) used.insert(it->N);
  auto isUsed = [&](int64_t n) { return used.count(n) > 0; };
  auto pair = [](int64_t a, int64_t b) { return a < b ? Line{a, b} : Line{b, a}; };

  for (int turn = 0; turn < kConstellations; turn++) {
    size_t n = 7 + static_cast<size_t>(platform::random::Intn(6));
    bool made = false;
    while (!made) {
      // Running out of unpicked locations ends the whole pass, possibly with fewer than five
      // constellations.
      if (list.size() < n) return;
      ItemP seed = pickPopItem(list);
      // Seeds are removed from list, so a failed seed is never tried again.
      if (!seed || isUsed(seed->N)) continue;

      std::set<int64_t> members{seed->N};
      std::vector<Line> cands, chosen;
      for (int64_t r : seed->Routes)
        if (!isUsed(r) && r != seed->N) cands.push_back(pair(seed->N, r));
      while (members.size() < n && !cands.empty()) {
        std::map<int64_t, int64_t> weights;
        for (size_t i = 0; i < cands.size(); i++) {
          bool both = members.count(cands[i].first) && members.count(cands[i].second);
          // Lines that add a new star weigh 2 and lines between two members weigh 1, which favours
          // reaching out over closing loops.
          weights[static_cast<int64_t>(i)] = both ? 1 : 2;
        }
        int64_t k = util::PickWeightedKey(weights);
        if (k < 0 || k >= static_cast<int64_t>(cands.size())) k = 0;
        Line line = cands[k];
        cands.erase(cands.begin() + k);
        chosen.push_back(line);
        // A newly joined star adds its own routes as candidates, skipping used stars and lines
        // already queued or chosen.
        for (int64_t end : {line.first, line.second}) {
          if (members.count(end)) continue;
          if (auto loc = game.Get(end)) {
            for (int64_t r : loc->Routes) {
              if (isUsed(r) || r == end) continue;
              Line p = pair(end, r);
              if (std::find(cands.begin(), cands.end(), p) == cands.end() &&
                  std::find(chosen.begin(), chosen.end(), p) == chosen.end())
                cands.push_back(p);
            }
          }
          members.insert(end);
        }
      }
      if (members.size() < n) continue;

      // A line whose ends share two neighbours is the common side of two
      // triangles: leave it out so the figure reads as an outline.
      std::map<int64_t, std::set<int64_t>> adj;
      for (const Line& l : chosen) {
        adj[l.first].insert(l.second);
        adj[l.second].insert(l.first);
      }
      auto consts = std::make_shared<Item>();
      consts->IsConsts = true;
      consts->IsLocked = true;
      for (const Line& l : chosen) {
        const auto& na = adj[l.first];
        const auto& nb = adj[l.second];
        int common = 0;
        for (int64_t v : na)
          if (nb.count(v)) common++;
        if (common >= 2) continue;
        consts->Consts.push_back(l.first);
        consts->Consts.push_back(l.second);
      }
      game.Add(consts);
      // Members and all their neighbours become used, so later constellations neither share nor
      // border these stars.
      for (int64_t m : members) {
        used.insert(m);
        if (auto loc = game.Get(m))
          for (int64_t r : loc->Routes) used.insert(r);
      }
      made = true;
    }
  }
}

models::GameP BuildGalaxy() {
  lastAttempts = 0;
  for (;;) {
    // Each try, failed or not, is counted for LastAttempts.
    lastAttempts++;
    if (auto game = attempt()) return game;
  }
}

int LastAttempts() { return lastAttempts; }

}  // namespace logic::generate
