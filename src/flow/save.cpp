#include "flow/save.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <utility>

namespace flow {

namespace tsv = util::tsv;
using platform::errors::Error;

SaveOptions& Options() {
  static SaveOptions o;
  return o;
}

std::string SavePath() {
  const std::string& d = Options().dir;
  if (d.empty()) return kSaveName;
  return d.back() == '/' ? d + kSaveName : d + "/" + kSaveName;
}

const tsv::Value& tsvIter::Next() {
  static const tsv::Value empty;
  if (!items || index >= items->size()) return empty;
  return (*items)[index++];
}

namespace {

constexpr size_t kCells = 57;

void itemRow(const models::Item& it, tsv::Row& r) {
  r.reserve(kCells);
  r.push_back(tsv::Int(it.N));
  r.push_back(tsv::Int(it.OwnerN));
  r.push_back(tsv::String(it.Name));
  r.push_back(tsv::Int(it.Attack));
  r.push_back(tsv::Int(it.Shield));
  r.push_back(tsv::Int(it.Damage));
  r.push_back(tsv::Int(it.HoldSize));
  r.push_back(tsv::Int(it.UsedStorage));
  r.push_back(tsv::MapStringInt(it.Exports));
  r.push_back(tsv::MapStringInt(it.Imports));
  r.push_back(tsv::MapStringInt(it.Inventory));
  r.push_back(tsv::MapStringInt(it.Limits));
  r.push_back(tsv::MapStringInt(it.Production));
  r.push_back(tsv::Int(it.ProductionRate));
  r.push_back(tsv::MapStringInt(it.Upgrades));
  r.push_back(tsv::MapStringInt(it.QuestRequires));
  r.push_back(tsv::MapStringInt(it.QuestResults));
  r.push_back(tsv::String(it.QuestText));
  r.push_back(tsv::Bool(it.QuestSeen));
  r.push_back(tsv::Bool(it.QuestAuto));
  r.push_back(tsv::Bool(it.IsQuest));
  r.push_back(tsv::Bool(it.QuestHidden));
  r.push_back(tsv::Bool(it.QuestPrimary));
  r.push_back(tsv::Bool(it.QuestNotifyProgress));
  r.push_back(tsv::String(it.QuestShortText));
  r.push_back(tsv::Bool(it.IsLocked));
  r.push_back(tsv::String(it.LockedBy));
  r.push_back(tsv::Int(it.TeamN));
  r.push_back(tsv::Int(it.Coins));
  r.push_back(tsv::String(it.Klass));
  r.push_back(tsv::SliceInt(it.Routes));
  r.push_back(tsv::SliceInt(it.Path));
  r.push_back(tsv::Int(it.PathN));
  r.push_back(tsv::Int(it.AtLocation));
  r.push_back(tsv::SliceInt(it.Consts));
  r.push_back(tsv::MapKeysIntBool(it.Visited));
  r.push_back(tsv::Hex(it.Color));
  r.push_back(tsv::Float64(it.X));
  r.push_back(tsv::Float64(it.Y));
  r.push_back(tsv::Float64(it.Radius));
  r.push_back(tsv::Int(it.SwarmTo));
  r.push_back(tsv::String(it.LogicFunc));
  r.push_back(tsv::Bool(it.HasLogic));
  r.push_back(tsv::Bool(it.IsConsts));
  r.push_back(tsv::Bool(it.IsLocation));
  r.push_back(tsv::Bool(it.IsShip));
  r.push_back(tsv::Bool(it.IsPod));
  r.push_back(tsv::Bool(it.IsPodEquipable));
  r.push_back(tsv::Bool(it.IsActor));
  r.push_back(tsv::Bool(it.IsSatellite));
  r.push_back(tsv::Bool(it.IsPort));
  r.push_back(tsv::Bool(it.IsTeam));
  r.push_back(tsv::Bool(it.IsWarship));
  r.push_back(tsv::Bool(it.IsWarzone));
  r.push_back(tsv::Bool(it.IsFlying));
  r.push_back(tsv::Bool(it.IsBuildable));
  r.push_back(tsv::Int(it.Seed));
}

void readItem(tsvIter& c, models::Item& it) {
  it.N = c.Next().Int();
  it.OwnerN = c.Next().Int();
  it.Name = c.Next().String();
  it.Attack = c.Next().Int();
  it.Shield = c.Next().Int();
  it.Damage = c.Next().Int();
  it.HoldSize = c.Next().Int();
  it.UsedStorage = c.Next().Int();
  it.Exports = c.Next().MapStringInt();
  it.Imports = c.Next().MapStringInt();
  it.Inventory = c.Next().MapStringInt();
  it.Limits = c.Next().MapStringInt();
  it.Production = c.Next().MapStringInt();
  it.ProductionRate = c.Next().Int();
  it.Upgrades = c.Next().MapStringInt();
  it.QuestRequires = c.Next().MapStringInt();
  it.QuestResults = c.Next().MapStringInt();
  it.QuestText = c.Next().String();
  it.QuestSeen = c.Next().Bool();
  it.QuestAuto = c.Next().Bool();
  it.IsQuest = c.Next().Bool();
  it.QuestHidden = c.Next().Bool();
  it.QuestPrimary = c.Next().Bool();
  it.QuestNotifyProgress = c.Next().Bool();
  it.QuestShortText = c.Next().String();
  it.IsLocked = c.Next().Bool();
  it.LockedBy = c.Next().String();
  it.TeamN = c.Next().Int();
  it.Coins = c.Next().Int();
  it.Klass = c.Next().String();
  it.Routes = c.Next().SliceInt();
  it.Path = c.Next().SliceInt();
  it.PathN = c.Next().Int();
  it.AtLocation = c.Next().Int();
  it.Consts = c.Next().SliceInt();
  it.Visited = c.Next().MapKeysIntBool();
  it.Color = c.Next().Hex();
  it.X = c.Next().Float64();
  it.Y = c.Next().Float64();
  it.Radius = c.Next().Float64();
  it.SwarmTo = c.Next().Int();
  it.LogicFunc = c.Next().String();
  it.HasLogic = c.Next().Bool();
  it.IsConsts = c.Next().Bool();
  it.IsLocation = c.Next().Bool();
  it.IsShip = c.Next().Bool();
  it.IsPod = c.Next().Bool();
  it.IsPodEquipable = c.Next().Bool();
  it.IsActor = c.Next().Bool();
  it.IsSatellite = c.Next().Bool();
  it.IsPort = c.Next().Bool();
  it.IsTeam = c.Next().Bool();
  it.IsWarship = c.Next().Bool();
  it.IsWarzone = c.Next().Bool();
  it.IsFlying = c.Next().Bool();
  it.IsBuildable = c.Next().Bool();
  // Wraps like the 32-bit field it was written from.
  it.Seed = int32_t(c.Next().Int());
}

Error sysErr(const std::string& what, const std::string& name, int e) {
  return platform::errors::New(what + " " + name + ": " + std::strerror(e));
}

// Writes all of s, retrying short writes and interruptions.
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

}  // namespace

std::string serialize(const models::Game& g) {
  tsv::Table rows;
  rows.reserve(g.Items.size() + 1);
  rows.push_back({tsv::MapStringInt({{"autoN", g.AutoN}, {"turn", g.Turn}, {"player", g.Player}})});
  for (const auto& [n, it] : g.Items) {
    tsv::Row& r = rows.emplace_back();
    if (it) {
      itemRow(*it, r);
    } else {
      // A null entry has nothing to say but its number.
      r.push_back(tsv::Int(n));
    }
  }
  return tsv::Encode(rows);
}

namespace {

// A save a text editor has touched: a byte-order mark before the header and
// a carriage return before each line feed (or at the very end) go, since the
// game writes neither. A lone carriage return elsewhere may be a cell's own.
std::string_view asWritten(std::string_view bytes, std::string& buf) {
  constexpr std::string_view bom = "\xEF\xBB\xBF";
  if (bytes.substr(0, bom.size()) == bom) bytes.remove_prefix(bom.size());
  if (bytes.find('\r') == std::string_view::npos) return bytes;
  buf.clear();
  buf.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); i++) {
    if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] == '\n')) continue;
    buf.push_back(bytes[i]);
  }
  return buf;
}

