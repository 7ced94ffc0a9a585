/*
 * Tests the bottom button bar. Each test builds a menu with New and calls Draw to give the buttons
 * their rects. It then feeds synthetic input through dev::Event and calls Loop to fire callbacks.
 * Results are read from the queued line instructions in ins(), or from the label draws caught by a
 * text hook. Loop hit-tests against the rects stored by the last Draw, so every test draws before
 * it points or clicks. The button sets, the pointer and fastBackHint are process-wide, which is
 * why SetUp resets them.
 */
#include "ui/menu/menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gfx/tests/engine_fixture.h"
#include "gfx/text/text.h"
#include "ui/dev/dev.h"

namespace {

namespace dev = ui::dev;
using ui::menu::Choice;
using ui::menu::MenuP;

class MenuTest : public gfx::testing::EngineTest {
 protected:
  // Clears the global input state and the back-shortcut counter, so presses and hint counts from
  // one test cannot leak into the next.
  void SetUp() override {
    EngineTest::SetUp();
    dev::btn().clear();
    dev::btnc().clear();
    dev::btnp().clear();
    dev::MX = dev::MY = 0;
    ui::menu::fastBackHint() = 0;
  }
  void TearDown() override {
    dev::btnp().clear();
    EngineTest::TearDown();
  }

