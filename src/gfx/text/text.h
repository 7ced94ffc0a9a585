#pragma once
// Writing on screen: a built-in vector font drawn as flat lines, with markup
// in braces for colours ("{#f80}", "{#ff8000}"), a blinking colour
// ("{!f00}"), a return to the caller's colour ("{/}") and good icons
// ("{bananas}"), which take one character cell.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/gfx.h"

namespace gfx::text {

struct Options {
  double X = 0, Y = 0;
  double Size = 0;  // 0 means 8: a character advances Size/2, lines lie Size apart
  int Align = 0;    // 1 left edge at X, 0 centred, -1 right edge at X
  int Valign = 0;   // -1 top at Y, 0 middle, 1 bottom
  int64_t Color = 0;  // 0 means white
  double Timer = 0;   // seconds; blinking colours follow it
};

struct Extent {
  double W = 0, H = 0;
  bool operator==(const Extent&) const = default;
};

// Draws the marked-up text; the current transform is the same afterwards.
void Draw(std::string_view fancyText, Options params);
// Test seam: when set, every Draw first reports its text, options and the
// current transform it draws under. Empty by default; an empty hook turns it off.
using DrawHook = std::function<void(std::string_view text, const Options& params, const matrix::Matrix& top)>;
void SetDrawHook(DrawHook hook);

// Width and height of the text as Draw lays it out at that size (0 means 8).
Extent Size(std::string_view fancyText, double size);

// The size at which a text that is `width` wide at `size` fits `room`: size
// itself when it does, else the linear step down (widths grow with size),
// shaved by a hair so that rounding never leaves it a little too wide. 0 or
// below when the room is; callers keep their own floor.
double FitSize(double width, double size, double room);

// --- The pieces Draw is made of, for widgets and tests.

// One character cell of a parsed text.
struct Item {
  char32_t ch = 0;          // 0 for an icon cell
  int64_t color = 0;        // 0: the caller's colour
  std::string_view emoji;   // icon name, a view into the parsed text
  bool blink = false;
  bool operator==(const Item&) const = default;
};
using Lines = std::vector<std::vector<Item>>;

// Markup to lines of cells; always at least one line. The items view into
// input, which must outlive them.
Lines ParseText(std::string_view input);
// A colour code: hex digits (others count 0); three digits spread to 0xrrggbb.
int64_t ParseHex(std::string_view text);

// Font key of a character, or -1 when it draws nothing.
int GlyphKey(char32_t ch);
inline constexpr int kGlyphs = 52;
// Segments of a glyph in a 2 by 4 cell centred on (0, 0); key 0 to 51.
const Segments& Glyph(int key);

// The built-in icon table as text, and its segments (points already in text
// units, that is divided by 32) by name; null for a name without an icon.
std::string_view IconTable();
const ColorSegments* Icon(std::string_view name);

}  // namespace gfx::text
