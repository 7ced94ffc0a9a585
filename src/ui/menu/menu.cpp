#include "ui/menu/menu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "gfx/colors/colors.h"
#include "gfx/gfx.h"
#include "gfx/text/text.h"
#include "ui/dev/dev.h"

namespace ui::menu {

namespace {

constexpr int64_t kGrey = 0x555555;
constexpr double kSize = 12;
constexpr double kGap = 8;
constexpr double kBaseline = -120;
constexpr double kTipSize = 6;
// Room kept free at each side of the view.
constexpr double kMargin = 8;
constexpr double kUnderlineInset = 5.5;

// " " + text + " ", in a buffer kept across frames so a steady bar allocates nothing.
std::string_view padded(const std::string& text) {
  static std::string buf;
  buf.assign(1, ' ');
  buf += text;
  buf += ' ';
  return buf;
}

// The body above the bar, wider than the view square, where a Default choice counts as hovered.
bool inBody(double x, double y) { return x >= -256 && x <= 256 && y >= -100 && y <= 128; }

// Runs a copy: the callback may free the menu that holds it.
void fire(const util::Fn& cb, const char* what, const std::string& text) {
  if (!cb) {
    std::fprintf(stderr, "%s %s\n", what, text.c_str());
    return;
  }
  util::Fn run = cb;
  run();
}

// The label size that fits a row of labels whose widths at kSize sum to labels,
// with gaps between them, into room.
double fitSize(double labels, double gaps, double room) {
  // A view too narrow for even the gaps: the smallest size that still draws.
  return std::max(gfx::text::FitSize(labels, kSize, room - gaps), 1.0);
}

// Centre of a tip over a button: over the button, but moved in so that a tip
// wider than an edge button stays inside the view (a view of width 0 is none).
double tipX(const gfx::rect::Rect& view, double centre, std::string_view tip) {
  double half = gfx::text::Size(tip, kTipSize).W / 2;
  if (view.W <= 0 || 2 * half > view.W) return centre;
  return std::clamp(centre, view.X + half, view.X + view.W - half);
}

}  // namespace

int64_t& fastBackHint() {
  static int64_t n = 0;
  return n;
}

MenuP New(std::vector<Choice> items) {
  auto m = std::make_shared<Menu>();
  m->items = std::move(items);
  for (Choice& c : m->items) {
    // A new button is hovered only once it has been drawn.
    c.rect = {};
    c.hover = false;
    if (c.Color == 0) c.Color = kGrey;
  }
  return m;
}

void Menu::Draw(const gfx::rect::Rect& view) {
  double labels = 0;
  for (const Choice& c : items) labels += gfx::text::Size(padded(c.Text), kSize).W;
  double gaps = items.empty() ? 0 : kGap * static_cast<double>(items.size() - 1);
  double total = labels + gaps;

  // A row wider than the view (less a margin) shrinks as a whole; a view of
  // width 0 is no view and leaves the row as it is.
  double size = kSize;
  double room = view.W - 2 * kMargin;
  if (view.W > 0 && total > room) {
    size = fitSize(labels, gaps, room);
    total = gaps;
    for (const Choice& c : items) total += gfx::text::Size(padded(c.Text), size).W;
  }
  // The underline keeps its place in the label's first blank.
  double inset = kUnderlineInset * (size / kSize);

  double x = -total / 2;
  for (Choice& c : items) {
    gfx::text::Extent e = gfx::text::Size(padded(c.Text), size);
    double factor = c.hover ? 1 : 0;
    if (c.Blink) factor = (std::sin(4 * std::numbers::pi * t) + 1) / 2;
    if (c.Disabled) factor = 0;
    int64_t col = gfx::colors::Mix(c.Color, 0xFFFFFF, factor);
    if (c.Disabled) col = gfx::colors::MulV(col, 0.5);

    gfx::text::Draw(padded(c.Text), {.X = x, .Y = kBaseline, .Size = size, .Align = 1, .Valign = 1, .Color = col});
    if (c.hover && !c.Disabled) gfx::Line(col, x + inset, -123, x + e.W - inset, -123);
    c.rect = {x - 4, -128, e.W + 8, 28};

    gfx::text::Options above{.X = c.rect.CenterX(), .Y = kBaseline + e.H + 3, .Size = kTipSize, .Align = 0, .Valign = 1};
    if (c.Disabled && c.hover) {
      above.Color = c.Color;
      above.X = tipX(view, c.rect.CenterX(), c.Tip);
      gfx::text::Draw(c.Tip, above);
    }
    if (fastBackHint() < 3 && c.Tip.empty() && c.Back && c.hover) {
      above.Color = kGrey;
      above.X = tipX(view, c.rect.CenterX(), "right-click");
      gfx::text::Draw("right-click", above);
    }
    x += e.W + kGap;
  }
}

bool Menu::Loop(double dt) {
  t += dt;

  if (dev::BTNP(dev::B) || dev::BTNP(dev::ESCAPE)) {
    for (const Choice& c : items) {
      if (!c.Back) continue;
      fastBackHint()++;
      fire(c.Callback, "focus", c.Text);
      return true;
    }
  }

  bool click = dev::BTNP(dev::A);
  gfx::rect::Rect p = gfx::rect::Point(dev::MX, dev::MY);
  for (Choice& c : items) {
    c.hover = c.rect.CollidePoint(p) || (c.Default && inBody(dev::MX, dev::MY));
    if (!c.Disabled && c.hover && click) {
      fire(c.Callback, "hover", c.Text);
      return true;
    }
  }
  return false;
}

}  // namespace ui::menu
