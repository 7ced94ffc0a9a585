#include "gfx/text/text.h"

#include <array>
#include <map>
#include <string>
#include <utility>

#include "gfx/colors/colors.h"
#include "util/tsv/tsv.h"

namespace gfx::text {

namespace {

// Returned for any ill-formed byte; GlyphKey gives it -1, so it takes a cell but draws nothing.
constexpr char32_t kBad = 0xfffd;

// A continuation byte has the bit pattern 10xxxxxx.
bool cont(unsigned char c) { return (c & 0xc0) == 0x80; }

// The character at s[i], advancing i past it. A byte that does not start a
// well-formed sequence is one bad character, so broken text still lays out.
char32_t decode(std::string_view s, size_t& i) {
  // Bytes past the end read as 0, which is never a continuation byte, so a cut-off sequence fails
  // its checks; "\xe2\x82" becomes two bad cells.
  auto at = [&](size_t k) -> unsigned char { return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0; };
  unsigned char b0 = at(0);
  if (b0 < 0x80) {
    i += 1;
    return b0;
  }
  unsigned char b1 = at(1);
  // Leads 0xc0 and 0xc1 are left out because they would only start overlong encodings.
  if (b0 >= 0xc2 && b0 <= 0xdf && cont(b1)) {
    i += 2;
    return (char32_t(b0 & 0x1f) << 6) | (b1 & 0x3f);
  }
  if (b0 >= 0xe0 && b0 <= 0xef) {
    // After 0xe0 the second byte must be at least 0xa0, which rejects overlong forms; after 0xed
    // it must be at most 0x9f, which rejects surrogates, so "\xed\xa0\x80" is three bad bytes.
    unsigned char lo = b0 == 0xe0 ? 0xa0 : 0x80, hi = b0 == 0xed ? 0x9f : 0xbf;
    unsigned char b2 = at(2);
    if (b1 >= lo && b1 <= hi && cont(b2)) {
      i += 3;
      return (char32_t(b0 & 0x0f) << 12) | (char32_t(b1 & 0x3f) << 6) | (b2 & 0x3f);
    }
  }
  if (b0 >= 0xf0 && b0 <= 0xf4) {
    // After 0xf0 a second byte of 0x90 or more rejects overlong forms; after 0xf4 at most 0x8f
    // keeps the result at or below 0x10ffff; leads above 0xf4 fall through as bad.
    unsigned char lo = b0 == 0xf0 ? 0x90 : 0x80, hi = b0 == 0xf4 ? 0x8f : 0xbf;
    unsigned char b2 = at(2), b3 = at(3);
    if (b1 >= lo && b1 <= hi && cont(b2) && cont(b3)) {
      i += 4;
      return (char32_t(b0 & 0x07) << 18) | (char32_t(b1 & 0x3f) << 12) | (char32_t(b2 & 0x3f) << 6) | (b3 & 0x3f);
    }
  }
  // Only one byte is consumed, so the following bytes are tried again as starts of their own.
  i += 1;
  return kBad;
}

// Walks the markup: item(Item) for every cell, lineEnd() after every line,
// the last one included. A code still open at the end is dropped.
template <typename OnItem, typename OnLineEnd>
void parse(std::string_view in, OnItem item, OnLineEnd lineEnd) {
  // Colour and blink are never reset at a line feed, so the colour in force carries to the next
  // line.
  int64_t color = 0;
  bool blink = false;
  bool inCode = false;
  size_t codeStart = 0;
  size_t i = 0;
  while (i < in.size()) {
    size_t at = i;
    char32_t r = decode(in, i);
    // Inside braces every character, a line feed included, belongs to the code until "}", so
    // "{x\ny}" is one icon cell named "x\ny".
    if (inCode) {
      if (r != '}') continue;
      inCode = false;
      // The view runs from the byte after "{" up to, not including, the "}".
      std::string_view code = in.substr(codeStart, at - codeStart);
      if (code.empty()) continue;
      if (code[0] == '#') {
        color = ParseHex(code.substr(1));
      } else if (code[0] == '!') {
        // "!" sets colour and blink, and a later "#" changes only the colour, so the pulse goes
        // on.
        color = ParseHex(code.substr(1));
        blink = true;
      } else if (code[0] == '/') {
        color = 0;
        blink = false;
      } else {
        // Any other code becomes an icon cell with ch 0 whether or not the name exists; it still
        // counts one cell in Size and Draw.
        item(Item{0, color, code, blink});
      }
    } else if (r == '{') {
      inCode = true;
      codeStart = i;
    } else if (r == '\n') {
      lineEnd();
    } else {
      item(Item{r, color, {}, blink});
    }
  }
  // This final end comes even after a trailing line feed, so "AB\n" has two lines; a code still
  // open here is abandoned.
  lineEnd();
}

// Cells of every line of the text Draw is laying out; kept between calls so
// that a steady frame allocates nothing.
struct Parsed {
  std::vector<Item> items;
  std::vector<size_t> ends;  // one past each line's last item
};

// clear keeps the vectors' capacity, which is what lets a steady frame skip allocation.
void parseInto(std::string_view in, Parsed& p) {
  p.items.clear();
  p.ends.clear();
  parse(in, [&](const Item& it) { p.items.push_back(it); }, [&] { p.ends.push_back(p.items.size()); });
}

// Indices are GlyphKey values; x stays in -1..1 (the "#" reaches 2) and y in -2..2 (the comma
// reaches -3).
const std::array<Segments, kGlyphs>& font() {
  static const std::array<Segments, kGlyphs> table = {{
      // key, character: x1 y1 x2 y2 per segment, in a cell centred on (0, 0)
      /*  0 0 */ {{-1, -2, 1, -2}, {1, -2, 1, 2}, {1, 2, -1, 2}, {-1, -2, -1, 2}},
      /*  1 1 */ {{0, 2, 0, -2}},
      /*  2 2 */ {{-1, -2, 1, -2}, {-1, 2, 1, 2}, {1, 2, 1, 0}, {-1, 0, 1, 0}, {-1, 0, -1, -2}},
      /*  3 3 */ {{-1, 2, 1, 2}, {1, 0, 0, 0}, {1, -2, -1, -2}, {1, 2, 1, -2}},
      /*  4 4 */ {{-1, 0, 1, 0}, {1, 2, 1, -2}, {-1, 0, 1, 2}},
      /*  5 5 */ {{1, 2, -1, 2}, {-1, 2, -1, 0}, {-1, 0, 1, 0}, {1, 0, 1, -2}, {1, -2, -1, -2}},
      /*  6 6 */ {{-1, -2, 1, -2}, {1, -2, 1, 0}, {1, 0, -1, 0}, {-1, -2, -1, 2}},
      /*  7 7 */ {{-1, 2, 1, 2}, {1, 2, -1, -2}},
      /*  8 8 */ {{-1, 2, -1, -2}, {-1, -2, 1, -2}, {1, -2, 1, 2}, {1, 2, -1, 2}, {-1, 0, 1, 0}},
      /*  9 9 */ {{-1, 2, -1, 0}, {1, 2, 1, -2}, {-1, 0, 1, 0}, {-1, 2, 1, 2}},
      /* 10 A */ {{-1, 1, 0, 2}, {0, 2, 1, 1}, {1, 1, 1, -2}, {-1, 1, -1, -2}, {-1, 0, 1, 0}},
      /* 11 B */ {{-1, 2, -1, -2}, {-1, 2, 0, 2}, {0, 2, 1, 1}, {1, 1, 0, 0}, {0, 0, 1, -1}, {-1, 0, 0, 0}, {0, -2, 1, -1}, {-1, -2, 0, -2}},
      /* 12 C */ {{1, 2, 0, 2}, {0, 2, -1, 1}, {-1, 1, -1, -1}, {-1, -1, 0, -2}, {0, -2, 1, -2}},
      /* 13 D */ {{-1, 2, -1, -2}, {-1, -2, 0, -2}, {0, -2, 1, -1}, {1, -1, 1, 1}, {1, 1, 0, 2}, {0, 2, -1, 2}},
      /* 14 E */ {{1, 2, -1, 2}, {-1, 2, -1, -2}, {-1, -2, 1, -2}, {-1, 0, 0, 0}},
      /* 15 F */ {{-1, -2, -1, 2}, {-1, 2, 1, 2}, {-1, 0, 0, 0}},
      /* 16 G */ {{1, 2, 0, 2}, {0, 2, -1, 1}, {-1, 1, -1, -1}, {-1, -1, 0, -2}, {0, -2, 1, -2}, {1, -2, 1, 0}, {1, 0, 0, 0}},
      /* 17 H */ {{-1, 2, -1, -2}, {1, 2, 1, -2}, {-1, 0, 1, 0}},
      /* 18 I */ {{0, 2, 0, -2}, {-1, -2, 1, -2}, {-1, 2, 1, 2}},
      /* 19 J */ {{1, 2, 1, -1}, {1, -1, 0, -2}, {0, -2, -1, -1}},
      /* 20 K */ {{-1, 2, -1, -2}, {-1, 0, 1, 2}, {-1, 0, 1, -2}},
      /* 21 L */ {{-1, 2, -1, -2}, {-1, -2, 1, -2}},
      /* 22 M */ {{-1, -2, -1, 2}, {-1, 2, 0, 1}, {0, 1, 1, 2}, {1, 2, 1, -2}},
      /* 23 N */ {{-1, -2, -1, 2}, {-1, 2, 1, -2}, {1, -2, 1, 2}},
      /* 24 O */ {{-1, 1, 0, 2}, {0, 2, 1, 1}, {1, 1, 1, -1}, {1, -1, 0, -2}, {0, -2, -1, -1}, {-1, -1, -1, 1}},
      /* 25 P */ {{-1, 2, -1, -2}, {-1, 2, 0, 2}, {0, 2, 1, 1}, {1, 1, 0, 0}, {0, 0, -1, 0}},
      /* 26 Q */ {{-1, 1, 0, 2}, {0, 2, 1, 1}, {1, 1, 1, -2}, {0, -2, -1, -1}, {-1, -1, -1, 1}, {0, -2, 1, -2}, {0, -1, 1, -2}},
      /* 27 R */ {{-1, 2, -1, -2}, {-1, 2, 0, 2}, {0, 2, 1, 1}, {1, 1, 0, 0}, {0, 0, -1, 0}, {0, 0, 1, -2}},
      /* 28 S */ {{1, 2, 0, 2}, {0, 2, -1, 1}, {-1, 1, 1, -1}, {1, -1, 0, -2}, {0, -2, -1, -2}},
      /* 29 T */ {{-1, 2, 1, 2}, {0, 2, 0, -2}},
      /* 30 U */ {{-1, 2, -1, -2}, {-1, -2, 1, -2}, {1, -2, 1, 2}},
      /* 31 V */ {{-1, 2, 0, -2}, {0, -2, 1, 2}},
      /* 32 W */ {{-1, 2, -1, -2}, {-1, -2, 0, -1}, {1, -2, 1, 2}, {1, -2, 0, -1}},
      /* 33 X */ {{-1, 2, 1, -2}, {-1, -2, 1, 2}},
      /* 34 Y */ {{-1, 2, 0, 0}, {0, 0, 1, 2}, {0, 0, 0, -2}},
      /* 35 Z */ {{-1, 2, 1, 2}, {1, 2, -1, -2}, {-1, -2, 1, -2}},
      /* 36 ! */ {{0, 2, 0, -1}, {0, -2, 0, -2}},
      /* 37 double quote */ {{-1, 2, -1, 1}, {1, 2, 1, 1}},
      /* 38 # */ {{-1, 2, -1, -2}, {1, 2, 1, -2}, {-2, 1, 2, 1}, {-2, -1, 2, -1}},
      /* 39 $ */ {{1, 2, -1, 2}, {-1, 2, -1, 0}, {-1, 0, 1, 0}, {1, 0, 1, -2}, {1, -2, -1, -2}, {0, -2, 0, 2}},
      /* 40 % */ {{-1, -1, 1, 1}, {-1, 1, -1, 1}, {1, -1, 1, -1}},
      /* 41 & */ {{1, 1, -1, 1}, {-1, 1, -1, -1}, {-1, -1, 1, -1}, {-1, 0, 0, 0}},
      /* 42 apostrophe */ {{0, 2, 0, 1}},
      /* 43 ) */ {{-1, 2, 0, 1}, {0, 1, 0, -1}, {0, -1, -1, -2}},
      /* 44 ( */ {{1, 2, 0, 1}, {0, 1, 0, -1}, {0, -1, 1, -2}},
      /* 45 * */ {{-1, 1, 1, -1}, {-1, -1, 1, 1}},
      /* 46 + */ {{-1, 0, 1, 0}, {0, 1, 0, -1}},
      /* 47 comma */ {{0, -2, -1, -3}},
      /* 48 - */ {{-1, 0, 1, 0}},
      /* 49 . */ {{0, -2, 0, -2}},
      /* 50 / */ {{-1, -2, 1, 2}},
      /* 51 ? */ {{-1, 1, 0, 2}, {0, 2, 1, 1}, {1, 1, 0, 0}, {0, 0, 0, -1}, {0, -2, 0, -2}},
  }};
  return table;
}

using IconMap = std::map<std::string, ColorSegments, std::less<>>;

// Column 0 is not read; column 1 is the name, and each later cell is a colour followed by four
// coordinates. Rows with fewer than two cells are skipped, and a repeated name replaces the
// earlier row.
const IconMap& icons() {
  static const IconMap table = [] {
    IconMap m;
    for (const util::tsv::Row& row : util::tsv::Decode(IconTable())) {
      if (row.size() < 2) continue;
      ColorSegments segs;
      for (size_t c = 2; c < row.size(); c++) {
        std::vector<double> s = row[c].SliceFloat64();
        // Only indexes 1 to 4 are divided by 32, which turns the coordinates into text units and
        // leaves the colour at index 0 as it is.
        for (size_t k = 1; k < s.size() && k < 5; k++) s[k] /= 32;
        segs.push_back(std::move(s));
      }
      m[row[1].String()] = std::move(segs);
    }
    return m;
  }();
  return table;
}

// Both tables are read at start, not in the first frame that needs them.
[[maybe_unused]] const bool warm = (font(), icons(), true);

}  // namespace

// Each decoded character is one digit and anything that is not hex counts 0, so "1x3" reads 0x103
// and then spreads to 0x110033. The unsigned accumulator wraps on long input.
int64_t ParseHex(std::string_view text) {
  uint64_t v = 0;
  for (size_t i = 0; i < text.size();) {
    char32_t c = decode(text, i);
    uint64_t d = 0;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    v = v * 16 + d;
  }
  // The check uses byte length: three bytes give one nibble per channel, doubled, so "f80" becomes
  // 0xff8800.
  if (text.size() == 3) {
    uint64_t r = (v >> 8) & 0xf, g = (v >> 4) & 0xf, b = v & 0xf;
    v = (r * 0x11) << 16 | (g * 0x11) << 8 | b * 0x11;
  }
  return static_cast<int64_t>(v);
}

Lines ParseText(std::string_view input) {
  // Every line end opens a new line, and parse always ends with one, so the pop removes the
  // surplus; "" still leaves one empty line.
  Lines lines(1);
  parse(input, [&](const Item& it) { lines.back().push_back(it); }, [&] { lines.emplace_back(); });
  lines.pop_back();
  return lines;
}

int GlyphKey(char32_t ch) {
  if (ch >= '0' && ch <= '9') return static_cast<int>(ch - '0');
  if (ch >= 'A' && ch <= 'Z') return static_cast<int>(ch - 'A') + 10;
  if (ch >= 'a' && ch <= 'z') return static_cast<int>(ch - 'a') + 10;
  // The parentheses are tested before the "!" to "/" range, which would give them each other's
  // keys, 43 and 44.
  if (ch == '(') return 44;
  if (ch == ')') return 43;
  if (ch >= '!' && ch <= '/') return static_cast<int>(ch) + 3;
  if (ch == '?') return 51;
  return -1;
}

const Segments& Glyph(int key) {
  static const Segments none;
  // An out-of-range key gets the empty shape, so drawing it queues nothing.
  if (key < 0 || key >= kGlyphs) return none;
  return font()[static_cast<size_t>(key)];
}

const ColorSegments* Icon(std::string_view name) {
  const IconMap& m = icons();
  auto it = m.find(name);
  return it == m.end() ? nullptr : &it->second;
}

double FitSize(double width, double size, double room) {
  if (width <= room) return size;
  // Example: width 5 at size 6 with room 2.5 gives 6*2.5/5 = 3, shaved to 3*(1-1e-9). The result
  // is negative when the room is, and 0 only when the width is also 0 or below.
  return width > 0 ? size * room / width * (1 - 1e-9) : 0;
}

// A line of n cells is 3n-1 units wide and L lines are 6L-2 units tall, both times size/6; "AB\nC"
// at 12 gives a widest of 5 units, so 10 wide, and 10 units, so 20 high.
Extent Size(std::string_view fancyText, double size) {
  if (size == 0) size = 8;
  int64_t lines = 0, n = 0, widest = 0;
  parse(
      fancyText, [&](const Item&) { n++; },
      [&] {
        lines++;
        if (n > 0 && 3 * n - 1 > widest) widest = 3 * n - 1;
        n = 0;
      });
  return {static_cast<double>(widest) * size / 6, static_cast<double>(6 * lines - 2) * size / 6};
}

namespace {
// A function-local static, so the hook exists before any Draw uses it.
DrawHook& drawHook() {
  static DrawHook hook;
  return hook;
}
}  // namespace

void SetDrawHook(DrawHook hook) { drawHook() = std::move(hook); }

void Draw(std::string_view fancyText, Options params) {
  if (const DrawHook& hook = drawHook()) hook(fancyText, params, Top());
  // Reused between calls; its item views point into fancyText and hold only for this call.
  static Parsed p;
  double size = params.Size == 0 ? 8 : params.Size;
  Push();
  Translate(params.X, params.Y, 0);
  Scale(size / 6);
  parseInto(fancyText, p);
  int64_t callColor = params.Color == 0 ? 0xffffff : params.Color;

  double lines = static_cast<double>(p.ends.size());
  // y is the centre of the first line's cells: Valign -1 gives -2, so the top sits at Y, and 1
  // gives 6L-4; one line at Y 20 and size 6 centres at 18.
  double y = (params.Valign + 1) * (6 * lines - 2) / 2 - 2;
  // prev starts at 0, matching the starting callColor, so items with colour 0 are never
  // recomputed.
  int64_t prev = 0;
  int64_t color = callColor;
  size_t begin = 0;
  for (size_t end : p.ends) {
    double n = static_cast<double>(end - begin);
    // x is the first cell's centre: Align 1 gives 1, and -1 gives 2-3n, which puts this line's
    // right edge at X; each line is placed on its own.
    double x = (3 * n - 1) * (params.Align - 1) / 2 + 1;
    for (size_t i = begin; i < end; i++) {
      const Item& it = p.items[i];
      // Only a change of colour value recomputes the colour; a changed
      // blinking flag alone keeps the one in force.
      if (it.color != prev) {
        color = it.color == 0 ? callColor : colors::Blink(params.Timer, it.color, it.blink);
        prev = it.color;
      }
      if (it.emoji.empty()) {
        int key = GlyphKey(it.ch);
        // Keys of -1, such as a space, draw nothing but still advance a cell.
        if (key >= 0) gfx::Draw(color, Glyph(key), x, y);
      } else if (const ColorSegments* icon = Icon(it.emoji)) {
        // Icons draw in their own colours, not the text colour; an unknown name draws nothing.
        DrawColor(*icon, x, y);
      }
      x += 3;
    }
    y -= 6;
    begin = end;
  }
  Pop();
}

}  // namespace gfx::text
