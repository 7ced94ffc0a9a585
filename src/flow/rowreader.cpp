/*
 * Reads a save's rows cell by cell into typed fields, and writes what could not be read as written
 * into Unread. rowNumber checks a row's first cell and its cell count first. A rowReader then
 * walks the cells in field order: Number takes the first cell again, and each later call takes the
 * next cell. Each typed read parses the trimmed text with the tsv codec, and cell() or sayElements
 * reports the failure. Every line goes through tell, which stops building text once Unread::kShown
 * lines are kept.
 */
#include "flow/rowreader.h"

#include <cstdio>

namespace flow::reading {

namespace tsv = util::tsv;

// Trims only spaces and tabs; a CR stays and fails the number parse.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

namespace {

// The length of the well-formed UTF-8 character s starts with (2 to 4
// bytes: no overlong form, no surrogate, nothing past U+10FFFF), or 0.
size_t utf8Length(std::string_view s) {
  // Past the end it yields 0, so a character cut short fails a range check.
  auto at = [&](size_t k) { return k < s.size() ? static_cast<unsigned char>(s[k]) : 0u; };
  const unsigned b0 = at(0), b1 = at(1);
  size_t n = 0;
  // Lead bytes narrow this: E0 from A0 (no overlong), ED up to 9F (no surrogate, so ED A0 80 gives
  // 0), F0 from 90, F4 up to 8F (nothing past U+10FFFF).
  unsigned lo = 0x80, hi = 0xBF;  // the second byte's range
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    n = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    n = 3;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    n = 4;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    // C0, C1, F5 to FF and lone continuation bytes cannot start a character.
    return 0;
  }
  if (b1 < lo || b1 > hi) return 0;
  for (size_t k = 2; k < n; k++)
    if ((at(k) & 0xC0) != 0x80) return 0;
  return n;
}

}  // namespace

std::string quoted(std::string_view s) {
  // A text over 32 bytes keeps at most 28, then "...".
  constexpr size_t kLong = 32, kCut = 28;
  const bool cut = s.size() > kLong;
  if (cut) {
    size_t n = kCut;
    // Not inside a UTF-8 character, which is at most 4 bytes long.
    while (n > kCut - 3 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) n--;
    s = s.substr(0, n);
  }
  std::string out = "\"";
  for (size_t i = 0; i < s.size();) {
    const auto u = static_cast<unsigned char>(s[i]);
    // An ASCII byte stands alone; any other needs a whole well-formed character, else n is 0 and
    // only that byte is escaped.
    const size_t n = u < 0x80 ? 1 : utf8Length(s.substr(i));
    if (u == '\r') {
      out += "\\r";
    } else if (u < 0x20 || u == 0x7f || n == 0) {
      // A terminal would act on a control byte, or garble what follows a
      // byte that is no UTF-8 (a file saved in another encoding).
      char b[8];
      // For example, ESC becomes \x1b.
      std::snprintf(b, sizeof b, "\\x%02x", unsigned(u));
      out += b;
    } else {
      out.append(s.substr(i, n));
      i += n;
      // A character copied whole already moved i past itself.
      continue;
    }
    i++;
  }
  if (cut) out += "...";
  out.push_back('"');
  return out;
}

std::string lineNo(int64_t line) { return "line " + std::to_string(line); }

// An empty cell is blank too; a tab counts as content.
bool blankCell(const tsv::Value& c) { return c.String().find_first_not_of(" \r") == std::string::npos; }

namespace {

// Callers pass no kNumber or kEmpty here, so anything but kNone is out of range.
const char* why(tsv::Number k) { return k == tsv::Number::kNone ? " is no number" : " is out of range"; }

// Followed by the value the codec kept.
constexpr const char* kFraction = " is not a plain whole number, read as ";

// A row with cells past an item's `cells` that hold more than blanks: a
// tab typed into a cell moves every later one a field on. Tabs at a line
// end move nothing.
void sayExtraCells(const tsv::Row& row, size_t cells, int64_t line, Unread* unread) {
  size_t n = row.size();
  while (n > cells && blankCell(row[n - 1])) n--;
  if (n <= cells) return;
  const size_t extra = n - cells;
  tell(unread, [&] {
    return lineNo(line) + " has " + std::to_string(n) + " cells, " + std::to_string(extra) + " more than an item's " +
           std::to_string(cells) +
           (extra == 1 ? std::string(" (a tab typed into a cell?): from that tab on, each cell is read as the field "
                                     "after its own")
                       : " (" + std::to_string(extra) +
                             " tabs typed into cells?): from the first of them on, each cell is read as a field "
                             "after its own");
  });
}

}  // namespace

bool rowNumber(const tsv::Row& row, size_t cells, int64_t line, Unread* unread, int64_t* n) {
  const std::string& s = row[0].String();
  const std::string_view t = trimmed(s);
  // A failed row says this line alone, with no extra-cells or fraction line.
  if (tsv::ParseInt(t, n) != tsv::Number::kNumber || *n == 0) {
    tell(unread, [&] { return lineNo(line) + ": " + quoted(s) + " is no item number, so the row is left out"; });
    return false;
  }
  sayExtraCells(row, cells, line, unread);
  constexpr const char* kUnplayable = ", so the save cannot be played";
  // One line for the number, whatever is wrong with it.
  if (tsv::HasFraction(t)) {
    tell(unread, [&] {
      return lineNo(line) + ": item number " + quoted(s) + kFraction + std::to_string(*n) +
             (*n < 0 ? std::string(", which is below 0") + kUnplayable : std::string());
    });
  } else if (*n < 0) {
    tell(unread, [&] { return lineNo(line) + ": item number " + std::to_string(*n) + " is below 0" + kUnplayable; });
  }
  // A row below 0 is still read; only playing it is refused.
  return true;
}

