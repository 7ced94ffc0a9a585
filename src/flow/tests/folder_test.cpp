// What the save meets in its folder: files of every kind where the save
// should be, damaged saves moved aside without replacing anything, and the
// save's permissions kept.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <thread>
#include <vector>

#include "flow/save.h"
#include "flow/tests/files.h"
#include "flow/tests/forked.h"
#include "main/driver.h"
#include "platform/sanitized.h"

// Items name only the fields that matter.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace flow {
namespace {

namespace fs = std::filesystem;
using testfiles::lstatOf;
using testfiles::readFile;
using testfiles::sparse;
using testfiles::writeFile;

mode_t modeOf(const std::string& path) {
  struct stat st{};
  ::stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

// What a child returned and how it ended.
struct ChildRun {
  bool ok = false;  // ended by itself with status 0
  int status = 0;
  std::string text;
};
// Runs `body` in a child that an alarm ends after `seconds` (0: none), as a
// hang there must not hang the tests.
ChildRun inChild(const std::function<std::string()>& body, unsigned seconds = 0) {
  const testforked::Forked f = testforked::RunForked([&] {
    ::alarm(seconds);
    const std::string text = body();
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() ? 0 : 1;
  });
  return {f.ok(), f.status, f.out};
}

// Becomes nobody when this is root, who writes anywhere.
bool dropToNobody() {
  return ::getuid() != 0 || (::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0);
}

// Runs `body` in a child as nobody when this is root, in `dir` made theirs;
// true when it returned true.
bool asNobody(const std::string& dir, const std::function<bool()>& body) {
  if (::getuid() == 0 && ::chown(dir.c_str(), 65534, 65534) != 0) return false;
  ChildRun r = inChild([&] { return std::string(dropToNobody() && body() ? "ok" : "failed"); });
  return r.ok && r.text == "ok";
}

// The mask of new files, for one test.
struct Umask {
  explicit Umask(mode_t m) : old(::umask(m)) {}
  ~Umask() { ::umask(old); }
  mode_t old;
};

models::GameP smallGame(int64_t turn) {
  auto g = models::NewGame();
  g->Turn = turn;
  g->Items[1] = std::make_shared<models::Item>(models::Item{.N = 1, .Name = "port"});
  return g;
}

TEST(Folder, OnlyARegularFileWithinTheBoundIsASave) {
  const auto cases = testfiles::NoSaveFiles();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    korvane::Driver d;
    const std::string path = d.SavePath();
    ASSERT_TRUE(c.make(path));
    // Load and start-up in a child: an open that waits for the FIFO's
    // writer is ended by the alarm, and the tests go on.
    const struct stat before = lstatOf(path);
    ChildRun r = inChild([&] {
      Loaded l = Load(path);
      ::testing::internal::CaptureStdout();
      d.Start();
      const std::string out = ::testing::internal::GetCapturedStdout();
      // Its first line; generation's progress follows.
      return l.err.Text() + (l.game ? " | game" : "") + (l.missing ? " | missing" : "") + " | " +
             out.substr(0, out.find('\n') + 1) + (d.game().PlayerItem() ? "a player" : "no player");
    }, 10);
    EXPECT_TRUE(r.ok) << "status " << r.status << (WIFSIGNALED(r.status) && WTERMSIG(r.status) == SIGALRM
                                                        ? ": the load or the start did not end"
                                                        : "");
    EXPECT_EQ(r.text, "load: " + path + ": " + c.why + " | " + path + " cannot be played (load: " + path + ": " +
                          c.why + "): moved to " + path + ".bad, starting a new game\na player");
    // Start-up moved the very thing aside, as it does a damaged save.
    const struct stat after = lstatOf(path + ".bad");
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_FALSE(fs::exists(fs::symlink_status(path)));
  }
  // At the bound it is read.
  korvane::Driver d;
  ASSERT_TRUE(sparse(d.SavePath(), off_t(kMaxSaveBytes)));
  Loaded l = Load(d.SavePath());
  EXPECT_FALSE(l.err) << l.err.Text();
  EXPECT_TRUE(l.game);
}

// A file whose size says nothing of its length (0 here, and endless) is read
// no further than the bound.
TEST(Folder, AnEndlessFileIsReadNoFurtherThanTheBound) {
  // A failure would read until memory runs out: the child has little.
  if (platform::kSanitized) GTEST_SKIP() << "the sanitizers need more address space than the limit";
  ChildRun r = inChild([] {
    struct rlimit lim{1 << 30, 1 << 30};
    ::setrlimit(RLIMIT_AS, &lim);
    Loaded l = Load("/proc/self/pagemap");
    return l.game ? "a game" : l.err.Text();
  });
  EXPECT_TRUE(r.ok) << r.status;
  EXPECT_NE(r.text.find("larger than"), std::string::npos) << r.text;
}

// What a damaged save can be, as made at a path.
struct Kind {
  const char* name;
  std::function<bool(const std::string& path)> make;
};
const std::vector<Kind>& moveKinds() {
  static const std::vector<Kind> kinds = {
      {"a file", [](const std::string& p) { writeFile(p, "junk"); return true; }},
      {"a FIFO", [](const std::string& p) { return ::mkfifo(p.c_str(), 0644) == 0; }},
      {"a link", [](const std::string& p) { return ::symlink("/dev/zero", p.c_str()) == 0; }},
      {"a folder", [](const std::string& p) { return ::mkdir(p.c_str(), 0755) == 0; }},
  };
  return kinds;
}

TEST(Folder, MovingAsideNeverReplacesAnything) {
  for (bool noReplace : {true, false}) {
    for (const auto& k : moveKinds()) {
      SCOPED_TRACE(std::string(k.name) + (noReplace ? "" : ", without rename-no-replace"));
      korvane::Driver d;
      Options().renameNoReplace = noReplace;
      const std::string path = d.SavePath();
      ASSERT_TRUE(k.make(path));
      // Taken names: a file, and an empty folder, which a plain rename of a
      // folder would replace.
      writeFile(path + ".bad", "older");
      ASSERT_EQ(::mkdir((path + ".bad.1").c_str(), 0755), 0);
      const struct stat before = lstatOf(path);
      platform::errors::Error err;
      EXPECT_EQ(Quarantine(path, &err), path + ".bad.2") << err.Text();
      EXPECT_EQ(readFile(path + ".bad"), "older");
      EXPECT_TRUE(fs::is_directory(path + ".bad.1"));
      const struct stat after = lstatOf(path + ".bad.2");
      EXPECT_EQ(after.st_ino, before.st_ino);
      EXPECT_EQ(after.st_mode, before.st_mode);
      EXPECT_FALSE(fs::exists(fs::symlink_status(path)));
    }
  }
}

// A name taken while the move is under way is not replaced either: another
// program takes ".bad" just before the call that puts the save there, which
// a check before a plain rename cannot see. (A folder, and a file system
// without hard links, have nothing better than that check.)
TEST(Folder, MovingAsideRacesNothingAway) {
  for (bool noReplace : {true, false}) {
    for (const auto& k : moveKinds()) {
      if (std::string_view(k.name) == "a folder") continue;
      SCOPED_TRACE(std::string(k.name) + (noReplace ? "" : ", without rename-no-replace"));
      korvane::Driver d;
      Options().renameNoReplace = noReplace;
      const std::string path = d.SavePath(), bad = path + ".bad";
      ASSERT_TRUE(k.make(path));
      const struct stat before = lstatOf(path);
      // Once per name, just before the call that places it: a call too
      // early, or a way that skips the hook, shows here.
      std::vector<std::string> names;
      Options().beforeMove = [&](const std::string& to) {
        names.push_back(to);
        if (to != bad || fs::exists(fs::symlink_status(bad))) return;
        writeFile(bad, "theirs");
      };
      platform::errors::Error err;
      EXPECT_EQ(Quarantine(path, &err), bad + ".1") << err.Text();
      EXPECT_EQ(names, (std::vector<std::string>{bad, bad + ".1"}));
      EXPECT_EQ(readFile(bad), "theirs");
      EXPECT_EQ(lstatOf(bad + ".1").st_ino, before.st_ino);
      EXPECT_FALSE(fs::exists(fs::symlink_status(path)));
    }
  }
}

// The same race run for real, against another thread: a check before a
// plain rename loses it within a few rounds when both have a CPU.
TEST(Folder, MovingAsideRacesAnotherProgram) {
  cpu_set_t cpus;
  CPU_ZERO(&cpus);
  if (::sched_getaffinity(0, sizeof cpus, &cpus) == 0 && CPU_COUNT(&cpus) < 2)
    GTEST_SKIP() << "the race needs two CPUs, and " << CPU_COUNT(&cpus) << " is free here";
  for (bool noReplace : {true, false}) {
    SCOPED_TRACE(noReplace ? "rename-no-replace" : "without it");
    korvane::Driver d;
    Options().renameNoReplace = noReplace;
    const std::string path = d.SavePath(), bad = path + ".bad";
    // Until the other program has won 50 rounds (the race is lost well
    // before that), within a bound.
    int taken = 0;
    for (int round = 0; round < 3000 && taken < 50; round++) {
      writeFile(path, "junk");
      std::atomic<int> ready{0};
      bool created = false;
      std::thread other([&] {
        ready++;
        while (ready.load() < 2) {
        }
        int fd = ::open(bad.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd >= 0) {
          created = ::write(fd, "theirs", 6) == 6;
          ::close(fd);
        }
      });
      ready++;
      while (ready.load() < 2) {
      }
      platform::errors::Error err;
      const std::string to = Quarantine(path, &err);
      other.join();
      ASSERT_FALSE(to.empty()) << err.Text();
      if (created) {
        ASSERT_EQ(readFile(bad), "theirs") << "round " << round << ": moved over a file made meanwhile";
        taken++;
      }
      ::unlink(bad.c_str());
      ::unlink((bad + ".1").c_str());
    }
  }
}

TEST(Folder, ASaveKeepsThePermissionsOfTheOldOne) {
  // A mask that takes bits from every row but the first: open alone does
  // not keep them.
  Umask mask(077);
  for (mode_t mode : {0600, 0640, 0444, 0666}) {
    SCOPED_TRACE(mode);
    korvane::Driver d;
    const std::string path = d.SavePath();
    ASSERT_FALSE(Save(path, *smallGame(1)));
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    ASSERT_FALSE(Save(path, *smallGame(2)));
    EXPECT_EQ(modeOf(path), mode);
    EXPECT_EQ(readFile(path), serialize(*smallGame(2)));
  }
  // Through a link, the file it names, which is replaced beside itself.
  korvane::Driver d;
  const std::string path = d.SavePath(), target = d.Dir() + "/kept/save.tsv";
  ASSERT_EQ(::mkdir((d.Dir() + "/kept").c_str(), 0700), 0);
  writeFile(target, "old");
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
  ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0);
  const struct stat link = lstatOf(path);
  ASSERT_FALSE(Save(path, *smallGame(3)));
  EXPECT_EQ(lstatOf(path).st_ino, link.st_ino) << "the link stays";
  EXPECT_EQ(modeOf(target), 0640u);
  EXPECT_EQ(readFile(target), serialize(*smallGame(3)));
  EXPECT_FALSE(fs::exists(fs::symlink_status(target + ".tmp")));
  EXPECT_FALSE(fs::exists(fs::symlink_status(path + ".tmp")));
}