// A blank line, the final line feed's empty last row among them.
bool blank(const tsv::Row& r) { return r.size() == 1 && r[0].String().empty(); }

}  // namespace

models::GameP deserialize(std::string_view bytes, int64_t* leftOut) {
  auto g = models::NewGame();
  std::string buf;
  tsv::Table rows = tsv::Decode(asWritten(bytes, buf));
  size_t i = 0;
  while (i < rows.size() && blank(rows[i])) i++;
  if (i < rows.size()) {
    tsvIter head{&rows[i], 0};
    auto counters = head.Next().MapStringInt();
    g->AutoN = models::Get(counters, "autoN");
    g->Turn = models::Get(counters, "turn");
    g->Player = models::Get(counters, "player");
    i++;
  }
  int64_t zeros = 0;
  for (; i < rows.size(); i++) {
    if (blank(rows[i])) continue;
    auto it = std::make_shared<models::Item>();
    it->Init();
    tsvIter c{&rows[i], 0};
    readItem(c, *it);
    // 0 means "none" all through the game: an item under it would be found
    // wherever nothing is meant.
    if (it->N == 0) {
      zeros++;
      continue;
    }
    g->Items[it->N] = it;
  }
  if (leftOut) *leftOut = zeros;
  // Game::Add must never hand out a number already loaded.
  if (!g->Items.empty()) g->AutoN = std::max(g->AutoN, g->Items.rbegin()->first);
  return g;
}

