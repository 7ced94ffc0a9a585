#include <cstdio>

#include "lorrik/dorvat/texture.h"
#include "lorrik/engine.h"
#include "platform/mainthread.h"

namespace lorrik {

namespace mt = platform::mainthread;

namespace {

// The glow texture every line is drawn with; false when it is missing.
// Options 0x40 and 0x02: mipmapped linear filtering, alpha cleared. A file
// named "lines" in the working folder comes first; when it does not load
// (its failure printed once), the built-in lines.png stands in, so that a
// stray file cannot blank every frame.
bool lineTexture(dorvat::Gfx& gfx, Sprite& sprite, unsigned& texture) {
  constexpr int opts = dorvat::kTextureMipmap | dorvat::kTextureNoAlpha;
  auto img = dorvat::loadImg(gfx, "lines", opts);
  if (!img) img = dorvat::loadImg(gfx, "lines.png", opts);
  if (!img) return false;
  sprite = Sprite{img->Rect, img->Shape};
  texture = img->Texture;
  return true;
}

}  // namespace

bool Renderer::resetZbuf() {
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
  bool ready = resetZbuf();
  ZGfx& z = *hwzbuf;
  z.View = view;
  Sprite base;
  unsigned texture = 0;
  bool textured = lineTexture(gfx, base, texture);
  // Without a shader or a line texture there is nothing to draw with: the
  // frame stays cleared (each failure was printed once).
  if (!ready || !textured) return;

  const auto& lines = vpu.Process(vpu::Rect{view.X, view.Y, view.W, view.H, 0}, instructions);
  for (const auto& l : lines) drawFancyLineZ(z, &base, l.P1.X, l.P1.Y, 0, l.P2.X, l.P2.Y, 0, l.Color, 255);
  mt::Call([&] { z.Flush(texture); });
  z.data.clear();
}

}  // namespace lorrik
