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

// Without the blanks a hand edit may leave around a number.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A text found in the file, in quotes, cut short when long and with its
// control characters shown rather than sent to the terminal.
std::string quoted(std::string_view s) {
  constexpr size_t kLong = 32, kCut = 28;
  const bool cut = s.size() > kLong;
  if (cut) {
    size_t n = kCut;
    // Not inside a UTF-8 character.
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) n--;
    s = s.substr(0, n);
  }
  std::string out = "\"";
  for (char c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (u == '\r') {
      out += "\\r";
    } else if (u < 0x20 || u == 0x7f) {
      char b[8];
      std::snprintf(b, sizeof b, "\\x%02x", unsigned(u));
      out += b;
    } else {
      out.push_back(c);
    }
  }
  if (cut) out += "...";
  out.push_back('"');
  return out;
}

std::string lineNo(int64_t line) { return "line " + std::to_string(line); }

// Adds the line make() builds, or only counts it once kShown are there:
// the fuzzer reads every input, so nothing more is built.
template <typename F>
void tell(Unread* u, F make) {
  if (!u) return;
  if (u->lines.size() < Unread::kShown) {
    u->lines.push_back(make());
  } else {
    u->more++;
  }
}

const char* why(tsv::Number k) { return k == tsv::Number::kNone ? " is no number" : " is out of range"; }

// The cells of one row, read for the fields they hold. An empty cell reads
// as a missing one, unsaid; text where a number belongs, or a number the
// field cannot hold, reads as the codec reads it and is said.
class rowReader {
 public:
  rowReader(const tsv::Row& row, int64_t line, Unread* unread) : cells_{&row, 0}, line_(line), unread_(unread) {}

  std::string Text() { return cells_.Next().String(); }

  int64_t Int(const char* field, int64_t lo = std::numeric_limits<int64_t>::min(),
              int64_t hi = std::numeric_limits<int64_t>::max()) {
    const std::string& s = cells_.Next().String();
    int64_t v = 0;
    tsv::Number k = tsv::ParseInt(trimmed(s), &v);
    if (k == tsv::Number::kNumber && (v < lo || v > hi)) {
      k = tsv::Number::kOutOfRange;
      v = 0;
    }
    cell(field, s, k, "0");
    return v;
  }

  bool Bool(const char* field) {
    const std::string& s = cells_.Next().String();
    double f = 0;
    cell(field, s, tsv::ParseFloat(trimmed(s), &f), "false");
    return f != 0;
  }

  int64_t Hex(const char* field) {
    const std::string& s = cells_.Next().String();
    int64_t v = 0;
    cell(field, s, tsv::ParseHex(trimmed(s), &v), "no colour");
    return v;
  }

  double Float(const char* field) {
    const std::string& s = cells_.Next().String();
    double f = 0;
    cell(field, s, tsv::ParseFloat(trimmed(s), &f), "0");
    return f;
  }

  std::vector<int64_t> List(const char* field) {
    const std::string& s = cells_.Next().String();
    std::vector<int64_t> out;
    elementsSaid said;
    for (std::string_view e : tsv::Elements(s)) out.push_back(element(e, said));
    sayElements(field, s, said);
    return out;
  }

  std::map<int64_t, bool> Set(const char* field) {
    const std::string& s = cells_.Next().String();
    std::map<int64_t, bool> out;
    elementsSaid said;
    for (std::string_view e : tsv::Elements(s)) out[element(e, said)] = true;
    sayElements(field, s, said);
    return out;
  }

  // Keys are text, kept as they stand; a later pair with the same key
  // replaces an earlier one.
  models::IntMap Map(const char* field, bool sayKeyAlone = true) {
    const std::string& s = cells_.Next().String();
    models::IntMap out;
    elementsSaid said;
    const auto els = tsv::Elements(s);
    for (size_t k = 0; k + 1 < els.size(); k += 2) {
      int64_t v = 0;
      const tsv::Number n = tsv::ParseInt(trimmed(els[k + 1]), &v);
      if (n != tsv::Number::kNumber)
        said.add(unread_, [&] {
          return quoted(els[k]) +
                 (n == tsv::Number::kEmpty ? std::string(" is empty")
                                           : " is " + quoted(els[k + 1]) + (n == tsv::Number::kNone ? ", no number" : ", out of range")) +
                 ", read as 0";
        });
      out[std::string(els[k])] = v;
    }
    if (sayKeyAlone && els.size() % 2 == 1)
      said.add(unread_, [&] { return quoted(els.back()) + " has no value, so it is left out"; });
    sayElements(field, s, said);
    return out;
  }

