#include "gfx/text/text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>

#include "gfx/colors/colors.h"
#include "lorrik/lorrik.h"
#include "util/tsv/tsv.h"

namespace text = gfx::text;
using lorrik::vpu::Instruction;

namespace {

class TextDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    lorrik::SetSingle(lorrik::New(nullptr));
    gfx::Reset();
  }
  void TearDown() override { lorrik::SetSingle(nullptr); }

  // The flat lines one Draw queues.
  std::vector<Instruction> draw(std::string_view s, text::Options o) {
    lorrik::ClearInstructions();
    text::Draw(s, o);
    std::vector<Instruction> out = lorrik::Instructions();
    for (const auto& ins : out) EXPECT_EQ(ins.Type, lorrik::vpu::kFlatLine);
    return out;
  }
};

std::set<uint32_t> colorsOf(const std::vector<Instruction>& ins) {
  std::set<uint32_t> out;
  for (const auto& i : ins) out.insert(i.Color);
  return out;
}

}  // namespace

TEST(TextSize, Table) {
  struct Case {
    const char* text;
    double size;
    text::Extent want;
  } cases[] = {
      {"", 6, {0, 4}},
      {"AB", 6, {5, 4}},
      {"AB\nC", 12, {10, 20}},
      {"AB", 0, {5 * 8.0 / 6, 4 * 8.0 / 6}},
      {"a b", 6, {8, 4}},
      {"AB\n", 6, {5, 10}},  // the empty last line counts in the height
      {"\n", 6, {0, 10}},
      {"{bananas}x", 6, {5, 4}},
      {"{nothing}", 6, {2, 4}},
      {"{}{#f00}{!0f0}{/}", 6, {0, 4}},
      {"ab{#f0", 6, {5, 4}},      // an open code is dropped
      {"ab{x\ny}c", 6, {11, 4}},  // a line feed inside braces belongs to the code
      {"a}b", 6, {8, 4}},
      {"a\xff" "b", 6, {8, 4}},      // a bad byte is one cell
      {"\xe2\x82", 6, {5, 4}},       // a cut-off sequence: one cell per byte
      {"\xc3\xa9\xe2\x82\xac", 6, {5, 4}},  // two well-formed characters
      {"\xed\xa0\x80", 6, {8, 4}},   // an encoded surrogate is three bad bytes
      {"\xf0\x9f\x8c\x8d!", 6, {5, 4}},
  };
  for (const auto& c : cases) EXPECT_EQ(text::Size(c.text, c.size), c.want) << '"' << c.text << '"';
}

// The one fitting step of the menu, the grid and the top line: a text that
// fits keeps its size exactly; one that does not gets the linear step down,
// a hair under, so that it never measures wider than its room.
TEST(TextSize, FitSize) {
  EXPECT_EQ(text::FitSize(40, 12, 40), 12);
  EXPECT_EQ(text::FitSize(0, 12, 0), 12);
  EXPECT_EQ(text::FitSize(10, 12, 40), 12);
  for (auto [text, size, room] : {std::tuple{"SHIP OF THE LINE 100%", 8.0, 48.0}, {" map ", 12.0, 27.9},
                                  {"Abcdefghijkl", 16.0, 69.3}}) {
    double w = text::Size(text, size).W;
    double fit = text::FitSize(w, size, room);
    double got = text::Size(text, fit).W;
    EXPECT_LE(got, room) << text;
    EXPECT_NEAR(got, room, 1e-8 * room) << text;
  }
  // No room: nothing the caller would draw.
  EXPECT_LE(text::FitSize(10, 12, 0), 0);
  EXPECT_LT(text::FitSize(10, 12, -5), 0);
  EXPECT_LE(text::FitSize(0, 12, -5), 0);
}

// A text the linear step would make exactly as wide as its room comes out a
// hair under it, one part in 1e9, so rounding never leaves it too wide.
TEST(TextSize, FitSizeShavesTheLinearStep) {
  struct Case {
    const char* text;
    double size, room, exact;
  } cases[] = {
      {"AB", 6, 2.5, 3},  // 5 wide at 6
      {"AB\nC", 12, 5, 6},
      {"SHIP OF THE LINE 100%", 8, 62, 6},
  };
  for (const auto& c : cases) {
    double w = text::Size(c.text, c.size).W;
    ASSERT_DOUBLE_EQ(c.size * c.room / w, c.exact) << c.text;
    double fit = text::FitSize(w, c.size, c.room);
    EXPECT_LT(fit, c.exact) << c.text;
    EXPECT_NEAR(fit, c.exact * (1 - 1e-9), 1e-15 * c.exact) << c.text;
    EXPECT_LT(text::Size(c.text, fit).W, c.room) << c.text;
  }
}