  // A motion event moves dev::MX and dev::MY to (x, y).
  static void point(double x, double y) { dev::Event({lorrik::kMotion, 0, x, y, 0}); }
  static void click() { dev::Event({lorrik::kDown, 0, 0, 0, lorrik::kMouseLeft}); }
  static void rightClick() { dev::Event({lorrik::kDown, 0, 0, 0, lorrik::kMouseRight}); }
  // A button press on a given input device; the cases below check that each device maps back,
  // escape and confirm the same way.
  static void pad(int64_t device, int64_t button) { dev::Event({lorrik::kJoyDown, device, 0, 0, button}); }
  // One tick as a screen runs it: Loop, then Draw, then the end of the input tick.
  static bool tick(const MenuP& m) {
    bool fired = m->Loop(1.0 / 60);
    // Clearing first leaves ins() holding only this tick's drawing, which linesAboveLabels counts.
    lorrik::ClearInstructions();
    // An empty view has width 0, so the row never shrinks and tips stay centred over their
    // buttons.
    m->Draw({});
    dev::Tick();
    return fired;
  }
  // Lines queued above the bar's labels: only a tip or the back hint draws there.
  static int linesAboveLabels() {
    int n = 0;
    // Labels sit on the baseline at -120 and the underline at -123. Anything queued between -110
    // and -100 must come from the tip or hint drawn 3 above a label.
    for (const auto& i : ins())
      if (i.P1.Y > -110 && i.P1.Y < -100) n++;
    return n;
  }
};

Choice mk(const char* text) {
  Choice c;
  c.Text = text;
  return c;
}

// A choice whose callback counts into *n.
Choice counting(const char* text, int* n) {
  Choice c = mk(text);
  c.Callback = [n] { ++*n; };
  return c;
}

// " map " is 28 wide at size 12, so its label runs from -14 to 14. Its rect adds 4 at each side,
// giving -18 to 18, and spans the bar from -128 to -100.
TEST_F(MenuTest, LayoutIsCentredAndRectsCoverTheBar) {
  auto m = ui::menu::New({mk("map")});
  EXPECT_EQ(m->items[0].Color, 0x555555);
  EXPECT_EQ(m->items[0].rect.W, 0);  // no rect until drawn
  m->Draw({});
  const auto& r = m->items[0].rect;
  EXPECT_DOUBLE_EQ(r.X, -18);  // the label starts at -14
  EXPECT_DOUBLE_EQ(r.Right(), 18);
  EXPECT_DOUBLE_EQ(r.Y, -128);
  EXPECT_DOUBLE_EQ(r.Top(), -100);
  for (const auto& i : ins()) {
    EXPECT_GE(i.P1.X, -14);
    EXPECT_LE(i.P2.X, 14);
  }

  // Two buttons: " map " (28) and " ab " (22) with 8 between, 58 wide in all.
  auto two = ui::menu::New({mk("map"), mk("ab")});
  two->Draw({});
  // The row is 58 wide, so it starts at -29, and the first rect begins 4 before that.
  EXPECT_DOUBLE_EQ(two->items[0].rect.X, -29 - 4);
  // The second label starts after the first label (28) and the gap (8), and its rect again begins
  // 4 before the label.
  EXPECT_DOUBLE_EQ(two->items[1].rect.X, -29 + 28 + 8 - 4);
  EXPECT_DOUBLE_EQ(two->items[1].rect.W, 22 + 8);
}

// Right mouse and each device's back or escape count as B or ESCAPE and fire the Back choice. Left
// mouse and confirm count as A and fire the button under the pointer. Up fires nothing. The six
// back cases each bump fastBackHint once, which gives the final 6.
TEST_F(MenuTest, BackFiresFromEveryDeviceAndClickFiresUnderThePointer) {
  struct Case {
    const char* name;
    void (*input)();
    int back, ok;
  } cases[] = {
      {"right mouse", [] { rightClick(); }, 1, 0},
      {"key set 0 back", [] { pad(0, lorrik::kButtonBack); }, 1, 0},
      {"key set 1 back", [] { pad(1, lorrik::kButtonBack); }, 1, 0},
      {"pad 2 back", [] { pad(2, lorrik::kButtonBack); }, 1, 0},
      {"pad 3 escape", [] { pad(3, lorrik::kButtonEscape); }, 1, 0},
      {"key set 0 escape", [] { pad(0, lorrik::kButtonEscape); }, 1, 0},
      {"left mouse", [] { click(); }, 0, 1},
      {"key set 1 confirm", [] { pad(1, lorrik::kButtonConfirm); }, 0, 1},
      {"pad 3 confirm", [] { pad(3, lorrik::kButtonConfirm); }, 0, 1},
      {"pad 2 up", [] { pad(2, lorrik::kButtonUp); }, 0, 0},
  };
  for (const auto& c : cases) {
    int back = 0, ok = 0;
    Choice b = counting("back", &back);
    b.Back = true;
    auto m = ui::menu::New({counting("ok", &ok), b});
    m->Draw({});
    // The pointer sits over "ok", so A fires "ok" and never "back".
    point(m->items[0].rect.CenterX(), -110);
    c.input();
    // Loop reports true exactly when some callback ran.
    EXPECT_EQ(m->Loop(0), c.back + c.ok > 0) << c.name;
    EXPECT_EQ(back, c.back) << c.name;
    EXPECT_EQ(ok, c.ok) << c.name;
    // Drops this case's press so it does not carry into the next case's Loop.
    dev::btnp().clear();
  }
  EXPECT_EQ(ui::menu::fastBackHint(), 6);
}

// A Default choice counts as hovered anywhere in the body (x -256 to 256, y -100 to 128, edges
// included) or over its own rect. (100, -110) is in the bar but outside the rect, so it fires
// nothing. A disabled Default fires nowhere.
TEST_F(MenuTest, DefaultFiresOverTheBodyOnly) {
  struct Case {
    double x, y;
    bool disabled;
    int fired;
  } cases[] = {
      {0, 50, false, 1},     // empty space in the body
      {-250, -100, false, 1},  // the body is wider than the view square
      {0, 127, false, 1},
      {0, -110, false, 1},   // its own rect
      {100, -110, false, 0},  // the bar outside its rect
      {0, 50, true, 0},
      {0, -110, true, 0},
  };
  for (const auto& c : cases) {
    int n = 0;
    Choice d = counting("fly", &n);
    d.Default = true;
    d.Disabled = c.disabled;
    auto m = ui::menu::New({d});
    m->Draw({});
    point(c.x, c.y);
    click();
    m->Loop(0);
    EXPECT_EQ(n, c.fired) << c.x << "," << c.y << " disabled " << c.disabled;
    dev::btnp().clear();
  }
}

// New clears each rect, so a plain button cannot be under the pointer until Draw places it. A
// Default is hovered through the body test alone, so it fires on a menu that was never drawn.
TEST_F(MenuTest, NewDefaultFiresAtOnceButANewPlainButtonWaitsForItsDraw) {
  int plain = 0, def = 0;
  auto m = ui::menu::New({counting("map", &plain)});
  point(0, -110);
  click();
  EXPECT_FALSE(m->Loop(0));
  EXPECT_EQ(plain, 0);
  m->Draw({});
  EXPECT_TRUE(m->Loop(0));
  EXPECT_EQ(plain, 1);

  Choice d = counting("fly", &def);
  d.Default = true;
  point(0, 0);
  // The menu made here is fired without any Draw; (0, 0) lies in the body.
  EXPECT_TRUE(ui::menu::New({d})->Loop(0));
  EXPECT_EQ(def, 1);
}

TEST_F(MenuTest, EarlierHoveredChoiceWins) {
  // Choices "a", "b", "c"; a default counts as hovered anywhere in the body.
  struct Case {
    const char* defaults;  // which of a, b, c are Default
    int pointAt;           // index of the button under the pointer, or -1 for the body
    const char* fired;
  } cases[] = {
      {"ab", -1, "a"},
      {"bc", -1, "b"},
      {"c", -1, "c"},
      {"c", 0, "a"},  // a default is not hovered over another button in the bar
      {"a", 1, "b"},
      {"a", 0, "a"},
  };
  // Loop walks the choices in order and returns at the first one that fires. Among several hovered
  // choices the earliest wins. A point at y -110 lies below the body, so a Default there is
  // hovered only over its own rect, and "a" beats the default "c".
  for (const auto& c : cases) {
    std::string fired;
    std::vector<Choice> items;
    for (const char* name : {"a", "b", "c"}) {
      Choice ch = mk(name);
      ch.Default = std::string(c.defaults).find(name) != std::string::npos;
      ch.Callback = [&fired, name] { fired += name; };
      items.push_back(ch);
    }
    auto m = ui::menu::New(items);
    m->Draw({});
    // (10, 40) lies inside the body but away from every bar rect, so only Defaults are hovered.
    if (c.pointAt < 0) point(10, 40);
    else point(m->items[c.pointAt].rect.CenterX(), -110);
    click();
    EXPECT_TRUE(m->Loop(0));
    EXPECT_EQ(fired, c.fired) << c.defaults << " at " << c.pointAt;
    dev::btnp().clear();
  }
}

// The B/Escape path in Loop ignores Disabled, while the click path requires an enabled button.
// Hovering the disabled button draws its tip instead of firing it.
TEST_F(MenuTest, DisabledBackFiresOnItsShortcutButNotOnAClick) {
  int n = 0;
  Choice b = counting("back", &n);
  b.Back = true;
  b.Disabled = true;
  b.Tip = "not now";
  auto m = ui::menu::New({b});
  m->Draw({});
  point(0, -110);
  click();
  EXPECT_FALSE(tick(m));
  EXPECT_EQ(n, 0);
  EXPECT_GT(linesAboveLabels(), 0);  // the tip shows instead
  rightClick();
  EXPECT_TRUE(tick(m));
  EXPECT_EQ(n, 1);
}

TEST_F(MenuTest, RightClickHintGoesAfterThreeShortcutsAndNeverWithATip) {
  int n = 0;
  Choice b = counting("back", &n);
  b.Back = true;
  auto m = ui::menu::New({b});
  m->Draw({});
  point(0, -110);
  // Each round first draws with the button hovered, then fires it with pad 0's back. The
  // "right-click" hint shows only while fastBackHint is below 3, so it appears in rounds 0 to 2
  // and is gone in round 3.
  for (int used = 0; used < 4; used++) {
    tick(m);
    EXPECT_EQ(linesAboveLabels() > 0, used < 3) << used << " shortcuts";
    pad(0, lorrik::kButtonBack);
    tick(m);
  }
  EXPECT_EQ(n, 4);

  // With the counter reset the hint could show again. A non-empty Tip suppresses it, and an
  // enabled button does not draw its tip, so nothing appears above the label.
  ui::menu::fastBackHint() = 0;
  b.Tip = "tip";  // an enabled button with a tip shows neither
  auto tipped = ui::menu::New({b});
  tipped->Draw({});
  tick(tipped);
  EXPECT_EQ(linesAboveLabels(), 0);
}

// A hovered button mixes fully to white. Blink replaces that factor with (sin(4πt)+1)/2, which is
// 1 at t 0.125 and 0 at t 0.375, so the trough shows grey even while hovered. Disabled forces
// factor 0 and then halves the colour: 0x555555 becomes 0x222222. The underline at y -123 follows
// hover, not blink, and never shows on a disabled button.
TEST_F(MenuTest, ColoursOfHoverBlinkAndDisabled) {
  struct Case {
    const char* name;
    bool hovered, blink, disabled;
    double t;
    uint32_t label;
    bool underline;
  } cases[] = {
      {"plain", false, false, false, 0, 0x555555, false},
      {"hovered", true, false, false, 0, 0xffffff, true},
      {"blink peak", false, true, false, 0.125, 0xffffff, false},
      {"blink trough, hovered", true, true, false, 0.375, 0x555555, true},
      {"disabled hovered", true, false, true, 0, 0x222222, false},
  };
  for (const auto& c : cases) {
    Choice ch = mk("x");
    ch.Blink = c.blink;
    ch.Disabled = c.disabled;
    auto m = ui::menu::New({ch});
    m->Draw({});
    point(c.hovered ? 0 : 200, -110);
    // t starts at 0, so one Loop with dt c.t sets the blink clock to exactly c.t.
    m->Loop(c.t);
    lorrik::ClearInstructions();
    m->Draw({});
    ASSERT_FALSE(ins().empty()) << c.name;
    // The first queued instruction belongs to the button's label, which carries the label colour.
    EXPECT_EQ(ins()[0].Color, c.label) << c.name;
    bool underline = false;
    for (const auto& i : ins()) underline = underline || (i.P1.Y == -123 && i.P2.Y == -123);
    EXPECT_EQ(underline, c.underline) << c.name;
  }
}

// fire runs a copy of the callback, so resetting the only owner of the menu inside the callback
// does not destroy the function while it runs. Loop returns straight after firing, touching no
// member of the freed menu. Both the Back path and the click path are covered.
TEST_F(MenuTest, CallbackMayFreeItsMenu) {
  // The screen owning the menu goes away inside the callback (a back Goto does this).
  struct Holder {
    MenuP menu;
  };
  for (bool back : {false, true}) {
    auto h = std::make_shared<Holder>();
    int n = 0;
    Choice c;
    c.Text = "back";
    c.Back = back;
    c.Callback = [&h, &n] {
      h->menu.reset();
      n++;
    };
    h->menu = ui::menu::New({c});
    h->menu->Draw({});
    point(0, -110);
    if (back) rightClick(); else click();
    MenuP* m = &h->menu;
    EXPECT_TRUE((*m)->Loop(0));
    EXPECT_EQ(n, 1);
    EXPECT_EQ(h->menu, nullptr);
    dev::btnp().clear();
  }
}

// With no callback, fire prints "<what> <text>". The Back shortcut passes "focus" and the click
// passes "hover".
TEST_F(MenuTest, ChoiceWithoutCallbackPrintsItsDebugLine) {
  Choice b = mk("gone");
  b.Back = true;
  auto m = ui::menu::New({b, mk("idle")});
  m->Draw({});
  ::testing::internal::CaptureStderr();
  rightClick();
  EXPECT_TRUE(m->Loop(0));
  dev::btnp().clear();
  point(m->items[1].rect.CenterX(), -110);
  click();
  EXPECT_TRUE(m->Loop(0));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "focus gone\nhover idle\n");
}

