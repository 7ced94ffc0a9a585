/*
 * Tests texture loading through fakes for the file opener and the GL upload. It covers the
 * candidate names and their order, the cache of textures and of failures, the read limits on a
 * file, the pixel steps before upload, and a file on disk against the built-in one. Each test
 * builds its own Gfx with NewGfx, replaces its Open hook and passes a recording uploader.
 */
#include "lorrik/dorvat/texture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "lorrik/dorvat/files.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace lorrik::dorvat {
namespace {

std::string pngOf(int w, int h, const std::vector<uint8_t>& rgba) {
  std::string out;
  stbi_write_png_to_func(
      [](void* ctx, void* data, int n) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), n); },
      &out, w, h, 4, rgba.data(), w * 4);
  return out;
}

// An opener over a few named contents that records every name it is asked.
struct FakeFiles {
  std::map<std::string, std::string> files;
  std::vector<std::string> asked;
  Opener opener() {
    // Every name is recorded before the lookup, so tests can check both the order of names and
    // that a cached result opens nothing.
    return [this](const std::string& name, std::string& err) -> std::unique_ptr<std::istream> {
      asked.push_back(name);
      auto it = files.find(name);
      if (it == files.end()) {
        err = "open " + name + ": file does not exist";
        return nullptr;
      }
      return std::make_unique<std::istringstream>(it->second);
    };
  }
};

// Records the uploads instead of making GL textures.
struct FakeGL {
  std::vector<Image> uploads;
  Uploader uploader() {
    return [this](const Image& img, int, unsigned& tex) {
      uploads.push_back(img);
      // Texture ids are 1, 2 and so on in upload order, so the first upload gets 1.
      tex = static_cast<unsigned>(uploads.size());
      return platform::errors::Error{};
    };
  }
};

TEST(Texture, CandidatesInOrder) {
  // The bare name and its extensions come first, then each path in turn; "." repeats the bare
  // names because joining it adds nothing.
  EXPECT_EQ(candidates("lines", {"png", "jpg"}, {".", "data"}),
            (std::vector<std::string>{"lines", "lines.png", "lines.jpg", "lines", "lines.png", "lines.jpg",
                                      "data/lines", "data/lines.png", "data/lines.jpg"}));

  auto g = NewGfx(8, 8, "t");
  FakeFiles fs;
  fs.files = {{"art/ship.gif", "g"}, {"art/ship.webp", "w"}};
  g->Paths = {".", "art"};
  g->Open = fs.opener();
  Opened o = open(*g, "ship", {"png", "gif", "webp"});
  EXPECT_FALSE(o.Err);
  EXPECT_EQ(o.Name, "art/ship.gif");
  // The search stops at the first hit, art/ship.gif, so art/ship.webp is never asked for.
  EXPECT_EQ(fs.asked, (std::vector<std::string>{"ship", "ship.png", "ship.gif", "ship.webp", "ship", "ship.png",
                                                "ship.gif", "ship.webp", "art/ship", "art/ship.png", "art/ship.gif"}));

  o = open(*g, "none", {"png"});
  EXPECT_EQ(o.Name, "none");
  EXPECT_FALSE(o.Stream);
  // The error keeps only the opener's reason, without the "open none: " prefix the opener wrote.
  EXPECT_EQ(o.Err.Text(), "file does not exist");
}

TEST(Texture, CacheKeepsTexturesAndFailures) {
  auto g = NewGfx(8, 8, "t");
  FakeFiles fs;
  FakeGL gl;
  fs.files = {{"lines.png", std::string(sysFile("lines.png"))},
              {"junk.png", "not an image"},
              {"wide.png", pngOf(40000, 8, std::vector<uint8_t>(40000 * 8 * 4))}};
  g->Open = fs.opener();
  g->maxTexture = 16384;

  std::shared_ptr<Img> a, b;
  ASSERT_FALSE(LoadTexture(*g, "lines", 66, a, gl.uploader()));
  ASSERT_TRUE(a);
  EXPECT_EQ(a->Texture, 1u);
  EXPECT_EQ(a->Rect, (Rect{0, 0, 1, 1}));
  EXPECT_EQ(a->Shape, (Rect{0, 0, 1, 1}));
  size_t asked = fs.asked.size();
  // The second load is served from the cache: it returns the same Img, opens nothing and makes no
  // second upload.
  ASSERT_FALSE(LoadTexture(*g, "lines", 66, b, gl.uploader()));
  EXPECT_EQ(a, b);
  EXPECT_EQ(fs.asked.size(), asked);  // nothing opened again
  EXPECT_EQ(gl.uploads.size(), 1u);

  struct Case {
    const char* name;
    const char* text;
  } failures[] = {
      {"nope", "error opening: nope: file does not exist"},
      {"junk", "error decoding: junk.png: unknown image format"},
      {"wide", "error decoding: wide.png: image 40000x8 exceeds the texture limit 16384"},
  };
  for (auto c : failures) {
    std::shared_ptr<Img> img = a;
    auto err = LoadTexture(*g, c.name, 0, img, gl.uploader());
    ASSERT_TRUE(err) << c.name;
    EXPECT_EQ(err.Text(), c.text);
    EXPECT_FALSE(img);
    asked = fs.asked.size();
    img = a;
    // A cached failure returns no error the second time, but it still clears img and opens
    // nothing.
    EXPECT_FALSE(LoadTexture(*g, c.name, 0, img, gl.uploader())) << c.name;  // reported once
    EXPECT_FALSE(img);
    EXPECT_EQ(fs.asked.size(), asked);
  }
  EXPECT_EQ(gl.uploads.size(), 1u);

  // loadImg prints a failure once, with the Part's wording, and gives none.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(loadImg(*g, "missing", 66));
  EXPECT_FALSE(loadImg(*g, "missing", 66));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "failed to load image: error opening: missing: file does not exist\n");
}

