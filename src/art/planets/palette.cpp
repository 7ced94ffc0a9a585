/*
 * Builds six-entry palettes from a twelve-hue wheel. GenPal draws a base hue and a scheme, then
 * picks partner hues around the wheel. It derives the dark entry with colorHalf and the softer
 * entries with colorMix. Each colour passes through Nibbles, one 0 to 15 value per channel taken
 * from the high hex digit of each byte, and back through plain, which repeats that digit, so
 * outputs have doubled digits such as 0xAA0000.
 */
#include "art/planets/palette.h"

#include <cstddef>

namespace art::planets {
namespace {

// The channel weights sum to 1000, so white (15, 15, 15) scores 15000.
int luma(const Nibbles& n) { return 213 * n.R + 715 * n.G + 72 * n.B; }

int64_t plain(const Nibbles& n) { return n.R * 0x110000 + n.G * 0x1100 + n.B * 0x11; }

// Negative indices wrap too: -1 gives entry 11 and 13 gives entry 1.
int64_t hue(int64_t n) { return COLORS_MAIN[static_cast<size_t>(((n % 12) + 12) % 12)]; }

}  // namespace

Nibbles colorParse(int64_t c) {
  return {static_cast<int>((c >> 20) & 15), static_cast<int>((c >> 12) & 15),
          static_cast<int>((c >> 4) & 15)};
}

int64_t colorHalf(const std::vector<int64_t>& colors) {
  if (colors.empty()) return 0;
  Nibbles n = colorParse(colors[0]);
  for (int64_t k : colors) {
    int limit = luma(colorParse(k)) >> 1;
    // n * 15 / 16 lowers any channel from 1 to 15 by at least one, so the loop ends by black at
    // the latest. Luma only falls, so limits already met stay met and the order of the later
    // colours does not matter.
    while (luma(n) > limit) {
      n.R = n.R * 15 / 16;
      n.G = n.G * 15 / 16;
      n.B = n.B * 15 / 16;
    }
  }
  return plain(n);
}

int64_t colorMix(int64_t i, int64_t j) {
  Nibbles a = colorParse(i), b = colorParse(j);
  return plain({(a.R + b.R) >> 1, (a.G + b.G) >> 1, (a.B + b.B) >> 1});
}

std::vector<int64_t> GenPal(RNG& rng) {
  // Scheme 0 comes up five times in fifteen, 2 four times, 1 three times, 4 twice and 3 once.
  static constexpr int kOdds[15] = {0, 0, 0, 0, 0, 2, 2, 2, 2, 1, 1, 1, 4, 4, 3};
  int64_t baseN = rng.Random(0, 12);
  int64_t base = hue(baseN);
  int64_t r = rng.Random(0, 15);
  int scheme = kOdds[static_cast<size_t>(((r % 15) + 15) % 15)];
  switch (scheme) {
    case 1: {  // complementary
      int64_t comp = hue(baseN + 6);
      int64_t dark = colorHalf({base, comp});
      return {0, dark, base, comp, colorMix(comp, 0xFFFFFF), colorMix(dark, base)};
    }
    case 2: {  // analogous
      int64_t s = rng.Random(0, 2);
      int64_t a1 = hue(baseN - 2 * s + 13), a2 = hue(baseN - 4 * s + 14);
      int64_t dark = colorHalf({base, a1, a2});
      return {0, dark, base, a1, a2, colorMix(dark, base)};
    }
    case 3:    // triadic
    case 4: {  // split complementary
      int64_t t1 = hue(baseN + (scheme == 3 ? 4 : 5)), t2 = hue(baseN + (scheme == 3 ? 8 : 7));
      int64_t dark = colorHalf({base, t1, t2});
      int64_t s = rng.Random(0, 2);
      if (s == 1) return {0, dark, base, t1, t2, colorMix(dark, base)};
      return {0, dark, base, t2, t1, colorMix(dark, base)};
    }
    default: {  // monochrome
      int64_t white = colorMix(base, 0xFFFFFF);
      int64_t dark = colorHalf({base});
      return {0, dark, base, colorMix(base, white), white, colorMix(dark, base)};
    }
  }
}

}  // namespace art::planets
