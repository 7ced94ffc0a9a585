/*
 * Writes and reads the cells of a tab-separated table. Each writer turns a value into a Value's
 * cell text, with lists joined by ';'; Encode joins cells by tabs and rows by line feeds, and
 * Decode splits them back. The Parse functions report what kind of text they met and leave the
 * output 0 unless it is a number. The Value and list readers drop that kind, so anything
 * unreadable reads as 0.
 */
#include "util/tsv/tsv.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace util::tsv {

namespace {

// Drops one leading "+"; false when a sign follows it.
bool stripPlus(std::string_view& s) {
  // "+5" leaves "5" and true, "+-5" gives false, and a lone "+" leaves an empty view that callers
  // reject.
  if (s.empty() || s[0] != '+') return true;
  s.remove_prefix(1);
  return s.empty() || (s[0] != '-' && s[0] != '+');
}

double parseNumber(std::string_view s) {
  double out = 0;
  ParseFloat(s, &out);
  return out;
}

int64_t toInt(std::string_view s) {
  int64_t out = 0;
  ParseInt(s, &out);
  return out;
}

template <typename F>
void eachElement(std::string_view s, F f) {
  // An empty cell has no elements; otherwise n separators give n+1, so ";" gives two empty ones.
  if (s.empty()) return;
  for (;;) {
    size_t at = s.find(';');
    f(s.substr(0, at));
    if (at == std::string_view::npos) return;
    s.remove_prefix(at + 1);
  }
}

void appendElement(std::string& out, std::string_view e, bool first) {
  if (!first) out.push_back(';');
  // A ';' inside an element would split it in two on reading, so it becomes ','.
  for (char c : e) out.push_back(c == ';' ? ',' : c);
}

void appendInt(std::string& out, int64_t v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

std::string cleaned(std::string_view v) {
  std::string s(v);
  for (char& c : s)
    if (c == '\n' || c == '\t') c = ' ';
  return s;
}

}  // namespace

Value String(std::string_view v) { return Value(cleaned(v)); }

Value Int(int64_t v) {
  std::string s;
  appendInt(s, v);
  return Value(std::move(s));
}

Value Bool(bool v) { return Value(v ? "1" : "0"); }

Value Hex(int64_t v) {
  char buf[24];
  // Base 16 writes a sign and the magnitude in lowercase: -255 gives "-ff", which ParseHex reads
  // back.
  auto r = std::to_chars(buf, buf + sizeof buf, v, 16);
  return Value(std::string(buf, r.ptr));
}

Value Float64(double v) {
  if (!std::isfinite(v)) return Value("0");
  // Rounding is half away from zero at three decimals: 1.23456 scales to 1234.56, rounds to 1235
  // and gives 1.235.
  double x = std::round(v * 1000) / 1000;
  // Past about 1e305 the scaling overflows; such a value has no decimals to
  // round anyway.
  if (!std::isfinite(x)) x = v;
  // Plain form for a decimal exponent of -4 to 5 of the shortest digits;
  // comparing the value itself gives the same split.
  char buf[64];
  double a = std::fabs(x);
  auto form = a == 0 || (a >= 1e-4 && a < 1e6) ? std::chars_format::fixed : std::chars_format::scientific;
  auto r = std::to_chars(buf, buf + sizeof buf, x, form);
  return Value(std::string(buf, r.ptr));
}

Value SliceInt(const std::vector<int64_t>& r) {
  std::string s;
  for (size_t i = 0; i < r.size(); i++) {
    if (i > 0) s.push_back(';');
    appendInt(s, r[i]);
  }
  return Value(std::move(s));
}

Value MapStringInt(const std::map<std::string, int64_t>& r) {
  std::string s;
  bool first = true;
  for (const auto& [k, v] : r) {
    appendElement(s, cleaned(k), first);
    first = false;
    // Each key is followed by its value, so the reader can pair elements two by two.
    s.push_back(';');
    appendInt(s, v);
  }
  return Value(std::move(s));
}

Value MapKeysIntBool(const std::map<int64_t, bool>& r) {
  std::string s;
  for (const auto& [k, v] : r) {
    // Keys mapped to false are left out; the reader maps every listed key to true.
    if (!v) continue;
    if (!s.empty()) s.push_back(';');
    appendInt(s, k);
  }
  return Value(std::move(s));
}

Number ParseFloat(std::string_view s, double* out) {
  *out = 0;
  if (s.empty()) return Number::kEmpty;
  if (!stripPlus(s) || s.empty()) return Number::kNone;
  // from_chars would take "inf" and "nan": a number starts with a digit or
  // a point.
  char c = s[0] == '-' && s.size() > 1 ? s[1] : s[0];
  if (!(c >= '0' && c <= '9') && c != '.') return Number::kNone;
  double v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  // Trailing text such as "5 " or "12abc" makes the cell no number, before any range is looked at.
  if (end != s.data() + s.size()) return Number::kNone;
  // "1e400" is reported out of range; the finite check covers a result that came out infinite
  // without that error.
  if (ec == std::errc::result_out_of_range || (ec == std::errc() && !std::isfinite(v))) return Number::kOutOfRange;
  if (ec != std::errc()) return Number::kNone;
  *out = v;
  return Number::kNumber;
}

Number ParseInt(std::string_view s, int64_t* out) {
  *out = 0;
  std::string_view digits = s;
  // The exact integer path comes first, so texts such as the int64 extremes never pass through a
  // float.
  if (!digits.empty() && stripPlus(digits) && !digits.empty()) {
    int64_t v = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    if (ec == std::errc() && end == digits.data() + digits.size()) {
      *out = v;
      return Number::kNumber;
    }
  }
  double f = 0;
  Number k = ParseFloat(s, &f);
  if (k != Number::kNumber) return k;
  // The bounds are -2^63 and 2^63; the cast then truncates toward zero, so "3.9" gives 3 and
  // "-3.9" gives -3.
  if (!(f >= -9223372036854775808.0 && f < 9223372036854775808.0)) return Number::kOutOfRange;
  *out = static_cast<int64_t>(f);
  return Number::kNumber;
}

bool HasFraction(std::string_view s) {
  // Most cells are plain integers: no float is parsed for them.
  if (s.find_first_of(".eE") == std::string_view::npos) return false;
  double f = 0;
  if (ParseFloat(s, &f) != Number::kNumber) return false;
  // A point counts on its own, so "1.5e1", which is 15, has a fraction; without one only a value
  // that is not whole does, as "15e-1".
  return s.find('.') != std::string_view::npos || f != std::trunc(f);
}

Number ParseHex(std::string_view s, int64_t* out) {
  *out = 0;
  if (s.empty()) return Number::kEmpty;
  if (!stripPlus(s) || s.empty()) return Number::kNone;
  int64_t v = 0;
  // Digits of either case are accepted, a leading '-' is read, and a "0x" prefix stops the parse.
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 16);
  if (end != s.data() + s.size()) return Number::kNone;
  if (ec == std::errc::result_out_of_range) return Number::kOutOfRange;
  if (ec != std::errc()) return Number::kNone;
  *out = v;
  return Number::kNumber;
}