// `size` bytes that begin with `head` and go on with zeros, counting how
// many were read: a large file without the memory of one.
class ZeroFile : public std::istream {
 public:
  // The std::istream base is built before buf_, so it starts without a buffer and is given buf_
  // once buf_ exists.
  ZeroFile(std::string head, size_t size, size_t& given) : std::istream(nullptr), buf_(std::move(head), size, given) {
    rdbuf(&buf_);
  }

 private:
  struct Buf : std::streambuf {
    Buf(std::string head, size_t size, size_t& given) : head(std::move(head)), size(size), given(given) {}
    // Each refill hands out up to 4096 bytes, head bytes first and then zeros, and adds them to
    // `given`, so `given` counts whole chunks supplied.
    int_type underflow() override {
      if (given >= size) return traits_type::eof();
      size_t n = std::min(sizeof chunk, size - given);
      for (size_t i = 0; i < n; i++) chunk[i] = given + i < head.size() ? head[given + i] : '\0';
      given += n;
      setg(chunk, chunk, chunk + n);
      return traits_type::to_int_type(chunk[0]);
    }
    std::string head;
    size_t size;
    size_t& given;
    char chunk[4096];
  } buf_;
};

TEST(Texture, ReadsOnlyTheSignatureAndABoundedFile) {
  const std::string png("\x89PNG\r\n\x1a\n", 8);
  struct Case {
    const char* name;
    std::string head;
    size_t size;
    const char* text;
    // This is the most the reader may take: the all-zero file must stop after one 4096-byte chunk,
    // and the large PNG may read at most 128 KiB past the file limit.
    size_t mostRead;
  } cases[] = {
      {"png of 300 MB", png, 300u << 20, "error decoding: f: file larger than 4 MiB", kMaxImageFile + (1 << 17)},
      {"zeros of 300 MB", "", 300u << 20, "error decoding: f: unknown image format", 4096},
      {"png of 4 MiB + 1", png, kMaxImageFile + 1, "error decoding: f: file larger than 4 MiB", kMaxImageFile + 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto g = NewGfx(8, 8, "t");
    size_t given = 0;
    g->Open = [&](const std::string&, std::string&) -> std::unique_ptr<std::istream> {
      return std::make_unique<ZeroFile>(c.head, c.size, given);
    };
    FakeGL gl;
    std::shared_ptr<Img> img;
    auto err = LoadTexture(*g, "f", 0, img, gl.uploader());
    EXPECT_EQ(err.Text(), c.text);
    EXPECT_LE(given, c.mostRead);
    EXPECT_TRUE(gl.uploads.empty());
  }
}

TEST(Texture, UploadsPremultipliedPixelsWithOptions) {
  auto g = NewGfx(8, 8, "t");
  FakeFiles fs;
  FakeGL gl;
  fs.files = {{"dot.png", pngOf(1, 1, {200, 100, 50, 128})}};
  g->Open = fs.opener();
  std::shared_ptr<Img> img;
  ASSERT_FALSE(LoadTexture(*g, "dot", 0x40, img, gl.uploader()));
  // Emptying the cache makes the second load decode and upload again with the new options.
  g->images.clear();
  ASSERT_FALSE(LoadTexture(*g, "dot", 0x02, img, gl.uploader()));
  ASSERT_EQ(gl.uploads.size(), 2u);
  // 200 with alpha 128 gives 200*128/255 = 100 after truncation, 100 gives 50 and 50 gives 25;
  // option 0x02 then zeroes the alpha.
  EXPECT_EQ(gl.uploads[0].Pix, (std::vector<uint8_t>{100, 50, 25, 128}));
  EXPECT_EQ(gl.uploads[1].Pix, (std::vector<uint8_t>{100, 50, 25, 0}));
}

TEST(Texture, FileInTheCurrentDirectoryComesBeforeTheBuiltIn) {
  char tmpl[] = "/tmp/korvane-tex-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::filesystem::path dir = tmpl, home = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  // A PNG saved under the bare name "lines", with no extension, is the first candidate osOpen
  // finds on disk.
  std::ofstream("lines", std::ios::binary) << pngOf(2, 1, {1, 2, 3, 255, 4, 5, 6, 255});

  FakeGL gl;
  for (bool withFile : {true, false}) {
    if (!withFile) std::filesystem::remove("lines");
    auto g = NewGfx(8, 8, "t");
    g->Open = osOpen;
    std::shared_ptr<Img> img;
    auto err = LoadTexture(*g, "lines", 66, img, gl.uploader());
    EXPECT_FALSE(err) << err.Text();
  }
  std::filesystem::current_path(home);
  std::filesystem::remove_all(dir);
  // With the file gone, the same load falls back to the built-in lines.png, which is 128 pixels
  // wide.
  ASSERT_EQ(gl.uploads.size(), 2u);
  EXPECT_EQ(gl.uploads[0].W, 2);  // the file "lines"
  EXPECT_EQ(gl.uploads[1].W, 128);  // the built-in "lines.png"
}

}  // namespace
}  // namespace lorrik::dorvat