TEST(TextMarkup, ColoursBlinkAndIcons) {
  using L = text::Lines;
  struct Case {
    const char* text;
    L want;
  } cases[] = {
      {"", {{}}},
      {"{#f80}a", {{{'a', 0xff8800, {}, false}}}},
      {"{#ff8000}a", {{{'a', 0xff8000, {}, false}}}},
      {"{#12}a", {{{'a', 0x12, {}, false}}}},
      {"{#F8z}a", {{{'a', 0xff8800, {}, false}}}},
      {"{!f00}a{#0f0}b{/}c", {{{'a', 0xff0000, {}, true}, {'b', 0x00ff00, {}, true}, {'c', 0, {}, false}}}},
      {"{#f00}{bananas}\n{x\ny}", {{{0, 0xff0000, "bananas", false}}, {{0, 0xff0000, "x\ny", false}}}},
      {"a\n\nb\n", {{{'a', 0, {}, false}}, {}, {{'b', 0, {}, false}}, {}}},
      {"\xff{#f", {{{0xfffd, 0, {}, false}}}},
  };
  for (const auto& c : cases) EXPECT_EQ(text::ParseText(c.text), c.want) << '"' << c.text << '"';
}

TEST(TextMarkup, ParseHex) {
  struct Case {
    const char* text;
    int64_t want;
  } cases[] = {
      {"f80", 0xff8800}, {"FfF", 0xffffff}, {"ff8000", 0xff8000}, {"12", 0x12},
      {"", 0},           {"xyz", 0},        {"1x3", 0x110033},    {"0099dd", 0x0099dd},
  };
  for (const auto& c : cases) EXPECT_EQ(text::ParseHex(c.text), c.want) << c.text;
  // A long code wraps instead of overflowing.
  (void)text::ParseHex("ffffffffffffffffffffffffffffffff");
}

