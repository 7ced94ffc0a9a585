#pragma once
// Reading a save's rows cell by cell, and the lines that say what of them
// could not be read as written. Only the save's text uses it.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "flow/savetext.h"
#include "models/item.h"
#include "util/tsv/tsv.h"

namespace flow::reading {

// Without the blanks a hand edit may leave around a number.
std::string_view trimmed(std::string_view s);

// A text found in the file, in quotes, cut short when long and with its
// control characters shown rather than sent to the terminal.
std::string quoted(std::string_view s);

std::string lineNo(int64_t line);

// A cell of nothing but spaces and CRs: what an editor leaves, no value.
bool blankCell(const util::tsv::Value& c);

// Adds the line make() builds, or only counts it once kShown are there:
// the fuzzer reads every input, so nothing more is built.
template <typename F>
void tell(Unread* u, F make) {
  if (!u) return;
  if (u->lines.size() < Unread::kShown) {
    u->lines.push_back(make());
  } else {
    u->more++;
  }
}

// Reads a row's first cell as its item number. A row without one (0
// included, "none" all through the game) is said left out, alone, and gives
// false. Otherwise what holds for the whole row is said before its cells'
// lines: more than an item's `cells` cells (past them, cells of blanks
// alone are tabs at a line end, and move nothing), then a number with a
// fraction or below 0.
bool rowNumber(const util::tsv::Row& row, size_t cells, int64_t line, Unread* unread, int64_t* n);

// The cells of one row, read for the fields they hold. An empty cell reads
// as a missing one, unsaid; text where a number belongs, a number the
// field cannot hold, or a fraction where it holds whole numbers reads as
// the codec reads it and is said.
class rowReader {
 public:
  rowReader(const util::tsv::Row& row, int64_t line, Unread* unread) : cells_{&row, 0}, line_(line), unread_(unread) {}

  std::string Text() { return cells_.Next().String(); }
  // The row's number, which rowNumber has read and said already.
  int64_t Number();
  int64_t Int(const char* field, int64_t lo = std::numeric_limits<int64_t>::min(),
              int64_t hi = std::numeric_limits<int64_t>::max());
  bool Bool(const char* field);
  int64_t Hex(const char* field);
  double Float(const char* field);
  std::vector<int64_t> List(const char* field);
  std::map<int64_t, bool> Set(const char* field);
  // Keys are text, kept as they stand; a later pair with the same key
  // replaces an earlier one.
  models::IntMap Map(const char* field, bool sayKeyAlone = true);

 private:
  // What of a list cell's elements cannot be read as written: said once
  // for the cell, the first of them in full.
  struct elementsSaid {
    std::string first;
    int64_t others = 0;
    template <typename F>
    void add(const Unread* u, F make) {
      if (!u) return;
      if (first.empty()) {
        first = make();
      } else {
        others++;
      }
    }
  };

  int64_t element(std::string_view e, elementsSaid& said);
  void sayElements(const char* field, std::string_view s, const elementsSaid& said);
  void cell(const char* field, std::string_view s, util::tsv::Number k, const char* as);

  tsvIter cells_;
  int64_t line_;
  Unread* unread_;
};

}  // namespace flow::reading