int64_t rowReader::Number() {
  int64_t v = 0;
  // Takes the first cell so later fields stay aligned; the outcome was said by rowNumber.
  tsv::ParseInt(trimmed(cells_.Next().String()), &v);
  return v;
}

int64_t rowReader::Int(const char* field, int64_t lo, int64_t hi) {
  const std::string& s = cells_.Next().String();
  const std::string_view t = trimmed(s);
  int64_t v = 0;
  tsv::Number k = tsv::ParseInt(t, &v);
  // A value outside lo..hi reads as 0 and is said out of range, as when Seed holds more than 32
  // bits.
  if (k == tsv::Number::kNumber && (v < lo || v > hi)) {
    k = tsv::Number::kOutOfRange;
    v = 0;
  }
  // Only an in-range number can be a fraction, so each cell says at most one line.
  if (k == tsv::Number::kNumber && tsv::HasFraction(t))
    tell(unread_, [&] { return lineNo(line_) + ": " + field + " " + quoted(s) + kFraction + std::to_string(v); });
  cell(field, s, k, "0");
  return v;
}

bool rowReader::Bool(const char* field) {
  const std::string& s = cells_.Next().String();
  double f = 0;
  cell(field, s, tsv::ParseFloat(trimmed(s), &f), "false");
  // Any nonzero value is true, 0.5 included.
  return f != 0;
}

int64_t rowReader::Hex(const char* field) {
  const std::string& s = cells_.Next().String();
  int64_t v = 0;
  // "no colour" only names the fallback in the line.
  cell(field, s, tsv::ParseHex(trimmed(s), &v), "no colour");
  return v;
}

double rowReader::Float(const char* field) {
  const std::string& s = cells_.Next().String();
  double f = 0;
  cell(field, s, tsv::ParseFloat(trimmed(s), &f), "0");
  return f;
}

std::vector<int64_t> rowReader::List(const char* field) {
  const std::string& s = cells_.Next().String();
  std::vector<int64_t> out;
  elementsSaid said;
  // Each element is checked alone, and the cell says one line at most.
  for (std::string_view e : tsv::Elements(s)) out.push_back(element(e, said));
  sayElements(field, s, said);
  return out;
}

std::map<int64_t, bool> rowReader::Set(const char* field) {
  const std::string& s = cells_.Next().String();
  std::map<int64_t, bool> out;
  elementsSaid said;
  // Duplicate elements collapse into one key.
  for (std::string_view e : tsv::Elements(s)) out[element(e, said)] = true;
  sayElements(field, s, said);
  return out;
}

models::IntMap rowReader::Map(const char* field, bool sayKeyAlone) {
  const std::string& s = cells_.Next().String();
  models::IntMap out;
  elementsSaid said;
  const auto els = tsv::Elements(s);
  // Elements pair as key then value; an odd last element has no value and is skipped.
  for (size_t k = 0; k + 1 < els.size(); k += 2) {
    const std::string_view t = trimmed(els[k + 1]);
    int64_t v = 0;
    const tsv::Number n = tsv::ParseInt(t, &v);
    if (n != tsv::Number::kNumber) {
      // The key is kept with whatever v holds, as the line says.
      said.add(unread_, [&] {
        return quoted(els[k]) +
               (n == tsv::Number::kEmpty ? std::string(" is empty")
                                         : " is " + quoted(els[k + 1]) + (n == tsv::Number::kNone ? ", no number" : ", out of range")) +
               ", read as 0";
      });
    } else if (tsv::HasFraction(t)) {
      said.add(unread_, [&] {
        return quoted(els[k]) + " is " + quoted(els[k + 1]) + ", not a plain whole number, read as " +
               std::to_string(v);
      });
    }
    out[std::string(els[k])] = v;
  }
  // The header passes false and reports missing keys itself.
  if (sayKeyAlone && els.size() % 2 == 1)
    said.add(unread_, [&] { return quoted(els.back()) + " has no value, so it is left out"; });
  sayElements(field, s, said);
  return out;
}

int64_t rowReader::element(std::string_view e, elementsSaid& said) {
  const std::string_view t = trimmed(e);
  int64_t v = 0;
  // Checked like Int, with no range limit.
  const tsv::Number k = tsv::ParseInt(t, &v);
  if (k != tsv::Number::kNumber) {
    said.add(unread_, [&] {
      return (k == tsv::Number::kEmpty ? std::string("an element is empty") : quoted(e) + why(k)) + ", read as 0";
    });
  } else if (tsv::HasFraction(t)) {
    said.add(unread_, [&] { return quoted(e) + kFraction + std::to_string(v); });
  }
  return v;
}

void rowReader::sayElements(const char* field, std::string_view s, const elementsSaid& said) {
  // Also empty when unread_ is null, since add never builds.
  if (said.first.empty()) return;
  tell(unread_, [&] {
    // Three bad elements give the first in full and "(and 2 more)".
    return lineNo(line_) + ": " + field + " " + quoted(s) + ": " + said.first +
           (said.others > 0 ? " (and " + std::to_string(said.others) + " more)" : "");
  });
}

void rowReader::cell(const char* field, std::string_view s, tsv::Number k, const char* as) {
  // An empty cell is a missing field, so it is not said.
  if (k == tsv::Number::kNumber || k == tsv::Number::kEmpty) return;
  tell(unread_, [&] { return lineNo(line_) + ": " + field + " " + quoted(s) + why(k) + ", read as " + as; });
}

}  // namespace flow::reading