namespace {

// Says `line` on standard output, the first time only.
void tellOnce(bool& told, const std::string& line) {
  if (told) return;
  told = true;
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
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
// that .tmp could be made at all.
Error replace(const std::string& fname, std::string_view bytes, bool* made) {
  const bool flush = Options().flush;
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
  if (flush) {
    // The rename is durable only once the folder is on disk too.
    const std::string dir = dirOf(fname);
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return sysErr("save: open", dir, errno);
    int sr = ::fsync(dfd);
    int e = errno;
    ::close(dfd);
    if (sr != 0) return sysErr("save: sync", dir, e);
  }
  return {};
}

}  // namespace

Error Save(const std::string& fname, const models::Game& g) {
  if (!Options().blocked.empty()) return platform::errors::New(Options().blocked);
  const std::string bytes = serialize(g);
  bool made = false;
  // A player's link to a save kept elsewhere stays a link.
  if (const std::string linked = linkedFile(fname); !linked.empty()) {
    Error err = replace(linked, bytes, &made);
    if (made) return err;
    // Nothing can be written beside it: the turn is worth more than the link.
    Error over = replace(fname, bytes, &made);
    if (!over)
      tellOnce(Options().told.link, err.Text() + ": " + fname + " is saved in place of its link to " + linked +
                                        ", which stays as it was");
    return over;
  }
  return replace(fname, bytes, &made);
}

Loaded Load(const std::string& fname) {
  Loaded out;
  // Not blocking on a FIFO without a writer, nor taking a terminal; the
  // type is asked of what was opened, so it cannot change in between.
  int fd = ::open(fname.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    out.missing = errno == ENOENT;
    out.err = sysErr("load: open", fname, errno);
    return out;
  }
  auto fail = [&](Error err) {
    ::close(fd);
    out.err = std::move(err);
    return out;
  };
  auto refuse = [&](const std::string& why) { return fail(platform::errors::New("load: " + fname + ": " + why)); };
  struct stat st{};
  if (::fstat(fd, &st) != 0) return fail(sysErr("load: stat", fname, errno));
  // A device or a FIFO could be read for ever.
  if (S_ISDIR(st.st_mode)) return refuse("is a directory");
  if (!S_ISREG(st.st_mode)) return refuse("not a regular file");
  const std::string tooBig = "larger than " + std::to_string(kMaxSaveBytes) + " bytes";
  if (st.st_size < 0 || uint64_t(st.st_size) > kMaxSaveBytes) return refuse(tooBig);
  std::string bytes;
  bytes.reserve(size_t(st.st_size));
  char buf[65536];
  // Stops past the bound too, for a file that grows or whose size lies.
  while (bytes.size() <= kMaxSaveBytes) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(sysErr("load: read", fname, errno));
    }
    if (n == 0) break;
    bytes.append(buf, size_t(n));
  }
  if (bytes.size() > kMaxSaveBytes) return refuse(tooBig);
  ::close(fd);
  if (bytes.size() != size_t(st.st_size)) {
    out.err = platform::errors::New("load: short read of " + fname);
    return out;
  }
  out.game = deserialize(bytes, &out.leftOut);
  return out;
}

std::string Unplayable(const models::Game& g) {
  if (!g.Items.empty() && g.Items.begin()->first < 0) return "an item numbered below 0";
  if (g.AutoN == std::numeric_limits<int64_t>::max()) return "no item number left";
  auto p = g.PlayerItem();
  if (!p || !p->IsActor) return "no player";
  auto at = g.Get(p->AtLocation);
  if (!at || !at->IsLocation) return "the player is at no star";
  return "";
}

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

}  // namespace

std::string Quarantine(const std::string& fname, Error* err) {
  const std::string base = fname + ".bad";
  // Bounded so that a folder full of old damaged saves cannot hang start-up.
  for (int i = 0; i < 100000; i++) {
    std::string to = i == 0 ? base : base + "." + std::to_string(i);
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

}  // namespace flow
