// The hint overlay, the title and info lines, the star panels and particles.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "data/goods.h"
#include "data/satellites.h"
#include "draw/draw.h"
#include "gfx/colors/colors.h"
#include "gfx/gfx.h"
#include "gfx/text/text.h"
#include "logic/calc/calc.h"
#include "logic/hints/hints.h"
#include "logic/quests/quests.h"
#include "util/sat.h"
#include "util/text.h"

namespace draw {

namespace {

using models::Item;
using gfx::text::Options;
constexpr double kPi = std::numbers::pi;

constexpr int64_t kHeader = 0xAAAAAA;
constexpr int64_t kRow = 0x555555;
constexpr int64_t kWhite = 0xFFFFFF;

void appendInt(std::string& out, int64_t n) {
  char digits[24];
  auto res = std::to_chars(digits, digits + sizeof digits, n);
  out.append(digits, static_cast<size_t>(res.ptr - digits));
}

int64_t rowColor(const models::Game& g, bool blink) { return gfx::colors::Blink(g.T, kRow, blink); }

bool hinted(const models::Game& g, int64_t at, const char* action, const std::string& good) {
  return logic::hints::IsHintAction(g.Hints, at, action, good);
}

// One label stack: an item (b 0, pair false) or a pair of items.
struct Stack {
  int64_t a = 0, b = 0;
  bool pair = false;
  int64_t count = 0;
};

// Labels drawn so far at key, then counted up.
int64_t nextLabel(std::vector<Stack>& used, int64_t a, int64_t b, bool pair) {
  for (auto& s : used)
    if (s.a == a && s.b == b && s.pair == pair) return s.count++;
  used.push_back({a, b, pair, 1});
  return 0;
}

// The player's cargo, gathered into kept storage: a good stays in the table
// after it is gone, marked not held, so that a steady frame allocates nothing.
struct Cell {
  int64_t n = 0;
  bool held = false;
};
using Cargo = std::map<std::string, Cell, std::less<>>;

void gatherCargo(const models::Game& g, const Item& actor, Cargo& cargo) {
  for (auto& [k, c] : cargo) c = {};
  auto add = [&](const std::string& k, int64_t v) {
    auto it = cargo.find(k);
    if (it == cargo.end()) it = cargo.emplace(k, Cell{}).first;
    Cell& c = it->second;
    c.n = c.held ? util::AddSat(c.n, v) : v;
    c.held = true;
  };
  for (const auto& [k, v] : actor.Inventory)
    if (!k.starts_with("_")) {
      auto it = cargo.find(k);
      if (it == cargo.end()) it = cargo.emplace(k, Cell{}).first;
      it->second = {v, true};
    }
  for (const auto& [n, it] : g.Items) {
    if (!it || !it->IsShip || it->OwnerN != actor.N || it->SwarmTo != actor.N) continue;
    for (const auto& [k, v] : it->Inventory) add(k, v);
  }
}

// The quest statistics of the actor from its cargo; goods no longer held
// stay in the table at 0, which reads as absent.
void gatherStats(const models::Game& g, const Item& actor, const Cargo& cargo, models::IntMap& stats) {
  for (auto& [k, v] : stats) v = 0;
  for (const auto& [k, c] : cargo)
    if (c.held) stats[k] = c.n;
  stats["coins"] = actor.Coins;
  stats["turns"] = g.Turn;
  stats["visits"] = static_cast<int64_t>(actor.Visited.size());
  int64_t ships = 0;
  for (const auto& [n, it] : g.Items)
    if (it && it->IsShip && it->OwnerN == actor.N && it->SwarmTo == actor.N) ships++;
  stats["ships"] = ships;
}

// The last mission line, wrapped, and what it was made from.
struct TopLine {
  bool valid = false;
  int64_t questN = 0, progress = 0;
  std::string questText, line;
};

// Kept buffers of the panels.
struct Scratch {
  TopLine top;
  std::vector<Stack> used;
  std::string text;
  Cargo cargo;
  models::IntMap stats;
  std::vector<models::ItemP> quests;
  std::vector<const std::string*> categories;
};

Scratch& scratch() {
  static Scratch s;
  return s;
}

void text(std::string_view s, double x, double y, int align, int valign, int64_t color, double size = 8,
          double timer = 0) {
  gfx::text::Draw(s, Options{x, y, size, align, valign, color, timer});
}

}  // namespace

void Hints(models::Game& g, int64_t hoverN, bool showText) {
  Scratch& sc = scratch();
  int64_t dockN = -1;
  for (const auto& [n, it] : g.Items)
    if (it && it->IsSatellite && it->AtLocation == hoverN && it->OwnerN == g.Player) {
      dockN = n;
      break;
    }
  auto shown = [&](int64_t n) { return n == hoverN || n == dockN; };
  sc.used.clear();

  const double s = g.Scale == 0 ? 0.5 : g.Scale;
  const double zinc = 6 / s, pad = 2 / s, spacing = 4 / s, dash = 0.35;
  const auto actor = g.PlayerItem();
  const int64_t atLocation = actor ? actor->AtLocation : 0;

  for (const auto& hp : g.Hints) {
    if (!hp || !hp->Ok) continue;
    const models::Hint& h = *hp;
    auto a = g.Get(h.From);
    auto b = g.Get(h.To);
    if (!a || !b) continue;
    int64_t color = 0xFFFF55;
    if (!h.Item.empty()) {
      const data::Good* good = data::FindGood(h.Item);
      color = good ? good->Color : kWhite;
    }
    const bool from = h.Cur == "from", to = h.Cur == "to";

    if (from && h.From != g.Player) {
      gfx::DottedCircle(color, g.T, spacing, dash, a->X, a->Y, a->Radius + pad);
      if (showText && shown(h.From)) {
        int64_t z = nextLabel(sc.used, a->N, 0, false);
        text(h.Getter.empty() ? h.Item : h.Getter, a->X, a->Y - (a->Radius + 2 * pad) - z * zinc, 0, -1, color, zinc);
      }
    }

    if (h.From != g.Player || shown(h.To)) {
      gfx::DottedLine(color, g.T, spacing, dash, a->X, a->Y, b->X, b->Y);
      if (showText && to && shown(h.To)) {
        int64_t e = nextLabel(sc.used, std::min(a->N, b->N), std::max(a->N, b->N), true);
        gfx::Push();
        gfx::Translate((a->X + b->X) / 2, (a->Y + b->Y) / 2, 0);
        double angle = std::atan2(b->Y - a->Y, b->X - a->X);
        double r = static_cast<double>(e);
        if (b->N == atLocation) {
          angle = 0;
          r += 1.666;
        }
        // Kept upright.
        if (std::abs(angle) > kPi / 2) angle += kPi;
        gfx::RotateZ(angle);
        text(h.Label.empty() ? h.Item : h.Label, 0, r * zinc + 4, 0, 0, color, zinc);
        gfx::Pop();
      }
    }

    if (to) {
      gfx::DottedCircle(color, g.T, spacing, dash, b->X, b->Y, b->Radius + pad);
      if (showText && shown(h.To) && !h.Payout.empty()) {
        int64_t z = nextLabel(sc.used, b->N, 0, false);
        text(h.Payout, b->X, b->Y - (b->Radius + 2 * pad) - z * zinc, 0, -1, color, zinc);
      }
    }
  }
}

namespace {

// The top line: a left text from x -120, a centre one centred on x 0 and a
// right one ending at x 120, all with their tops at y 120.
constexpr double kTopEdge = 120;
constexpr double kTopY = 120;
constexpr double kTopSize = 16;
// A text of the top line that reaches its neighbour is made smaller, so
// that one character's advance at the line's size lies between them: with
// less, the glow of the two runs together and they read as one word.
constexpr double kTopGap = kTopSize / 2;

double width(std::string_view s, double size) { return gfx::text::Size(s, size).W; }

// The size of a text with `room` for it between its neighbours: its own
// size while it stays clear of them, else the largest that leaves kTopGap to
// each of its `sides` neighbours. 0 when no size does (the neighbours
// already take all the room).
double fitted(std::string_view s, double size, double room, int sides) {
  const double w = width(s, size);
  // Measured at two sizes, a text that just touches may come out an ulp
  // either side: touching counts as reaching.
  if (w < room - 1e-9) return size;
  room -= sides * kTopGap;
  return room > 0 ? gfx::text::FitSize(w, size, room) : 0;
}

// The centre text between the inner edges of the left and right texts
// (0 wide when absent), centred: it gets the nearer edge's room each side.
double centreSize(std::string_view s, double size, double leftW, double rightW) {
  double half = std::numeric_limits<double>::infinity();  // no neighbour, no bound
  if (leftW > 0) half = kTopEdge - leftW;
  if (rightW > 0) half = std::min(half, kTopEdge - rightW);
  return std::isfinite(half) ? fitted(s, size, 2 * half, 2) : size;
}

void topText(std::string_view s, double x, int align, double size) {
  if (!s.empty() && size > 0) text(s, x, kTopY, align, -1, kWhite, size);
}

}  // namespace

void FancyTitle(std::string_view title) {
  std::string_view parts[3];
  size_t count = 0;
  for (size_t start = 0;;) {
    size_t bar = title.find('|', start);
    if (count < 3) parts[count] = title.substr(start, bar == std::string_view::npos ? bar : bar - start);
    count++;
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  std::string_view left, centre, right;
  if (count == 1) {
    centre = title;
  } else if (count == 2) {
    left = parts[0], right = parts[1];
  } else if (count == 3) {
    left = parts[0], centre = parts[1], right = parts[2];
  } else {
    centre = title;
  }
  const double rightW = right.empty() ? 0 : width(right, kTopSize);
  double leftSize = kTopSize;
  // Beside a centre text the left one keeps its size; alone with the right
  // one, it gets all the line up to it.
  if (centre.empty() && !right.empty()) leftSize = fitted(left, kTopSize, 2 * kTopEdge - rightW, 1);
  const double leftW = left.empty() ? 0 : width(left, leftSize);
  const double ownSize = centre.find('\n') == std::string_view::npos ? kTopSize : 8;
  topText(left, -kTopEdge, 1, leftSize);
  topText(centre, 0, 0, centreSize(centre, ownSize, leftW, rightW));
  topText(right, kTopEdge, -1, kTopSize);
}

void TurnInfo(models::Game& g) {
  std::string& t = scratch().text;
  t.clear();
  util::AppendNumberFormat(t, g.Turn);
  topText(t, -kTopEdge, 1, kTopSize);
}

void CoinInfo(models::Game& g) {
  auto actor = g.PlayerItem();
  if (!actor) return;
  std::string& t = scratch().text;
  // The turn number TurnInfo draws at the left bounds the name too.
  t.clear();
  util::AppendNumberFormat(t, g.Turn);
  const double turnW = width(t, kTopSize);
  t.assign("$");
  util::AppendNumberFormat(t, actor->Coins);
  if (auto here = g.Get(actor->AtLocation))
    topText(here->Name, 0, 0, centreSize(here->Name, kTopSize, turnW, width(t, kTopSize)));
  topText(t, kTopEdge, -1, kTopSize);
}

void TopQuest(models::Game& g, int64_t questN) {
  auto q = g.Get(questN);
  auto actor = g.PlayerItem();
  if (!q || !actor) return;
  Scratch& sc = scratch();
  int64_t progress = 0;
  if (!q->QuestRequires.empty()) {
    gatherCargo(g, *actor, sc.cargo);
    gatherStats(g, *actor, sc.cargo, sc.stats);
    progress = logic::quests::Progress(sc.stats, *q);
  }
  // The line only changes with the quest or its progress, so it is wrapped
  // once and then reused; the text is kept too, as a quest's text may change.
  TopLine& top = sc.top;
  if (!top.valid || top.questN != questN || top.progress != progress || top.questText != q->QuestText) {
    top.valid = true;
    top.questN = questN;
    top.progress = progress;
    top.questText = q->QuestText;
    std::string line = "mission: " + q->QuestText + " - ";
    appendInt(line, progress);
    line += '%';
    std::string wrapped = util::TextWrap(line, 36);
    std::string& t = top.line;
    t.clear();
    static constexpr std::string_view word = "mission:";
    for (size_t start = 0;;) {
      size_t at = wrapped.find(word, start);
      t.append(wrapped, start, at == std::string::npos ? std::string::npos : at - start);
      if (at == std::string::npos) break;
      t += "{#aaaaaa}mission:{/}";
      start = at + word.size();
    }
  }
  text(top.line, 0, 100, 0, 0, kRow, 8, g.T);
}

namespace {

// The categories of a satellite kit's upgrades, in the order they first occur.
void upgradeCategories(const models::Item& dock, std::vector<const std::string*>& cats) {
  cats.clear();
  for (const auto& u : data::GetSatellite(dock.Klass).Upgrades)
    if (std::none_of(cats.begin(), cats.end(), [&](const std::string* c) { return *c == u.Category; }))
      cats.push_back(&u.Category);
}

// Where the to-do list ends: at the foot of the panel, or, at a star whose
// satellite lists its upgrades there, one blank row above that list.
double todoBottom(models::Game& g, int64_t starN) {
  auto dock = g.Get(logic::calc::SatelliteAt(g, starN));
  if (!dock) return -96;
  auto& cats = scratch().categories;
  upgradeCategories(*dock, cats);
  return 8 * static_cast<double>(cats.size()) - 96 + 16;
}

}  // namespace

void StarDrawInfo(models::Game& g, int64_t starN, double dx) {
  auto star = g.Get(starN);
  if (!star) return;
  Scratch& sc = scratch();
  std::string& t = sc.text;

  if (!star->Imports.empty()) {
    text("imports", -120 - dx, 96, 1, -1, kHeader);
    int i = 1;
    for (const auto& [good, amount] : star->Imports) {
      t.assign(good);
      t += " $";
      util::AppendNumberFormat(t, logic::calc::ImportPrice(g, g.Player, starN, good));
      text(t, -120 - dx, 96 - 8 * i, 1, -1, rowColor(g, hinted(g, starN, "sell", good)));
      i++;
    }
  }

  if (!star->Exports.empty()) {
    const double n = static_cast<double>(star->Exports.size());
    text("exports", 120 + dx, 8 * n - 96, -1, 1, kHeader);
    int k = 0;
    for (const auto& [good, amount] : star->Exports) {
      t.assign(good);
      t += " $";
      util::AppendNumberFormat(t, logic::calc::ExportPrice(g, g.Player, starN, good));
      text(t, 120 + dx, 8 * (n - 1 - k) - 96, -1, 1, rowColor(g, hinted(g, starN, "buy", good)));
      k++;
    }
  }

  t.assign("{#aaaaaa}todos{/}");
  if (auto actor = g.PlayerItem()) {
    logic::quests::GetAllQuests(g, *actor, sc.quests);
    if (!sc.quests.empty()) {
      gatherCargo(g, *actor, sc.cargo);
      gatherStats(g, *actor, sc.cargo, sc.stats);
    }
    for (const auto& q : sc.quests) {
      t += '\n';
      t += q->QuestShortText;
      int64_t p = logic::quests::Progress(sc.stats, *q);
      if (p > 0) {
        t += " (";
        appendInt(t, p);
        t += "%)";
      }
    }
    sc.quests.clear();
  }
  text(t, -120 - dx, todoBottom(g, starN), 1, 1, kRow, 8, g.T);
}

void StarDrawInventory(models::Game& g, int64_t actorN, int64_t starN, double dx) {
  auto actor = g.Get(actorN);
  if (!actor) return;
  Scratch& sc = scratch();
  gatherCargo(g, *actor, sc.cargo);
  bool any = std::any_of(sc.cargo.begin(), sc.cargo.end(), [](const auto& kv) { return kv.second.held; });
  if (!any) return;
  auto star = g.Get(starN);
  text("cargo", 120 + dx, 96, -1, -1, kHeader);
  int i = 1;
  for (const auto& [good, c] : sc.cargo) {
    if (!c.held) continue;
    int64_t wanted = star ? models::Get(star->QuestRequires, good) : 0;
    bool blink = hinted(g, starN, "sell", good) || hinted(g, starN, "deliver", good) || (wanted > 0 && c.n >= wanted);
    sc.text.clear();
    util::AppendPlural(sc.text, c.n, good);
    text(sc.text, 120 + dx, 96 - 8 * i, -1, -1, rowColor(g, blink));
    i++;
  }
}

void StarDrawSatelliteInfo(models::Game& g, int64_t dockN, double dx, double dy) {
  auto dock = g.Get(dockN);
  if (!dock) return;
  Scratch& sc = scratch();
  std::string& t = sc.text;
  const int64_t at = dock->AtLocation;
  auto star = g.Get(at);
  auto actor = g.PlayerItem();
  // Another team's stock is not for the player to see.
  const bool known = star && actor && actor->TeamN == star->TeamN;
  auto stock = [&](const std::string& good) {
    if (known)
      appendInt(t, models::Get(dock->Inventory, good));
    else
      t += '?';
  };

  text("materials", -120 - dx, 96 + dy, 1, -1, kHeader);
  int i = 1;
  for (const auto& [good, amount] : dock->Imports) {
    t.clear();
    stock(good);
    int64_t use = models::Get(dock->Production, good);
    if (use < -1) {
      t += '/';
      appendInt(t, util::NegSat(use));
    }
    t += ' ';
    t += good;
    text(t, -120 - dx, 96 - 8 * i + dy, 1, -1, rowColor(g, hinted(g, at, "deliver", good)));
    i++;
  }

  const double n = static_cast<double>(dock->Exports.size());
  text("product", 120 + dx, 8 * n - 96 - dy, -1, 1, kHeader);
  int k = 0;
  for (const auto& [good, amount] : dock->Exports) {
    t.clear();
    stock(good);
    t += '/';
    int64_t limit = models::Get(dock->Limits, good);
    util::AppendNumberFormat(t, limit == 0 ? 1 : limit);
    t += ' ';
    t += good;
    text(t, 120 + dx, 8 * (n - 1 - k) - 96 - dy, -1, 1, rowColor(g, hinted(g, at, "load", good)));
    k++;
  }

  const auto& upgrades = data::GetSatellite(dock->Klass).Upgrades;
  auto& cats = sc.categories;
  upgradeCategories(*dock, cats);
  const double m = static_cast<double>(cats.size());
  text("upgrades", -120 - dx, 8 * m - 96 - dy, 1, 1, kHeader);
  for (size_t j = 0; j < cats.size(); j++) {
    int64_t owned = 0, total = 0;
    for (const auto& u : upgrades) {
      if (u.Category != *cats[j]) continue;
      total++;
      if (models::Get(dock->Upgrades, u.ID) > 0) owned++;
    }
    t.clear();
    appendInt(t, owned);
    t += '/';
    appendInt(t, total);
    t += ' ';
    t += *cats[j];
    text(t, -120 - dx, 8 * (m - 1 - static_cast<double>(j)) - 96 - dy, 1, 1, kRow);
  }
}

void DrawParts(models::Game& g) {
  for (const auto& p : g.Parts)
    if (p) gfx::ZLine3D(gfx::colors::Mix(p->Color, p->EndC, p->T / p->Timer), p->Prev, p->Cur, 0);
}

gfx::rect::Rect BodyRect(const gfx::rect::Rect&) { return {-128, -100, 256, 200}; }

}  // namespace draw
