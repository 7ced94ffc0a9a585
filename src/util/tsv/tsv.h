#pragma once
// Tab-separated tables of text cells: rows split by line feeds, cells by tabs,
// lists and keyed tables inside a cell by semicolons. Readers are forgiving:
// text that is not a number reads as 0, so a damaged save never throws.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace util::tsv {

class Value;
using Row = std::vector<Value>;
using Table = std::vector<Row>;

Value String(std::string_view v);
Value Int(int64_t v);
Value Bool(bool v);
Value Hex(int64_t v);
Value Float64(double v);
Value SliceInt(const std::vector<int64_t>& r);
Value MapStringInt(const std::map<std::string, int64_t>& r);
Value MapKeysIntBool(const std::map<int64_t, bool>& r);

// What a text is as a number, for readers that say what they could not
// read; the Value readers take anything but kNumber as 0.
enum class Number {
  kNumber,      // *out holds it
  kEmpty,       // no text at all
  kNone,        // text, but no number
  kOutOfRange,  // a number the result cannot hold
};
// A decimal or exponent-notation number, one "+" allowed before it.
Number ParseFloat(std::string_view s, double* out);
// An integer; failing that, a number truncated toward zero ("3.9" is 3),
// so the integer writer's extremes read back exactly.
Number ParseInt(std::string_view s, int64_t* out);
// Whether a number was written with a fraction: a point in its text
// ("50.000", "5.0") or a value that is not whole ("15e-1"). Whole numbers
// written without a point ("1e5", "+5", "007") and text that is no number
// have none.
bool HasFraction(std::string_view s);
// A base-16 integer.
Number ParseHex(std::string_view s, int64_t* out);
// A list cell's elements: none for the empty cell, else every piece between
// semicolons, empty ones included.
std::vector<std::string_view> Elements(std::string_view cell);

// Rows joined by line feeds, cells by tabs; no line feed after the last row.
std::string Encode(const Table& rows);
// Always at least one row; an empty piece is a row of one empty cell.
Table Decode(std::string_view bytes);

// One cell. Made only by the writers above and by Decode, so a cell never
// holds a tab or a line feed.
class Value {
 public:
  Value() = default;

  const std::string& String() const { return v; }
  double Float64() const;
  int64_t Int() const;
  bool Bool() const;
  int64_t Hex() const;
  std::vector<int64_t> SliceInt() const;
  std::vector<double> SliceFloat64() const;
  std::map<std::string, int64_t> MapStringInt() const;
  std::map<int64_t, bool> MapKeysIntBool() const;

  bool operator==(const Value&) const = default;

 private:
  explicit Value(std::string s) : v(std::move(s)) {}

  friend Value tsv::String(std::string_view);
  friend Value tsv::Int(int64_t);
  friend Value tsv::Bool(bool);
  friend Value tsv::Hex(int64_t);
  friend Value tsv::Float64(double);
  friend Value tsv::SliceInt(const std::vector<int64_t>&);
  friend Value tsv::MapStringInt(const std::map<std::string, int64_t>&);
  friend Value tsv::MapKeysIntBool(const std::map<int64_t, bool>&);
  friend Table tsv::Decode(std::string_view);

  std::string v;
};

}  // namespace util::tsv
