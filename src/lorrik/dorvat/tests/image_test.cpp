#include "lorrik/dorvat/image.h"

#include <gtest/gtest.h>
#include <gif_lib.h>
#include <webp/encode.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "lorrik/dorvat/files.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace lorrik::dorvat {
namespace {

// A 3 by 2 image with every channel different, partly transparent.
const std::vector<uint8_t> kPixels = {
    255, 0,   0,   255, 0,  255, 0,   200, 0,   0,   255, 128,  //
    10,  20,  30,  255, 90, 80,  70,  60,  200, 100, 50,  1,
};

void append(void* ctx, void* data, int n) {
  auto* out = static_cast<std::string*>(ctx);
  out->append(static_cast<const char*>(data), static_cast<size_t>(n));
}

std::string png() {
  std::string out;
  stbi_write_png_to_func(append, &out, 3, 2, 4, kPixels.data(), 3 * 4);
  return out;
}

std::string jpeg() {  // one flat colour, so the lossy coding stays close
  std::vector<uint8_t> rgb;
  for (int i = 0; i < 16 * 16; i++) rgb.insert(rgb.end(), {200, 100, 50});
  std::string out;
  stbi_write_jpg_to_func(append, &out, 16, 16, 3, rgb.data(), 100);
  return out;
}

std::string webp() {
  uint8_t* data = nullptr;
  size_t n = WebPEncodeLosslessRGBA(kPixels.data(), 3, 2, 3 * 4, &data);
  std::string out(reinterpret_cast<const char*>(data), n);
  WebPFree(data);
  return out;
}

// 2 by 1, a red and a blue pixel from a two-colour table, LZW by hand.
std::string gif() {
  const unsigned char b[] = {
      'G', 'I', 'F', '8', '9', 'a', 2, 0, 1, 0, 0x80, 0, 0,  // screen: 2x1, global table of 2
      255, 0, 0, 0, 0, 255,                                  // red, blue
      0x2c, 0, 0, 0, 0, 2, 0, 1, 0, 0,                       // image 2x1 at 0,0
      2, 2, 0x44, 0x0a, 0,                                   // codes: clear 0 1 end
      0x3b,
  };
  return std::string(reinterpret_cast<const char*>(b), sizeof b);
}

TEST(Image, DecodesEveryFormatFromItsContent) {
  struct Case {
    const char* name;
    std::string data;
    ImageFormat format;
    int w, h;
    std::vector<uint8_t> pix;
    int tolerance;
  };
  std::vector<uint8_t> flat;
  for (int i = 0; i < 16 * 16; i++) flat.insert(flat.end(), {200, 100, 50, 255});
  const Case cases[] = {
      {"png", png(), ImageFormat::Png, 3, 2, kPixels, 0},
      {"webp", webp(), ImageFormat::Webp, 3, 2, kPixels, 0},
      {"jpeg", jpeg(), ImageFormat::Jpeg, 16, 16, flat, 3},
      {"gif", gif(), ImageFormat::Gif, 2, 1, {255, 0, 0, 255, 0, 0, 255, 255}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(sniffFormat(c.data), c.format);
    Image img;
    auto err = decodeImage(c.data, img);
    ASSERT_FALSE(err) << err.Text();
    ASSERT_EQ(img.W, c.w);
    ASSERT_EQ(img.H, c.h);
    ASSERT_EQ(img.Pix.size(), c.pix.size());
    for (size_t i = 0; i < c.pix.size(); i++) {
      ASSERT_LE(std::abs(img.Pix[i] - c.pix[i]), c.tolerance) << "byte " << i;
    }
  }
}

TEST(Image, RejectsWhatIsNotAnImage) {
  struct Case {
    const char* name;
    std::string data;
    const char* text;  // empty: any decoder message
  } cases[] = {
      {"empty", "", "unknown image format"},
      {"text", "hello, world", "unknown image format"},
      {"cut png", png().substr(0, 30), ""},
      {"cut webp", webp().substr(0, 20), "invalid WebP data"},
      {"bmp", "BM\x36\0\0\0\0\0\0\0\x36\0\0\0", "unknown image format"},
  };
  for (const auto& c : cases) {
    Image img;
    auto err = decodeImage(c.data, img);
    ASSERT_TRUE(err) << c.name;
    if (*c.text) {
      EXPECT_EQ(err.Text(), c.text) << c.name;
    }
  }
}

// SOI, then a Huffman table (AC, id 3) that declares 16 * 255 codes where at
// most 256 fit: a decoder without that check writes past its table.
std::string jpegWithOverfullHuffmanTable() {
  std::string d = "\xff\xd8\xff\xc4";
  const int len = 2 + 1 + 16 + 16 * 255;
  d += static_cast<char>(len >> 8);
  d += static_cast<char>(len & 0xff);
  d += '\x13';
  d.append(16, '\xff');
  d.append(16 * 255, '\x01');
  return d + "\xff\xd9";
}

// Written by giflib: a 3 by 3 screen with a 1 by 3 interlaced frame at
// (1, 0) whose rows are green, red and transparent.
std::string gifFrameOnTheScreen() {
  std::string out;
  int err = 0;
  GifFileType* g = EGifOpen(&out, [](GifFileType* f, const GifByteType* b, int n) {
    static_cast<std::string*>(f->UserData)->append(reinterpret_cast<const char*>(b), static_cast<size_t>(n));
    return n;
  }, &err);
  const GifColorType colours[4] = {{0, 255, 0}, {9, 9, 9}, {255, 0, 0}, {0, 0, 255}};
  ColorMapObject* map = GifMakeMapObject(4, colours);
  EGifSetGifVersion(g, true);
  EGifPutScreenDesc(g, 3, 3, 2, 0, map);
  GraphicsControlBlock gcb{0, false, 0, 1};  // colour 1 transparent
  GifByteType ext[4];
  EGifGCBToExtension(&gcb, ext);
  EGifPutExtension(g, GRAPHICS_EXT_FUNC_CODE, 4, ext);
  EGifPutImageDesc(g, 1, 0, 1, 3, true, nullptr);
  for (GifPixelType row : {0, 1, 2}) EGifPutLine(g, &row, 1);  // rows 0, 2, 1: the interlaced order
  EGifCloseFile(g, &err);
  GifFreeMapObject(map);
  return out;
}

// The IHDR chunk's check value.
uint32_t crc32(std::string_view d) {
  uint32_t c = 0xffffffffu;
  for (unsigned char b : d) {
    c ^= b;
    for (int k = 0; k < 8; k++) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1)));
  }
  return ~c;
}

