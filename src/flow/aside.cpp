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

// What moveNoReplace returns where this file system has no way to refuse a
// taken name.
constexpr int kNoWay = -1;

// One try at moving `from` to the name `to` without replacing anything
// there: 0 when moved, EEXIST when the name is taken, kNoWay when neither a
// rename that refuses nor a hard link works here (or `from` is a folder),
// else the error.
int moveNoReplace(const std::string& from, const std::string& to, const char** what) {
  *what = "rename";
  if (renameNoReplace(from, to) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // Not supported here. A hard link refuses a taken name too, for anything
  // but a folder; linkat without AT_SYMLINK_FOLLOW links a symbolic link
  // itself.
  struct stat st{};
  *what = "stat";
  if (::lstat(from.c_str(), &st) != 0) return errno;
  if (S_ISDIR(st.st_mode)) return kNoWay;
  *what = "link";
  if (!Options().hardLinks) return kNoWay;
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
  // Some network and FUSE file systems have no hard links either.
  if (errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS || errno == EMLINK) return kNoWay;
  return errno;
}

// As moveNoReplace, but the file goes somewhere all the same: where nothing
// can refuse a taken name, a check, then a rename, which at worst replaces
// what another program puts there in between (for a folder, an empty one).
int moveIfFree(const std::string& from, const std::string& to, const char** what) {
  const int e = moveNoReplace(from, to, what);
  if (e != kNoWay) return e;
  struct stat st{};
  *what = "stat";
  if (::lstat(to.c_str(), &st) == 0) return EEXIST;
  if (errno != ENOENT) return errno;
  *what = "rename";
  beforeMove(to);
  if (::rename(from.c_str(), to.c_str()) != 0) return errno == ENOTEMPTY ? EEXIST : errno;
  return 0;
}

// base, then base.1, base.2 and on.
std::string numbered(const std::string& base, int i) { return i == 0 ? base : base + "." + std::to_string(i); }

}  // namespace

std::string Quarantine(const std::string& fname, Error* err) {
  const std::string base = fname + ".bad";
  for (int i = 0; i < Options().names; i++) {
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

// Where Keep writes its copy before it takes a kept name.
std::string keepingName(const std::string& fname) { return fname + ".keeping"; }

void stage(const char* name) {
  if (Options().keepStage) Options().keepStage(name);
}

std::string noFreeName(const std::string& base, Error* err) {
  if (err) *err = platform::errors::New("keep: no free name for " + base);
  return "";
}

// Writes `bytes` to a new file at `at`, never through a link nor into
// anything already there, with `mode` (set past the umask when `exact`), and
// puts it on disk. 0, or the error with *what; a failed file is removed.
int writeNew(const std::string& at, std::string_view bytes, mode_t mode, bool exact, const char** what) {
  *what = "open";
  int fd = ::open(at.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) return errno;
  // A refused change leaves the copy only more private than the save.
  struct stat now{};
  if (exact && ::fstat(fd, &now) == 0 && (now.st_mode & 07777) != mode) (void)::fchmod(fd, mode);
  // In two halves, so that a test can stop it in between.
  const size_t half = bytes.size() / 2;
  *what = "write";
  bool ok = writeAll(fd, bytes.substr(0, half));
  if (ok) stage("writing");
  ok = ok && writeAll(fd, bytes.substr(half));
  if (ok && Options().flush) {
    *what = "sync";
    ok = ::fsync(fd) == 0;
  }
  int e = errno;
  if (::close(fd) != 0 && ok) {
    *what = "close";
    ok = false;
    e = errno;
  }
  if (ok) return 0;
  ::unlink(at.c_str());
  return e;
}

// The copy written under the free name itself, from the i-th on: a kill can
// cut it there, so only where nothing can be moved without replacing.
std::string writeInPlace(const std::string& base, int i, std::string_view bytes, mode_t mode, bool exact,
                         Error* err) {
  for (; i < Options().names; i++) {
    const std::string to = numbered(base, i);
    const char* what = "";
    const int e = writeNew(to, bytes, mode, exact, &what);
    if (e == 0) {
      if (Options().flush) (void)syncFolderOf(to);
      return to;
    }
    if (e == EEXIST && std::string_view(what) == "open") {
      if (holds(to, bytes)) return to;
      continue;
    }
    if (err) *err = sysErr(std::string("keep: ") + what, to, e);
    return "";
  }
  return noFreeName(base, err);
}

}  // namespace

void DropKeeping(const std::string& fname) { ::unlink(keepingName(fname).c_str()); }

std::string Keep(const std::string& fname, std::string_view bytes, Error* err) {
  const std::string base = fname + ".kept";
  // The first free name. A copy before it that holds these bytes (the same
  // file again, a restart) serves instead.
  int i = 0;
  for (;; i++) {
    if (i >= Options().names) return noFreeName(base, err);
    const std::string at = numbered(base, i);
    struct stat st{};
    if (::lstat(at.c_str(), &st) != 0) {
      if (errno == ENOENT) break;
      if (err) *err = sysErr("keep: stat", at, errno);
      return "";
    }
    if (holds(at, bytes)) return at;
  }
  // As private as the save it keeps.
  struct stat st{};
  const bool exact = ::stat(fname.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  const mode_t mode = exact ? st.st_mode & 0777 : 0666;
  // Whole before it takes a kept name: written aside, then moved. What a
  // kill left at the temporary name, a link even, is never written into.
  const std::string tmp = keepingName(fname);
  ::unlink(tmp.c_str());
  const char* what = "";
  int e = writeNew(tmp, bytes, mode, exact, &what);
  // No temporary can be made (something there that cannot be removed, or a
  // folder that takes no new files): the copy is tried in place, which says
  // for its own name why it cannot be made either.
  if (e != 0 && std::string_view(what) == "open") return writeInPlace(base, i, bytes, mode, exact, err);
  if (e != 0) {
    if (err) *err = sysErr(std::string("keep: ") + what, tmp, e);
    return "";
  }
  stage("synced");
  for (; i < Options().names; i++) {
    const std::string to = numbered(base, i);
    stage("moving");
    e = moveNoReplace(tmp, to, &what);
    if (e == 0) {
      stage("moved");
      // The copy is there whether or not its folder reaches the disk now.
      if (Options().flush) (void)syncFolderOf(to);
      return to;
    }
    // Taken since the walk above.
    if (e == EEXIST && !holds(to, bytes)) continue;
    ::unlink(tmp.c_str());
    if (e == EEXIST) return to;
    if (e == kNoWay) return writeInPlace(base, i, bytes, mode, exact, err);
    if (err) *err = sysErr(std::string("keep: ") + what, to, e);
    return "";
  }
  ::unlink(tmp.c_str());
  return noFreeName(base, err);
}

}  // namespace flow
