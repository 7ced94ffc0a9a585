/*
 * Tests that open a real window through RunAndCapture. It runs a given number of frames with a
 * tick receiving the view's width and height, and returns the last frame's pixels, size and error
 * text. GLFW and GL calls made from the tick are passed to mt::Call or mt::CallValue. Further
 * tests cover fatal signals in a death-test child, exit statuses from lorrik::Run, and starting
 * the built korvane program without a display.
 */
#include <GLFW/glfw3.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "lorrik/capture.h"
#include "lorrik/dorvat/files.h"
#include "lorrik/engine.h"
#include "platform/mainthread.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace mt = platform::mainthread;

extern "C" {
// GLFW's native access, declared here to keep X11 headers out.
void* glfwGetX11Display(void);
unsigned long glfwGetX11Window(GLFWwindow* window);
}

namespace {

// Reaches the window through the engine that Single returns during a run.
GLFWwindow* window() { return lorrik::Single()->gfx->window; }

// The window's title as the X server holds it.
std::string x11Title(GLFWwindow* w) {
  // libX11 is opened at run time and its functions are looked up by name, so no X11 headers or
  // link are needed. Without the library the title is the marker text, and a failed fetch leaves
  // it empty.
  void* x11 = dlopen("libX11.so.6", RTLD_NOW);
  if (x11 == nullptr) return "<no libX11>";
  using FetchName = int (*)(void*, unsigned long, char**);
  using Free = int (*)(void*);
  auto fetch = reinterpret_cast<FetchName>(dlsym(x11, "XFetchName"));
  auto xfree = reinterpret_cast<Free>(dlsym(x11, "XFree"));
  std::string title;
  char* name = nullptr;
  // XFetchName returns nonzero on success and allocates the name, which XFree then releases.
  if (fetch != nullptr && fetch(glfwGetX11Display(), glfwGetX11Window(w), &name) != 0 && name != nullptr) {
    title = name;
    xfree(name);
  }
  dlclose(x11);
  return title;
}

struct Pixel {
  int r, g, b;
};
Pixel at(const lorrik::Capture& c, int x, int y) {
  // RGBA holds W pixels per row at four bytes each. For example, (384, 384) in a 768-wide capture
  // starts at (384*768 + 384)*4 = 1181184.
  size_t i = (size_t(y) * size_t(c.W) + size_t(x)) * 4;
  return {c.RGBA[i], c.RGBA[i + 1], c.RGBA[i + 2]};
}

}  // namespace

TEST(Window, EmptyFrameIsBlackCaptionIsLorrikShaderBuilds) {
  std::string title;
  std::string shaderErr = "not run";
  double w = 0, h = 0;
  auto c = lorrik::RunAndCapture(
      3,
      [&](double vw, double vh) {
        w = vw, h = vh;
        // The title and the shader check each run once, on the first frame where they are still
        // unset.
        if (title.empty()) title = mt::CallValue([] { return x11Title(window()); });
        if (shaderErr == "not run") {
          mt::Call([&] {
            lorrik::ZGfx z;
            shaderErr = z.Init().Text();
          });
        }
      },
      "");
  ASSERT_EQ(c.Err, "");
  EXPECT_EQ(title, "Lorrik");
  EXPECT_EQ(shaderErr, "");
  // A 768-pixel window fits the 256-unit view exactly, and an empty frame must leave every pixel
  // black.
  EXPECT_EQ(w, 256);
  EXPECT_EQ(h, 256);
  ASSERT_EQ(c.W, 768);
  ASSERT_EQ(c.H, 768);
  int lit = 0;
  for (size_t i = 0; i < c.RGBA.size(); i += 4) lit += (c.RGBA[i] | c.RGBA[i + 1] | c.RGBA[i + 2]) != 0;
  EXPECT_EQ(lit, 0);
}

TEST(Window, CrossingGlowsTakeTheBrighterChannel) {
  auto c = lorrik::RunAndCapture(
      2,
      [](double, double) {
        lorrik::Line(0xff0000, -100, 0, 100, 0);
        lorrik::Line(0x0000ff, 0, -100, 0, 100);
      },
      "lorrik_glow_cross.png");
  ASSERT_EQ(c.Err, "");
  ASSERT_EQ(c.W, 768);
  // View units to pixels: 3 pixels a unit, origin at the centre.
  Pixel cross = at(c, 384, 384);
  EXPECT_GE(cross.r, 250);
  EXPECT_LE(cross.g, 5);
  EXPECT_GE(cross.b, 250);
  Pixel red = at(c, 384 + 150, 384);
  EXPECT_GE(red.r, 250);
  EXPECT_LE(red.b, 5);
  Pixel blue = at(c, 384, 384 - 150);
  EXPECT_GE(blue.b, 250);
  EXPECT_LE(blue.r, 5);
  Pixel far = at(c, 100, 100);
  EXPECT_EQ(far.r + far.g + far.b, 0);
}

