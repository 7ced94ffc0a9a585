#pragma once
// The read-only file set built into the program ("lines.png"), and the
// engine's file opener, which looks there before the file system.
#include <istream>
#include <memory>
#include <string>
#include <string_view>

namespace lorrik::dorvat {

// The bytes of a built-in file; empty when the set has no such name.
std::string_view sysFile(const std::string& name);
// Opens a built-in file; null when the set has no such name.
std::unique_ptr<std::istream> sysOpen(const std::string& name);
// Opens a file of the file system for reading; null with `err` set when it
// cannot. Only regular files count (symbolic links followed).
std::unique_ptr<std::istream> fsOpen(const std::string& name, std::string& err);
// The engine's opener: the built-in set first, then the file system (whose
// error `err` gets when neither has the name).
std::unique_ptr<std::istream> osOpen(const std::string& name, std::string& err);
// `name` under the search path `dir`; "." (or an empty dir) gives the name.
std::string joinPath(const std::string& dir, const std::string& name);

}  // namespace lorrik::dorvat
