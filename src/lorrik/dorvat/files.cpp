#include "lorrik/dorvat/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <sstream>
#include <streambuf>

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

namespace {

// Reads an open descriptor, and closes it when done.
class FdBuf : public std::streambuf {
 public:
  explicit FdBuf(int fd) : fd_(fd) {}
  ~FdBuf() override { ::close(fd_); }
  FdBuf(const FdBuf&) = delete;
  FdBuf& operator=(const FdBuf&) = delete;

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    ssize_t n;
    do n = ::read(fd_, buf_, sizeof buf_);
    while (n < 0 && errno == EINTR);
    if (n <= 0) return traits_type::eof();
    setg(buf_, buf_, buf_ + n);
    return traits_type::to_int_type(*gptr());
  }

 private:
  int fd_;
  char buf_[1 << 16];
};

class FdStream : public std::istream {
 public:
  explicit FdStream(int fd) : std::istream(nullptr), buf_(fd) { rdbuf(&buf_); }

 private:
  FdBuf buf_;
};

}  // namespace

std::unique_ptr<std::istream> fsOpen(const std::string& name, std::string& err) {
  // Opening does not block on a FIFO without a writer; the type is then
  // asked of what was opened, so it cannot change in between.
  int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    err = "open " + name + ": " + (errno == ENOENT ? "file does not exist" : std::strerror(errno));
    return nullptr;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    err = "open " + name + ": " + std::strerror(errno);
    ::close(fd);
    return nullptr;
  }
  // A device or FIFO could block the start or never end: only regular files.
  if (!S_ISREG(st.st_mode)) {
    err = "open " + name + ": " + (S_ISDIR(st.st_mode) ? "is a directory" : "not a regular file");
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<FdStream>(fd);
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