// The label draws of one Draw call, through the text hook.
struct Drawn {
  std::string text;
  gfx::text::Options o;
};
// The hook records every text draw made during this one Draw and is removed afterwards, so later
// draws are not recorded. Line instructions still reach ins().
std::vector<Drawn> recordDraw(const MenuP& m, const gfx::rect::Rect& view) {
  std::vector<Drawn> out;
  gfx::text::SetDrawHook([&out](std::string_view text, const gfx::text::Options& o, const auto&) {
    out.push_back({std::string(text), o});
  });
  m->Draw(view);
  gfx::text::SetDrawHook(nullptr);
  return out;
}

std::vector<Choice> entries(std::initializer_list<const char*> names) {
  std::vector<Choice> out;
  for (const char* n : names) out.push_back(mk(n));
  return out;
}

TEST_F(MenuTest, ARowWiderThanTheViewShrinksToOneSizeThatFits) {
  // " dock " 34, " fleet " 40, " attack " 46, " upgrade " 52, " todos " 40,
  // " map " 28 at size 12: 240 with the gaps' 40 makes 280, past the 240 of
  // a 256-wide view less its margins; 200 over 240 of labels gives size 10.
  const auto six = entries({"dock", "fleet", "attack", "upgrade", "todos", "map"});
  const auto five = entries({"dock", "fleet", "attack", "todos", "map"});  // 220: fits
  // "One label alone": a 128-wide view leaves 112 after margins of 8. With no gaps, the size
  // scales from 12 by 112 over the label's width of 214 at size 12. Views 320 and 1280/3 wide
  // leave room for 280, and a view of width 0 never shrinks the row.
  struct Case {
    const char* what;
    std::vector<Choice> items;
    gfx::rect::Rect view;
    double size;  // 0: unchanged at 12
  } cases[] = {
      {"six in a square window", six, {-128, -128, 256, 256}, 10},
      {"six at 600 by 900", six, {-128, -192, 256, 384}, 10},
      {"six at 1280 by 1024", six, {-160, -128, 320, 256}, 0},
      {"six at 1280 by 768", six, {-640.0 / 3, -128, 1280.0 / 3, 256}, 0},
      {"six without a view", six, {}, 0},
      {"five in a square window", five, {-128, -128, 256, 256}, 0},
      {"one label alone", entries({"a label far too long for this view"}), {-64, -64, 128, 128}, 12.0 * 112 / 214},
  };
  for (const auto& k : cases) {
    auto m = ui::menu::New(k.items);
    lorrik::ClearInstructions();
    auto drawn = recordDraw(m, k.view);
    auto lines = ins();
    ASSERT_EQ(drawn.size(), k.items.size()) << k.what;

    auto plain = ui::menu::New(k.items);
    lorrik::ClearInstructions();
    recordDraw(plain, {});
    if (k.size == 0) {
      // A row that fits must queue exactly the lines it queues with no view at all.
      EXPECT_EQ(lines, ins()) << k.what << ": a row that fits is drawn as without a view";
      for (const auto& d : drawn) EXPECT_EQ(d.o.Size, 12) << k.what;
      continue;
    }
    // Half the view width less the margin, since the row is centred at 0; for example, 256 gives
    // 120.
    double room = k.view.W / 2 - 8;
    double size = drawn[0].o.Size;
    EXPECT_NEAR(size, k.size, 1e-6) << k.what;
    double left = 1e9, right = -1e9;
    for (size_t i = 0; i < drawn.size(); i++) {
      const auto& d = drawn[i];
      EXPECT_EQ(d.o.Size, size) << k.what << ": one size for the row";
      double w = gfx::text::Size(d.text, size).W;
      left = std::min(left, d.o.X);
      right = std::max(right, d.o.X + w);
      const auto& r = m->items[i].rect;  // the rectangles follow the labels
      EXPECT_DOUBLE_EQ(r.X, d.o.X - 4) << k.what << " " << i;
      EXPECT_DOUBLE_EQ(r.W, w + 8) << k.what << " " << i;
      if (i > 0) {
        // Each rect adds 4 at both sides of its label, so the 8-unit gap makes neighbouring rects
        // touch.
        EXPECT_NEAR(r.X, m->items[i - 1].rect.Right(), 1e-9) << k.what << ": 8 between labels";
      }
    }
    EXPECT_GE(left, -room) << k.what;
    EXPECT_LE(right, room) << k.what;
    EXPECT_NEAR(left, -room, 1e-6) << k.what << ": the largest size that fits";
    EXPECT_NEAR(right, room, 1e-6) << k.what;
    EXPECT_NEAR(left + right, 0, 1e-9) << k.what << ": still centred";
    for (const auto& i : lines) {
      EXPECT_GE(std::min(i.P1.X, i.P2.X), -room) << k.what;
      EXPECT_LE(std::max(i.P1.X, i.P2.X), room) << k.what;
    }
  }
}

