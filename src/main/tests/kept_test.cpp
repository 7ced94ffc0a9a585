// The copy of a hand-edited save that start-up keeps: its name, its mode,
// what a copy that cannot be made stops, and what a kill left of one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "flow/folderlock.h"
#include "flow/save.h"
#include "flow/tests/files.h"
#include "flow/tests/forked.h"
#include "flow/tests/rows.h"
#include "main/driver.h"
#include "main/main.h"
#include "main/tests/beg.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;
using flow::testfiles::readFile;
using flow::testfiles::writeFile;
using Files = std::map<std::string, std::string>;

// A turn-12 save of a new game (one for the whole run) with the player's
// coins typed as `coins`, which the reading cannot take as written. Called
// with a driver made, not started: starting takes its folder.
std::string editedSave(Driver&, const std::string& coins = "50,000") {
  static const std::pair<std::string, int64_t> saved = [] {
    ::testing::internal::CaptureStdout();
    models::GameP g = NewGame();
    ::testing::internal::GetCapturedStdout();
    g->Turn = 12;
    return std::pair{flow::serialize(*g), g->Player};
  }();
  return flow::testrows::setCell(saved.first, saved.second, 29, coins);
}

// Every save.tsv.kept* and save.tsv.keeping in the folder, and what each
// holds: the label of `known` bytes, or how many other bytes (a save is too
// long to show in a failure).
Files keptFiles(const Driver& d, const std::map<std::string, std::string>& known = {}) {
  Files out;
  for (const auto& [name, bytes] : flow::testfiles::filesIn(d.Dir(), "save.tsv.ke")) {
    auto it = known.find(bytes);
    out[name] = it != known.end() ? it->second : std::to_string(bytes.size()) + " other bytes";
  }
  return out;
}

std::string start(Driver& d) {
  ::testing::internal::CaptureStdout();
  d.Start();
  return ::testing::internal::GetCapturedStdout();
}

// Whether `out` says the save was kept in `at` (what follows the name may
// say more).
bool saysKeptIn(const std::string& out, const std::string& at) {
  const std::string line = flow::SavePath() + ": kept as it was in " + at;
  for (size_t i = out.find(line); i != std::string::npos; i = out.find(line, i + 1)) {
    const size_t end = i + line.size();
    if (end < out.size() && (out[end] == '\n' || out[end] == ';')) return true;
  }
  return false;
}

// An earlier copy of another edit, of the same length, is no copy of this
// one: this edit gets a name of its own, and the older one stays.
TEST(Main, AnEarlierCopyOfTheSameSizeIsNotTakenForThisOne) {
  Driver d(6);
  const std::string older = editedSave(d, "60,000"), edited = editedSave(d);
  ASSERT_EQ(older.size(), edited.size());
  ASSERT_NE(older, edited);
  writeFile(d.SavePath() + ".kept", older);
  writeFile(d.SavePath(), edited);
  const std::string out = start(d);
  EXPECT_TRUE(saysKeptIn(out, flow::SavePath() + ".kept.1")) << out;
  EXPECT_EQ(keptFiles(d, {{older, "the older edit"}, {edited, "the edit"}}),
            (Files{{"save.tsv.kept", "the older edit"}, {"save.tsv.kept.1", "the edit"}}));
}

