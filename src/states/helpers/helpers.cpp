#include "states/helpers/helpers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "draw/draw.h"
#include "gfx/gfx.h"
#include "gfx/text/text.h"
#include "logic/calc/calc.h"
#include "util/sat.h"

namespace states::helpers {

void OrderState::Draw(const gfx::rect::Rect& view) {
  if (grid) grid->Draw(draw::BodyRect(view));
}

void OrderState::Loop(double dt) {
  // Back or a commit may replace this screen; it lives to the end of the call.
  auto self = weak_from_this().lock();
  ui::grid::GridP g = grid;
  if (g) g->Loop(dt);
}

void OrderState::Build(std::string_view name) { Build(name, BackChoice("back", util::Goto(game, prev))); }

void OrderState::Build(std::string_view name, ui::grid::Choice back) {
  grid = ui::grid::New(items(), std::nullopt, 12, 8, game ? Title(*game, name) : std::string(name),
                       std::move(back));
}

void OrderState::Rebuild() {
  if (grid) grid->Sync(items());
}

std::string Title(const models::Game& g, std::string_view name) {
  std::string t(name);
  t += '|';
  t += logic::calc::CashStr(g);
  return t;
}

ui::grid::Choice BackChoice(std::string text, util::Fn callback) {
  ui::grid::Choice c;
  c.Text = std::move(text);
  c.Callback = std::move(callback);
  return c;
}

namespace {

ui::grid::Choice bottom(std::string name, std::string body, int64_t x, int64_t w, int64_t color) {
  ui::grid::Choice c;
  c.Name = std::move(name);
  c.Body = std::move(body);
  c.X = x;
  c.Y = 8;
  c.W = w;
  c.H = 1;
  c.Color = color;
  return c;
}

}  // namespace

ui::grid::Choice ClearCell(std::string name, std::string body, util::Fn callback, bool disabled) {
  ui::grid::Choice c = bottom(std::move(name), std::move(body), 1, 3, kRed);
  c.Callback = std::move(callback);
  c.Disabled = disabled;
  return c;
}

ui::grid::Choice TotalCell(std::string body) {
  ui::grid::Choice c = bottom("total", std::move(body), 4, 6, kWhite);
  c.Label = true;
  c.Size = 12;
  return c;
}

ui::grid::Choice CommitCell(std::string name, std::string body, util::Fn callback, bool disabled) {
  ui::grid::Choice c = bottom(std::move(name), std::move(body), 10, 3, kGreen);
  c.Callback = std::move(callback);
  c.Disabled = disabled;
  return c;
}

ui::grid::Choice LabelCell(std::string name, std::string body, int64_t x, int64_t y, int64_t w,
                           int64_t h, int64_t color, double size) {
  ui::grid::Choice c;
  c.Name = std::move(name);
  c.Body = std::move(body);
  c.Label = true;
  c.Color = color;
  c.Size = size;
  c.X = x;
  c.Y = y;
  c.W = w;
  c.H = h;
  return c;
}

ui::grid::Choice HeaderLabel(std::string name, std::string body, int64_t color, int64_t x, int64_t w) {
  return LabelCell(std::move(name), std::move(body), x, 1, w, 1, color, 8);
}

void AddShipColumn(std::vector<ui::grid::Choice>& cells, models::Game* g, std::string_view prefix,
                   int64_t x, const std::vector<int64_t>& ships, const ShipFill& fill) {
  for (int64_t i = 0; i < 6; i++) {
    ui::grid::Choice c;
    c.Name = std::string(prefix) + std::to_string(i);
    c.X = (i % 2) * 3 + x;
    c.Y = (i / 2) * 2 + 2;
    c.W = 3;
    c.H = 2;
    models::ItemP ship = g && i < static_cast<int64_t>(ships.size()) ? g->Get(ships[static_cast<size_t>(i)]) : nullptr;
    if (!ship) {
      c.Label = true;
    } else {
      c.Header = ship->Name + " " + std::to_string(Health(*ship)) + "%";
      c.Draw = ShipThumb(g, ship->Klass);
      if (fill) fill(c, *ship);
    }
    cells.push_back(std::move(c));
  }
}

int64_t Health(const models::Item& ship) {
  if (ship.Shield < 1) return 0;
  int64_t left = util::AddSat(ship.Shield, util::NegSat(ship.Damage));
  return util::MulSat(left, 100) / ship.Shield;
}

bool sortByStrength(const models::Item& a, const models::Item& b) {
  if (a.Attack != b.Attack) return a.Attack > b.Attack;
  return a.N < b.N;
}

void SortByStrength(const models::Game& g, std::vector<int64_t>& ships) {
  std::sort(ships.begin(), ships.end(), [&g](int64_t a, int64_t b) {
    models::ItemP ia = g.Get(a), ib = g.Get(b);
    if (!ia || !ib) return ia ? true : ib ? false : a < b;
    return sortByStrength(*ia, *ib);
  });
}

namespace {

// How far a turning mesh's lines reach from its cell's centre (x, y) at scale
// s: up, down and to either side. Turned upright, its x axis stands vertical
// and it spins around it, so it reaches Along up and down and Around to the
// sides and in depth. The perspective magnifies about the view's centre, the
// eye `focus` units in front (0: none), so a point turned toward the eye is
// drawn further out and one turned away further in: the bounds take every
// point at the depth that is worst for it.
struct Span {
  double up, down, side;
};

Span spanAt(const gfx::Shape::AxisReach& reach, double x, double y, double s, double focus) {
  const double a = reach.Along * s, r = reach.Around * s;
  if (focus <= 0) return {a, a, r};
  constexpr double inf = std::numeric_limits<double>::infinity();
  if (r >= focus - 1) return {inf, inf, inf};  // up to the eye
  Span out{-inf, -inf, 0};
  for (double dy : {-a, a})
    for (double z : {-r, r}) {
      const double seen = (y + dy) * focus / (focus - z);
      out.up = std::max(out.up, seen - y);
      out.down = std::max(out.down, y - seen);
    }
  // Sideways a point turns on a circle of radius r: (x + r cos t) f / (f - r sin t)
  // lies at most r sqrt(f^2 + x^2) / (f - r) from x.
  out.side = r * std::hypot(focus, x) / (focus - r);
  return out;
}

}  // namespace

double ThumbScale(const gfx::Shape::AxisReach& reach, const ui::grid::PictureRoom& room, double focus) {
  const gfx::rect::Rect& r = room.Cell;
  const double x = r.CenterX(), y = r.CenterY(), base = (r.W + r.H) / 6;
  auto fits = [&](double s) {
    const Span p = spanAt(reach, x, y, s, focus);
    bool in = p.up <= room.Top - y && p.down <= y - room.Bottom && p.side <= room.Right - x &&
              p.side <= x - room.Left;
    // Beside the check mark or above it.
    if (room.Mark) in = in && (p.side <= room.MarkX - x || p.down <= y - room.MarkY);
    return in;
  };
  if (!(base > 0)) return 0;
  if (fits(base)) return base;
  // Every reach grows with the scale: halve the way to the largest that fits.
  double lo = 0, hi = base;
  for (int i = 0; i < 60; i++) {
    const double mid = (lo + hi) / 2;
    (fits(mid) ? lo : hi) = mid;
  }
  return lo;
}

void DrawShapeThumb(gfx::Shape* shape, double t, const gfx::rect::Rect& rect) {
  if (!shape) return;
  // Read before the thumbnail's own transform: the rectangle is in these units.
  int focus = 0, shift = 0;
  gfx::matrix::PDecode(gfx::Top()[15], focus, shift);
  gfx::Push();
  gfx::Translate(rect.CenterX(), rect.CenterY(), 0);
  gfx::Scale(ThumbScale(shape->Reach(), ui::grid::RoomFor(rect), focus));
  gfx::RotateY(2 * std::numbers::pi * t / 8);
  gfx::RotateZ(-std::numbers::pi / 2);
  shape->Draw();
  gfx::Pop();
}

void DrawShipThumb(models::Game* G, int64_t, const std::string& key, int64_t, const gfx::rect::Rect& rect) {
  if (!G) return;
  // Cached per class and level: a steady frame builds nothing.
  std::shared_ptr<gfx::Shape> shape = draw::GetShipShapeByKlass(*G, key, 1);
  DrawShapeThumb(shape.get(), G->T, rect);
}

void DrawEmojiThumb(models::Game* G, int64_t, const std::string& key, int64_t value,
                    const gfx::rect::Rect& rect) {
  static std::string icon;  // reused, so a steady frame allocates nothing
  icon.assign(1, '{');
  icon += key;
  icon += '}';
  double t = G ? G->T : 0;
  gfx::Push();
  gfx::Translate(rect.CenterX(), rect.CenterY(), 0);
  gfx::Scale(2);
  gfx::RotateY(std::sin(std::numbers::pi * t + static_cast<double>(value)) / 3);
  gfx::text::Draw(icon, {});
  gfx::Pop();
}

util::RectFn ShipThumb(models::Game* g, const std::string& klass) {
  return util::DrawCallback(DrawShipThumb, g, g ? g->Player : 0, klass, 0);
}

util::RectFn EmojiThumb(models::Game* g, const std::string& good, int64_t value) {
  return util::DrawCallback(DrawEmojiThumb, g, g ? g->Player : 0, good, value);
}

int64_t SmallAction::star() const {
  models::ItemP a = game ? game->Get(actorN) : nullptr;
  return a ? a->AtLocation : 0;
}

models::About SmallAction::About() {
  models::About a;
  a.ActorN = actorN;
  a.At = star();
  return a;
}

void SmallAction::Zoom() {
  if (game) draw::CameraAttack(*game, star());
}

}  // namespace states::helpers