 private:
  // What of a list cell's elements cannot be read: said once for the cell,
  // the first of them in full.
  struct elementsSaid {
    std::string first;
    int64_t others = 0;
    template <typename F>
    void add(const Unread* u, F make) {
      if (!u) return;
      if (first.empty()) {
        first = make();
      } else {
        others++;
      }
    }
  };

  int64_t element(std::string_view e, elementsSaid& said) {
    int64_t v = 0;
    const tsv::Number k = tsv::ParseInt(trimmed(e), &v);
    if (k != tsv::Number::kNumber)
      said.add(unread_, [&] {
        return (k == tsv::Number::kEmpty ? std::string("an element is empty") : quoted(e) + why(k)) + ", read as 0";
      });
    return v;
  }

  void sayElements(const char* field, std::string_view s, const elementsSaid& said) {
    if (said.first.empty()) return;
    tell(unread_, [&] {
      return lineNo(line_) + ": " + field + " " + quoted(s) + ": " + said.first +
             (said.others > 0 ? " (and " + std::to_string(said.others) + " more)" : "");
    });
  }

  void cell(const char* field, std::string_view s, tsv::Number k, const char* as) {
    if (k == tsv::Number::kNumber || k == tsv::Number::kEmpty) return;
    tell(unread_, [&] { return lineNo(line_) + ": " + field + " " + quoted(s) + why(k) + ", read as " + as; });
  }

  tsvIter cells_;
  int64_t line_;
  Unread* unread_;
};

