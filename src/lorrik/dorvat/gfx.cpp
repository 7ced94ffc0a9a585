/*
 * Opens the GLFW window with its GL context and routes each GLFW callback, through the window's
 * user pointer, to a Gfx method that turns it into an Event on the queue. Poll and Flip run GLFW
 * work on the main thread through mt::Call. The caller drains the queue that this work fills. The
 * five rectangles stay linked: Frame and Cursor follow the window's size, Bounds is reset to the
 * whole frame on each Flip, and View is refitted from Coords and Bounds.
 */
#include "lorrik/dorvat/gfx.h"

#include <epoxy/gl.h>
// epoxy first: GLFW must not pull in a GL header of its own.
#include <GLFW/glfw3.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "lorrik/dorvat/keys.h"
#include "platform/mainthread.h"

namespace lorrik::dorvat {

namespace errors = platform::errors;
namespace mt = platform::mainthread;

namespace {

// GLFW's text for the last error on this thread.
errors::Error glfwErr() {
  // The description stays null when no error is pending, hence the fallback text.
  const char* desc = nullptr;
  glfwGetError(&desc);
  return errors::New(desc != nullptr ? desc : "unknown error");
}

// Init stores the Gfx as the user pointer before any callback is set, so this cast finds the
// owning object.
Gfx* self(GLFWwindow* w) { return static_cast<Gfx*>(glfwGetWindowUserPointer(w)); }

// The default opener reads straight from the file system; the message uses the errno left by the
// failed open.
std::unique_ptr<std::istream> openFile(const std::string& name, std::string& err) {
  auto f = std::make_unique<std::ifstream>(name, std::ios::binary);
  if (!f->is_open()) {
    err = "open " + name + ": " + std::strerror(errno);
    return nullptr;
  }
  return f;
}

// Encodes one code point as UTF-8, for example 0xE9 becomes the bytes 0xC3 0xA9.
std::string utf8(unsigned int c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | ((c >> 18) & 0x07));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

}  // namespace

// Coords is centred on the origin, so 800 by 600 gives X = -400 and Y = -300; View starts equal to
// it.
Gfx::Gfx(int width, int height, std::string caption)
    : Frame{0, 0, float(width), float(height)},
      Bounds{0, 0, float(width), float(height)},
      Coords{-float(width) / 2, -float(height) / 2, float(width), float(height)},
      View{Coords},
      Caption(std::move(caption)),
      Paths{"."},
      Open(openFile) {}

std::shared_ptr<Gfx> NewGfx(int width, int height, std::string caption) {
  return std::make_shared<Gfx>(width, height, std::move(caption));
}

void Gfx::CoordsSet(float x, float y, float w, float h) { Coords = {x, y, w, h}; }

errors::Error Gfx::Init() {
  // Asks for a forward-compatible 3.3 core context, which the version check below enforces.
  if (glfwInit() != GLFW_TRUE) return errors::Wrap(glfwErr(), "failed to initialize glfw");
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
  glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
  glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
  glfwWindowHint(GLFW_DOUBLEBUFFER, GLFW_TRUE);
  glfwWindowHint(GLFW_RESIZABLE, Resizable ? GLFW_TRUE : GLFW_FALSE);
  glfwWindowHint(GLFW_VISIBLE, Visible ? GLFW_TRUE : GLFW_FALSE);
  // The window size is requested in screen coordinates, so the frame buffer can come out larger;
  // Frame is overwritten from the real size below.
  window = glfwCreateWindow(int(Frame.W), int(Frame.H), Caption.c_str(), nullptr, nullptr);
  if (window == nullptr) {
    auto err = errors::Wrap(glfwErr(), "failed to create window");
    glfwTerminate();  // nothing else will end the library after a failed start
    return err;
  }
  glfwSetWindowSizeLimits(window, 256, 256, GLFW_DONT_CARE, GLFW_DONT_CARE);

  // Must precede the callbacks, since each of them reads this pointer.
  glfwSetWindowUserPointer(window, this);
  glfwSetFramebufferSizeCallback(window, [](GLFWwindow* w, int width, int height) {
    self(w)->framebufferSizeCallback(width, height);
  });
  glfwSetWindowCloseCallback(window, [](GLFWwindow* w) { self(w)->closeCallback(); });
  glfwSetMouseButtonCallback(window, [](GLFWwindow* w, int button, int action, int mods) {
    self(w)->mouseButtonCallback(button, action, mods);
  });
  glfwSetCursorPosCallback(window, [](GLFWwindow* w, double x, double y) { self(w)->cursorPosCallback(x, y); });
  glfwSetWindowIconifyCallback(window, [](GLFWwindow* w, int iconified) { self(w)->iconifyCallback(iconified); });
  glfwSetKeyCallback(window, [](GLFWwindow* w, int key, int scancode, int action, int mods) {
    self(w)->keyCallback(key, scancode, action, mods);
  });
  glfwSetCharModsCallback(window, [](GLFWwindow* w, unsigned int c, int mods) { self(w)->charModsCallback(c, mods); });
  glfwSetScrollCallback(window, [](GLFWwindow* w, double x, double y) { self(w)->scrollCallback(x, y); });

  // The context must be current before setting the swap interval and before epoxy reads the GL
  // version.
  glfwMakeContextCurrent(window);
  glfwSwapInterval(1);
  int fw = 0, fh = 0;
  glfwGetFramebufferSize(window, &fw, &fh);
  // Fills Frame and Cursor with the real sizes now, since the callback only reports later changes.
  framebufferSizeCallback(fw, fh);

  // epoxy reports the version as major * 10 + minor, so 33 means 3.3.
  if (epoxy_gl_version() < 33) {
    glfwDestroyWindow(window);
    window = nullptr;
    glfwTerminate();
    return errors::New("failed to load OpenGL 3.3");
  }
  GLint maxSide = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
  maxTexture = maxSide;
  glEnable(GL_BLEND);
  // Scissoring stays on, so each clear and draw is limited to the rectangle BoundsSet gives.
  glEnable(GL_SCISSOR_TEST);
  glBlendEquation(GL_FUNC_ADD);
  return {};
}

// Frame is in pixels and Cursor in screen coordinates. They differ on scaled displays, which is
// why pointer mapping divides by Cursor.
void Gfx::framebufferSizeCallback(int width, int height) {
  Frame.W = float(width);
  Frame.H = float(height);
  if (window != nullptr) {
    int w = 0, h = 0;
    glfwGetWindowSize(window, &w, &h);
    Cursor.W = float(w);
    Cursor.H = float(h);
  }
}

// GL and GLFW calls go to the main thread. The viewport is then reset to the whole frame, which
// also refits View.
void Gfx::Flip() {
  mt::Call([this] {
    glfwSwapBuffers(window);
    glfwPollEvents();
  });
  if (isFullscreen != Fullscreen) mt::Call([this] { applyFullscreen(); });
  BoundsSet(0, 0, int(Frame.W), int(Frame.H));
}

// Saves the windowed position and size before going full screen, so leaving it puts the window
// back where it was.
void Gfx::applyFullscreen() {
  if (Fullscreen) {
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = monitor != nullptr ? glfwGetVideoMode(monitor) : nullptr;
    if (mode == nullptr) {
      Fullscreen = false;  // nowhere to go full screen: stay windowed
      return;
    }
    isFullscreen = true;
    glfwGetWindowPos(window, &winX, &winY);
    glfwGetWindowSize(window, &winW, &winH);
    glfwSetWindowMonitor(window, monitor, 0, 0, mode->width, mode->height, GLFW_DONT_CARE);
  } else {
    isFullscreen = false;
    glfwSetWindowMonitor(window, nullptr, winX, winY, winW, winH, GLFW_DONT_CARE);
  }
}

// Bounds is stored on the caller's thread; the lambda copies the ints, so the GL calls need
// nothing from this frame.
void Gfx::BoundsSet(int x, int y, int w, int h) {
  Bounds = {float(x), float(y), float(w), float(h)};
  mt::Call([=] {
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
  });
  updateView();
}

void Gfx::updateView() {
  // A zero-sized viewport (iconified, or shrunk by the window manager) has
  // no aspect ratio: keep the last view until it has a size again.
  if (!(Bounds.W > 0) || !(Bounds.H > 0)) return;
  // The larger ratio keeps all of Coords visible. With Coords (-400,-300,800,600) and Bounds 1000
  // by 600, s = 1, so View becomes (-500,-300,1000,600), widened and centred.
  float s = std::max(Coords.W / Bounds.W, Coords.H / Bounds.H);
  View.W = Bounds.W * s;
  View.H = Bounds.H * s;
  View.X = Coords.X + Coords.W / 2 - View.W / 2;
  View.Y = Coords.Y + Coords.H / 2 - View.H / 2;
}

void Gfx::Deinit() {
  mt::Call([this] {
    images.clear();  // textures go while their context still exists
    glfwTerminate();
    window = nullptr;
  });
}

// Event processing fills the queue through the callbacks, and then the whole batch is taken at
// once.
std::vector<Event> Gfx::Poll() {
  mt::Call([this] {
    glfwPollEvents();
    gpPoll();
  });
  return queue.Poll();
}

// A pad that is absent or has no gamepad mapping is skipped, and its saved state stays as it was.
void Gfx::gpPoll() {
  for (int pad = 0; pad < 4; pad++) {
    GLFWgamepadstate st;
    if (glfwGetGamepadState(GLFW_JOYSTICK_1 + pad, &st) != GLFW_TRUE) continue;
    PadState now;
    for (int i = 0; i < 15; i++) now.buttons[i] = st.buttons[i];
    for (int i = 0; i < 6; i++) now.axes[i] = st.axes[i];
    padChanged(pad, now);
  }
}

// Only the buttons listed by GpButtons produce events; the axes are only saved. The saved state
// starts zeroed, so a button already held at the first poll is reported as a press.
void Gfx::padChanged(int pad, const PadState& now) {
  PadState& saved = gpState[pad];
  for (const auto& [index, name] : GpButtons()) {
    if (now.buttons[index] == saved.buttons[index]) continue;
    Event e;
    e.Type = now.buttons[index] == GLFW_PRESS ? kPadPress : kPadRelease;
    e.Device = pad;
    e.Value = index;
    e.Data = name;
    queue.Push(std::move(e));
  }
  saved = now;
}

// Key repeats are dropped. The name comes from KeyToName, or else from GLFW's layout name in upper
// case ("a" gives "A"), or stays empty.
void Gfx::keyCallback(int key, int scancode, int action, int mods) {
  if (action == GLFW_REPEAT) return;
  Event e;
  e.Type = action == GLFW_PRESS ? kKeyPress : kKeyRelease;
  e.Value = key;
  e.N = mods;
  auto row = KeyToName().find(key);
  if (row != KeyToName().end()) {
    e.Data = row->second;
  } else if (const char* name = glfwGetKeyName(key, scancode)) {
    e.Data = name;
    for (char& c : e.Data)
      if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  }
  queue.Push(std::move(e));
}

void Gfx::mouseButtonCallback(int button, int action, int /*mods*/) {
  Event e;
  e.Type = action == GLFW_PRESS ? kMousePress : kMouseRelease;
  // Button 2 gives the bit value 4, and a button outside 0..63 gives 0.
  e.Value = (button >= 0 && button < 64) ? int64_t(uint64_t(1) << button) : 0;
  queue.Push(std::move(e));
}

void Gfx::cursorPosCallback(double xpos, double ypos) {
  // While the window has no size the pointer cannot be placed in the view.
  if (!(Cursor.W > 0) || !(Cursor.H > 0) || !(Frame.W > 0) || !(Frame.H > 0)) return;
  Event e;
  e.Type = kPointerMove;
  // Maps from screen coordinates, with y downward, to the view, with y upward. With Cursor 800 by
  // 600 and View (-400,-300,800,600), the top-left corner (0,0) gives (-400, 300).
  e.X = float(xpos) * View.W / Cursor.W + View.X;
  e.Y = (Cursor.H - float(ypos)) * View.H / Cursor.H + View.Y;
  queue.Push(std::move(e));
}

void Gfx::closeCallback() {
  Event e;
  e.Type = kCloseRequest;
  queue.Push(std::move(e));
}

void Gfx::iconifyCallback(int iconified) {
  Event e;
  e.Type = iconified ? kIconified : kRestored;
  queue.Push(std::move(e));
}

void Gfx::charModsCallback(unsigned int codepoint, int mods) {
  Event e;
  e.Type = kCharTyped;
  e.Data = utf8(codepoint);
  e.N = mods;
  queue.Push(std::move(e));
}

void Gfx::scrollCallback(double xoff, double yoff) {
  Event e;
  e.Type = kScrolled;
  e.X = xoff;
  // The vertical offset is negated; the horizontal one passes unchanged.
  e.Y = -yoff;
  queue.Push(std::move(e));
}

}  // namespace lorrik::dorvat
