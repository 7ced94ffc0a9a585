#pragma once
// Six-colour palettes from a small colour-scheme generator: entry 0 unused,
// 1 dark, 2 base, 3 and 4 partners, 5 a mix of dark and base.
#include <array>
#include <cstdint>
#include <vector>

#include "art/planets/rng.h"

namespace art::planets {

// The hue wheel; opposite hues are 6 apart.
inline constexpr std::array<int64_t, 12> COLORS_MAIN = {
    0xFF2200, 0xFF6611, 0xEE9922, 0xFFCC11, 0xFFEE00, 0x88CC00,
    0x00AA00, 0x00BBAA, 0x0066BB, 0x4444BB, 0x7722AA, 0xCC2288};

// Draws two or three numbers from rng.
std::vector<int64_t> GenPal(RNG& rng);

struct Nibbles {
  int R = 0, G = 0, B = 0;
};
Nibbles colorParse(int64_t c);
// A darkened copy of the first colour whose luma is at most half that of
// every colour of the list (black for an empty list).
int64_t colorHalf(const std::vector<int64_t>& colors);
// The per-channel average, rounded down.
int64_t colorMix(int64_t i, int64_t j);

}  // namespace art::planets
