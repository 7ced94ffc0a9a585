#include "util/text.h"

#include <vector>

namespace util {

namespace {

std::string singular(const std::string& noun) {
  if (!noun.empty() && noun.back() == 's') return noun.substr(0, noun.size() - 1);
  return noun;
}

}  // namespace

std::string NumberFormat(int64_t n) {
  // The magnitude as unsigned, so that the least int64 has one too.
  uint64_t m = n < 0 ? uint64_t(0) - uint64_t(n) : uint64_t(n);
  std::string digits = std::to_string(m);
  std::string out;
  out.reserve(digits.size() + digits.size() / 3 + 1);
  if (n < 0) out += '-';
  size_t lead = digits.size() % 3;
  if (lead == 0) lead = 3;
  out.append(digits, 0, lead);
  for (size_t i = lead; i < digits.size(); i += 3) {
    out += ',';
    out.append(digits, i, 3);
  }
  return out;
}

std::string Plural(int64_t n, const std::string& noun) {
  std::string one = singular(noun);
  if (n == 1) return "1 " + one;
  return NumberFormat(n) + " " + one + "s";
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
  lines.push_back(std::move(cur));
  std::string out;
  for (size_t i = 0; i < lines.size(); i++) {
    if (i) out += '\n';
    out += lines[i];
  }
  return out;
}

}  // namespace util