// With six entries in a 256-wide view, the row shrinks below 12. Hovering entry 3 (disabled) draws
// its tip. Hovering entry 1 draws its underline.
TEST_F(MenuTest, TipAndUnderlineFollowAShrunkLabel) {
  auto items = entries({"dock", "fleet", "attack", "upgrade", "todos", "map"});
  items[3].Disabled = true;
  items[3].Tip = "conquer to upgrade";
  auto m = ui::menu::New(items);
  const gfx::rect::Rect view{-128, -128, 256, 256};
  m->Draw(view);
  for (int hovered : {1, 3}) {
    point(m->items[size_t(hovered)].rect.CenterX(), -110);
    m->Loop(0);
    lorrik::ClearInstructions();
    auto drawn = recordDraw(m, view);
    double size = drawn[0].o.Size;
    ASSERT_LT(size, 12);
    const auto& r = m->items[size_t(hovered)].rect;
    if (hovered == 3) {
      // Six labels plus one tip. The tip is drawn right after label 3, so it sits at index 4.
      ASSERT_EQ(drawn.size(), 7u);
      const auto& tip = drawn[4];  // right after its own label
      EXPECT_EQ(tip.text, "conquer to upgrade");
      EXPECT_DOUBLE_EQ(tip.o.X, r.CenterX());
      // The test takes a label's height as two thirds of its size. The tip's baseline is that
      // height plus 3 above the label baseline at -120.
      EXPECT_DOUBLE_EQ(tip.o.Y, -120 + size * 4 / 6 + 3);  // 3 above the label's top
      EXPECT_EQ(tip.o.Size, 6);
      continue;
    }
    int underlines = 0;
    for (const auto& i : ins()) {
      if (i.P1.Y != -123 || i.P2.Y != -123) continue;
      underlines++;
      // The underline inset scales with the size from 5.5 at 12. It ends the same inset before the
      // label's right end, which is 4 inside the rect.
      double x = drawn[size_t(hovered)].o.X, inset = 5.5 * size / 12;
      EXPECT_NEAR(i.P1.X, x + inset, 1e-4);
      EXPECT_NEAR(i.P2.X, r.Right() - 4 - inset, 1e-4);
    }
    EXPECT_EQ(underlines, 1);
  }
}

