#include "ui/grid/grid.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <set>
#include <stdexcept>
#include <utility>

#include "draw/draw.h"
#include "gfx/colors/colors.h"
#include "gfx/gfx.h"
#include "gfx/text/text.h"
#include "ui/dev/dev.h"

namespace ui::grid {

namespace {

constexpr int64_t kGrey = 0x555555;
constexpr gfx::rect::Rect kBody{-128, -100, 256, 200};
// The badge's box in the top right corner is this many units on a side.
constexpr double kBadge = 10;

// With no column or row the layout's row search never ends and calcRect divides by zero.
void checkSize(int64_t cols, int64_t rows) {
  if (cols < 1 || rows < 1) throw std::logic_error("grid needs at least one column and one row");
}

// Occupied cells of the layout, by (x, y).
class Occupied {
 public:
  bool Free(int64_t x, int64_t y, int64_t w, int64_t h) const {
    for (int64_t j = y; j < y + h; j++)
      for (int64_t i = x; i < x + w; i++)
        if (cells_.count({i, j})) return false;
    return true;
  }
  void Mark(const Choice& c) {
    for (int64_t j = c.Y; j < c.Y + c.H; j++)
      for (int64_t i = c.X; i < c.X + c.W; i++) cells_.insert({i, j});
  }

 private:
  std::set<std::pair<int64_t, int64_t>> cells_;
};

struct Layouter {
  int64_t minX, minY, cols, rows;
  Occupied occupied;

