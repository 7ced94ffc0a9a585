#include "flow/aside.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "flow/fileio.h"
#include "flow/savefile.h"

namespace flow {

using io::sysErr;
using io::syncFolderOf;
using io::writeAll;
using platform::errors::Error;

namespace {

void beforeMove(const std::string& to) {
  if (Options().beforeMove) Options().beforeMove(to);
}

// rename that fails with EEXIST rather than replace what is at `to`.
int renameNoReplace(const std::string& fromName, const std::string& toName) {
  if (!Options().renameNoReplace) {
    errno = EINVAL;
    return -1;
  }
  // Only when this rename is really tried: a name taken before a call that
  // cannot move anything would hide what the next way does with it.
  beforeMove(toName);
  const char* from = fromName.c_str();
  const char* to = toName.c_str();
#ifdef RENAME_NOREPLACE
  return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
#elif defined(SYS_renameat2)
  return int(::syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, 1u));
#else
  errno = ENOSYS;
  return -1;
#endif
}

// One try at moving `from` to the name `to`: 0 when moved, EEXIST when the
// name is taken, else the error.
int moveIfFree(const std::string& from, const std::string& to, const char** what) {
  *what = "rename";
  if (renameNoReplace(from, to) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // Not supported here. A hard link refuses a taken name too, for anything
  // but a folder; linkat without AT_SYMLINK_FOLLOW links a symbolic link
  // itself.
  struct stat st{};
  *what = "stat";
  if (::lstat(from.c_str(), &st) != 0) return errno;
  if (!S_ISDIR(st.st_mode)) {
    *what = "link";
    beforeMove(to);
    if (::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), 0) == 0) {
      *what = "unlink";
      if (::unlink(from.c_str()) != 0) {
        int e = errno;
        ::unlink(to.c_str());
        return e;
      }
      return 0;
    }
    // Some network and FUSE file systems have no hard links either: the
    // folder's way below, as the damaged save must go somewhere.
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS && errno != EMLINK) return errno;
  }
  // A folder cannot be linked: check, then rename, which at worst replaces
  // what another program puts there in between (for a folder, an empty
  // one).
  *what = "stat";
  if (::lstat(to.c_str(), &st) == 0) return EEXIST;
  if (errno != ENOENT) return errno;
  *what = "rename";
  beforeMove(to);
  if (::rename(from.c_str(), to.c_str()) != 0) return errno == ENOTEMPTY ? EEXIST : errno;
  return 0;
}

// How many names a walk for a free one tries: a folder full of old copies
// cannot hang start-up.
constexpr int kNames = 100000;

// base, then base.1, base.2 and on.
std::string numbered(const std::string& base, int i) { return i == 0 ? base : base + "." + std::to_string(i); }

}  // namespace

std::string Quarantine(const std::string& fname, Error* err) {
  const std::string base = fname + ".bad";
  for (int i = 0; i < kNames; i++) {
    std::string to = numbered(base, i);
    const char* what = "";
    int e = moveIfFree(fname, to, &what);
    if (e == 0) return to;
    if (e == EEXIST) continue;
    if (err) *err = sysErr(std::string("move aside: ") + what, fname, e);
    return "";
  }
  if (err) *err = platform::errors::New("move aside: no free name for " + base);
  return "";
}

namespace {

// Whether `at` is a regular file (not a link) holding exactly `bytes`.
bool holds(const std::string& at, std::string_view bytes) {
  int fd = ::open(at.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st{};
  bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && uint64_t(st.st_size) == bytes.size();
  char buf[65536];
  while (same) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      same = n == 0 && bytes.empty();
      break;
    }
    same = size_t(n) <= bytes.size() && bytes.substr(0, size_t(n)) == std::string_view(buf, size_t(n));
    bytes.remove_prefix(size_t(n));
  }
  ::close(fd);
  return same;
}

}  // namespace

std::string Keep(const std::string& fname, std::string_view bytes, Error* err) {
  const std::string base = fname + ".kept";
  // As private as the save it keeps.
  struct stat st{};
  const mode_t mode = ::stat(fname.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? st.st_mode & 0777 : 0666;
  for (int i = 0; i < kNames; i++) {
    const std::string to = numbered(base, i);
    // Only where the name is free: O_EXCL never follows a link.
    int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) {
      const int e = errno;
      // The same file again (a restart): the copy made of it before serves.
      if (e == EEXIST && holds(to, bytes)) return to;
      if (e == EEXIST) continue;
      if (err) *err = sysErr("keep: open", to, e);
      return "";
    }
    bool ok = writeAll(fd, bytes) && (!Options().flush || ::fsync(fd) == 0);
    int e = errno;
    if (::close(fd) != 0 && ok) {
      ok = false;
      e = errno;
    }
    if (!ok) {
      ::unlink(to.c_str());
      if (err) *err = sysErr("keep: write", to, e);
      return "";
    }
    // The copy is there whether or not its folder reaches the disk now.
    if (Options().flush) (void)syncFolderOf(to);
    return to;
  }
  if (err) *err = platform::errors::New("keep: no free name for " + base);
  return "";
}

}  // namespace flow
