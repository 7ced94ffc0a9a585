// Any bytes as the file of a texture, through the whole loader: the bounded
// read, the decoder of the format the first bytes announce, premultiplying
// and the option bits. It must never crash, and what reaches the upload must
// be a whole image within the limits.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "lorrik/dorvat/gfx.h"
#include "lorrik/dorvat/texture.h"

namespace dorvat = lorrik::dorvat;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string file(reinterpret_cast<const char*>(data), size);
  auto g = dorvat::NewGfx(8, 8, "fuzz");
  g->Open = [&](const std::string&, std::string&) -> std::unique_ptr<std::istream> {
    return std::make_unique<std::istringstream>(file);
  };
  const int opts = size > 0 ? data[size - 1] : 0;
  std::shared_ptr<dorvat::Img> img;
  g->maxTexture = 16384;
  auto err = dorvat::LoadTexture(*g, "f", opts, img, [&](const dorvat::Image& im, int, unsigned& tex) {
    if (im.W > g->maxTexture || im.H > g->maxTexture) __builtin_trap();
    if (im.W <= 0 || im.H <= 0 || int64_t(im.W) * im.H > dorvat::kMaxImagePixels) __builtin_trap();
    if (im.Pix.size() != size_t(im.W) * size_t(im.H) * 4) __builtin_trap();
    for (size_t i = 0; i < im.Pix.size(); i += 4) {
      for (int c = 0; c < 3; c++)
        if (im.Pix[i + c] > im.Pix[i + 3] && !(opts & dorvat::kTextureNoAlpha)) __builtin_trap();
    }
    tex = 1;
    return platform::errors::Error{};
  });
  if (bool(err) == bool(img)) __builtin_trap();
  return 0;
}