// A player's own link to a save of theirs kept elsewhere stays a link, and
// the file it names holds every save; any other link is replaced by the save,
// and what it names is not touched.
TEST(Folder, APlayersLinkStaysALink) {
  const bool root = ::getuid() == 0;
  struct Case {
    const char* name;
    bool rootOnly;
    // Makes save.tsv at `path` some link; returns the file it names, if any.
    std::function<std::string(const std::string& dir, const std::string& path)> make;
    bool followed;
  };
  auto kept = [](const std::string& dir) {
    ::mkdir((dir + "/elsewhere").c_str(), 0755);
    writeFile(dir + "/elsewhere/kept.tsv", "old");
    return dir + "/elsewhere/kept.tsv";
  };
  const Case cases[] = {
      {"to another folder", false, [&](const std::string& dir, const std::string& path) {
         std::string f = kept(dir);
         return ::symlink(f.c_str(), path.c_str()) == 0 ? f : "";
       }, true},
      // Relative to the link's folder, not to the working folder.
      {"relative", false, [&](const std::string& dir, const std::string& path) {
         std::string f = kept(dir);
         return ::symlink("elsewhere/kept.tsv", path.c_str()) == 0 ? f : "";
       }, true},
      // Every link of the chain stays: the last names the file.
      {"through a second link", false, [&](const std::string& dir, const std::string& path) {
         std::string f = kept(dir);
         bool ok = ::symlink("kept.tsv", (dir + "/elsewhere/link.tsv").c_str()) == 0 &&
                   ::symlink("elsewhere/link.tsv", path.c_str()) == 0;
         return ok ? f : "";
       }, true},
      {"to nothing", false, [](const std::string& dir, const std::string& path) {
         ::symlink((dir + "/gone.tsv").c_str(), path.c_str());
         return std::string();
       }, false},
      {"to itself", false, [](const std::string&, const std::string& path) {
         ::symlink(path.c_str(), path.c_str());
         return std::string();
       }, false},
      {"to a folder", false, [](const std::string& dir, const std::string& path) {
         ::mkdir((dir + "/elsewhere").c_str(), 0755);
         ::symlink((dir + "/elsewhere").c_str(), path.c_str());
         return std::string();
       }, false},
      {"someone else's", true, [&](const std::string& dir, const std::string& path) {
         std::string f = kept(dir);
         bool ok = ::symlink(f.c_str(), path.c_str()) == 0 && ::lchown(path.c_str(), 65534, 65534) == 0;
         return ok ? f : "";
       }, false},
      {"to someone else's file", true, [&](const std::string& dir, const std::string& path) {
         std::string f = kept(dir);
         bool ok = ::chown(f.c_str(), 65534, 65534) == 0 && ::symlink(f.c_str(), path.c_str()) == 0;
         return ok ? f : "";
       }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.rootOnly && !root) {
      std::printf("a link %s needs root to be made: not tried\n", c.name);
      continue;
    }
    korvane::Driver d;
    const std::string path = d.SavePath();
    const std::string named = c.make(d.Dir(), path);
    if (c.followed || c.rootOnly) {
      ASSERT_NE(named, "");
    }
    const struct stat link = lstatOf(path);
    ASSERT_TRUE(S_ISLNK(link.st_mode));
    ASSERT_FALSE(Save(path, *smallGame(5)));
    const std::string bytes = serialize(*smallGame(5));
    if (c.followed) {
      EXPECT_EQ(lstatOf(path).st_ino, link.st_ino) << "still the link";
      EXPECT_EQ(readFile(named), bytes);
      EXPECT_FALSE(fs::exists(fs::symlink_status(named + ".tmp")));
    } else {
      EXPECT_TRUE(S_ISREG(lstatOf(path).st_mode)) << "the link is replaced";
      EXPECT_EQ(readFile(path), bytes);
      if (!named.empty()) {
        EXPECT_EQ(readFile(named), "old");
      }
    }
    EXPECT_FALSE(fs::exists(fs::symlink_status(path + ".tmp")));
  }
}