TEST(Window, NearerTriangleHidesADepthTestedLine) {
  auto c = lorrik::RunAndCapture(
      2,
      [](double, double) {
        // The line lies at z 0, and the triangle at z 10 spans x 20 to 120. The depth test must
        // therefore hide x 50 while x -50 shows.
        lorrik::ZLine(0xff0000, -100, 0, 0, 100, 0, 0, 1);
        lorrik::ZTri(20, -50, 10, 120, -50, 10, 20, 90, 10, 2);  // in front of the right part
      },
      "");
  ASSERT_EQ(c.Err, "");
  EXPECT_GE(at(c, 384 - 150, 384).r, 250);  // x -50: seen
  EXPECT_EQ(at(c, 384 + 150, 384).r, 0);    // x 50: behind the triangle
}

TEST(Window, ResizeRefitsTheView) {
  int frame = 0;
  double w = 0, h = 0;
  lorrik::dorvat::Rect view;
  auto c = lorrik::RunAndCapture(
      12,
      [&](double vw, double vh) {
        // The size change is requested once, at frame 2, and the capture comes from frame 12.
        if (++frame == 2) mt::Call([] { glfwSetWindowSize(window(), 300, 900); });
        w = vw, h = vh;
        view = lorrik::Single()->gfx->View;
      },
      "");
  ASSERT_EQ(c.Err, "");
  EXPECT_EQ(c.W, 300);
  EXPECT_EQ(c.H, 900);
  EXPECT_EQ(w, 256);
  EXPECT_EQ(h, 768);
  EXPECT_EQ(view, (lorrik::dorvat::Rect{-128, -384, 256, 768}));
}

TEST(Window, FullScreenTwiceRestoresTheWindow) {
  int frame = 0;
  lorrik::dorvat::Rect full;
  auto c = lorrik::RunAndCapture(
      16,
      [&](double, double) {
        auto& g = *lorrik::Single()->gfx;
        frame++;
        // Full screen goes on at frame 2 and off at frame 8. Frame 7 records the full-screen
        // frame, and the final capture must be the 768x768 window again.
        if (frame == 2 || frame == 8) g.Fullscreen = !g.Fullscreen;
        if (frame == 7) full = g.Frame;
      },
      "");
  ASSERT_EQ(c.Err, "");
  EXPECT_EQ(full, (lorrik::dorvat::Rect{0, 0, 1280, 1024}));
  EXPECT_EQ(c.W, 768);
  EXPECT_EQ(c.H, 768);
}

TEST(Window, BrokenShaderSkipsDrawing) {
  std::string err;
  bool ready = true;
  size_t left = 1;
  auto c = lorrik::RunAndCapture(
      2,
      [&](double, double) {
        lorrik::Line(0xffffff, -100, 0, 100, 0);
        if (!err.empty()) return;
        // A second renderer whose ZGfx got a vertex shader that cannot compile. This runs only on
        // the first frame, since err is set afterwards. draw must leave no vertex data behind, and
        // the ZGfx is destroyed through mt::Call.
        lorrik::Renderer r;
        r.hwzbuf = std::make_unique<lorrik::ZGfx>();
        mt::Call([&] { err = r.hwzbuf->Init("#version 330 core\nnot a shader", lorrik::fragmentShader33).Text(); });
        ready = r.hwzbuf->Ready();
        r.instructions = lorrik::Instructions();
        r.draw(*lorrik::Single()->gfx);  // must not touch the missing shader
        left = r.hwzbuf->data.size();
        mt::Call([&] { r.hwzbuf.reset(); });
      },
      "");
  ASSERT_EQ(c.Err, "");
  EXPECT_EQ(err.rfind("failed to create shader: vertex shader: ", 0), 0u) << err;
  EXPECT_FALSE(ready);
  EXPECT_EQ(left, 0u);
}