// The copy is as private as the save it keeps, whatever the mask of new
// files takes away.
TEST(Main, TheKeptCopyHasTheSavesMode) {
  struct Umask {
    mode_t old = ::umask(022);
    ~Umask() { ::umask(old); }
  } mask;
  for (mode_t mode : {0600, 0640, 0664}) {
    char octal[8];
    std::snprintf(octal, sizeof octal, "%04o", unsigned(mode));
    SCOPED_TRACE(octal);
    Driver d(6);
    const std::string edited = editedSave(d);
    writeFile(d.SavePath(), edited);
    ASSERT_EQ(::chmod(d.SavePath().c_str(), mode), 0);
    const std::string out = start(d);
    ASSERT_TRUE(saysKeptIn(out, flow::SavePath() + ".kept")) << out;
    struct stat st{};
    ASSERT_EQ(::stat((d.SavePath() + ".kept").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode);
  }
}

// A file-size limit below the edited save's size but not below the game's
// own save: the copy cannot be written, and so the turn, which could be,
// is not saved over the edit. Nothing of the copy is left. Played in a
// child, which the limit would follow.
TEST(Main, ACopyThatCannotBeWrittenBlocksASaveThatWouldSucceed) {
  Driver d(6);
  // A row the reading leaves out makes the edit larger than any save of it.
  const std::string edited = editedSave(d) + "\n0\t0\t" + std::string(3000, 'j');
  const rlim_t limit = edited.size() - 1500;
  writeFile(d.SavePath(), edited);
  const flow::testforked::Forked f = flow::testforked::RunForked([&] {
    // As the game binary sets it: a write past the limit fails, no signal.
    ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit r{limit, limit};
    if (::setrlimit(RLIMIT_FSIZE, &r) != 0) return 125;
    d.Start();
    testing::begTurn(d);
    // The turn was played, and its save fits under the limit.
    return d.game().Turn != 13 ? 3 : flow::serialize(d.game()).size() > limit ? 4 : 0;
  });
  const std::string& printed = f.out;
  ASSERT_TRUE(f.ok()) << "status " << f.status << ", printed:\n" << printed;
  const std::string path = flow::SavePath();
  EXPECT_NE(printed.find(path + " cannot be kept as it was (keep: write " + path + ".keeping: File too large)"),
            std::string::npos)
      << printed;
  EXPECT_TRUE(d.SaveBytes() == edited) << "the turn was saved over the edit";
  EXPECT_EQ(keptFiles(d), Files{}) << "a part of the copy was left";
}

// What a kill left of a copy being made, at save.tsv.keeping, is removed by
// a start and by F5 of the copy of the game that holds the folder; a second
// copy, whose first may be making one, leaves it.
TEST(Main, ACopyCutShortIsClearedByTheCopyThatHoldsTheFolder) {
  Driver d(6);
  const std::string edited = editedSave(d);
  const std::string keeping = d.SavePath() + ".keeping";
  writeFile(d.SavePath(), edited);
  writeFile(d.SavePath() + ".kept", edited);
  // Half of a copy; then what a kill between the link and the removal of
  // the old name leaves: the kept copy under both names.
  writeFile(keeping, edited.substr(0, edited.size() / 2));
  start(d);
  EXPECT_EQ(keptFiles(d, {{edited, "the edit"}}), (Files{{"save.tsv.kept", "the edit"}}));
  ASSERT_EQ(::link((d.SavePath() + ".kept").c_str(), keeping.c_str()), 0);
  ::testing::internal::CaptureStdout();
  d.Reset();
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(keptFiles(d, {{edited, "the edit"}}), (Files{{"save.tsv.kept", "the edit"}}));

  // A second copy, started and restarted.
  Driver second(7);
  fs::copy_file(d.SavePath(), second.SavePath());
  auto first = std::make_unique<flow::FolderLock>();
  ASSERT_EQ(first->Take(second.Dir()), flow::FolderLock::kTaken);
  const std::string half = edited.substr(0, edited.size() / 2);
  writeFile(second.SavePath() + ".keeping", half);
  start(second);
  EXPECT_TRUE(readFile(second.SavePath() + ".keeping") == half) << "removed by the second copy's start";
  ::testing::internal::CaptureStdout();
  second.Reset();
  ::testing::internal::GetCapturedStdout();
  EXPECT_TRUE(readFile(second.SavePath() + ".keeping") == half) << "removed by the second copy's F5";
  // The first has gone: the folder is this one's now.
  first.reset();
  ::testing::internal::CaptureStdout();
  second.Reset();
  ::testing::internal::GetCapturedStdout();
  EXPECT_FALSE(fs::exists(fs::symlink_status(second.SavePath() + ".keeping")));
}

}  // namespace
}  // namespace korvane