void readItem(rowReader& c, models::Item& it) {
  it.N = c.Int("N");
  it.OwnerN = c.Int("OwnerN");
  it.Name = c.Text();
  it.Attack = c.Int("Attack");
  it.Shield = c.Int("Shield");
  it.Damage = c.Int("Damage");
  it.HoldSize = c.Int("HoldSize");
  it.UsedStorage = c.Int("UsedStorage");
  it.Exports = c.Map("Exports");
  it.Imports = c.Map("Imports");
  it.Inventory = c.Map("Inventory");
  it.Limits = c.Map("Limits");
  it.Production = c.Map("Production");
  it.ProductionRate = c.Int("ProductionRate");
  it.Upgrades = c.Map("Upgrades");
  it.QuestRequires = c.Map("QuestRequires");
  it.QuestResults = c.Map("QuestResults");
  it.QuestText = c.Text();
  it.QuestSeen = c.Bool("QuestSeen");
  it.QuestAuto = c.Bool("QuestAuto");
  it.IsQuest = c.Bool("IsQuest");
  it.QuestHidden = c.Bool("QuestHidden");
  it.QuestPrimary = c.Bool("QuestPrimary");
  it.QuestNotifyProgress = c.Bool("QuestNotifyProgress");
  it.QuestShortText = c.Text();
  it.IsLocked = c.Bool("IsLocked");
  it.LockedBy = c.Text();
  it.TeamN = c.Int("TeamN");
  it.Coins = c.Int("Coins");
  it.Klass = c.Text();
  it.Routes = c.List("Routes");
  it.Path = c.List("Path");
  it.PathN = c.Int("PathN");
  it.AtLocation = c.Int("AtLocation");
  it.Consts = c.List("Consts");
  it.Visited = c.Set("Visited");
  it.Color = c.Hex("Color");
  it.X = c.Float("X");
  it.Y = c.Float("Y");
  it.Radius = c.Float("Radius");
  it.SwarmTo = c.Int("SwarmTo");
  it.LogicFunc = c.Text();
  it.HasLogic = c.Bool("HasLogic");
  it.IsConsts = c.Bool("IsConsts");
  it.IsLocation = c.Bool("IsLocation");
  it.IsShip = c.Bool("IsShip");
  it.IsPod = c.Bool("IsPod");
  it.IsPodEquipable = c.Bool("IsPodEquipable");
  it.IsActor = c.Bool("IsActor");
  it.IsSatellite = c.Bool("IsSatellite");
  it.IsPort = c.Bool("IsPort");
  it.IsTeam = c.Bool("IsTeam");
  it.IsWarship = c.Bool("IsWarship");
  it.IsWarzone = c.Bool("IsWarzone");
  it.IsFlying = c.Bool("IsFlying");
  it.IsBuildable = c.Bool("IsBuildable");
  it.Seed = int32_t(c.Int("Seed", std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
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

// Puts the folder holding fname on disk, with the names made in it.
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

// A save a text editor has touched: a byte-order mark before the header
// goes, and so do the CRs and spaces that end a line (CRLF, a CRLF
// converted twice, blanks left by an editor), since the game writes none.
// A CR elsewhere may be a cell's own.
std::string_view asWritten(std::string_view bytes, std::string& buf) {
  constexpr std::string_view bom = "\xEF\xBB\xBF";
  if (bytes.substr(0, bom.size()) == bom) bytes.remove_prefix(bom.size());
  buf.clear();
  buf.reserve(bytes.size());
  for (;;) {
    const size_t lf = bytes.find('\n');
    std::string_view line = bytes.substr(0, lf);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    buf.append(line);
    if (lf == std::string_view::npos) return buf;
    buf.push_back('\n');
    bytes.remove_prefix(lf + 1);
  }
}

// A line of nothing but blanks, the final line feed's empty last row among
// them.
bool blank(const tsv::Row& r) {
  for (const tsv::Value& c : r)
    if (c.String().find_first_not_of(" \r") != std::string::npos) return false;
  return true;
}

bool sameItem(const models::Item& a, const models::Item& b) {
  tsv::Row ra, rb;
  itemRow(a, ra);
  itemRow(b, rb);
  return ra == rb;
}

}  // namespace

models::GameP deserialize(std::string_view bytes, Unread* unread) {
  auto g = models::NewGame();
  std::string buf;
  tsv::Table rows = tsv::Decode(asWritten(bytes, buf));
  size_t i = 0;
  while (i < rows.size() && blank(rows[i])) i++;
  if (i < rows.size()) {
    const int64_t line = int64_t(i) + 1;
    rowReader head(rows[i], line, unread);
    // A key alone is one of the three missing, or no counter at all.
    const auto counters = head.Map("the header", false);
    std::vector<std::string> missing;
    for (const char* key : {"autoN", "turn", "player"})
      if (!counters.count(key)) missing.push_back(quoted(key));
    if (!missing.empty())
      tell(unread, [&] {
        std::string keys = missing[0];
        for (size_t k = 1; k < missing.size(); k++) keys += (k + 1 == missing.size() ? " or " : ", ") + missing[k];
        return lineNo(line) + ": the header has no " + keys + ", read as 0";
      });
    g->AutoN = models::Get(counters, "autoN");
    g->Turn = models::Get(counters, "turn");
    g->Player = models::Get(counters, "player");
    i++;
  }
  // The line each stored number was read from.
  std::map<int64_t, int64_t> lineOf;
  for (; i < rows.size(); i++) {
    const tsv::Row& row = rows[i];
    const int64_t line = int64_t(i) + 1;
    if (blank(row)) continue;
    // 0 means "none" all through the game: an item under it would be found
    // wherever nothing is meant. A row without a number is left out whole.
    int64_t n = 0;
    if (tsv::ParseInt(trimmed(row[0].String()), &n) != tsv::Number::kNumber || n == 0) {
      tell(unread, [&] { return lineNo(line) + ": " + quoted(row[0].String()) + " is no item number, so the row is left out"; });
      continue;
    }
    if (n < 0)
      tell(unread, [&] { return lineNo(line) + ": item number " + std::to_string(n) + " is below 0, so the save cannot be played"; });
    auto it = std::make_shared<models::Item>();
    it->Init();
    rowReader c(row, line, unread);
    readItem(c, *it);
    if (row.size() > 1 && row.size() < kCells)
      tell(unread, [&] {
        return lineNo(line) + " ends after " + std::to_string(row.size()) + " of the " + std::to_string(kCells) +
               " cells: the rest read as empty (was the file cut short?)";
      });
    auto found = lineOf.emplace(n, line);
    if (!found.second) {
      const int64_t before = found.first->second;
      // A line copied whole loses nothing.
      if (!sameItem(*g->Items[n], *it))
        tell(unread, [&] { return lineNo(line) + ": " + std::to_string(n) + " again, replacing " + lineNo(before); });
      found.first->second = line;
    }
    g->Items[n] = it;
  }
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
  // The rename is durable only once the folder is on disk too.
  if (flush) return syncFolderOf(fname);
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
  out.game = deserialize(bytes, &out.unread);
  out.bytes = std::move(bytes);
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
