/*
 * Recognises PNG, JPEG, GIF or WebP from the leading bytes and decodes the data into a zero-filled
 * RGBA buffer of the declared size. Each decoder checks that size through checkImageSize before it
 * allocates anything. decodeImage dispatches on sniffFormat and empties `out` on any failure, so a
 * caller never sees a half-decoded image. premultiply and applyPixelOpts then work in place on the
 * decoded buffer, four bytes a pixel.
 */
#include "lorrik/dorvat/image.h"

#include <gif_lib.h>
#include <spng.h>
#include <turbojpeg.h>
#include <webp/decode.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace lorrik::dorvat {

namespace errors = platform::errors;

ImageFormat sniffFormat(std::string_view d) {
  // Each test checks the length first, so data shorter than a signature, including empty data,
  // ends as Unknown.
  if (d.size() >= 8 && d.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8)) return ImageFormat::Png;
  if (d.size() >= 3 && d.substr(0, 3) == "\xff\xd8\xff") return ImageFormat::Jpeg;
  if (d.size() >= 6 && (d.substr(0, 6) == "GIF87a" || d.substr(0, 6) == "GIF89a")) return ImageFormat::Gif;
  // Bytes 4 to 7, the RIFF size, are not looked at; only the two tags must match.
  if (d.size() >= 12 && d.substr(0, 4) == "RIFF" && d.substr(8, 4) == "WEBP") return ImageFormat::Webp;
  return ImageFormat::Unknown;
}

errors::Error checkImageSize(int64_t w, int64_t h, int maxSide) {
  char text[96];
  // The checks run in this order, so a 0x5 image reports that it has no pixels even when another
  // limit would also fail.
  if (w <= 0 || h <= 0) {
    std::snprintf(text, sizeof text, "image %lldx%lld has no pixels", static_cast<long long>(w),
                  static_cast<long long>(h));
    return errors::New(text);
  }
  if (maxSide > 0 && (w > maxSide || h > maxSide)) {
    std::snprintf(text, sizeof text, "image %lldx%lld exceeds the texture limit %d", static_cast<long long>(w),
                  static_cast<long long>(h), maxSide);
    return errors::New(text);
  }
  // w and h are 64-bit here, so the product of two header sides does not wrap; for example 16384 x
  // 16384 = 268435456 is above 16777216 and fails.
  if (w * h > kMaxImagePixels) {
    std::snprintf(text, sizeof text, "image %lldx%lld exceeds the pixel limit %lld", static_cast<long long>(w),
                  static_cast<long long>(h), static_cast<long long>(kMaxImagePixels));
    return errors::New(text);
  }
  return {};
}

namespace {

void sized(Image& out, int w, int h) {
  out.W = w;
  out.H = h;
  // Every byte starts at zero, so any pixel a decoder leaves untouched is transparent black; the
  // size_t casts keep w*h*4 from being computed in int.
  out.Pix.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
}

errors::Error decodePng(std::string_view data, Image& out, int maxSide) {
  std::unique_ptr<spng_ctx, void (*)(spng_ctx*)> ctx(spng_ctx_new(0), spng_ctx_free);
  if (!ctx) return errors::New("png: out of memory");
  auto fail = [](int rc) { return errors::New(std::string("png: ") + spng_strerror(rc)); };
  // Text and profile chunks are skipped, but would still be held in memory.
  spng_set_chunk_limits(ctx.get(), 1 << 20, 4 << 20);
  if (int rc = spng_set_png_buffer(ctx.get(), data.data(), data.size())) return fail(rc);
  spng_ihdr ihdr{};
  if (int rc = spng_get_ihdr(ctx.get(), &ihdr)) return fail(rc);
  // Only the header has been parsed at this point, so an oversized declaration fails before the
  // buffer is allocated.
  if (auto err = checkImageSize(ihdr.width, ihdr.height, maxSide)) return err;
  sized(out, static_cast<int>(ihdr.width), static_cast<int>(ihdr.height));
  size_t size = 0;
  if (int rc = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size)) return fail(rc);
  // The RGBA8 size must equal W*H*4 before the buffer is handed to libspng.
  if (size != out.Pix.size()) return errors::New("png: unexpected decoded size");
  // SPNG_DECODE_TRNS turns a tRNS chunk into alpha, so palette and grey images with a transparent
  // colour keep their transparency.
  if (int rc = spng_decode_image(ctx.get(), out.Pix.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS)) return fail(rc);
  return {};
}