// A link to a folder the game may not write: the turn is saved over the
// link, as it is worth more, and that is said once in the run.
TEST(Folder, ALinkToAFolderTheGameCannotWriteIsSavedOverIt) {
  korvane::Driver d;
  const std::string path = d.SavePath(), elsewhere = d.Dir() + "/elsewhere", named = elsewhere + "/kept.tsv";
  ASSERT_EQ(::mkdir(elsewhere.c_str(), 0755), 0);
  writeFile(named, "old");
  ASSERT_EQ(::chmod(named.c_str(), 0640), 0);
  ASSERT_EQ(::symlink(named.c_str(), path.c_str()), 0);
  // The player's link and file; root, who writes anywhere, plays as nobody.
  if (::getuid() == 0) {
    ASSERT_EQ(::chown(d.Dir().c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chown(named.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::lchown(path.c_str(), 65534, 65534), 0);
  }
  ASSERT_EQ(::chmod(elsewhere.c_str(), 0555), 0);
  ChildRun r = inChild([&] {
    if (!dropToNobody()) return std::string("not nobody");
    ::testing::internal::CaptureStdout();
    std::string out;
    // A second time, with the link put back: nothing more is said.
    for (int64_t turn : {6, 7}) {
      if (turn == 7 && (::unlink(path.c_str()) != 0 || ::symlink(named.c_str(), path.c_str()) != 0)) out += "no link ";
      if (auto err = Save(path, *smallGame(turn))) out += err.Text() + " ";
    }
    return out + ::testing::internal::GetCapturedStdout();
  });
  EXPECT_TRUE(r.ok) << r.status;
  EXPECT_EQ(r.text, "save: open " + named + ".tmp: Permission denied: " + path + " is saved in place of its link to " +
                        named + ", which stays as it was\n");
  EXPECT_TRUE(S_ISREG(lstatOf(path).st_mode));
  EXPECT_EQ(readFile(path), serialize(*smallGame(7)));
  EXPECT_EQ(modeOf(path), 0640u) << "the mode of the file it named";
  EXPECT_EQ(readFile(named), "old");
  EXPECT_FALSE(fs::exists(fs::symlink_status(path + ".tmp")));
}

// Where hard links are refused, the damaged save is moved aside all the
// same, and the new game saves. The kernel refuses nobody a link to root's
// file (protected hard links).
TEST(Folder, WithoutHardLinksADamagedSaveIsMovedAsideAllTheSame) {
  if (::getuid() != 0) GTEST_SKIP() << "a refused hard link needs root to set up";
  if (readFile("/proc/sys/fs/protected_hardlinks") != "1\n")
    GTEST_SKIP() << "the kernel does not refuse hard links to others' files here";
  korvane::Driver d;
  Options().renameNoReplace = false;
  const std::string path = d.SavePath();
  writeFile(path, "junk");
  const struct stat before = lstatOf(path);
  ASSERT_EQ(::chown(d.Dir().c_str(), 65534, 65534), 0);
  ChildRun r = inChild([&] {
    if (!dropToNobody()) return std::string("not nobody");
    ::testing::internal::CaptureStdout();
    d.Start();
    std::string out = ::testing::internal::GetCapturedStdout();
    // What it read, then where it went; a new galaxy's lines follow.
    out = out.substr(0, out.find('\n', out.find('\n') + 1) + 1);
    if (auto err = Save(path, d.game())) out += err.Text();
    return out;
  }, 30);
  EXPECT_TRUE(r.ok) << r.status;
  EXPECT_EQ(r.text, path + " line 1: the header has no \"autoN\", \"turn\" or \"player\", read as 0\n" + path +
                        " cannot be played (no player): moved to " + path + ".bad, starting a new game\n");
  EXPECT_EQ(lstatOf(path + ".bad").st_ino, before.st_ino);
  EXPECT_EQ(readFile(path + ".bad"), "junk");
  EXPECT_TRUE(Load(path).game) << "the new game is saved";
}

TEST(Folder, AStaleTmpIsReplacedNeverWrittenInto) {
  // A link left there: what it names is not touched.
  {
    korvane::Driver d;
    const std::string path = d.SavePath(), other = d.Dir() + "/other";
    writeFile(other, "someone's file");
    ASSERT_EQ(::symlink(other.c_str(), (path + ".tmp").c_str()), 0);
    ASSERT_FALSE(Save(path, *smallGame(1)));
    EXPECT_EQ(readFile(other), "someone's file");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
    EXPECT_FALSE(fs::exists(fs::symlink_status(path + ".tmp")));
  }
  // A read-only save, and the read-only .tmp a crash left of it.
  korvane::Driver d;
  const std::string path = d.SavePath();
  writeFile(path, "old");
  writeFile(path + ".tmp", "half a save");
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  ASSERT_EQ(::chmod((path + ".tmp").c_str(), 0444), 0);
  EXPECT_TRUE(asNobody(d.Dir(), [&] { return !Save(path, *smallGame(4)); }));
  EXPECT_EQ(readFile(path), serialize(*smallGame(4)));
  EXPECT_EQ(modeOf(path), 0444u);
  EXPECT_FALSE(fs::exists(path + ".tmp"));
}

}  // namespace
}  // namespace flow