TEST(Image, FaultyAndHugeImagesFailCleanly) {
  // The PNG header alone: a declared 16384 by 16384 would take 1 GiB.
  std::string huge = png().substr(0, 33);
  huge[16] = 0, huge[17] = 0, huge[18] = 0x40, huge[19] = 0;  // width 16384
  huge[20] = 0, huge[21] = 0, huge[22] = 0x40, huge[23] = 0;  // height 16384
  const uint32_t crc = crc32(std::string_view(huge).substr(12, 17));
  for (int i = 0; i < 4; i++) huge[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
  struct Case {
    const char* name;
    std::string data;
    const char* text;
  } cases[] = {
      {"jpeg with an overfull Huffman table", jpegWithOverfullHuffmanTable(), "jpeg: Bogus Huffman table definition"},
      {"png declaring 16384x16384", huge, "image 16384x16384 exceeds the pixel limit 16777216"},
      {"gif without a table", gif().substr(0, 10) + std::string(1, '\0') + gif().substr(11, 2) + gif().substr(19),
       "gif: no color table"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Image img;
    auto err = decodeImage(c.data, img);
    ASSERT_TRUE(err);
    EXPECT_EQ(err.Text(), c.text);
    EXPECT_TRUE(img.Pix.empty());
  }

  Image img;
  auto err = decodeImage(gifFrameOnTheScreen(), img);
  ASSERT_FALSE(err) << err.Text();
  ASSERT_EQ(img.W, 3);
  ASSERT_EQ(img.H, 3);
  std::vector<uint8_t> want(3 * 3 * 4, 0);  // transparent black where the frame is not
  const uint8_t green[4] = {0, 255, 0, 255}, red[4] = {255, 0, 0, 255};
  std::copy(green, green + 4, want.begin() + 4);       // (1, 0)
  std::copy(red, red + 4, want.begin() + (3 + 1) * 4);  // (1, 1); (1, 2) transparent
  EXPECT_EQ(img.Pix, want);
}

TEST(Image, PremultiplyTruncatesAndNoAlphaOptionClearsAlpha) {
  Image img{2, 1, {200, 100, 50, 128, 255, 255, 255, 255}};
  premultiply(img);
  EXPECT_EQ(img.Pix, (std::vector<uint8_t>{100, 50, 25, 128, 255, 255, 255, 255}));
  applyPixelOpts(img, 0x40 | 0x20);
  EXPECT_EQ(img.Pix[3], 128);
  applyPixelOpts(img, 0x02);
  EXPECT_EQ(img.Pix, (std::vector<uint8_t>{100, 50, 25, 0, 255, 255, 255, 0}));
}

// The built-in glow line: 128 by 128, grey and opaque; a body of equal
// columns whose rows rise to a core of 255 and mirror about the middle; a
// rounded end on the left fading out toward column 0.
TEST(LinesPng, HasTheGlowProfile) {
  Image img;
  ASSERT_FALSE(decodeImage(sysFile("lines.png"), img));
  ASSERT_EQ(img.W, 128);
  ASSERT_EQ(img.H, 128);
  auto at = [&](int col, int row) { return static_cast<int>(img.Pix[(row * 128 + col) * 4]); };
  for (int r = 0; r < 128; r++) {
    for (int c = 0; c < 128; c++) {
      const uint8_t* p = &img.Pix[(r * 128 + c) * 4];
      ASSERT_TRUE(p[0] == p[1] && p[1] == p[2] && p[3] == 255) << c << "," << r;
      ASSERT_EQ(at(c, r), at(c, 127 - r)) << c << "," << r;
      if (c > 60) {
        ASSERT_EQ(at(c, r), at(60, r)) << c << "," << r;
      }
    }
  }
  const int body[64] = {0,  0,  0,  0,  1,  1,  2,  2,  3,  4,  6,  7,  8,  10,  12,  13,
                        15, 17, 18, 20, 22, 23, 25, 27, 28, 30, 32, 33, 36,  37,  39,  41,
                        42, 44, 46, 48, 50, 52, 54, 56, 58, 60, 62, 64, 67,  69,  72,  75,
                        78, 81, 86, 91, 99, 108, 119, 131, 146, 162, 178, 193, 255, 255, 255, 255};
  for (int r = 0; r < 64; r++) EXPECT_EQ(at(90, r), body[r]) << r;

  const int middle[15] = {0, 1, 3, 8, 15, 22, 28, 36, 42, 50, 58, 66, 76, 92, 125};
  for (int i = 0; i < 15; i++) EXPECT_NEAR(at(i * 4, 64), middle[i], 3) << "column " << i * 4;
  for (int c = 1; c < 60; c++) {
    EXPECT_GE(at(c, 63), at(c - 1, 63)) << c;  // brighter toward the core
    EXPECT_GE(at(c, 63), at(c, 40)) << c;      // and toward the middle
  }
  EXPECT_EQ(at(0, 0), 0);
}

}  // namespace
}  // namespace lorrik::dorvat