errors::Error decodeJpeg(std::string_view data, Image& out, int maxSide) {
  std::unique_ptr<void, int (*)(tjhandle)> tj(tjInitDecompress(), tjDestroy);
  // Without a handle there is no per-handle message, so the global one is read through a null
  // handle.
  if (!tj) return errors::New(std::string("jpeg: ") + tjGetErrorStr2(nullptr));
  auto fail = [&] { return errors::New(std::string("jpeg: ") + tjGetErrorStr2(tj.get())); };
  const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
  const auto size = static_cast<unsigned long>(data.size());
  int w = 0, h = 0, subsamp = 0, colorspace = 0;
  // Only the header is read here, to get the size for checkImageSize.
  if (tjDecompressHeader3(tj.get(), bytes, size, &w, &h, &subsamp, &colorspace) != 0) return fail();
  if (auto err = checkImageSize(w, h, maxSide)) return err;
  sized(out, w, h);
  // A progressive file of endless scans would take for ever: the scans are limited.
  if (tjDecompress2(tj.get(), bytes, size, out.Pix.data(), w, 0, h, TJPF_RGBA, TJFLAG_LIMITSCANS) != 0 &&
      tjGetErrorCode(tj.get()) != TJERR_WARNING) {
    // A warning-level result still counts as success, so only real errors fail; the pitch of 0
    // lets TurboJPEG use w*4.
    return fail();
  }
  return {};
}

// The read cursor for gifRead: p is the next unread byte and left is the count of bytes remaining.
struct GifSource {
  const uint8_t* p;
  size_t left;
};

int gifRead(GifFileType* gif, GifByteType* buf, int n) {
  auto* src = static_cast<GifSource*>(gif->UserData);
  // A negative request reads nothing; near the end fewer bytes than asked are copied, and the
  // returned count tells giflib so.
  const size_t k = std::min(src->left, static_cast<size_t>(n > 0 ? n : 0));
  std::memcpy(buf, src->p, k);
  src->p += k;
  src->left -= k;
  return static_cast<int>(k);
}

// The first frame on the logical screen; what it leaves uncovered is
// transparent black.
errors::Error decodeGif(std::string_view data, Image& out, int maxSide) {
  GifSource src{reinterpret_cast<const uint8_t*>(data.data()), data.size()};
  int code = 0;
  // The deleter only runs when DGifOpen returned a handle; on failure `code` holds the reason that
  // fail reports.
  std::unique_ptr<GifFileType, void (*)(GifFileType*)> gif(DGifOpen(&src, gifRead, &code), [](GifFileType* g) {
    int ignored = 0;
    DGifCloseFile(g, &ignored);
  });
  auto fail = [](int c) {
    const char* s = GifErrorString(c);
    return errors::New(std::string("gif: ") + (s ? s : "decoding failed"));
  };
  if (!gif) return fail(code);
  // SWidth and SHeight set the output size; the frame itself is checked separately below.
  if (auto err = checkImageSize(gif->SWidth, gif->SHeight, maxSide)) return err;
  sized(out, gif->SWidth, gif->SHeight);

  // -1 means no transparent index. A later graphics control extension overwrites an earlier one,
  // so the last one seen before the first image applies.
  int transparent = -1;
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR) return fail(gif->Error);
    if (type == TERMINATE_RECORD_TYPE) return errors::New("gif: no image");
    if (type == EXTENSION_RECORD_TYPE) {
      int ext = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(gif.get(), &ext, &block) == GIF_ERROR) return fail(gif->Error);
      if (ext == GRAPHICS_EXT_FUNC_CODE && block != nullptr) {
        GraphicsControlBlock gcb{};
        // block[0] is the sub-block length and the bytes after it are its contents.
        if (DGifExtensionToGCB(block[0], block + 1, &gcb) == GIF_OK) transparent = gcb.TransparentColor;
      }
      // The remaining sub-blocks are drained so that the next DGifGetRecordType starts at a record
      // boundary.
      while (block != nullptr) {
        if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR) return fail(gif->Error);
      }
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE) continue;

    if (DGifGetImageDesc(gif.get()) == GIF_ERROR) return fail(gif->Error);
    const GifImageDesc& d = gif->Image;
    // A local colour table takes precedence over the global one.
    const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
    if (map == nullptr) return errors::New("gif: no color table");
    // An empty frame leaves the all-transparent screen and counts as success.
    if (d.Width <= 0 || d.Height <= 0) return {};
    // The frame may reach past the screen; its pixels are still decoded.
    if (auto err = checkImageSize(d.Width, d.Height, 0)) return err;
    // The line buffer holds one frame row, whose size the pixel limit has just bounded.
    std::vector<GifPixelType> line(static_cast<size_t>(d.Width));
    auto row = [&](int y) -> errors::Error {
      // Each row is read even when it lies off the screen, so the decoder stays in step with the
      // rows that follow.
      if (DGifGetLine(gif.get(), line.data(), d.Width) == GIF_ERROR) return fail(gif->Error);
      const int64_t cy = int64_t(d.Top) + y;
      if (cy >= out.H) return {};
      for (int x = 0; x < d.Width; x++) {
        const int idx = line[static_cast<size_t>(x)];
        // The transparent index is tested before the table range, so it leaves the zeroed pixel
        // even if it lies outside the table.
        if (idx == transparent) continue;
        if (idx >= map->ColorCount) return errors::New("gif: invalid pixel value");
        const int64_t cx = int64_t(d.Left) + x;
        if (cx >= out.W) continue;
        uint8_t* p = &out.Pix[static_cast<size_t>(cy * out.W + cx) * 4];
        const GifColorType& c = map->Colors[idx];
        p[0] = c.Red;
        p[1] = c.Green;
        p[2] = c.Blue;
        p[3] = 255;
      }
      return {};
    };
    if (d.Interlace) {
      // Interlaced rows arrive in four passes. For a height of 3, pass 0 gives row 0, pass 1 gives
      // none, pass 2 gives row 2 and pass 3 gives row 1.
      static const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
      for (int pass = 0; pass < 4; pass++) {
        for (int y = start[pass]; y < d.Height; y += step[pass]) {
          if (auto err = row(y)) return err;
        }
      }
    } else {
      for (int y = 0; y < d.Height; y++) {
        if (auto err = row(y)) return err;
      }
    }
    // Only the first image is decoded; the rest of the file is not read.
    return {};
  }
}

