#pragma once
// Number and plural formatting and greedy word wrap.
#include <cstdint>
#include <string>
#include <string_view>

namespace util {

// Decimal digits in groups of three, then the sign: 1234567 gives
// "1,234,567", -1234 gives "-1,234".
std::string NumberFormat(int64_t n);

// NumberFormat and Plural appended to out, for texts rebuilt every frame in
// a kept buffer.
void AppendNumberFormat(std::string& out, int64_t n);
void AppendPlural(std::string& out, int64_t n, std::string_view noun);

// "1 goat", "3 goats", "0 quests": the noun loses one trailing "s" first.
std::string Plural(int64_t n, const std::string& noun);

// As Plural, but 1 gives the bare noun: "postcard".
std::string ShortPlural(int64_t n, const std::string& noun);

// Splits at every blank and fills lines of at most width bytes greedily; a
// word longer than width stands whole on its own line. Lines are joined by
// line feeds, with none at the end.
std::string TextWrap(const std::string& text, int64_t width);

}  // namespace util
