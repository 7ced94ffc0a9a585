#pragma once
// Textures loaded by name: the name is searched with the usual image
// extensions along the window's search paths through its file opener, then
// decoded, premultiplied, given its option bits and uploaded on the main
// thread. Results, failures included, are cached by name in Gfx::images, so
// a failure is reported once and never retried.
//
// For the renderer: loadImg(gfx, "lines", 66) once per frame (loop thread)
// gives the glow texture, or null after printing why it is missing; the
// renderer then asks for the built-in "lines.png" the same way.
#include <cstddef>
#include <functional>
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "lorrik/dorvat/gfx.h"
#include "lorrik/dorvat/image.h"
#include "lorrik/dorvat/rect.h"
#include "platform/errors.h"

namespace lorrik::dorvat {

// Option bits of LoadTexture.
inline constexpr int kTextureNoAlpha = 0x02;  // after premultiplying, every alpha 0
inline constexpr int kTextureLinear = 0x20;   // linear filtering
inline constexpr int kTextureMipmap = 0x40;   // without 0x20: mipmaps, filtered linearly between levels

// A loaded texture. The GL texture lives as long as the GL context.
struct Img {
  unsigned Texture = 0;          // GL texture name
  dorvat::Rect Rect{0, 0, 1, 1};   // part of the texture used, texture coordinates
  dorvat::Rect Shape{0, 0, 1, 1};  // part of the drawn quad it fills
};

// The names tried for `base`, in order: base, base.ext for each extension,
// then each of those joined to each search path in turn.
std::vector<std::string> candidates(const std::string& base, const std::vector<std::string>& exts,
                                    const std::vector<std::string>& paths);

struct Opened {
  std::string Name;  // the candidate that opened, or base
  std::unique_ptr<std::istream> Stream;
  platform::errors::Error Err;  // "file does not exist" when none opened
};
// The first candidate that the window's opener (Gfx::Open) opens.
Opened open(const Gfx& g, const std::string& base, const std::vector<std::string>& exts);

// The most bytes an image file may have: far above any real line texture,
// and low enough that a hostile file costs little.
inline constexpr size_t kMaxImageFile = 4u << 20;
// Reads an image file into `data`: stops at once when its first bytes are
// not an image signature, and fails beyond kMaxImageFile.
platform::errors::Error readImageFile(std::istream& s, std::string& data);

// Makes the GL texture from premultiplied pixels and sets `tex` to its name;
// a GL error leaves no texture and is returned. Runs on the main thread with
// the context current; restores the previous binding.
platform::errors::Error uploadTexture(const Image& img, int opts, unsigned& tex);
using Uploader = std::function<platform::errors::Error(const Image& img, int opts, unsigned& tex)>;

// The texture for `name` (null for a name that failed before), or an error
// ("error opening: <name>: ...", "error decoding: <file>: ..." with an image
// larger than g.maxTexture among them, or "error uploading: <file>: ...").
// Loop thread; the upload goes through the main-thread call service.
platform::errors::Error LoadTexture(Gfx& g, const std::string& name, int opts, std::shared_ptr<Img>& out,
                                    const Uploader& upload = uploadTexture);
// LoadTexture, printing a failure as "failed to load image: <cause>" on
// standard error; null when there is no texture.
std::shared_ptr<Img> loadImg(Gfx& g, const std::string& name, int opts);

}  // namespace lorrik::dorvat