TEST(TextFont, GlyphKeysAndShapes) {
  struct Case {
    char32_t ch;
    int key;
  } cases[] = {
      {'0', 0},  {'9', 9},  {'A', 10}, {'a', 10}, {'Z', 35}, {'z', 35}, {'!', 36}, {'"', 37},
      {'#', 38}, {'\'', 42}, {')', 43}, {'(', 44}, {'*', 45}, {',', 47}, {'.', 49}, {'/', 50},
      {'?', 51}, {' ', -1}, {':', -1}, {'@', -1}, {'[', -1}, {'~', -1}, {'>', -1}, {0xe9, -1},
      {0xfffd, -1}, {0, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(text::GlyphKey(c.ch), c.key) << static_cast<uint32_t>(c.ch);
  // Every character but "?" keeps the key it always had: digits, letters of
  // both cases, the two parentheses swapped, "!" to "/" at their code plus 3,
  // and nothing for the rest.
  auto before = [](char32_t ch) {
    if (ch >= '0' && ch <= '9') return int(ch - '0');
    if (ch >= 'A' && ch <= 'Z') return int(ch - 'A') + 10;
    if (ch >= 'a' && ch <= 'z') return int(ch - 'a') + 10;
    if (ch == '(' || ch == ')') return ch == '(' ? 44 : 43;
    if (ch >= '!' && ch <= '/') return int(ch) + 3;
    return -1;
  };
  for (char32_t ch = 0; ch <= 0x10ffff; ch++)
    if (ch != '?' && text::GlyphKey(ch) != before(ch)) ADD_FAILURE() << "key of " << uint32_t(ch);

  EXPECT_TRUE(text::Glyph(-1).empty());
  EXPECT_TRUE(text::Glyph(text::kGlyphs).empty());
  for (int k = 0; k < text::kGlyphs; k++) {
    const gfx::Segments& g = text::Glyph(k);
    ASSERT_FALSE(g.empty()) << k;
    double xr = k == 38 ? 2 : 1, ylo = k == 47 ? -3 : -2;
    for (const auto& s : g) {
      ASSERT_EQ(s.size(), 4u);
      for (int i = 0; i < 4; i += 2) {
        EXPECT_LE(std::abs(s[i]), xr) << k;
        EXPECT_GE(s[i + 1], ylo) << k;
        EXPECT_LE(s[i + 1], 2) << k;
      }
    }
  }
  // Dots are zero-length segments; the question mark's sits where the
  // exclamation mark's does, and its hook is a shape no other key has.
  EXPECT_EQ(text::Glyph(49), (gfx::Segments{{0, -2, 0, -2}}));
  const gfx::Segments& question = text::Glyph(text::GlyphKey('?'));
  const gfx::Segments& bang = text::Glyph(text::GlyphKey('!'));
  ASSERT_FALSE(question.empty()) << "no glyph for '?'";
  ASSERT_FALSE(bang.empty()) << "no glyph for '!'";
  EXPECT_EQ(question.back(), bang.back());
  for (int k = 0; k < 51; k++) EXPECT_NE(text::Glyph(k), question) << k;
  EXPECT_EQ(text::Glyph(text::GlyphKey('(')), (gfx::Segments{{1, 2, 0, 1}, {0, 1, 0, -1}, {0, -1, 1, -2}}));
}

TEST(TextIcons, TableKeepsItsConstraints) {
  struct Want {
    int cell0;
    const char* name;
    size_t segments;
    std::set<int64_t> colors;
  } want[] = {
      {6, "goats", 49, {0xffffff}},
      {7, "hotdogs", 45, {0xaa2233, 0xffaa33, 0xffee66}},
      {8, "candy", 56, {0xbb5588, 0xeeaa77, 0xff0044}},
      {3, "oranges", 20, {0x66cc44, 0xff7722}},
      {5, "gems", 8, {0x0099dd, 0x114488, 0x22eeff, 0xffffff}},
      {1, "bananas", 18, {0xffee66}},
      {2, "apples", 27, {0x66cc44, 0xff0044}},
      {4, "melons", 63, {0x338844, 0x66cc44}},
  };
  std::string_view table = text::IconTable();
  ASSERT_FALSE(table.empty());
  EXPECT_NE(table.back(), '\n');
  util::tsv::Table rows = util::tsv::Decode(table);
  ASSERT_EQ(rows.size(), 8u);
  for (size_t r = 0; r < rows.size(); r++) {
    const auto& row = rows[r];
    const Want& w = want[r];
    SCOPED_TRACE(w.name);
    ASSERT_EQ(row.size(), w.segments + 2);
    EXPECT_EQ(row[0].String(), std::to_string(w.cell0));
    EXPECT_EQ(row[1].String(), w.name);
    std::set<int64_t> used;
    for (size_t c = 2; c < row.size(); c++) {
      std::vector<double> s = row[c].SliceFloat64();
      ASSERT_EQ(s.size(), 5u) << row[c].String();
      used.insert(static_cast<int64_t>(s[0]));
      std::string written;  // the cell as the codec's writers give it
      for (size_t k = 0; k < 5; k++) written += (k ? ";" : "") + util::tsv::Float64(s[k]).String();
      EXPECT_EQ(row[c].String(), written);
      for (size_t k = 1; k < 5; k++) {
        EXPECT_EQ(std::fmod(s[k], 8), 0) << row[c].String();
        EXPECT_LE(std::abs(s[k]), 128) << row[c].String();
      }
    }
    EXPECT_EQ(used, w.colors);

    const gfx::ColorSegments* icon = text::Icon(w.name);
    ASSERT_NE(icon, nullptr);
    ASSERT_EQ(icon->size(), w.segments);
    EXPECT_EQ((*icon)[0][1], row[2].SliceFloat64()[1] / 32);
  }
  EXPECT_EQ(rows[5][2].String(), "1.677271e+07;-72;-16;-40;-16");
  EXPECT_EQ(rows[5][3].String(), "1.677271e+07;-40;-16;8;0");
  EXPECT_EQ(text::Icon("beer"), nullptr);
  EXPECT_EQ(text::Icon(""), nullptr);
}

TEST_F(TextDraw, GlyphsLandInTheirCells) {
  // Size 6: one text unit per caller unit. Left and top aligned at (10, 20):
  // the first cell centre is (11, 18).
  auto ins = draw("A", {10, 20, 6, 1, -1, 0, 0});
  const gfx::Segments& a = text::Glyph(10);
  ASSERT_EQ(ins.size(), a.size());
  for (size_t i = 0; i < a.size(); i++) {
    EXPECT_EQ(ins[i].Color, 0xffffffu);
    EXPECT_EQ(ins[i].P1, (lorrik::vpu::Point{float(a[i][0] + 11), float(a[i][1] + 18), 0}));
    EXPECT_EQ(ins[i].P2, (lorrik::vpu::Point{float(a[i][2] + 11), float(a[i][3] + 18), 0}));
  }
  EXPECT_EQ(draw("a", {10, 20, 6, 1, -1, 0, 0}), ins);
  EXPECT_TRUE(draw(" :@", {}).empty());
  EXPECT_EQ(draw("?", {}).size(), text::Glyph(51).size());  // stock that is not the player's to see

  // A space and an unknown icon take their cells: "b" moves two cells right.
  auto b = draw("b", {0, 0, 6, 1, -1, 0, 0});
  auto shifted = draw(" {nope}b", {0, 0, 6, 1, -1, 0, 0});
  ASSERT_EQ(shifted.size(), b.size());
  for (size_t i = 0; i < b.size(); i++) EXPECT_EQ(shifted[i].P1.X, b[i].P1.X + 6);

  // The transform is as it was.
  gfx::Translate(3, 4, 0);
  auto top = gfx::Top();
  int depth = gfx::StackDepth();
  draw("x{bananas}\ny", {1, 2, 30, 0, 0, 0, 0});
  EXPECT_EQ(gfx::Top(), top);
  EXPECT_EQ(gfx::StackDepth(), depth);
}

TEST_F(TextDraw, AlignmentAndSize) {
  auto bounds = [](const std::vector<Instruction>& ins) {
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (const auto& i : ins)
      for (const auto& p : {i.P1, i.P2}) {
        x0 = std::min(x0, p.X), x1 = std::max(x1, p.X), y0 = std::min(y0, p.Y), y1 = std::max(y1, p.Y);
      }
    return std::array<float, 4>{x0, x1, y0, y1};
  };
  // "H" and "8" fill their cells, so the drawn box is the laid-out box.
  // Size 12: 2 caller units per text unit.
  auto box = [&](int align, int valign) { return bounds(draw("HH8\nH", {100, 50, 12, align, valign, 0, 0})); };
  text::Extent e = text::Size("HH8\nH", 12);
  EXPECT_EQ(e, (text::Extent{16, 20}));
  EXPECT_EQ(box(1, -1), (std::array<float, 4>{100, 116, 30, 50}));
  EXPECT_EQ(box(-1, 1), (std::array<float, 4>{84, 100, 50, 70}));
  EXPECT_EQ(box(0, 0), (std::array<float, 4>{92, 108, 40, 60}));

  // Each line is aligned by itself: with Align -1 both lines end at X.
  auto ins = draw("HH8\nH", {100, 50, 12, -1, -1, 0, 0});
  std::vector<Instruction> second(ins.end() - 3, ins.end());
  EXPECT_EQ(bounds(second)[1], 100);
  EXPECT_EQ(bounds(second)[0], 96);

  // An empty last line counts: middle alignment moves the first line up.
  EXPECT_EQ(bounds(draw("H\n", {0, 0, 6, 1, 0, 0, 0})), (std::array<float, 4>{0, 2, 1, 5}));
  // Size 0 draws as 8.
  EXPECT_EQ(draw("H", {0, 0, 0, 1, 1, 0, 0}), draw("H", {0, 0, 8, 1, 1, 0, 0}));
}

TEST_F(TextDraw, Colours) {
  // The call's colour, 0 meaning white; "{/}" returns to it.
  EXPECT_EQ(colorsOf(draw("a", {0, 0, 6, 0, 0, 0x00ff00, 0})), (std::set<uint32_t>{0x00ff00}));
  EXPECT_EQ(colorsOf(draw("{#f00}a{/}b", {0, 0, 6, 0, 0, 0, 0})), (std::set<uint32_t>{0xff0000, 0xffffff}));
  auto mixed = draw("{#f00}a{/}b", {0, 0, 6, 0, 0, 0x123456, 0});
  EXPECT_EQ(mixed.front().Color, 0xff0000u);
  EXPECT_EQ(mixed.back().Color, 0x123456u);

  // Blinking follows Timer: white at 1/8 s, the colour at 3/8 s.
  EXPECT_EQ(colorsOf(draw("{!f00}ab", {0, 0, 6, 0, 0, 0, 0.125})), (std::set<uint32_t>{0xffffff}));
  EXPECT_EQ(colorsOf(draw("{!f00}ab", {0, 0, 6, 0, 0, 0, 0.375})), (std::set<uint32_t>{0xff0000}));
  EXPECT_EQ(colorsOf(draw("{!000f}a", {0, 0, 6, 0, 0, 0, 0})), (std::set<uint32_t>{0x777777}));
  // A later "#" code keeps the pulse.
  EXPECT_EQ(colorsOf(draw("{!f00}{#00f}a", {0, 0, 6, 0, 0, 0, 0.125})), (std::set<uint32_t>{0xffffff}));
  // The same colour value keeps the colour in force, blinking flag or not.
  EXPECT_EQ(colorsOf(draw("{#f00}a{!f00}b", {0, 0, 6, 0, 0, 0, 0.125})), (std::set<uint32_t>{0xff0000}));
  // The colour in force carries over a line feed.
  EXPECT_EQ(colorsOf(draw("{#0f0}a\nb", {0, 0, 6, 0, 0, 0, 0})), (std::set<uint32_t>{0x00ff00}));
}

TEST_F(TextDraw, IconsFitTheirCell) {
  // Size 6: text units are caller units; the cell centre is (1, -2).
  for (const char* name : {"goats", "hotdogs", "candy", "oranges", "gems", "bananas", "apples", "melons"}) {
    SCOPED_TRACE(name);
    const gfx::ColorSegments* icon = text::Icon(name);
    ASSERT_NE(icon, nullptr);
    auto ins = draw(std::string("{#f00}{") + name + "}", {0, 0, 6, 1, -1, 0, 0});
    ASSERT_EQ(ins.size(), icon->size());
    for (size_t i = 0; i < ins.size(); i++) {
      EXPECT_EQ(ins[i].Color, static_cast<uint32_t>((*icon)[i][0]));  // own colours, not the text's
      for (const auto& p : {ins[i].P1, ins[i].P2}) {
        EXPECT_LE(std::abs(p.X - 1), 4);
        EXPECT_LE(std::abs(p.Y + 2), 4);
      }
    }
  }
  EXPECT_EQ(colorsOf(draw("{bananas}", {})), (std::set<uint32_t>{0xffee66}));
  EXPECT_TRUE(draw("{Bananas}", {}).empty());
}

TEST_F(TextDraw, HookSeesEachDrawUnderItsTransform) {
  struct Seen {
    std::string text;
    text::Options o;
    gfx::matrix::Matrix top;
  };
  std::vector<Seen> seen;
  text::SetDrawHook([&](std::string_view s, const text::Options& o, const gfx::matrix::Matrix& top) {
    seen.push_back({std::string(s), o, top});
  });
  gfx::Translate(5, 6, 0);
  auto top = gfx::Top();
  auto drawn = draw("ab", {1, 2, 12, -1, 1, 0x123456, 0.5});
  gfx::Push();
  gfx::Scale(2);
  draw("", {});
  gfx::Pop();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].text, "ab");
  EXPECT_EQ(seen[0].o.X, 1);
  EXPECT_EQ(seen[0].o.Size, 12);
  EXPECT_EQ(seen[0].o.Align, -1);
  EXPECT_EQ(seen[0].o.Color, 0x123456);
  EXPECT_EQ(seen[0].top, top);
  EXPECT_NE(seen[1].top, top);
  // The text is still drawn, and an empty hook stops the reports.
  EXPECT_FALSE(drawn.empty());
  text::SetDrawHook(nullptr);
  draw("c", {});
  EXPECT_EQ(seen.size(), 2u);
}
