#include "lorrik/dorvat/image.h"

#include <webp/decode.h>

#include <cstring>
#include <string>

#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_GIF
#define STBI_NO_STDIO
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace lorrik::dorvat {

namespace errors = platform::errors;

ImageFormat sniffFormat(std::string_view d) {
  if (d.size() >= 8 && d.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8)) return ImageFormat::Png;
  if (d.size() >= 3 && d.substr(0, 3) == "\xff\xd8\xff") return ImageFormat::Jpeg;
  if (d.size() >= 6 && (d.substr(0, 6) == "GIF87a" || d.substr(0, 6) == "GIF89a")) return ImageFormat::Gif;
  if (d.size() >= 12 && d.substr(0, 4) == "RIFF" && d.substr(8, 4) == "WEBP") return ImageFormat::Webp;
  return ImageFormat::Unknown;
}

namespace {

errors::Error decodeStb(std::string_view data, Image& out) {
  if (data.size() > static_cast<size_t>(INT32_MAX)) return errors::New("image too large");
  int w = 0, h = 0, comp = 0;
  stbi_uc* pix = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(data.data()), static_cast<int>(data.size()),
                                       &w, &h, &comp, 4);
  if (!pix) return errors::New(stbi_failure_reason() ? stbi_failure_reason() : "corrupt image");
  out.W = w;
  out.H = h;
  out.Pix.assign(pix, pix + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(pix);
  return {};
}

errors::Error decodeWebp(std::string_view data, Image& out) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(data.data());
  int w = 0, h = 0;
  if (!WebPGetInfo(bytes, data.size(), &w, &h)) return errors::New("invalid WebP data");
  uint8_t* pix = WebPDecodeRGBA(bytes, data.size(), &w, &h);
  if (!pix) return errors::New("invalid WebP data");
  out.W = w;
  out.H = h;
  out.Pix.assign(pix, pix + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  WebPFree(pix);
  return {};
}

}  // namespace

errors::Error decodeImage(std::string_view data, Image& out) {
  switch (sniffFormat(data)) {
    case ImageFormat::Png:
    case ImageFormat::Jpeg:
    case ImageFormat::Gif:
      return decodeStb(data, out);
    case ImageFormat::Webp:
      return decodeWebp(data, out);
    case ImageFormat::Unknown:
      break;
  }
  return errors::New("unknown image format");
}

void premultiply(Image& img) {
  for (size_t i = 0; i + 3 < img.Pix.size(); i += 4) {
    const unsigned a = img.Pix[i + 3];
    for (size_t c = 0; c < 3; c++) img.Pix[i + c] = static_cast<uint8_t>(img.Pix[i + c] * a / 255);
  }
}

void applyPixelOpts(Image& img, int opts) {
  if (!(opts & 0x02)) return;
  for (size_t i = 3; i < img.Pix.size(); i += 4) img.Pix[i] = 0;
}

}  // namespace lorrik::dorvat