errors::Error decodeWebp(std::string_view data, Image& out, int maxSide) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(data.data());
  int w = 0, h = 0;
  // WebPGetInfo reads only the header to get the size.
  if (!WebPGetInfo(bytes, data.size(), &w, &h)) return errors::New("invalid WebP data");
  if (auto err = checkImageSize(w, h, maxSide)) return err;
  sized(out, w, h);
  // The stride w*4 and the buffer size tell libwebp where the rows go and bound its writes; a null
  // result means failure.
  if (!WebPDecodeRGBAInto(bytes, data.size(), out.Pix.data(), out.Pix.size(), w * 4)) {
    return errors::New("invalid WebP data");
  }
  return {};
}

}  // namespace

errors::Error decodeImage(std::string_view data, Image& out, int maxSide) {
  errors::Error err;
  switch (sniffFormat(data)) {
    case ImageFormat::Png:
      err = decodePng(data, out, maxSide);
      break;
    case ImageFormat::Jpeg:
      err = decodeJpeg(data, out, maxSide);
      break;
    case ImageFormat::Gif:
      err = decodeGif(data, out, maxSide);
      break;
    case ImageFormat::Webp:
      err = decodeWebp(data, out, maxSide);
      break;
    case ImageFormat::Unknown:
      err = errors::New("unknown image format");
      break;
  }
  // A failing decoder may already have sized or partly filled `out`; resetting it leaves W, H and
  // Pix empty.
  if (err) out = Image{};
  return err;
}

void premultiply(Image& img) {
  // The condition i + 3 < size skips a trailing partial pixel. For example, 200 with alpha 128
  // gives 200*128/255 = 100 after truncation, and alpha 255 leaves a value unchanged.
  for (size_t i = 0; i + 3 < img.Pix.size(); i += 4) {
    const unsigned a = img.Pix[i + 3];
    for (size_t c = 0; c < 3; c++) img.Pix[i + c] = static_cast<uint8_t>(img.Pix[i + c] * a / 255);
  }
}

void applyPixelOpts(Image& img, int opts) {
  // Only bit 0x02 acts; it zeroes every fourth byte starting at index 3, which is the alpha of
  // each pixel.
  if (!(opts & 0x02)) return;
  for (size_t i = 3; i < img.Pix.size(); i += 4) img.Pix[i] = 0;
}

}  // namespace lorrik::dorvat
