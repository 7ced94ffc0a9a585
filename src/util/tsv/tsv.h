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