// A "lines" file that does not load is reported once and the built-in
// lines.png draws in its place; with no texture at all nothing is drawn.
TEST(Window, LinesThatFailToLoadGiveWayToTheBuiltInTexture) {
  std::string wide;  // wider than any GL allows
  // Encodes a 40000x8 all-white PNG into a string through stb's write callback.
  stbi_write_png_to_func(
      [](void* ctx, void* data, int n) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), n); },
      &wide, 40000, 8, 4, std::vector<uint8_t>(40000 * 8 * 4, 255).data(), 40000 * 4);
  // cut keeps only the first 2000 bytes of the built-in lines.png, so decoding it fails with the
  // decoder's own message.
  const std::string empty, cut(lorrik::dorvat::sysFile("lines.png").substr(0, 2000));
  const std::string decoding = "failed to load image: error decoding: lines: ";
  struct Case {
    const char* name;
    const std::string* file;  // what "lines" holds; null: there is no file
    bool builtIn;             // the built-in set opens
    // The start of each line on standard error ("<limit>": the GL limit).
    std::vector<std::string> printed;
    bool lit;
  } cases[] = {
      {"no file anywhere", nullptr, false,
       {"failed to load image: error opening: lines: file does not exist",
        "failed to load image: error opening: lines.png: file does not exist"},
       false},
      {"0-byte lines", &empty, true, {decoding + "unknown image format"}, true},
      {"cut PNG lines", &cut, true, {decoding}, true},  // then the decoder's words
      {"40000x8 lines", &wide, true, {decoding + "image 40000x8 exceeds the texture limit <limit>"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int frame = 0, limit = 0;
    testing::internal::CaptureStderr();
    auto cap = lorrik::RunAndCapture(
        3,
        [&](double, double) {
          if (++frame == 1) {  // before the first paint loads the texture
            limit = lorrik::Single()->gfx->maxTexture;
            // Open is replaced on the first frame, before the texture is loaded. lines comes from
            // the case's string, and other names come from the built-in set only when builtIn is
            // set. Anything else fails with an error text.
            lorrik::Single()->gfx->Open = [&](const std::string& name,
                                              std::string& err) -> std::unique_ptr<std::istream> {
              if (c.file != nullptr && name == "lines") return std::make_unique<std::istringstream>(*c.file);
              if (c.builtIn) {
                if (auto s = lorrik::dorvat::sysOpen(name)) return s;
              }
              err = "no files here";
              return nullptr;
            };
          }
          lorrik::Line(0xffffff, -100, 0, 100, 0);
        },
        "");
    std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(cap.Err, "");
    ASSERT_GT(limit, 0);
    // Each once, though three frames asked.
    std::vector<std::string> lines;
    // Splits stderr on newlines. A trailing newline adds no empty line, and empty output gives no
    // lines at all.
    for (size_t b = 0, e; b < err.size(); b = e + 1) {
      e = err.find('\n', b);
      if (e == std::string::npos) e = err.size();
      lines.push_back(err.substr(b, e - b));
    }
    ASSERT_EQ(lines.size(), c.printed.size()) << err;
    for (size_t i = 0; i < lines.size(); i++) {
      std::string want = c.printed[i];
      if (auto at = want.find("<limit>"); at != std::string::npos) want.replace(at, 7, std::to_string(limit));
      EXPECT_EQ(lines[i].substr(0, want.size()), want);
      // For the cut file only the start is compared, since the decoder's words follow it.
      if (c.file != &cut) {
        EXPECT_EQ(lines[i], want);
      }
    }
    ASSERT_EQ(cap.W, 768);
    if (c.lit) {
      // 240 pixels right is 80 units along the line, and 60 pixels up is 20 units off it.
      EXPECT_GE(at(cap, 384, 384).r, 250);  // the core, as the built-in texture draws it
      EXPECT_GE(at(cap, 384 + 240, 384).r, 250);
      EXPECT_EQ(at(cap, 384, 384 - 60).r, 0);  // 20 units off the line: dark
    } else {
      int lit = 0;
      for (size_t i = 0; i < cap.RGBA.size(); i += 4) lit += (cap.RGBA[i] | cap.RGBA[i + 1] | cap.RGBA[i + 2]) != 0;
      EXPECT_EQ(lit, 0);
    }
  }
}

TEST(Window, FaultInTheTickEndsTheRun) {
  auto c = lorrik::RunAndCapture(5, [](double, double) { throw std::runtime_error("boom"); }, "");
  // The tick's exception reaches Err wrapped in the run prefix and "panic in Run", followed by the
  // stack.
  const std::string prefix = "error during Dorvat.Run(Lorrik): panic in Run: boom: ";
  EXPECT_EQ(c.Err.substr(0, prefix.size()), prefix) << c.Err;
}

// Each call holds a 512-byte volatile array and adds frame[0] after the recursive call, so the
// recursion stays real and the stack grows until it overflows.
[[gnu::noinline]] int overflow(int depth) {
  volatile char frame[512];
  frame[0] = static_cast<char>(depth);
  if (depth > (1 << 30)) return 0;  // never reached: the stack ends first
  return overflow(depth + 1) + frame[0];
}

// A fatal signal ends the run like a caught fault, with status 1, on either
// thread, a stack overflow included.
TEST(WindowDeathTest, FatalSignalPrintsThePanicAndTheStack) {
  // With the threadsafe style, gtest re-executes the test binary for each death test instead of
  // forking the current process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    const char* name;
    std::function<void()> act;
    const char* signal;
  } cases[] = {
      {"SIGSEGV in the tick", [] { pthread_kill(pthread_self(), SIGSEGV); }, "SIGSEGV"},
      {"SIGBUS in the tick", [] { pthread_kill(pthread_self(), SIGBUS); }, "SIGBUS"},
      {"SIGFPE in the tick", [] { pthread_kill(pthread_self(), SIGFPE); }, "SIGFPE"},
      {"SIGILL in the tick", [] { pthread_kill(pthread_self(), SIGILL); }, "SIGILL"},
      {"abort in the tick", [] { std::abort(); }, "SIGABRT"},
      {"SIGSEGV on the main thread", [] { mt::Call([] { pthread_kill(pthread_self(), SIGSEGV); }); }, "SIGSEGV"},
      {"stack overflow in the tick", [] { overflow(0); }, "SIGSEGV"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The stack follows: at least one frame of backtrace_symbols_fd's form.
    const std::string want = std::string("^error during Dorvat\\.Run\\(Lorrik\\): panic in Run: ") + c.signal +
                             ": [^\n]*\\[0x[0-9a-f]+\\]\n";
    EXPECT_EXIT(
        {
          lorrik::Init();
          int frame = 0;
          lorrik::Run(
              [&](double, double) {
                if (++frame == 2) c.act();
              },
              [](lorrik::Event*) {});
          std::exit(0);
        },
        testing::ExitedWithCode(1), want);
  }
}

TEST(Window, ExitStatusAfterCloseQuitAndFault) {
  struct Case {
    const char* name;
    int at;  // the frame that acts
    std::function<void()> act;
    int status;
    std::string printed;  // standard error, or its start for a fault
  };
  auto push = [](int type, std::string data, int mods) {
    lorrik::dorvat::Event e;
    e.Type = type;
    e.Data = std::move(data);
    e.N = mods;
    // Queues a platform event on the engine's gfx as if a callback had produced it, so the next
    // Poll returns it.
    lorrik::Single()->gfx->queue.Push(std::move(e));
  };
  const Case cases[] = {
      {"close button", 3, [&] { push(lorrik::dorvat::kCloseRequest, "", 0); }, 0, ""},
      {"Ctrl+Q", 3, [&] { push(lorrik::dorvat::kKeyPress, "Q", 0x2); }, 0,
       "error during Dorvat.Run(Lorrik): quit\n"},
      {"fault", 2, [] { throw std::runtime_error("boom"); }, 1,
       "error during Dorvat.Run(Lorrik): panic in Run: boom: "},
  };
  for (const auto& c : cases) {
    auto previous = lorrik::Single();
    lorrik::Init();
    int frame = 0;
    testing::internal::CaptureStderr();
    int status = lorrik::Run(
        [&](double, double) {
          if (++frame == c.at) c.act();
          // Ends a case that fails to stop within 600 frames instead of letting it hang.
          if (frame > 600) throw std::runtime_error("still running");
        },
        [](lorrik::Event*) {});
    std::string err = testing::internal::GetCapturedStderr();
    lorrik::SetSingle(previous);
    EXPECT_EQ(status, c.status) << c.name;
    EXPECT_EQ(err.substr(0, c.printed.size()), c.printed) << c.name;
    // Clean ends must match stderr in full, while a fault only has to match its start, since the
    // stack follows.
    if (c.status == 0) {
      EXPECT_EQ(err, c.printed) << c.name;
    }
  }
}

// In 2>&1 >/dev/null, stderr is joined to the pipe before stdout goes to /dev/null, so only stderr
// is read. With DISPLAY and WAYLAND_DISPLAY unset, start-up must fail with status 1.
TEST(Window, KorvaneWithoutADisplayFailsToStart) {
  // Tests run in the build directory, where the program lies. Start-up
  // prints the galaxy's generation on stdout first: read stderr alone.
  FILE* p = popen("env -u DISPLAY -u WAYLAND_DISPLAY ./korvane 2>&1 >/dev/null", "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[256];
  while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  int status = pclose(p);
  const std::string prefix = "error in gfx.Init: failed to initialize glfw: ";
  EXPECT_EQ(out.substr(0, prefix.size()), prefix) << out;
  EXPECT_GT(out.size(), prefix.size() + 2) << out;  // the windowing library's own text follows
  // pclose returns a wait status; WIFEXITED rules out death by a signal before the exit code is
  // read.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
}
