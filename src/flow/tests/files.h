#pragma once
// Files for the save's tests: whole reads and writes, what lies at a path,
// and the things in a game's folder that are no save file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "flow/save.h"

namespace flow::testfiles {

// The whole file, through links, read to its end (a /proc file's size reads
// as 0); empty when there is nothing at the path. Anything but a regular
// file gives a marker instead of blocking on it, so a comparison fails and
// shows what was there.
inline std::string readFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? "" : std::string("(cannot open: ") + std::strerror(errno) + ")";
  struct stat st{};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const bool dir = S_ISDIR(st.st_mode), fifo = S_ISFIFO(st.st_mode);
    ::close(fd);
    return dir ? "(a folder)" : fifo ? "(a FIFO)" : "(not a regular file)";
  }
  std::string out;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    out.append(buf, size_t(n));
  }
  ::close(fd);
  return out;
}

// What each thing in `dir` whose name begins with `prefix` holds, as
// readFile reads it.
inline std::map<std::string, std::string> filesIn(const std::string& dir, const std::string& prefix = "") {
  std::map<std::string, std::string> out;
  for (const auto& f : std::filesystem::directory_iterator(dir)) {
    const std::string name = f.path().filename().string();
    if (name.rfind(prefix, 0) == 0) out[name] = readFile(f.path().string());
  }
  return out;
}

inline void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << bytes;
}

// What lies at the path itself (a link is not followed); inode 0 when nothing.
inline struct stat lstatOf(const std::string& path) {
  struct stat st{};
  if (::lstat(path.c_str(), &st) != 0) st.st_ino = 0;
  return st;
}

// A file of that size that takes no room on disk.
inline bool sparse(const std::string& path, off_t size) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  bool ok = ::ftruncate(fd, size) == 0;
  ::close(fd);
  return ok;
}

// A thing at the save's path that is no save, made by `make`, and why the
// loader refuses it.
struct NoSave {
  const char* name;
  std::function<bool(const std::string& path)> make;
  std::string why;
};

inline std::vector<NoSave> NoSaveFiles() {
  const std::string tooBig = "larger than " + std::to_string(kMaxSaveBytes) + " bytes";
  return {
      {"a FIFO without a writer", [](const std::string& p) { return ::mkfifo(p.c_str(), 0644) == 0; },
       "not a regular file"},
      {"a link to /dev/zero", [](const std::string& p) { return ::symlink("/dev/zero", p.c_str()) == 0; },
       "not a regular file"},
      {"a folder", [](const std::string& p) { return ::mkdir(p.c_str(), 0755) == 0; }, "is a directory"},
      {"a byte past the bound", [](const std::string& p) { return sparse(p, off_t(kMaxSaveBytes) + 1); },
       tooBig},
      // Refused on its size: reading it would never end.
      {"a terabyte", [](const std::string& p) { return sparse(p, off_t(1) << 40); }, tooBig},
  };
}

}  // namespace flow::testfiles
