/*
 * Tests the TSV cell writers and readers and the table encoding. The writer tests pin the exact
 * text of each form, and the reader tests what malformed, empty or out-of-range text reads as. The
 * Parse tests tell those cases apart by the Number they return. A seeded random round trip writes
 * rows of every kind, encodes, decodes and reads them back.
 */
#include "util/tsv/tsv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/random.h"

namespace tsv = util::tsv;

namespace {
// A cell holding exactly this text, as a file would give it.
tsv::Value cell(std::string_view text) { return tsv::Decode(text)[0][0]; }
}  // namespace

// Values are rounded to three decimals, written plainly for magnitudes from 1e-4 to below 1e6 and
// in shortest scientific form otherwise: 999999.9996 rounds up to 1000000 and so becomes "1e+06",
// and -0.0004 rounds to a negative zero that keeps its sign. Infinities and NaN are written as
// "0".
TEST(TsvWrite, Float64Forms) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double v;
    const char* want;
  } cases[] = {
      {1.23456, "1.235"},      {-3.14159, "-3.142"},  {2.5, "2.5"},
      {100, "100"},            {0.0005, "0.001"},     {0.0004, "0"},
      {-0.0004, "-0"},         {0, "0"},              {123456.789, "123456.789"},
      {999999.9996, "1e+06"},  {16777215, "1.6777215e+07"},
      {16772710, "1.677271e+07"}, {39389, "39389"},   {0.25, "0.25"},
      {-1e-9, "-0"},           {999999.999, "999999.999"}, {-1e6, "-1e+06"},           {1e21, "1e+21"},       {-2.0005, "-2.001"},
      {inf, "0"},              {-inf, "0"},           {std::nan(""), "0"},
      {1e308, "1e+308"},       {-1.7976931348623157e308, "-1.7976931348623157e+308"},
  };
  for (const auto& c : cases) EXPECT_EQ(tsv::Float64(c.v).String(), c.want) << c.v;
}

// Texts lose tabs and line feeds to blanks but keep ';', while map keys have ';' turned into ','.
// A key set lists only keys mapped to true, and Hex writes a negative as a sign and its magnitude.
TEST(TsvWrite, IntegersTextsAndLists) {
  EXPECT_EQ(tsv::Int(-42).String(), "-42");
  EXPECT_EQ(tsv::Int(std::numeric_limits<int64_t>::min()).String(), "-9223372036854775808");
  EXPECT_EQ(tsv::Bool(true).String(), "1");
  EXPECT_EQ(tsv::Bool(false).String(), "0");
  EXPECT_EQ(tsv::Hex(0x55aaff).String(), "55aaff");
  EXPECT_EQ(tsv::Hex(-255).String(), "-ff");
  EXPECT_EQ(tsv::String("a\tb\nc;d").String(), "a b c;d");
  EXPECT_EQ(tsv::SliceInt({}).String(), "");
  EXPECT_EQ(tsv::SliceInt({3, -1, 20}).String(), "3;-1;20");
  EXPECT_EQ(tsv::MapStringInt({{"a;b", 1}, {"c\td", -2}}).String(), "a,b;1;c d;-2");
  EXPECT_EQ(tsv::MapKeysIntBool({{4, true}, {7, false}}).String(), "4");
  EXPECT_EQ(tsv::MapKeysIntBool({{-1, true}, {4, true}}).String(), "-1;4");
}

