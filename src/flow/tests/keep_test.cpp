// flow::Keep on its own: where the copy of a save goes, what it serves
// instead, and what it never touches.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "flow/save.h"
#include "flow/tests/files.h"
#include "flow/tests/forked.h"
#include "main/driver.h"

namespace flow {
namespace {

namespace fs = std::filesystem;
using testfiles::readFile;
using testfiles::writeFile;
using Files = std::map<std::string, std::string>;

// What lies at each name in the folder: a file's bytes, "-> target" for a
// link, or what else it is. A link is never followed, a FIFO never blocks.
Files listing(const std::string& dir) {
  Files out;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string path = e.path().string();
    struct stat st{};
    if (::lstat(path.c_str(), &st) != 0) continue;
    std::string what;
    if (S_ISLNK(st.st_mode)) {
      char buf[4096];
      const ssize_t n = ::readlink(path.c_str(), buf, sizeof buf);
      what = "-> " + (n > 0 ? std::string(buf, size_t(n)) : std::string("?"));
    } else {
      what = readFile(path);
    }
    out[e.path().filename().string()] = what;
  }
  return out;
}

struct Kept {
  bool ended = false;  // false: the alarm ended it, or it crashed
  std::string name, err;
};

// Keep in a child that an alarm ends after 10 s: a FIFO opened for reading
// without a writer would block the tests for ever. `setup` runs in the
// child first.
Kept keepInChild(const std::string& path, const std::string& bytes, const std::function<void()>& setup = {}) {
  Kept k;
  const testforked::Forked f = testforked::RunForked([&] {
    ::alarm(10);
    if (setup) setup();
    platform::errors::Error err;
    std::string text = Keep(path, bytes, &err) + '\n';
    if (err) text += err.Text();
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() ? 0 : 1;
  });
  const std::string& text = f.out;
  k.ended = f.ok();
  const size_t nl = text.find('\n');
  if (k.ended && nl != std::string::npos) {
    k.name = text.substr(0, nl);
    k.err = text.substr(nl + 1);
  }
  return k;
}

// The ways a folder lets the copy take its name.
struct Way {
  const char* name;
  bool renameNoReplace, hardLinks;
};
constexpr Way kWays[] = {
    {"rename-no-replace", true, true},
    {"a hard link", false, true},
    {"neither: written in place", false, false},
};

// The mask of new files, for one test.
struct Umask {
  explicit Umask(mode_t m) : old(::umask(m)) {}
  ~Umask() { ::umask(old); }
  mode_t old;
};

mode_t modeOf(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// A save as the game writes them, short enough to show in a failure.
std::string saveBytes() {
  std::string s = "autoN;6;turn;12;player;2";
  for (int n = 1; n <= 6; n++) s += "\n" + std::to_string(n) + "\t0\tstar " + std::to_string(n * 37) + "\t0\t0";
  return s;
}

// A folder's kept names as a walk finds them: the copy goes to the first free
// one, a copy of these bytes before it serves, and nothing found there is
// replaced, followed or written into. Each way a folder may offer.
TEST(Keep, TakesTheFirstFreeNameAndNothingThere) {
  const std::string bytes = saveBytes();
  std::string sameLength = bytes;
  sameLength[bytes.size() / 2] ^= 1;
  struct Case {
    const char* name;
    std::function<void(const std::string& path, const std::string& dir)> make;
    const char* want;        // the name returned
    bool made;               // a new copy there, else one found
    bool tempStays = false;  // what is at .keeping cannot be removed
  };
  const Case cases[] = {
      {"a free name", [](auto&, auto&) {}, ".kept", true},
      {"a taken name", [](auto& p, auto&) { writeFile(p + ".kept", "an older edit"); }, ".kept.1", true},
      // Its target holds these very bytes: a link is no copy of them.
      {"a link at .kept",
       [&](auto& p, auto& dir) {
         writeFile(dir + "/elsewhere", bytes);
         ASSERT_EQ(::symlink((dir + "/elsewhere").c_str(), (p + ".kept").c_str()), 0);
       },
       ".kept.1", true},
      {"a link to nothing at .kept",
       [](auto& p, auto& dir) { ASSERT_EQ(::symlink((dir + "/nothing").c_str(), (p + ".kept").c_str()), 0); },
       ".kept.1", true},
      {"a folder at .kept", [](auto& p, auto&) { ASSERT_EQ(::mkdir((p + ".kept").c_str(), 0755), 0); }, ".kept.1",
       true},
      {"a FIFO at .kept", [](auto& p, auto&) { ASSERT_EQ(::mkfifo((p + ".kept").c_str(), 0644), 0); }, ".kept.1",
       true},
      {"the same bytes already kept", [&](auto& p, auto&) { writeFile(p + ".kept", bytes); }, ".kept", false},
      {"the same bytes kept after an older edit",
       [&](auto& p, auto&) {
         writeFile(p + ".kept", "an older edit");
         writeFile(p + ".kept.1", bytes);
       },
       ".kept.1", false},
      {"other bytes of the same length", [&](auto& p, auto&) { writeFile(p + ".kept", sameLength); }, ".kept.1",
       true},
      // What a kill left at the temporary name is removed, never written
      // into.
      {"a link left at .keeping",
       [](auto& p, auto& dir) {
         writeFile(dir + "/theirs", "someone's file");
         ASSERT_EQ(::symlink((dir + "/theirs").c_str(), (p + ".keeping").c_str()), 0);
       },
       ".kept", true},
      {"a read-only half copy left at .keeping",
       [&](auto& p, auto&) {
         writeFile(p + ".keeping", bytes.substr(0, 100));
         ASSERT_EQ(::chmod((p + ".keeping").c_str(), 0444), 0);
       },
       ".kept", true},
      // Nowhere to write aside: the copy is written in place.
      {"a folder at .keeping", [](auto& p, auto&) { ASSERT_EQ(::mkdir((p + ".keeping").c_str(), 0755), 0); },
       ".kept", true, true},
  };
  const Umask mask(022);
  for (const Way& way : kWays) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", " + way.name);
      korvane::Driver d(1, /*flush=*/true);
      Options().renameNoReplace = way.renameNoReplace;
      Options().hardLinks = way.hardLinks;
      const std::string path = d.SavePath();
      writeFile(path, bytes);
      // Cut by the mask: only a copy set past it has the save's mode.
      ASSERT_EQ(::chmod(path.c_str(), 0664), 0);
      c.make(path, d.Dir());
      if (::testing::Test::HasFatalFailure()) return;
      Files want = listing(d.Dir());
      if (!c.tempStays) want.erase("save.tsv.keeping");
      const Kept k = keepInChild(path, bytes);
      ASSERT_TRUE(k.ended) << "Keep did not return";
      EXPECT_EQ(k.err, "");
      EXPECT_EQ(k.name, path + c.want);
      if (c.made) {
        want["save.tsv" + std::string(c.want)] = bytes;
        EXPECT_EQ(modeOf(path + c.want), 0664u);
      }
      EXPECT_EQ(listing(d.Dir()), want);
    }
  }
}