// tipX clamps the tip's centre so that half its width stays inside the view. At the ends of the
// 256-wide view, the centre becomes -128 + half or 128 - half.
TEST_F(MenuTest, ATipWiderThanAnEdgeButtonStaysInsideTheView) {
  // The first and last entries of a shrunk six-entry row, disabled with a
  // long tip: centred on the button, the tip would reach past the view.
  auto items = entries({"dock", "fleet", "attack", "upgrade", "todos", "map"});
  for (size_t k : {size_t(0), size_t(5)}) {
    items[k].Disabled = true;
    items[k].Tip = "conquer to manage";
  }
  auto m = ui::menu::New(items);
  const gfx::rect::Rect view{-128, -128, 256, 256};
  m->Draw(view);
  double half = gfx::text::Size("conquer to manage", 6).W / 2;
  for (size_t k : {size_t(0), size_t(5)}) {
    SCOPED_TRACE(k);
    point(m->items[k].rect.CenterX(), -110);
    m->Loop(0);
    auto drawn = recordDraw(m, view);
    auto tip = std::find_if(drawn.begin(), drawn.end(), [](const auto& d) { return d.text == "conquer to manage"; });
    ASSERT_NE(tip, drawn.end());
    EXPECT_NEAR(tip->o.X, k == 0 ? -128 + half : 128 - half, 1e-9);
  }
  // Without a view, or with room for the tip over its button, it stays centred there.
  point(m->items[2].rect.CenterX(), -110);
  m->items[2].Disabled = true;
  m->items[2].Tip = "conquer to manage";
  m->Loop(0);
  auto drawn = recordDraw(m, view);
  auto tip = std::find_if(drawn.begin(), drawn.end(), [](const auto& d) { return d.text == "conquer to manage"; });
  ASSERT_NE(tip, drawn.end());
  EXPECT_DOUBLE_EQ(tip->o.X, m->items[2].rect.CenterX());
  point(m->items[0].rect.CenterX(), -110);
  m->Loop(0);
  // An empty view has width 0, which tipX treats as no view, so the tip stays over the button's
  // centre even at the row's edge.
  drawn = recordDraw(m, {});
  tip = std::find_if(drawn.begin(), drawn.end(), [](const auto& d) { return d.text == "conquer to manage"; });
  ASSERT_NE(tip, drawn.end());
  EXPECT_DOUBLE_EQ(tip->o.X, m->items[0].rect.CenterX());
}

}  // namespace
