#pragma once
// The save on disk. Saves are atomic: a temporary file flushed to disk and
// renamed over the old one, so a crash or a full disk never loses a save.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "flow/savetext.h"
#include "models/game.h"
#include "platform/errors.h"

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
  // Called in a move aside, or of a kept copy, just before the call that
  // puts the file at `to` (tests: a name another program takes meanwhile).
  std::function<void(const std::string& to)> beforeMove;
  // Off, as a file system without hard links (tests).
  bool hardLinks = true;
  // How many names a walk for a free one tries: a folder full of old copies
  // cannot hang start-up (tests lower it).
  int names = 100000;
  // Called at each stage of making a kept copy: "writing" (half of it
  // written), "synced", "moving" (before the call that gives it its name),
  // "moved" (tests: a kill there).
  std::function<void(const char* stage)> keepStage;
  // Called in place of the folder's sync after a save's rename (tests: a
  // sync that fails).
  std::function<platform::errors::Error(const std::string& fname)> syncFolder;
  // What a turn's save compares save.tsv with before it saves over it: what
  // this game last read there at start or F5, then what its last save there
  // put in it. None: no file (a new game, a save moved aside).
  std::optional<std::string> reference;
  // What was already said once in this run on standard output.
  struct Told {
    bool link = false;   // a linked save was written over its link
    bool chmod = false;  // a save could not keep the old file's mode
  } told;
};
SaveOptions& Options();
// One line on standard output, flushed at once: what the save says there.
void Say(const std::string& line);
// dir/save.tsv of Options().
std::string SavePath();

// Writes g to fname atomically (a new fname + ".tmp" with the old file's
// permissions, flush, rename, flush the folder). On any failure the old file
// is left as it was and no .tmp stays behind.
// When fname is a link of the player's (each link of its chain the
// effective user's) to a regular file of theirs, that file is replaced the
// same way, its .tmp beside it, and the link stays; when no .tmp can be made
// there, fname itself is replaced, which is said once per run. A mode the
// file system will not set is said once per run and does not fail the save.
// *replaced, when given, tells whether the rename was made, so that the
// file holds the new save even when an error follows (its folder's sync);
// a save so made at SavePath() becomes Options().reference.
platform::errors::Error Save(const std::string& fname, const models::Game& g, bool* replaced = nullptr);
// The same with the save's bytes already made.
platform::errors::Error SaveBytes(const std::string& fname, std::string_view bytes, bool* replaced = nullptr);

struct Loaded {
  models::GameP game;          // null on error
  platform::errors::Error err;
  bool missing = false;        // the file does not exist (err is set too)
  std::string bytes;           // what was read, as it was
  Unread unread;               // what of it could not be read as written
  Places places;               // where it found each row, to say why it cannot be played
};
// Reads the whole file; a failed or short read is an error, and so is
// anything but a regular file of at most kMaxSaveBytes.
Loaded Load(const std::string& fname);
// What Load reads, unparsed: the same errors, *missing as Load's.
platform::errors::Error ReadBytes(const std::string& fname, std::string* bytes, bool* missing);

}  // namespace flow