// Only text starting with a digit or point, after one optional sign, is a number, and no blank or
// carriage return is trimmed; whatever fails reads as 0 and false. Int truncates a fraction toward
// zero, and Bool is true for any nonzero value.
TEST(TsvRead, Numbers) {
  struct Case {
    const char* text;
    double f;
    int64_t i;
    bool b;
  } cases[] = {
      {"", 0, 0, false},       {"abc", 0, 0, false},     {"1e3", 1000, 1000, true},
      {"3.9", 3.9, 3, true},   {"-3.9", -3.9, -3, true}, {"0.5", 0.5, 0, true},
      {"0", 0, 0, false},      {"nan", 0, 0, false},     {"NaN", 0, 0, false},
      {"inf", 0, 0, false},    {"-Infinity", 0, 0, false}, {"0x10", 0, 0, false},
      {"1e400", 0, 0, false},  {"-1e400", 0, 0, false},  {" 5", 0, 0, false},
      {"5\r", 0, 0, false},    {"5 ", 0, 0, false},      {"+5", 5, 5, true},
      {"+-5", 0, 0, false},    {"-", 0, 0, false},       {".", 0, 0, false},
      {".5", 0.5, 0, true},    {"1e", 0, 0, false},      {"12abc", 0, 0, false},
      // Finite but past int64: the float stands, the integer is 0.
      {"1e19", 1e19, 0, true}, {"-1e300", -1e300, 0, true},
      {"9223372036854775808", 9223372036854775808.0, 0, true},
      // The integer writer's extremes read back as themselves, not through
      // a float (2^63 would be out of range).
      {"9223372036854775807", 9223372036854775807.0, std::numeric_limits<int64_t>::max(), true},
      {"-9223372036854775808", -9223372036854775808.0, std::numeric_limits<int64_t>::min(), true},
  };
  for (const auto& c : cases) {
    tsv::Value v = cell(c.text);
    EXPECT_EQ(v.Float64(), c.f) << '"' << c.text << '"';
    EXPECT_EQ(v.Int(), c.i) << '"' << c.text << '"';
    EXPECT_EQ(v.Bool(), c.b) << '"' << c.text << '"';
  }
}

