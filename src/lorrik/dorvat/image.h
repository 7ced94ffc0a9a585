#pragma once
// Image decoding into 8-bit RGBA (PNG through libspng, JPEG through
// TurboJPEG, GIF through giflib, WebP through libwebp, the format recognised
// from the content), and the pixel steps a texture takes before its upload.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/errors.h"

namespace lorrik::dorvat {

// W by H pixels, four bytes each (R, G, B, A), row 0 at the top.
struct Image {
  int W = 0, H = 0;
  std::vector<uint8_t> Pix;
};

enum class ImageFormat { Unknown, Png, Jpeg, Gif, Webp };

// The format the data's first bytes announce.
ImageFormat sniffFormat(std::string_view data);
// The most pixels an image may declare (64 MiB of RGBA): a tiny file can
// declare a huge size.
inline constexpr int64_t kMaxImagePixels = int64_t(4096) * 4096;
// Fails for a declared size without pixels, with a side above maxSide (when
// maxSide > 0) or with more than kMaxImagePixels pixels.
platform::errors::Error checkImageSize(int64_t w, int64_t h, int maxSide);
// Decodes the data into `out` (not premultiplied); a GIF gives its first
// frame. The declared size is checked (checkImageSize) before any pixel is
// decoded.
platform::errors::Error decodeImage(std::string_view data, Image& out, int maxSide = 0);
// R, G and B become value * A / 255, truncated.
void premultiply(Image& img);
// With option 0x02 every A becomes 0; other bits change no pixel.
void applyPixelOpts(Image& img, int opts);

}  // namespace lorrik::dorvat
