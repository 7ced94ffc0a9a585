/*
 * Runs a freshly made engine as the single one, counts its ticks, and once enough have passed
 * reads the painted frame back on the main thread from inside the after-draw hook. It then stops
 * the run by setting a sentinel error that is not reported as a failure. Afterwards the previous
 * engine is put back and the pixels go to a PNG if a path was given.
 */
#include "lorrik/capture.h"

#include <epoxy/gl.h>

#include <filesystem>
#include <system_error>

#include "lorrik/engine.h"
#include "platform/mainthread.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace lorrik {

namespace errors = platform::errors;

Capture RunAndCapture(int frames, TickHandler tick, const std::string& pngPath) {
  Capture out;
  // Zero or negative counts still capture one frame.
  if (frames < 1) frames = 1;
  auto previous = Single();
  auto e = New(DefaultOpener());
  SetSingle(e);

  int ticks = 0;
  bool captured = false;
  // A sentinel, so the check after Run can tell this planned stop from a real failure.
  auto done = errors::New("capture done");
  e->OnTick = [&](double w, double h) {
    ticks++;
    if (tick) tick(w, h);
  };
  e->afterDraw = [&] {
    // This hook runs after every draw; until the tick count reaches `frames` it does nothing.
    if (ticks < frames) return;
    platform::mainthread::Call([&] {
      int w = int(e->gfx->Frame.W), h = int(e->gfx->Frame.H);
      // A zero-sized frame buffer leaves `out` empty.
      if (w <= 0 || h <= 0) return;
      std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
      // Tightly packed rows, so the buffer holds exactly w * h * 4 bytes.
      glPixelStorei(GL_PACK_ALIGNMENT, 1);
      glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
      out.W = w;
      out.H = h;
      out.RGBA.resize(px.size());
      size_t row = size_t(w) * 4;
      // With h = 3, output row 0 takes source bytes 2*row to 3*row, and output row 2 takes bytes 0
      // to row.
      for (int y = 0; y < h; y++)  // GL's rows run bottom to top
        std::copy(px.begin() + long(size_t(h - 1 - y) * row), px.begin() + long(size_t(h - y) * row),
                  out.RGBA.begin() + long(size_t(y) * row));
    });
    captured = true;
    e->setErr(done);
  };

  errors::Error err;
  // The hooks capture locals by reference, so the engine must not call them after this returns.
  platform::mainthread::Run([&] { err = e->Run(); });
  if (err && !errors::Is(err, done)) {
    out.Err = err.Text();
  } else if (!captured) {
    out.Err = "the run ended before frame " + std::to_string(frames) + " was painted";
  }
  SetSingle(previous);

  if (!pngPath.empty() && out.W > 0 && out.H > 0) {
    std::error_code ec;
    auto dir = std::filesystem::path(pngPath).parent_path();
    if (!dir.empty()) std::filesystem::create_directories(dir, ec);
    // Row stride is W * 4 bytes; a write failure is reported only when no earlier error was set.
    if (stbi_write_png(pngPath.c_str(), out.W, out.H, 4, out.RGBA.data(), out.W * 4) == 0 && out.Err.empty())
      out.Err = "failed to write " + pngPath;
  }
  return out;
}

}  // namespace lorrik