// A copy that cannot be made leaves nothing of itself: not the temporary,
// not a part under a kept name; and a walk past the bound of names stops
// there.
TEST(Keep, AFailedCopyLeavesNothing) {
  const std::string bytes = saveBytes();
  auto limit = [&] {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlim_t half = bytes.size() / 2;
    struct rlimit r{half, half};
    ::setrlimit(RLIMIT_FSIZE, &r);
  };
  for (const Way& way : kWays) {
    SCOPED_TRACE(way.name);
    korvane::Driver d(1, /*flush=*/true);
    Options().renameNoReplace = way.renameNoReplace;
    Options().hardLinks = way.hardLinks;
    const std::string path = d.SavePath();
    writeFile(path, bytes);
    const Files before = listing(d.Dir());
    // The temporary cannot be written whole.
    Kept k = keepInChild(path, bytes, limit);
    ASSERT_TRUE(k.ended);
    EXPECT_EQ(k.name, "");
    EXPECT_EQ(k.err, "keep: write " + path + ".keeping: File too large");
    EXPECT_EQ(listing(d.Dir()), before);

    // Whole, but then written in place, where it cannot be.
    k = keepInChild(path, bytes, [&] {
      Options().keepStage = [&](const char* stage) {
        if (std::string_view(stage) == "synced") limit();
      };
    });
    ASSERT_TRUE(k.ended);
    if (way.renameNoReplace || way.hardLinks) {
      EXPECT_EQ(k.name, path + ".kept") << "moved, nothing written";
      EXPECT_EQ(k.err, "");
      ASSERT_EQ(::unlink((path + ".kept").c_str()), 0);
    } else {
      EXPECT_EQ(k.name, "");
      EXPECT_EQ(k.err, "keep: write " + path + ".kept: File too large");
    }
    EXPECT_EQ(listing(d.Dir()), before);

    // Three names to walk, all taken by other copies.
    Options().names = 3;
    writeFile(path + ".kept", "one");
    writeFile(path + ".kept.1", "two");
    writeFile(path + ".kept.2", "three");
    const Files taken = listing(d.Dir());
    k = keepInChild(path, bytes);
    ASSERT_TRUE(k.ended);
    EXPECT_EQ(k.name, "");
    EXPECT_EQ(k.err, "keep: no free name for " + path + ".kept");
    EXPECT_EQ(listing(d.Dir()), taken);
  }
}

// A kept name another program takes while the copy is written is not
// replaced, nor written into: the copy goes to the next. Taken just before
// the call that gives the copy its name, after the walk found it free.
TEST(Keep, ANameTakenMeanwhileIsNotReplaced) {
  const std::string bytes = saveBytes();
  for (const Way& way : kWays) {
    SCOPED_TRACE(way.name);
    korvane::Driver d(1, /*flush=*/true);
    Options().renameNoReplace = way.renameNoReplace;
    Options().hardLinks = way.hardLinks;
    const std::string path = d.SavePath(), kept = path + ".kept";
    writeFile(path, bytes);
    Options().keepStage = [&](const char* stage) {
      if (std::string_view(stage) == "moving" && !fs::exists(fs::symlink_status(kept))) writeFile(kept, "theirs");
    };
    const Kept k = keepInChild(path, bytes);
    ASSERT_TRUE(k.ended);
    EXPECT_EQ(k.err, "");
    EXPECT_EQ(k.name, kept + ".1");
    EXPECT_EQ(listing(d.Dir()), (Files{{"save.tsv", bytes}, {"save.tsv.kept", "theirs"}, {"save.tsv.kept.1", bytes}}));
  }
}

}  // namespace
}  // namespace flow
