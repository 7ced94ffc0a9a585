#pragma once
// The one window with its GL 3.3 core context, and the rectangles that tie
// pixels, the pointer and the logical view together. Every GLFW and GL call
// runs on the main thread.
#include <array>
#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "lorrik/dorvat/event.h"
#include "lorrik/dorvat/opener.h"
#include "lorrik/dorvat/rect.h"
#include "platform/errors.h"

struct GLFWwindow;

namespace lorrik::dorvat {

struct Img;  // a loaded texture (texture.h)

// The last seen state of one game pad.
struct PadState {
  std::array<unsigned char, 15> buttons{};
  std::array<float, 6> axes{};
};

class Gfx {
 public:
  Gfx(int width, int height, std::string caption);
  Gfx(const Gfx&) = delete;
  Gfx& operator=(const Gfx&) = delete;

  Rect Frame;    // frame buffer size in pixels
  Rect Bounds;   // viewport in pixels
  Rect Coords;   // logical area that must stay visible
  Rect View;     // Coords widened to the viewport's aspect ratio, y up
  Rect Cursor;   // window size in screen coordinates (pointer units)
  std::string Caption;
  std::vector<std::string> Paths;
  Opener Open;
  bool Resizable = false;
  bool Visible = true;
  bool Fullscreen = false;  // wanted mode
  bool isFullscreen = false;  // mode in effect
  int winX = 0, winY = 0, winW = 0, winH = 0;  // windowed place, kept while full screen
  Queue queue;
  GLFWwindow* window = nullptr;
  std::map<std::string, std::shared_ptr<Img>> images;  // texture cache; null for a failed name
  int maxTexture = 0;  // the GL limit on a texture's side, asked when the window opens; 0 before
  std::array<PadState, 4> gpState{};

  void CoordsSet(float x, float y, float w, float h);
  // Opens the window (main thread).
  platform::errors::Error Init();
  // Presents the frame, processes window events, applies a full-screen
  // change and refits the view (loop thread).
  void Flip();
  // Switches to the wanted mode (main thread); without a primary monitor or
  // its video mode the window stays as it is and Fullscreen is turned off.
  void applyFullscreen();
  void BoundsSet(int x, int y, int w, int h);
  void updateView();
  // Ends the windowing library (main thread side through the call service).
  void Deinit();

  // Processes window events and polls the pads, then takes the queue.
  std::vector<Event> Poll();
  void gpPoll();

  // Window callbacks (main thread, inside event processing).
  void framebufferSizeCallback(int width, int height);
  void keyCallback(int key, int scancode, int action, int mods);
  void mouseButtonCallback(int button, int action, int mods);
  void cursorPosCallback(double xpos, double ypos);
  void closeCallback();
  void iconifyCallback(int iconified);
  void charModsCallback(unsigned int codepoint, int mods);
  void scrollCallback(double xoff, double yoff);
  // One pad's new state against the saved one: pushes its changes, saves it.
  void padChanged(int pad, const PadState& now);
};

std::shared_ptr<Gfx> NewGfx(int width, int height, std::string caption);

}  // namespace lorrik::dorvat
