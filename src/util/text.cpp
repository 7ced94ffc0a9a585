/*
 * Formats counts for display and wraps text by words. NumberFormat and Plural share their work
 * with the Append forms, which write into a caller's buffer; Plural builds on the number
 * formatting, and ShortPlural on Plural.
 */
#include "util/text.h"

#include <charconv>
#include <vector>

namespace util {

namespace {

std::string singular(const std::string& noun) {
  if (!noun.empty() && noun.back() == 's') return noun.substr(0, noun.size() - 1);
  return noun;
}

}  // namespace

void AppendNumberFormat(std::string& out, int64_t n) {
  // The magnitude as unsigned, so that the least int64 has one too.
  uint64_t m = n < 0 ? uint64_t(0) - uint64_t(n) : uint64_t(n);
  // Room for the 20 digits of the largest uint64.
  char digits[24];
  auto res = std::to_chars(digits, digits + sizeof digits, m);
  size_t count = static_cast<size_t>(res.ptr - digits);
  if (n < 0) out += '-';
  // The first group takes the digits left over from threes: 1234567 has 7 digits, so "1", then
  // ",234" and ",567".
  size_t lead = count % 3;
  if (lead == 0) lead = 3;
  out.append(digits, lead);
  for (size_t i = lead; i < count; i += 3) {
    out += ',';
    out.append(digits + i, 3);
  }
}

std::string NumberFormat(int64_t n) {
  std::string out;
  AppendNumberFormat(out, n);
  return out;
}

void AppendPlural(std::string& out, int64_t n, std::string_view noun) {
  if (!noun.empty() && noun.back() == 's') noun.remove_suffix(1);
  if (n == 1) {
    out += "1 ";
    out += noun;
    return;
  }
  AppendNumberFormat(out, n);
  out += ' ';
  out += noun;
  out += 's';
}

std::string Plural(int64_t n, const std::string& noun) {
  std::string out;
  AppendPlural(out, n, noun);
  return out;
}

std::string ShortPlural(int64_t n, const std::string& noun) {
  if (n == 1) return singular(noun);
  return Plural(n, noun);
}

std::string TextWrap(const std::string& text, int64_t width) {
  std::vector<std::string> lines;
  std::string cur;
  size_t start = 0;
  while (true) {
    size_t end = text.find(' ', start);
    std::string word = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // An empty line always takes the word, so a word longer than width stands alone; with width 4,
    // "a bb" plus " ccc" would make 8, so "ccc" starts a new line.
    if (!cur.empty() && int64_t(cur.size() + 1 + word.size()) > width) {
      lines.push_back(std::move(cur));
      cur = word;
    } else {
      if (!cur.empty()) cur += ' ';
      cur += word;
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // The last line is kept even when empty, so "" wraps to "".
  lines.push_back(std::move(cur));
  std::string out;
  for (size_t i = 0; i < lines.size(); i++) {
    if (i) out += '\n';
    out += lines[i];
  }
  return out;
}

}  // namespace util
