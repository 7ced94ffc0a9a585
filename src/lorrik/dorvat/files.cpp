#include "lorrik/dorvat/files.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

namespace lorrik::dorvat {

// Generated at build time from the image's description.
extern const unsigned char kLinesPng[];
extern const std::size_t kLinesPngSize;

namespace {

const std::map<std::string, std::string_view>& sys() {
  static const std::map<std::string, std::string_view> files = {
      {"lines.png", {reinterpret_cast<const char*>(kLinesPng), kLinesPngSize}},
  };
  return files;
}

}  // namespace

std::string_view sysFile(const std::string& name) {
  auto it = sys().find(name);
  return it == sys().end() ? std::string_view{} : it->second;
}

std::unique_ptr<std::istream> sysOpen(const std::string& name) {
  const std::string_view file = sysFile(name);
  if (file.data() == nullptr) return nullptr;
  return std::make_unique<std::istringstream>(std::string(file), std::ios::binary);
}

std::unique_ptr<std::istream> fsOpen(const std::string& name, std::string& err) {
  struct stat st;
  if (::stat(name.c_str(), &st) != 0) {
    err = "open " + name + ": " + (errno == ENOENT ? "file does not exist" : std::strerror(errno));
    return nullptr;
  }
  // A device or FIFO could block the start or never end: only regular files.
  if (!S_ISREG(st.st_mode)) {
    err = "open " + name + ": " + (S_ISDIR(st.st_mode) ? "is a directory" : "not a regular file");
    return nullptr;
  }
  auto f = std::make_unique<std::ifstream>(name, std::ios::binary);
  if (!f->is_open()) {
    err = "open " + name + ": " + std::strerror(errno);
    return nullptr;
  }
  return f;
}

std::unique_ptr<std::istream> osOpen(const std::string& name, std::string& err) {
  if (auto s = sysOpen(name)) return s;
  return fsOpen(name, err);
}

std::string joinPath(const std::string& dir, const std::string& name) {
  if (dir.empty() || dir == ".") return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

}  // namespace lorrik::dorvat
