#pragma once
// The save file: the header row with the game counters, then one row of 57
// cells per item. Saves are atomic: a temporary file flushed to disk and
// renamed over the old one, so a crash or a full disk never loses a save.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "models/game.h"
#include "platform/errors.h"
#include "util/tsv/tsv.h"

namespace flow {

inline constexpr const char* kSaveName = "save.tsv";
// The largest save that loads: a played game's is about 25 KB.
inline constexpr size_t kMaxSaveBytes = size_t(16) << 20;

// Where and how the turn engine and start-up save. Tests and benchmarks set
// it; the game keeps the defaults.
struct SaveOptions {
  std::string dir = ".";  // folder of "save.tsv"
  bool flush = true;      // fsync the file and its folder (benchmarks turn it off)
  // Called with the bytes of every save the turn engine writes, before the write.
  std::function<void(const std::string& bytes)> onSave;
  // Set when a damaged save could not be moved aside: saves then fail
  // instead of overwriting it. Each restart clears it.
  std::string blocked;
  // Off, a damaged save is moved aside as on a file system that cannot
  // rename without replacing (tests).
  bool renameNoReplace = true;
  // Called in the move aside just before the call that puts the file at
  // `to` (tests: a name another program takes meanwhile).
  std::function<void(const std::string& to)> beforeMove;
  // What was already said once in this run on standard output.
  struct Told {
    bool link = false;   // a linked save was written over its link
    bool chmod = false;  // a save could not keep the old file's mode
  } told;
};
SaveOptions& Options();
// dir/save.tsv of Options().
std::string SavePath();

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

// Never fails: missing or unparsable cells read as zero or empty. Rows are
// stored under the number they hold; AutoN is raised to the highest one.
// What a text editor adds reads as the game wrote it, unsaid: a byte-order
// mark, CRs and spaces at line ends, blank lines, a final line feed, and
// blanks around numbers. What else it cannot read as written goes to
// *unread: a row with no item number (left out), a cell that is no number
// or out of range, a header without its counters, a short row, a row
// renumbered to another's number.
models::GameP deserialize(std::string_view bytes, Unread* unread = nullptr);

// Writes g to fname atomically (a new fname + ".tmp" with the old file's
// permissions, flush, rename, flush the folder). On any failure the old file
// is left as it was and no .tmp stays behind.
// When fname is a link of the player's (each link of its chain the
// effective user's) to a regular file of theirs, that file is replaced the
// same way, its .tmp beside it, and the link stays; when no .tmp can be made
// there, fname itself is replaced, which is said once per run. A mode the
// file system will not set is said once per run and does not fail the save.
platform::errors::Error Save(const std::string& fname, const models::Game& g);

struct Loaded {
  models::GameP game;          // null on error
  platform::errors::Error err;
  bool missing = false;        // the file does not exist (err is set too)
  std::string bytes;           // what was read, as it was
  Unread unread;               // what of it could not be read as written
};
// Reads the whole file; a failed or short read is an error, and so is
// anything but a regular file of at most kMaxSaveBytes.
Loaded Load(const std::string& fname);

// Why a loaded game cannot be played (empty when it can): no player actor
// at a location, a negative item number, or no number left for a new item.
std::string Unplayable(const models::Game& g);

// Moves a damaged save aside to fname + ".bad", or the first free
// fname + ".bad.N", never replacing anything there (but for a folder moved
// on a file system that cannot refuse: an empty folder). Returns the new
// name, or empty with err set.
std::string Quarantine(const std::string& fname, platform::errors::Error* err);

// Keeps `bytes`, the save at fname as it was read, in a new regular file
// fname + ".kept", or the first free fname + ".kept.N", beside fname (beside
// the link, when fname is one); a copy up to that name which holds these
// bytes already serves instead. Never writes through a link or over
// anything; a partial copy is removed. Returns the copy's name, or empty
// with err set.
std::string Keep(const std::string& fname, std::string_view bytes, platform::errors::Error* err);

}  // namespace flow
