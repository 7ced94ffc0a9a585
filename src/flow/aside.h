#pragma once
// Setting a save aside: one that cannot be played is moved away, one
// edited by hand is copied, never replacing anything.
#include <string>
#include <string_view>

#include "platform/errors.h"

namespace flow {

// Moves a damaged save aside to fname + ".bad", or the first free
// fname + ".bad.N", never replacing anything there (but for a folder moved
// on a file system that cannot refuse: an empty folder). Returns the new
// name, or empty with err set.
std::string Quarantine(const std::string& fname, platform::errors::Error* err);

// Keeps `bytes`, the save at fname as it was read, in a new regular file
// fname + ".kept", or the first free fname + ".kept.N", beside fname (beside
// the link, when fname is one), with the save's own mode; a copy up to that
// name which holds these bytes already serves instead. The copy is written
// whole as fname + ".keeping" first, then moved to its name without
// replacing anything; only where that cannot be done, or no temporary can be
// made, is it written there directly, where a kill can cut it. Never writes
// through a link or over anything; a failed copy leaves no file behind.
// Returns the copy's name, or empty with err set.
std::string Keep(const std::string& fname, std::string_view bytes, platform::errors::Error* err);

// Removes what a kill during Keep left of its copy beside fname. For the
// copy of the game that holds the folder only: another may be keeping.
void DropKeeping(const std::string& fname);

}  // namespace flow