// What the readers take as 0, told apart for a reader that says so.
TEST(TsvRead, ParseTellsWhatItFound) {
  using N = tsv::Number;
  // The three parsers read one text differently: "1e30" is 0x1e30 in base 16 but a float past
  // int64 for ParseInt, "3.9" stops at the point in base 16, and the decimal least int64 is far
  // past int64 when its digits are read in base 16.
  struct Case {
    const char* text;
    N asInt, asFloat, asHex;
    int64_t i;
  } cases[] = {
      {"", N::kEmpty, N::kEmpty, N::kEmpty, 0},
      {"42", N::kNumber, N::kNumber, N::kNumber, 42},
      {"+7", N::kNumber, N::kNumber, N::kNumber, 7},
      {"-9223372036854775808", N::kNumber, N::kNumber, N::kOutOfRange, std::numeric_limits<int64_t>::min()},
      {"3.9", N::kNumber, N::kNumber, N::kNone, 3},
      {"1e30", N::kOutOfRange, N::kNumber, N::kNumber, 0},  // 0x1e30 in base 16
      {"1e400", N::kOutOfRange, N::kOutOfRange, N::kNumber, 0},
      {"50,000", N::kNone, N::kNone, N::kNone, 0},
      {" 5", N::kNone, N::kNone, N::kNone, 0},
      {"ff", N::kNone, N::kNone, N::kNumber, 0},
      {"ffffffffffffffffff", N::kNone, N::kNone, N::kOutOfRange, 0},
      {"nan", N::kNone, N::kNone, N::kNone, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Starting the outputs at -1 checks that each parser writes 0 when it finds no number.
    int64_t i = -1, h = -1;
    double f = -1;
    EXPECT_EQ(tsv::ParseInt(c.text, &i), c.asInt);
    EXPECT_EQ(i, c.i);
    EXPECT_EQ(tsv::ParseFloat(c.text, &f), c.asFloat);
    if (c.asFloat != N::kNumber) {
      EXPECT_EQ(f, 0);
    }
    EXPECT_EQ(tsv::ParseHex(c.text, &h), c.asHex);
    if (c.asHex != N::kNumber) {
      EXPECT_EQ(h, 0);
    }
  }
  // A cell with n separators has n+1 elements, empty ones included, but an empty cell has none.
  EXPECT_EQ(tsv::Elements("12;;14;"), (std::vector<std::string_view>{"12", "", "14", ""}));
  EXPECT_TRUE(tsv::Elements("").empty());
}

// A whole-number field told apart from one typed with a fraction, as a
// dot for thousands ("50.000") would be.
TEST(TsvRead, HasFraction) {
  // A point always counts, even in "50.000" or "-0.0"; without one, an exponent counts only when
  // the value is not whole, as in "15e-1". Text that is no finite number, like "1.5e400", has
  // none.
  struct Case {
    const char* text;
    bool fraction;
  } cases[] = {
      {"50.000", true}, {"3.9", true},   {"-3.9", true},   {"5.", true},      {".5", true},
      {"-0.0", true},   {"15e-1", true}, {"1.5e1", true},  {"1e-5", true},    {"42", false},
      {"1e5", false},   {"1E3", false},  {"+5", false},    {"007", false},    {"-12", false},
      {"", false},      {"50,000", false}, {"x.5", false}, {"1.5e400", false}, {"9223372036854775807", false},
  };
  for (const auto& c : cases) EXPECT_EQ(tsv::HasFraction(c.text), c.fraction) << c.text;
}

// Digits of either case are read, a "0x" prefix or a trailing blank makes the cell 0, and a
// leading '-' is accepted, so "-8000000000000000" still reaches the least int64.
TEST(TsvRead, Hex) {
  struct Case {
    const char* text;
    int64_t want;
  } cases[] = {
      {"55aaff", 0x55aaff}, {"55AAFF", 0x55aaff}, {"xyz", 0},   {"", 0},
      {"0x10", 0},          {"-ff", -255},        {"ff ", 0},   {"7fffffffffffffff", INT64_MAX},
      // Overflow reads as 0, never a wrapped or clamped colour.
      {"8000000000000000", 0}, {"ffffffffffffffffff", 0}, {"-8000000000000000", INT64_MIN},
  };
  for (const auto& c : cases) EXPECT_EQ(cell(c.text).Hex(), c.want) << c.text;
}

TEST(TsvRead, Lists) {
  EXPECT_TRUE(cell("").SliceInt().empty());
  EXPECT_EQ(cell("3;-1;20").SliceInt(), (std::vector<int64_t>{3, -1, 20}));
  // Each unreadable element reads as 0 but keeps its place.
  EXPECT_EQ(cell("a;;b").SliceInt(), (std::vector<int64_t>{0, 0, 0}));
  EXPECT_EQ(cell(";").SliceFloat64(), (std::vector<double>{0, 0}));
  EXPECT_EQ(cell("1.5;nan;1e400;-2").SliceFloat64(), (std::vector<double>{1.5, 0, 0, -2}));
  EXPECT_EQ(cell("3.9;1e30").SliceInt(), (std::vector<int64_t>{3, 0}));

  using M = std::map<std::string, int64_t>;
  EXPECT_EQ(cell("a;1;b;2").MapStringInt(), (M{{"a", 1}, {"b", 2}}));
  // A repeated key keeps its last value.
  EXPECT_EQ(cell("a;1;a;2").MapStringInt(), (M{{"a", 2}}));
  // A key without its value is dropped.
  EXPECT_EQ(cell("a;1;b").MapStringInt(), (M{{"a", 1}}));
  EXPECT_EQ(cell("a").MapStringInt(), M{});
  // "x" as a value reads as 0 rather than dropping its key.
  EXPECT_EQ(cell("a;;b;x").MapStringInt(), (M{{"a", 0}, {"b", 0}}));
  EXPECT_EQ(cell("").MapStringInt(), M{});

  using K = std::map<int64_t, bool>;
  EXPECT_EQ(cell("4;9;4").MapKeysIntBool(), (K{{4, true}, {9, true}}));
  EXPECT_EQ(cell("").MapKeysIntBool(), K{});
  // Unreadable keys all read as 0 and collapse into one.
  EXPECT_EQ(cell("a;;b").MapKeysIntBool(), (K{{0, true}}));
}

TEST(TsvTable, EncodeDecode) {
  tsv::Table rows = {{tsv::String("a"), tsv::String("b")}, {tsv::String("c")}};
  std::string text = tsv::Encode(rows);
  EXPECT_EQ(text, "a\tb\nc");
  EXPECT_EQ(tsv::Decode(text), rows);

  // Empty input still gives one row holding one empty cell.
  tsv::Table empty = tsv::Decode("");
  ASSERT_EQ(empty.size(), 1u);
  ASSERT_EQ(empty[0].size(), 1u);
  EXPECT_EQ(empty[0][0].String(), "");

  // Only line feeds split rows, so the trailing line feed leaves a last row of one empty cell, and
  // the text encodes back unchanged.
  tsv::Table tail = tsv::Decode("a\t\n\nb\r\n");
  ASSERT_EQ(tail.size(), 4u);
  EXPECT_EQ(tail[0].size(), 2u);
  EXPECT_EQ(tail[0][1].String(), "");
  EXPECT_EQ(tail[1].size(), 1u);
  EXPECT_EQ(tail[2][0].String(), "b\r");  // a carriage return is kept
  EXPECT_EQ(tail[3].size(), 1u);
  EXPECT_EQ(tail[3][0].String(), "");
  EXPECT_EQ(tsv::Encode(tail), "a\t\n\nb\r\n");
}

TEST(TsvTable, RandomRoundTrip) {
  namespace r = platform::random;
  r::Seed(7);
  const std::string alphabet = "ab;\t\nz-9. ";
  for (int round = 0; round < 200; round++) {
    // Magnitudes run below 0.5 times a power of ten from 1e-4 to 1e11, so both written forms and
    // values that round to zero occur.
    double f = (r::Float64() - 0.5) * std::pow(10.0, static_cast<double>(r::Intn(16)) - 4);
    // Shifting right by 0 to 62 bits spreads the integers over all magnitudes.
    int64_t i = static_cast<int64_t>(r::Uint64()) >> r::Intn(63);
    bool b = r::Intn(2) == 1;
    std::vector<int64_t> slice;
    // A shift of at least 11 keeps each element below 2^53 in magnitude.
    for (int64_t n = r::Intn(5); n > 0; n--) slice.push_back(static_cast<int64_t>(r::Uint64()) >> (11 + r::Intn(52)));
    std::map<std::string, int64_t> m;
    std::map<int64_t, bool> keys;
    std::string text;
    for (int64_t n = r::Intn(4); n > 0; n--) {
      std::string k;
      // The alphabet holds ';', tab, line feed and blank, which the writers must clean or keep.
      for (int64_t c = r::Intn(4); c > 0; c--) k += alphabet[r::Intn(static_cast<int64_t>(alphabet.size()))];
      text += k;
      m[k] = r::Int31() - (1 << 30);
      keys[r::Int31() % 50] = r::Intn(2) == 1;
    }

    tsv::Table rows = {{tsv::Float64(f), tsv::Int(i), tsv::Bool(b), tsv::Hex(i), tsv::String(text)},
                       {tsv::SliceInt(slice), tsv::MapStringInt(m), tsv::MapKeysIntBool(keys)}};
    tsv::Table back = tsv::Decode(tsv::Encode(rows));
    ASSERT_EQ(back, rows);
    // Allows for the three-decimal rounding plus a small relative error for large values.
    EXPECT_NEAR(back[0][0].Float64(), f, 0.0005 + std::abs(f) * 1e-15);
    // Integers go through a float: exact below 2^53.
    if (std::abs(static_cast<double>(i)) < 9007199254740992.0) {
      EXPECT_EQ(back[0][1].Int(), i);
    }
    EXPECT_EQ(back[0][2].Bool(), b);
    EXPECT_EQ(back[0][3].Hex(), i);
    EXPECT_EQ(back[1][0].SliceInt(), slice);

    // Keys come back as String and the list writer cleaned them.
    std::map<std::string, int64_t> cleanM;
    for (auto& [k, v] : m) {
      std::string c = tsv::String(k).String();
      for (char& ch : c)
        if (ch == ';') ch = ',';
      cleanM[c] = v;
    }
    EXPECT_EQ(back[1][1].MapStringInt(), cleanM);
    std::map<int64_t, bool> trueKeys;
    for (auto& [k, v] : keys)
      if (v) trueKeys[k] = true;
    EXPECT_EQ(back[1][2].MapKeysIntBool(), trueKeys);
  }
}
