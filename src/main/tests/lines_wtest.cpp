// The game binary as a player starts it, in a folder holding a file named
// "lines" that is no image: the failure is printed once and the game is
// still drawn, with the built-in glow texture.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

#include "lorrik/dorvat/files.h"
#include "main/tests/child.h"

// Last: its macros (None, Status, ...) would clash with the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace korvane::testing {
namespace {

namespace fs = std::filesystem;

int ignoreXError(Display*, XErrorEvent*) { return 0; }

// Pixels of the window that are not black, as the X server holds them; -1
// while it cannot be read.
long litPixels(Display* d, ::Window w) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable) return -1;
  XImage* img = XGetImage(d, w, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
  if (img == nullptr) return -1;
  long lit = 0;
  for (int y = 0; y < a.height; y++)
    for (int x = 0; x < a.width; x++) lit += (XGetPixel(img, x, y) & 0xffffff) != 0;
  XDestroyImage(img);
  return lit;
}

TEST(Lines, AFileThatIsNoImageLeavesTheGameDrawn) {
  const std::string png(lorrik::dorvat::sysFile("lines.png"));
  ASSERT_GT(png.size(), 2000u);
  struct Case {
    const char* name;
    std::string bytes;
    const char* cause;  // the decoder's words, or its start
  } cases[] = {
      {"0 bytes", "", "unknown image format"},
      {"a PNG cut short", png.substr(0, 2000), ""},
  };
  Display* d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr) << "no X server";
  XSetErrorHandler(ignoreXError);  // a window that goes away is no reason to end the test
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string tmpl = (fs::temp_directory_path() / "korvane-lines-XXXXXX").string();
    ASSERT_TRUE(::mkdtemp(tmpl.data()));
    const fs::path root = tmpl;
    fs::create_directory(root / "game");
    std::ofstream(root / "game" / "lines", std::ios::binary) << c.bytes;
    {
      const std::string errPath = (root / "stderr").string();
      Child game((root / "game").string(), {.setup = [errPath] {
                   int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                   if (err < 0) ::_exit(127);
                   ::dup2(err, 2);
                 }});
      const unsigned long w = std::strtoul(game.Window(30).c_str(), nullptr, 10);
      ASSERT_NE(w, 0u) << "the game's window did not open";
      // The first painted frame is lit: read until one is, with time to
      // spare on a busy machine, for the window holds black until then.
      long lit = -1;
      auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      while (lit <= 0 && std::chrono::steady_clock::now() < end) {
        lit = litPixels(d, w);
        if (lit <= 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      EXPECT_GT(lit, 2000) << "the window stayed black";
      // Frames go on after the failure: later ones are lit too.
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      EXPECT_GT(litPixels(d, w), 2000);
    }
    std::ifstream f(root / "stderr");
    std::string err((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    const std::string want = std::string("failed to load image: error decoding: lines: ") + c.cause;
    EXPECT_EQ(err.substr(0, want.size()), want) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "printed once: " << err;
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  XCloseDisplay(d);
}

}  // namespace
}  // namespace korvane::testing
