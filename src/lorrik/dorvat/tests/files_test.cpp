/*
 * Tests the file openers and path joining. osOpen serves a built-in file before one of the same
 * name on disk and otherwise reads the disk. fsOpen refuses anything but regular files while still
 * following symlinks, and joinPath combines a directory and a name.
 */
#include "lorrik/dorvat/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace lorrik::dorvat {
namespace {

std::string readAll(std::istream& s) { return {std::istreambuf_iterator<char>(s), std::istreambuf_iterator<char>()}; }

TEST(Files, BuiltInSetComesBeforeTheFileSystem) {
  // Each test works in a fresh directory under /tmp. This one also changes into it so that
  // relative names resolve there, and returns to the old directory at the end.
  char tmpl[] = "/tmp/korvane-files-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::filesystem::path dir = tmpl, home = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  std::ofstream("lines.png") << "a file of the same name";
  // Longer than one read of the stream.
  std::string disk;
  for (int i = 0; disk.size() < 200000; i++) disk += "from disk " + std::to_string(i) + "\n";
  std::ofstream("other.txt") << disk;
  std::filesystem::create_directory("adir");

  std::string err;
  auto s = osOpen("lines.png", err);
  ASSERT_TRUE(s);
  // The built-in lines.png comes back, not the text file on disk; bytes 1 to 3 of the built-in are
  // the signature letters of a PNG.
  EXPECT_EQ(readAll(*s), std::string(sysFile("lines.png")));
  EXPECT_EQ(sysFile("lines.png").substr(1, 3), "PNG");

  s = osOpen("other.txt", err);
  ASSERT_TRUE(s);
  EXPECT_EQ(readAll(*s), disk);

  // A missing file, a directory and a name lacking the built-in's extension must each fail and
  // leave a message.
  for (const char* missing : {"nothing.png", "adir", "lines"}) {
    err.clear();
    EXPECT_FALSE(osOpen(missing, err)) << missing;
    EXPECT_FALSE(err.empty()) << missing;
  }
  std::filesystem::current_path(home);
  std::filesystem::remove_all(dir);
}

// A device or FIFO named like a texture must neither block the start nor be
// read for ever: a FIFO without a writer blocks an open that waits for one.
TEST(Files, OnlyRegularFilesOpen) {
  char tmpl[] = "/tmp/korvane-files-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::filesystem::path dir = tmpl;
  // Reading /dev/zero would never end and opening the FIFO would block; both must fail with the
  // same wording.
  std::filesystem::create_symlink("/dev/zero", dir / "zero");
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  std::ofstream(dir / "real") << "x";
  std::filesystem::create_symlink(dir / "real", dir / "link");

  for (const char* name : {"zero", "fifo"}) {
    std::string err;
    const std::string path = (dir / name).string();
    EXPECT_FALSE(fsOpen(path, err)) << name;
    EXPECT_EQ(err, "open " + path + ": not a regular file");
  }
  std::string err;
  auto s = fsOpen((dir / "link").string(), err);
  ASSERT_TRUE(s) << err;
  EXPECT_EQ(readAll(*s), "x");
  std::filesystem::remove_all(dir);
}

TEST(Files, JoinPath) {
  struct Case {
    const char *dir, *name, *want;
  } cases[] = {{".", "lines", "lines"}, {"", "a.png", "a.png"}, {"data", "a.png", "data/a.png"},
               {"data/", "a.png", "data/a.png"}, {"/usr/share", "x", "/usr/share/x"}};
  // "." and an empty directory give the name alone, and a trailing slash is not doubled.
  for (auto c : cases) EXPECT_EQ(joinPath(c.dir, c.name), c.want);
}

}  // namespace
}  // namespace lorrik::dorvat
