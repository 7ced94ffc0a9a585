/*
 * Runs the engine as the loop's State. Run opens the window, initialises it on the main thread and
 * hands itself to dorvat::Run. Loop clears the game's instruction list and calls the tick handler,
 * which refills it. Paint copies that list under mu into rendererCpy and draws the copy. The
 * stored error and quit_ decide the exit status.
 */
#include "lorrik/engine.h"

#include <epoxy/gl.h>

#include <cstdio>
#include <string>

#include "platform/mainthread.h"

namespace lorrik {

namespace errors = platform::errors;
namespace mt = platform::mainthread;

errors::Error Lorrik::Run() {
  auto g = dorvat::NewGfx(768, 768, "Lorrik");
  g->Resizable = true;
  g->Paths = {"."};
  g->Open = opener;
  // A 256 by 256 coordinate square centred on the origin.
  g->CoordsSet(-128, -128, 256, 256);
  g->updateView();

  errors::Error initErr;
  // On failure Run returns before gfx is set, so Loop and Poll keep seeing null.
  mt::Call([&] { initErr = g->Init(); });
  if (initErr) return errors::Wrap(initErr, "error in gfx.Init");

  gfx = g;
  const std::string during = "error during Dorvat.Run(Lorrik)";
  errors::Error ended = dorvat::Run(*this, 60, *clock, during);
  // GL objects go while their context still exists.
  mt::Call([this] {
    renderer.hwzbuf.reset();
    rendererCpy.hwzbuf.reset();
  });
  g->Deinit();
  if (ended) return errors::Wrap(ended, during);
  return {};
}

errors::Error Lorrik::Err() {
  std::lock_guard<std::mutex> lock(mu);
  return err;
}

void Lorrik::setErr(errors::Error e) {
  std::lock_guard<std::mutex> lock(mu);
  err = std::move(e);
}

int Lorrik::ExitStatus(const errors::Error& ended) const {
  if (!ended) return 0;
  // An error counts as success only when errors::Is matches it to the quit key's error; with no
  // quit key pressed, quit_ is empty and any error gives 1.
  return quit_ && errors::Is(ended, quit_) ? 0 : 1;
}

void Lorrik::Loop(platform::clock::Duration /*t*/) {
  {
    std::lock_guard<std::mutex> lock(mu);
    renderer.instructions.clear();
  }
  double w = gfx ? gfx->View.W : 0, h = gfx ? gfx->View.H : 0;
  if (OnTick) OnTick(w, h);
}

void Lorrik::Paint() {
  {
    std::lock_guard<std::mutex> lock(mu);
    // Paint draws a copy so the game's list can be cleared and refilled by the next tick without
    // racing the drawing.
    rendererCpy.instructions.clear();
    rendererCpy.instructions.insert(rendererCpy.instructions.end(), renderer.instructions.begin(),
                                    renderer.instructions.end());
  }
  mt::Call([] {
    // GL_MAX blending keeps the brightest value where glow quads overlap.
    glBlendEquation(GL_MAX);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  });
  rendererCpy.draw(*gfx);
  if (afterDraw) afterDraw();
  gfx->Flip();
}

std::vector<dorvat::Event> Lorrik::Poll() {
  if (!gfx) return {};
  return gfx->Poll();
}

}  // namespace lorrik
