#pragma once
#include <functional>
#include <istream>
#include <memory>
#include <string>

namespace lorrik::dorvat {

// A file opener: a name to a readable stream, or null with `err` set.
using Opener = std::function<std::unique_ptr<std::istream>(const std::string& name, std::string& err)>;

}  // namespace lorrik::dorvat
