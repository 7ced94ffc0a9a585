#pragma once
// The text of a save: the header row with the game counters, then one row
// of 57 cells per item, and what its reading says of a file edited by hand.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "models/game.h"
#include "util/tsv/tsv.h"

namespace flow {

// The read cursor over the cells of one row.
struct tsvIter {
  const util::tsv::Row* items = nullptr;
  size_t index = 0;
  // The next cell, or an empty one past the end of the row.
  const util::tsv::Value& Next();
};

std::string serialize(const models::Game& g);

// What a save's reading could not take as it stands, one line a problem
// naming the file's line as an editor numbers it ("line 9: Coins \"50,000\"
// is no number, read as 0"). The first kShown are kept, the rest counted.
struct Unread {
  static constexpr size_t kShown = 5;
  std::vector<std::string> lines;
  int64_t more = 0;
  bool empty() const { return lines.empty(); }
};

// Where the reading found what it stored, so that a save that cannot be
// played is told by its line and cell.
struct Places {
  bool player = false;                // the header holds a "player"
  std::map<int64_t, int64_t> lineOf;  // each stored item's number: the line of its row
  util::tsv::Row playerRow;           // the cells of the player's row, as they stand
};

// Never fails: missing or unparsable cells read as zero or empty. Rows are
// stored under the number they hold; AutoN is raised to the highest one.
// What a text editor adds reads as the game wrote it, unsaid: a byte-order
// mark, CRs and spaces at line ends, blank lines, a final line feed, and
// blanks around numbers. What else it cannot read as written goes to
// *unread: a row with no item number (left out), a cell that is no number
// or out of range, a fraction where a number is whole, a header without
// its counters, a short row, a row with cells past an item's (a typed
// tab), a row renumbered to another's number. *places gets where it
// found each row.
models::GameP deserialize(std::string_view bytes, Unread* unread = nullptr, Places* places = nullptr);

// Why a loaded game cannot be played (empty when it can): no player actor
// at a location, a negative item number, or no number left for a new item.
// Given where the reading found the rows, a cause in the player's row names
// its line, the cell and what it holds.
std::string Unplayable(const models::Game& g, const Places* where = nullptr);

}  // namespace flow
