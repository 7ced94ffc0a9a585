/*
 * Table tests for number grouping, pluralising and greedy word wrap, covering the int64 extremes
 * and the edge cases of each.
 */
#include "util/text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

// The least int64 has no positive counterpart, so its row checks that the magnitude is taken
// without overflow.
TEST(NumberFormat, GroupsDigitsThenAddsTheSign) {
  struct Case {
    int64_t n;
    const char* want;
  } cases[] = {
      {0, "0"},
      {7, "7"},
      {999, "999"},
      {1000, "1,000"},
      {12345, "12,345"},
      {1234567, "1,234,567"},
      {-5, "-5"},
      {-123, "-123"},
      {-1234, "-1,234"},
      {-123456, "-123,456"},
      {std::numeric_limits<int64_t>::max(), "9,223,372,036,854,775,807"},
      {std::numeric_limits<int64_t>::min(), "-9,223,372,036,854,775,808"},
  };
  for (const auto& c : cases) EXPECT_EQ(util::NumberFormat(c.n), c.want) << c.n;
}

// The trailing s goes before the count is looked at, so "glass" with 2 loses one s and gains it
// back, and with 1 stays "glas".
TEST(Plural, Table) {
  struct Case {
    int64_t n;
    const char* noun;
    const char* plural;
    const char* shortPlural;
  } cases[] = {
      {3, "goats", "3 goats", "3 goats"},
      {1, "goats", "1 goat", "goat"},
      {0, "quest", "0 quests", "0 quests"},
      {1, "postcard", "1 postcard", "postcard"},
      {2, "postcard", "2 postcards", "2 postcards"},
      {1, "glass", "1 glas", "glas"},  // only one trailing s goes
      {2, "glass", "2 glass", "2 glass"},
      {1500, "coins", "1,500 coins", "1,500 coins"},
      {-2, "apples", "-2 apples", "-2 apples"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(util::Plural(c.n, c.noun), c.plural) << c.n << " " << c.noun;
    EXPECT_EQ(util::ShortPlural(c.n, c.noun), c.shortPlural) << c.n << " " << c.noun;
  }
}

// The first word of a line is placed whatever its length, so width 0 puts each word on its own
// line; two blanks in a row leave an empty word that keeps both blanks.
TEST(TextWrap, Table) {
  struct Case {
    const char* text;
    int64_t width;
    const char* want;
  } cases[] = {
      {"a bb ccc", 4, "a bb\nccc"},
      {"abcdefgh", 3, "abcdefgh"},
      {"ab abcdefgh cd", 3, "ab\nabcdefgh\ncd"},
      {"a b c", 5, "a b c"},
      {"a b c", 4, "a b\nc"},
      {"", 10, ""},
      {"a  b", 10, "a  b"},  // two blanks give an empty word
      {"one two three", 0, "one\ntwo\nthree"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(util::TextWrap(c.text, c.width), c.want) << '"' << c.text << "\" " << c.width;
  }
}

}  // namespace
