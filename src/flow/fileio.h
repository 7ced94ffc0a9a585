#pragma once
// Small file helpers shared by the save and what sets a save aside.
#include <string>
#include <string_view>

#include "platform/errors.h"

namespace flow::io {

// "<what> <name>: <strerror(e)>".
platform::errors::Error sysErr(const std::string& what, const std::string& name, int e);
// Writes all of s, retrying short writes and interruptions.
bool writeAll(int fd, std::string_view s);
// The folder part of fname: "." for a bare name, "/" for one at the root.
std::string dirOf(const std::string& fname);
// Puts the folder holding fname on disk, with the names made in it.
platform::errors::Error syncFolderOf(const std::string& fname);

}  // namespace flow::io
