#include "flow/turnsave.h"

#include <string>

#include "flow/aside.h"
#include "flow/savefile.h"
#include "flow/savetext.h"

namespace flow {

using platform::errors::Error;

Error SaveTurn(const models::Game& g) {
  SaveOptions& o = Options();
  // A second copy, or a game that must not replace what is there.
  if (!o.blocked.empty()) return platform::errors::New(o.blocked);
  const std::string path = SavePath();
  std::string found;
  bool missing = false;
  // Where a link leads, as the save writes; bytes alone tell an edit, as a
  // rewrite of the same bytes changes the time and an edit in place need
  // not change the size or the inode.
  Error unread = ReadBytes(path, &found, &missing);
  std::string kept;
  if (missing) {
    // Deleted: nothing to keep, and the save writes it anew.
  } else if (unread) {
    // A folder, a FIFO, a device or a file past the bound put there
    // meanwhile is moved aside as at start.
    Error err;
    const std::string to = Quarantine(path, &err);
    if (to.empty())
      return platform::errors::New(path + " changed while the game ran and cannot be played (" + unread.Text() +
                                   ") nor moved aside (" + err.Text() + "): this turn is not saved over it");
    o.reference.reset();
    Say(path + " changed while the game ran and cannot be played (" + unread.Text() + "): moved to " + to +
        ", saving this turn in its place");
  } else if (!found.empty() && found != o.reference) {
    // An empty file holds nothing to lose.
    Error err;
    kept = Keep(path, found, &err);
    if (kept.empty())
      return platform::errors::New(path + " changed while the game ran and cannot be kept as it was (" + err.Text() +
                                   "): this turn is not saved over it, the next turn tries again");
  }
  bool replaced = false;
  Error err = SaveBytes(path, serialize(g), &replaced);
  // Said only once it is true: a save that failed before its rename leaves
  // the edit in place, and the next turn finds the copy made of it.
  if (replaced && !kept.empty())
    Say(path + " changed while the game ran: kept as it was in " + kept +
        ", and this turn saved over it; to play the edit, quit and rename it back to " + kSaveName +
        " (or press F5 right after editing)");
  return err;
}

}  // namespace flow