std::vector<std::string_view> Elements(std::string_view cell) {
  std::vector<std::string_view> out;
  eachElement(cell, [&](std::string_view e) { out.push_back(e); });
  return out;
}

double Value::Float64() const { return parseNumber(v); }
int64_t Value::Int() const { return toInt(v); }
bool Value::Bool() const { return parseNumber(v) != 0; }

int64_t Value::Hex() const {
  int64_t out = 0;
  ParseHex(v, &out);
  return out;
}

std::vector<int64_t> Value::SliceInt() const {
  std::vector<int64_t> out;
  eachElement(v, [&](std::string_view e) { out.push_back(toInt(e)); });
  return out;
}

std::vector<double> Value::SliceFloat64() const {
  std::vector<double> out;
  eachElement(v, [&](std::string_view e) { out.push_back(parseNumber(e)); });
  return out;
}

std::map<std::string, int64_t> Value::MapStringInt() const {
  std::map<std::string, int64_t> out;
  std::string_view key;
  bool haveKey = false;
  // A trailing key without its value is dropped.
  eachElement(v, [&](std::string_view e) {
    if (!haveKey) {
      // key views v, which lives through this call, so it stays valid until its value arrives.
      key = e;
      haveKey = true;
      return;
    }
    // A repeated key takes the value of its last occurrence.
    out[std::string(key)] = toInt(e);
    haveKey = false;
  });
  return out;
}

std::map<int64_t, bool> Value::MapKeysIntBool() const {
  std::map<int64_t, bool> out;
  eachElement(v, [&](std::string_view e) { out[toInt(e)] = true; });
  return out;
}

std::string Encode(const Table& rows) {
  size_t n = 0;
  for (const auto& row : rows)
    for (const auto& c : row) n += c.String().size() + 1;
  std::string out;
  out.reserve(n);
  for (size_t i = 0; i < rows.size(); i++) {
    if (i > 0) out.push_back('\n');
    const Row& row = rows[i];
    for (size_t j = 0; j < row.size(); j++) {
      if (j > 0) out.push_back('\t');
      out += row[j].String();
    }
  }
  return out;
}

// Every line feed starts a new row and every tab a new cell, so empty input or a trailing line
// feed gives a row of one empty cell; nothing else, carriage returns included, is stripped.
Table Decode(std::string_view bytes) {
  Table rows;
  for (;;) {
    size_t lf = bytes.find('\n');
    std::string_view line = bytes.substr(0, lf);
    Row& row = rows.emplace_back();
    for (;;) {
      size_t tab = line.find('\t');
      row.push_back(Value(std::string(line.substr(0, tab))));
      if (tab == std::string_view::npos) break;
      line.remove_prefix(tab + 1);
    }
    if (lf == std::string_view::npos) break;
    bytes.remove_prefix(lf + 1);
  }
  return rows;
}

}  // namespace util::tsv
