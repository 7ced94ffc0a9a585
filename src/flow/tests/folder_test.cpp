// What the save meets in its folder: files of every kind where the save
// should be, damaged saves moved aside without replacing anything, and the
// save's permissions kept.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "flow/save.h"
#include "flow/tests/files.h"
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

// Runs `body` in a child as nobody when this is root, who writes anywhere;
// true when it returned true.
bool asNobody(const std::string& dir, const std::function<bool()>& body) {
  if (::getuid() == 0 && ::chown(dir.c_str(), 65534, 65534) != 0) return false;
  pid_t pid = ::fork();
  if (pid == 0) {
    if (::getuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
      ::_exit(5);
    ::_exit(body() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

models::GameP smallGame(int64_t turn) {
  auto g = models::NewGame();
  g->Turn = turn;
  g->Items[1] = std::make_shared<models::Item>(models::Item{.N = 1, .Name = "port"});
  return g;
}

TEST(Folder, OnlyARegularFileWithinTheBoundIsASave) {
  const auto cases = testfiles::NoSaveFiles();
  // An open that waits for the FIFO's writer ends the program rather than
  // hang it.
  struct Alarm {
    Alarm() { ::alarm(120); }
    ~Alarm() { ::alarm(0); }
  } alarm;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    korvane::Driver d;
    const std::string path = d.SavePath();
    ASSERT_TRUE(c.make(path));
    Loaded l = Load(path);
    EXPECT_FALSE(l.game);
    EXPECT_FALSE(l.missing);
    EXPECT_EQ(l.err.Text(), "load: " + path + ": " + c.why);

    // Start-up moves the very thing aside, as it does a damaged save.
    const struct stat before = lstatOf(path);
    ::testing::internal::CaptureStdout();
    d.Start();
    const std::string out = ::testing::internal::GetCapturedStdout();
    // Its first line; generation's progress follows.
    EXPECT_EQ(out.substr(0, out.find('\n') + 1), path + " cannot be played (load: " + path + ": " + c.why + "): moved to " + path +
                       ".bad, starting a new game\n");
    const struct stat after = lstatOf(path + ".bad");
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_FALSE(fs::exists(fs::symlink_status(path)));
    EXPECT_TRUE(d.game().PlayerItem());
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
  pid_t pid = ::fork();
  if (pid == 0) {
    struct rlimit r{1 << 30, 1 << 30};
    ::setrlimit(RLIMIT_AS, &r);
    Loaded l = Load("/proc/self/pagemap");
    ::_exit(!l.game && l.err.Text().find("larger than") != std::string::npos ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST(Folder, MovingAsideNeverReplacesAnything) {
  struct Kind {
    const char* name;
    std::function<bool(const std::string& path)> make;
  };
  const Kind kinds[] = {
      {"a file", [](const std::string& p) { writeFile(p, "junk"); return true; }},
      {"a FIFO", [](const std::string& p) { return ::mkfifo(p.c_str(), 0644) == 0; }},
      {"a link", [](const std::string& p) { return ::symlink("/dev/zero", p.c_str()) == 0; }},
      {"a folder", [](const std::string& p) { return ::mkdir(p.c_str(), 0755) == 0; }},
  };
  for (bool noReplace : {true, false}) {
    for (const auto& k : kinds) {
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
// program races for ".bad" against each move. A check before a plain
// rename loses within a few rounds.
TEST(Folder, MovingAsideRacesNothingAway) {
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
  // Through a link, the file it names.
  korvane::Driver d;
  const std::string path = d.SavePath(), target = d.Dir() + "/kept.tsv";
  writeFile(target, "old");
  ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
  ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0);
  ASSERT_FALSE(Save(path, *smallGame(3)));
  EXPECT_EQ(modeOf(path), 0600u);
  EXPECT_EQ(readFile(path), serialize(*smallGame(3)));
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
