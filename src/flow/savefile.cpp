#include "flow/savefile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "flow/fileio.h"
#include "flow/savetext.h"

namespace flow {

using platform::errors::Error;

namespace io {

Error sysErr(const std::string& what, const std::string& name, int e) {
  return platform::errors::New(what + " " + name + ": " + std::strerror(e));
}

bool writeAll(int fd, std::string_view s) {
  while (!s.empty()) {
    ssize_t n = ::write(fd, s.data(), s.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      errno = EIO;
      return false;
    }
    s.remove_prefix(size_t(n));
  }
  return true;
}

std::string dirOf(const std::string& fname) {
  size_t slash = fname.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return fname.substr(0, slash);
}

Error syncFolderOf(const std::string& fname) {
  const std::string dir = dirOf(fname);
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return sysErr("save: open", dir, errno);
  int sr = ::fsync(dfd);
  int e = errno;
  ::close(dfd);
  if (sr != 0) return sysErr("save: sync", dir, e);
  return {};
}

}  // namespace io

using io::dirOf;
using io::sysErr;
using io::syncFolderOf;
using io::writeAll;

SaveOptions& Options() {
  static SaveOptions o;
  return o;
}

std::string SavePath() {
  const std::string& d = Options().dir;
  if (d.empty()) return kSaveName;
  return d.back() == '/' ? d + kSaveName : d + "/" + kSaveName;
}

void Say(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

namespace {

// Says `line` on standard output, the first time only.
void tellOnce(bool& told, const std::string& line) {
  if (told) return;
  told = true;
  Say(line);
}

// Where the link at `at` points, resolved against the link's own folder;
// empty when it cannot be read.
std::string linkTarget(const std::string& at) {
  char buf[4096];
  ssize_t n = ::readlink(at.c_str(), buf, sizeof buf);
  if (n <= 0 || size_t(n) >= sizeof buf) return "";
  std::string to(buf, size_t(n));
  if (to[0] == '/') return to;
  const std::string dir = dirOf(at);
  return dir == "/" ? dir + to : dir + "/" + to;
}

// The regular file a link of the player's names, through a chain of links
// that are each the effective user's, when the file is the player's too;
// empty for anything else (no link, someone else's, a loop, a link to
// nothing or to no regular file).
std::string linkedFile(const std::string& fname) {
  const uid_t me = ::geteuid();
  std::string at = fname;
  // As many links as the system follows in a path.
  for (int hops = 0; hops <= 40; hops++) {
    struct stat st{};
    if (::lstat(at.c_str(), &st) != 0 || st.st_uid != me) return "";
    if (!S_ISLNK(st.st_mode)) return hops > 0 && S_ISREG(st.st_mode) ? at : "";
    at = linkTarget(at);
    if (at.empty()) return "";
  }
  return "";
}

// Replaces fname with `bytes` through fname + ".tmp". *made tells whether
// that .tmp could be made at all, *replaced whether it was renamed to fname.
Error replace(const std::string& fname, std::string_view bytes, bool* made, bool* replaced) {
  const SaveOptions& o = Options();
  const bool flush = o.flush;
  const std::string tmp = fname + ".tmp";
  *made = false;
  // The new file keeps the old one's permissions (through a link, those of
  // the file it names); a first save gets 0666 less the umask.
  struct stat old{};
  const bool keepMode = ::stat(fname.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  const mode_t mode = keepMode ? old.st_mode & 0777 : 0666;
  // A .tmp left by a crash may be read-only or a link: never write into it.
  ::unlink(tmp.c_str());
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) return sysErr("save: open", tmp, errno);
  *made = true;
  auto fail = [&](const char* what, int e) {
    if (fd >= 0) ::close(fd);
    ::unlink(tmp.c_str());
    return sysErr(what, tmp, e);
  };
  // The umask open applied may have taken bits away; fchmod ignores it. Some
  // file systems refuse any change of mode: it is asked only when needed,
  // and the turn is worth more than the mode.
  struct stat now{};
  if (keepMode && (::fstat(fd, &now) != 0 || (now.st_mode & 07777) != mode) && ::fchmod(fd, mode) != 0) {
    const int e = errno;
    char octal[8];
    std::snprintf(octal, sizeof octal, "%04o", unsigned(mode));
    tellOnce(Options().told.chmod,
             sysErr("save: chmod", tmp, e).Text() + ": saved, but not with the old file's mode " + octal);
  }
  if (!writeAll(fd, bytes)) return fail("save: write", errno);
  if (flush && ::fsync(fd) != 0) return fail("save: sync", errno);
  int rc = ::close(fd);
  fd = -1;
  if (rc != 0) return fail("save: close", errno);
  if (::rename(tmp.c_str(), fname.c_str()) != 0) return fail("save: rename", errno);
  *replaced = true;
  // The rename is durable only once the folder is on disk too.
  if (o.syncFolder) return o.syncFolder(fname);
  if (flush) return syncFolderOf(fname);
  return {};
}

}  // namespace

Error Save(const std::string& fname, const models::Game& g, bool* replaced) {
  return SaveBytes(fname, serialize(g), replaced);
}

namespace {

Error saveBytes(const std::string& fname, std::string_view bytes, bool* replaced) {
  bool made = false;
  // A player's link to a save kept elsewhere stays a link.
  if (const std::string linked = linkedFile(fname); !linked.empty()) {
    Error err = replace(linked, bytes, &made, replaced);
    if (made) return err;
    // Nothing can be written beside it: the turn is worth more than the link.
    Error over = replace(fname, bytes, &made, replaced);
    if (!over)
      tellOnce(Options().told.link, err.Text() + ": " + fname + " is saved in place of its link to " + linked +
                                        ", which stays as it was");
    return over;
  }
  return replace(fname, bytes, &made, replaced);
}

}  // namespace

Error SaveBytes(const std::string& fname, std::string_view bytes, bool* replaced) {
  SaveOptions& o = Options();
  if (!o.blocked.empty()) return platform::errors::New(o.blocked);
  bool done = false;
  Error err = saveBytes(fname, bytes, &done);
  // What is there now is this game's own: the next turn's save finds no edit
  // in it.
  if (done && fname == SavePath()) o.reference = std::string(bytes);
  if (replaced) *replaced = done;
  return err;
}

Error ReadBytes(const std::string& fname, std::string* bytes, bool* missing) {
  *missing = false;
  bytes->clear();
  // Not blocking on a FIFO without a writer, nor taking a terminal; the
  // type is asked of what was opened, so it cannot change in between.
  int fd = ::open(fname.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    *missing = errno == ENOENT;
    return sysErr("load: open", fname, errno);
  }
  auto fail = [&](Error err) {
    ::close(fd);
    bytes->clear();
    return err;
  };
  auto refuse = [&](const std::string& why) { return fail(platform::errors::New("load: " + fname + ": " + why)); };
  struct stat st{};
  if (::fstat(fd, &st) != 0) return fail(sysErr("load: stat", fname, errno));
  // A device or a FIFO could be read for ever.
  if (S_ISDIR(st.st_mode)) return refuse("is a directory");
  if (!S_ISREG(st.st_mode)) return refuse("not a regular file");
  const std::string tooBig = "larger than " + std::to_string(kMaxSaveBytes) + " bytes";
  if (st.st_size < 0 || uint64_t(st.st_size) > kMaxSaveBytes) return refuse(tooBig);
  bytes->reserve(size_t(st.st_size));
  char buf[65536];
  // Stops past the bound too, for a file that grows or whose size lies.
  while (bytes->size() <= kMaxSaveBytes) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(sysErr("load: read", fname, errno));
    }
    if (n == 0) break;
    bytes->append(buf, size_t(n));
  }
  if (bytes->size() > kMaxSaveBytes) return refuse(tooBig);
  ::close(fd);
  if (bytes->size() != size_t(st.st_size)) {
    bytes->clear();
    return platform::errors::New("load: short read of " + fname);
  }
  return {};
}

Loaded Load(const std::string& fname) {
  Loaded out;
  std::string bytes;
  out.err = ReadBytes(fname, &bytes, &out.missing);
  if (out.err) return out;
  out.game = deserialize(bytes, &out.unread, &out.places);
  out.bytes = std::move(bytes);
  return out;
}

}  // namespace flow