  // From the current minY down, the first row with a free cell.
  void updateMinY() {
    while (!rowHasRoom(minY)) minY++;
  }
  bool rowHasRoom(int64_t y) const {
    for (int64_t x = minX; x < minX + cols; x++)
      if (occupied.Free(x, y, 1, 1)) return true;
    return false;
  }
  void markClosed(const Choice& c) {
    occupied.Mark(c);
    updateMinY();
  }
  bool findOpenX(Choice& c) const {
    for (int64_t x = minX; x <= minX + cols - c.W; x++)
      if (occupied.Free(x, c.Y, c.W, c.H)) {
        c.X = x;
        return true;
      }
    return false;
  }
  bool findOpenY(Choice& c) const {
    for (int64_t y = minY; y <= minY + rows - c.H; y++)
      if (occupied.Free(c.X, y, c.W, c.H)) {
        c.Y = y;
        return true;
      }
    return false;
  }
  bool findOpen(Choice& c) const {
    for (int64_t y = minY; y <= minY + rows - c.H; y++)
      for (int64_t x = minX; x <= minX + cols - c.W; x++)
        if (occupied.Free(x, y, c.W, c.H)) {
          c.X = x;
          c.Y = y;
          return true;
        }
    return false;
  }
};

// Runs a copy: a click handler may Sync its own grid (replacing the running
// callback) or free the screen that owns the grid.
void fire(const Choice& c) {
  if (!c.Callback) {
    std::fprintf(stderr, "click %s\n", c.Text.c_str());
    return;
  }
  util::Fn run = c.Callback;
  run();
}

// A cell's texts keep this far inside its sides, and as far from its badge
// and its check mark: with less, the glow of the two runs together.
constexpr double kMargin = 3;

// A box in a cell's right corner that its texts keep kMargin clear of: the
// badge's frame at the top, the check mark at the bottom.
struct Corner {
  double x0, y0, x1, y1;
  bool top;
};

Corner badgeCorner(const gfx::rect::Rect& r) {
  return {r.Right() - kBadge, r.Top() - kBadge, r.Right(), r.Top(), true};
}
// The tick's two lines span 8 by 8 units, 3 in from the right and the bottom.
Corner markCorner(const gfx::rect::Rect& r) {
  return {r.Right() - 11, r.Bottom() + 3, r.Right() - 3, r.Bottom() + 11, false};
}

// One line of a cell as Draw lays it out: anchor, alignments, and its extent
// at `size`. Its box shrinks toward the anchor with the size.
struct Placed {
  double x, y;
  int align, valign;
  gfx::text::Extent e;
  double size;
};

// The largest size, at most `size`, at which the text keeps kMargin clear of
// the corner: `size` when it already does, else the larger of the sizes that
// clear it sideways (right edge left of it) and vertically (above or below
// it); 0 or below when neither can.
double clearOf(const Corner& k, const Placed& p, double size) {
  const double w = p.e.W * size / p.size, h = p.e.H * size / p.size;
  // The parts of the box right of, above and below the anchor.
  const double right = (p.align + 1) / 2.0, above = (p.valign + 1) / 2.0, below = 1 - above;
  const double x0 = p.x - w * (1 - right), x1 = p.x + w * right, y0 = p.y - h * below, y1 = p.y + h * above;
  constexpr double eps = 1e-9;  // touching at kMargin is clear
  if (x1 <= k.x0 - kMargin + eps || x0 >= k.x1 + kMargin - eps || y1 <= k.y0 - kMargin + eps ||
      y0 >= k.y1 + kMargin - eps)
    return size;
  // A part that does not grow with the size clears at every size or none.
  auto step = [&](double grows, double room) {
    return grows > 0 ? gfx::text::FitSize(grows, size, room) : room >= 0 ? size : 0;
  };
  double sideways = step(w * right, k.x0 - kMargin - p.x);
  double vertical = k.top ? step(h * above, k.y0 - kMargin - p.y) : step(h * below, p.y - k.y1 - kMargin);
  return std::max(sideways, vertical);
}

// The size a cell's text, of extent e at the cell's own size, is drawn at:
// its own when its widest line fits across the cell, kMargin clear of either
// side, and stays kMargin clear of the badge and, in a checked cell, of the
// mark; else the largest that does, but never below 1, the smallest size
// that still draws. A text aligned to the right edge runs under the badge by
// design.
double fitSize(const Choice& c, const gfx::text::Extent& e, const gfx::text::Options& o) {
  const double size = c.Size == 0 ? 8 : c.Size;
  const gfx::rect::Rect& r = c.rect;
  double fit = size;
  if (e.W > r.W - 2 * kMargin) fit = std::max(gfx::text::FitSize(e.W, size, r.W - 2 * kMargin), 1.0);
  const Placed p{o.X, o.Y, o.Align, o.Valign, e, size};
  if (!c.Badge.empty() && c.Align != 1) fit = std::min(fit, std::max(clearOf(badgeCorner(r), p, fit), 1.0));
  if (c.Checked) fit = std::min(fit, std::max(clearOf(markCorner(r), p, fit), 1.0));
  return fit == size ? c.Size : fit;  // as it was, 0 included
}

// The room of the cell whose picture is being drawn, for RoomFor.
const PictureRoom*& drawing() {
  thread_local const PictureRoom* room = nullptr;
  return room;
}

PictureRoom marginsOf(const gfx::rect::Rect& r) {
  return {r, r.Top(), r.Bottom(), r.X + kMargin, r.Right() - kMargin, false, 0, 0};
}

}  // namespace

PictureRoom RoomFor(const gfx::rect::Rect& cell) {
  const PictureRoom* room = drawing();
  return room && room->Cell.Equals(cell) ? *room : marginsOf(cell);
}

gfx::rect::Rect calcRect(const gfx::rect::Rect& view, int64_t cols, int64_t rows, const Choice& c) {
  checkSize(cols, rows);
  double nc = static_cast<double>(cols), nr = static_cast<double>(rows);
  double colW = (view.W - 8 * (nc - 1) - 16) / nc;
  double rowH = (view.H - 8 * (nr - 1)) / nr;
  double x = static_cast<double>(c.X), y = static_cast<double>(c.Y);
  double w = static_cast<double>(c.W), h = static_cast<double>(c.H);
  return {view.X + 8 + (x - 1) * (colW + 8), view.Y + (nr - y - h + 1) * (rowH + 8),
          w * colW + 8 * (w - 1), h * rowH + 8 * (h - 1)};
}

std::vector<Choice> Layout(std::vector<Choice> items, int64_t minX, int64_t minY, int64_t cols,
                           int64_t rows) {
  checkSize(cols, rows);
  Layouter l{minX, minY, cols, rows, {}};
  for (Choice& c : items) {
    if (c.W == 0) c.W = 1;
    if (c.H == 0) c.H = 1;
    if (c.X != 0) c.X = minX + c.X - 1;
    if (c.Y != 0) c.Y = minY + c.Y - 1;
  }
  // 0 fixed, 1 row given, 2 column given, 3 free: the order of the passes.
  std::vector<int> kind(items.size());
  for (size_t i = 0; i < items.size(); i++) {
    const Choice& c = items[i];
    kind[i] = c.X != 0 && c.Y != 0 ? 0 : c.Y != 0 ? 1 : c.X != 0 ? 2 : 3;
  }
  std::vector<Choice> out;
  out.reserve(items.size());
  for (int pass = 0; pass < 4; pass++) {
    for (size_t i = 0; i < items.size(); i++) {
      if (kind[i] != pass) continue;
      Choice& c = items[i];
      bool room = pass == 0 || (pass == 1 ? l.findOpenX(c) : pass == 2 ? l.findOpenY(c) : l.findOpen(c));
      if (!room) continue;  // dropped
      l.markClosed(c);
      out.push_back(std::move(c));
    }
  }
  return out;
}

GridP New(std::vector<Choice> items, std::optional<gfx::rect::Rect> view, int64_t cols,
          int64_t rows, std::string title, std::optional<Choice> back) {
  auto g = std::make_shared<Grid>();
  g->items = Layout(std::move(items), 1, 1, cols, rows);
  g->rect = view.value_or(kBody);
  g->cols = cols;
  g->rows = rows;
  g->title = std::move(title);
  g->back = std::move(back);
  for (Choice& c : g->items) {
    if (c.Label) c.Disabled = true;
    if (c.Color == 0) c.Color = kGrey;
    if (c.Size == 0) c.Size = 8;
    c.rect = calcRect(g->rect, cols, rows, c);
  }
  g->rebuild();
  return g;
}

void Grid::rebuild() {
  std::vector<ui::menu::Choice> bar;
  if (back) {
    ui::menu::Choice b;
    b.Text = back->Text;
    b.Color = back->Color;
    b.Callback = back->Callback;
    b.Back = true;
    bar.push_back(std::move(b));
  }
  menu = ui::menu::New(std::move(bar));
}

void Grid::Sync(const std::vector<Choice>& fresh) {
  std::map<std::string_view, const Choice*> byName;
  for (const Choice& c : fresh)
    if (!c.Name.empty()) byName[c.Name] = &c;  // the later of equal names wins
  static const Choice blank = [] {
    Choice c;
    c.Label = true;
    return c;
  }();
  for (Choice& c : items) {
    if (c.Name.empty()) continue;
    auto it = byName.find(c.Name);
    const Choice& n = it == byName.end() ? blank : *it->second;
    c.Text = n.Text;
    c.Tip = n.Tip;
    c.Badge = n.Badge;
    c.Color = n.Color;
    c.Blink = n.Blink;
    c.Checked = n.Checked;
    c.Header = n.Header;
    c.Body = n.Body;
    c.Footer = n.Footer;
    c.Callback = n.Callback;
    c.Size = n.Size;
    c.Align = n.Align;
    c.Draw = n.Draw;
    c.Label = n.Label;
    c.Disabled = n.Disabled || n.Label;
    if (c.Disabled) c.hover = false;
  }
}

const Choice* Grid::Find(std::string_view name) const {
  for (const Choice& c : items)
    if (c.Name == name) return &c;
  return nullptr;
}

void Grid::Draw(const gfx::rect::Rect& view) {
  if (!view.Equals(rect)) {
    rect = view;
    for (Choice& c : items) c.rect = calcRect(rect, cols, rows, c);
  }
  if (!title.empty()) draw::FancyTitle(title);

  for (const Choice& c : items) {
    const gfx::rect::Rect& r = c.rect;
    double factor = 0;
    if (c.hover) factor = 1;
    else if (c.Blink) factor = (std::sin(4 * std::numbers::pi * t) + 1) / 2;
    if (c.Disabled && !c.Label) factor = 0;
    int64_t col = gfx::colors::Mix(c.Color, 0xFFFFFF, factor);
    if (c.Disabled && !c.Checked && !c.Label) col = 0x333333;
    if (c.hover && c.Disabled && !c.Checked) col = 0x555555;
    if (c.hover && !c.Disabled) col = 0xFFFFFF;

    double ax = r.CenterX() + static_cast<double>(c.Align) * (r.W / 2 - kMargin);
    int align = static_cast<int>(-c.Align);
    gfx::text::Options o{.X = ax, .Y = r.Top() - kMargin, .Align = align, .Valign = -1, .Color = col};
    // The height the line takes as drawn; 0 for none.
    auto line = [&](const std::string& text) {
      if (text.empty()) return 0.0;
      const double own = c.Size == 0 ? 8 : c.Size;
      const gfx::text::Extent e = gfx::text::Size(text, own);
      o.Size = fitSize(c, e, o);
      gfx::text::Draw(text, o);
      // Extents grow linearly with the size.
      return o.Size == c.Size ? e.H : e.H * o.Size / own;
    };
    PictureRoom room = marginsOf(r);
    if (double h = line(c.Header); h > 0) room.Top = o.Y - h;
    o.Y = r.CenterY();
    o.Valign = 0;
    line(c.Body);
    o.Y = r.Bottom() + kMargin;
    o.Valign = 1;
    if (double h = line(c.Footer); h > 0) room.Bottom = o.Y + h;

    double left = r.X, right = r.Right(), bottom = r.Bottom(), top = r.Top();
    if (!c.Badge.empty()) {
      gfx::text::Draw(c.Badge, {.X = right - 5, .Y = top - 5, .Size = c.Size, .Color = col});
      gfx::Line(col, right - kBadge, top, right - kBadge, top - kBadge);
      gfx::Line(col, right, top - kBadge, right - kBadge, top - kBadge);
    }
    if (!c.Tip.empty())
      gfx::text::Draw(c.Tip, {.X = ax, .Y = top + 3, .Size = 6, .Align = align, .Valign = 1, .Color = col});

    if (!c.Label) gfx::Line(col, left, bottom, right, bottom);
    if (c.BottomEdge > 0) gfx::Line(c.BottomEdge, left - 4, bottom - 4, right + 4, bottom - 4);
    if (!c.Label) gfx::Line(col, right, bottom, right, top);
    if (c.RightEdge > 0) gfx::Line(c.RightEdge, right + 4, bottom - 4, right + 4, top + 4);
    if (!c.Label) gfx::Line(col, right, top, left, top);
    if (c.TopEdge > 0) gfx::Line(c.TopEdge, right + 4, top + 4, left - 4, top + 4);
    if (!c.Label) gfx::Line(col, left, top, left, bottom);
    if (c.LeftEdge > 0) gfx::Line(c.LeftEdge, left - 4, top + 4, left - 4, bottom - 4);

    if (c.Checked) {
      const Corner k = markCorner(r);
      gfx::Line(col, k.x0, k.y0 + 8.0 / 3, k.x0 + 8.0 / 3, k.y0);
      gfx::Line(col, k.x0 + 8.0 / 3, k.y0, k.x1, k.y1);
      room.Mark = true;
      room.MarkX = k.x0;
      room.MarkY = k.y1;
    }
    if (c.Draw) {
      struct Showing {
        explicit Showing(const PictureRoom& room) { drawing() = &room; }
        ~Showing() { drawing() = nullptr; }
      } showing(room);
      c.Draw(r);
    }
  }
  if (menu) menu->Draw(view);
}

void Grid::Loop(double dt) {
  t += dt;
  gfx::rect::Rect p = gfx::rect::Point(dev::MX, dev::MY);
  bool click = dev::BTNP(dev::A);
  int64_t candidate = -1;
  for (size_t i = 0; i < items.size(); i++) {
    Choice& c = items[i];
    if (c.Label) continue;
    c.hover = c.rect.CollidePoint(p);
    if (c.Disabled || !c.hover) continue;
    if (click) {
      fire(c);
      return;  // the grid may be gone, or synced under us
    }
    candidate = static_cast<int64_t>(i);
  }
  if (candidate != hover) {
    hover = candidate;
    rebuild();
  }
  // The back button may free the screen that owns this grid.
  ui::menu::MenuP bar = menu;
  if (bar) bar->Loop(dt);
}

}  // namespace ui::grid
