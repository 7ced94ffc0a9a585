#include <cstdio>

#include "lorrik/engine.h"
#include "platform/mainthread.h"

namespace lorrik {

namespace mt = platform::mainthread;

namespace {

// The glow texture every line is drawn with; false when it is missing.
bool lineTexture(dorvat::Gfx& /*gfx*/, Sprite& sprite, unsigned& texture) {
  // LINE TEXTURE CALL SITE: loadImg(gfx, "lines", 66) of the texture loader
  // goes here; until it is in, there is no texture and frames are skipped.
  sprite = Sprite{};
  texture = 0;
  return false;
}

}  // namespace

bool Renderer::resetZbuf(dorvat::Gfx& /*gfx*/) {
  if (!hwzbuf) {
    hwzbuf = std::make_unique<ZGfx>();
    platform::errors::Error err;
    mt::Call([&] { err = hwzbuf->Init(); });
    if (err) std::fprintf(stderr, "%s\n", err.Text().c_str());
  }
  return hwzbuf->Ready();
}

void Renderer::draw(dorvat::Gfx& gfx) {
  dorvat::Rect view = gfx.View;
  // Without a shader or a line texture there is nothing to draw with: the
  // frame stays cleared (the messages were printed once).
  if (!resetZbuf(gfx)) return;
  ZGfx& z = *hwzbuf;
  z.View = view;
  Sprite base;
  unsigned texture = 0;
  if (!lineTexture(gfx, base, texture)) return;

  const auto& lines = vpu.Process(vpu::Rect{view.X, view.Y, view.W, view.H, 0}, instructions);
  for (const auto& l : lines) drawFancyLineZ(z, &base, l.P1.X, l.P1.Y, 0, l.P2.X, l.P2.Y, 0, l.Color, 255);
  mt::Call([&] { z.Flush(texture); });
  z.data.clear();
}

}  // namespace lorrik
