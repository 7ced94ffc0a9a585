/*
 * Loads textures by name in four stages. open tries each name from candidates until the Gfx opener
 * gives a stream. readImageFile reads that stream, checking its image signature and a size limit.
 * LoadTexture then decodes, premultiplies and applies the option bits, and has the main thread run
 * the uploader; it stores the texture, or null on failure, in g.images under the requested name.
 * uploadTexture builds the GL texture under a scoped binding, picks filtering from the option bits
 * and reports the GL error state after clearing errors left by earlier calls.
 */
#include "lorrik/dorvat/texture.h"

#include <epoxy/gl.h>

#include <cstdio>

#include "lorrik/dorvat/files.h"
#include "lorrik/dorvat/glo.h"
#include "platform/mainthread.h"

namespace lorrik::dorvat {

namespace errors = platform::errors;

// Example: base "lines", exts {"png"}, paths {"."} gives "lines", "lines.png", joinPath(".",
// "lines"), joinPath(".", "lines.png"); the count is (1 + exts) * (1 + paths), so with no paths
// only the bare names are tried.
std::vector<std::string> candidates(const std::string& base, const std::vector<std::string>& exts,
                                    const std::vector<std::string>& paths) {
  std::vector<std::string> names{base};
  for (const auto& e : exts) names.push_back(base + "." + e);
  std::vector<std::string> out = names;
  for (const auto& p : paths) {
    for (const auto& n : names) out.push_back(joinPath(p, n));
  }
  return out;
}

// Stops at the first candidate that opens; each candidate's own error text is dropped, and an
// unset opener or no success gives base with "file does not exist".
Opened open(const Gfx& g, const std::string& base, const std::vector<std::string>& exts) {
  if (g.Open) {
    for (const auto& name : candidates(base, exts, g.Paths)) {
      std::string err;
      if (auto s = g.Open(name, err)) return {name, std::move(s), {}};
    }
  }
  return {base, nullptr, errors::New("file does not exist")};
}

errors::Error uploadTexture(const Image& img, int opts, unsigned& out) {
  // Zeroed first so that every failing return leaves 0; only the success path below sets a real
  // name.
  out = 0;
  // Errors left by earlier calls are not this upload's.
  for (int i = 0; i < 16; i++) {
    if (glGetError() == GL_NO_ERROR) break;
  }
  GLuint tex = 0;
  glGenTextures(1, &tex);
  // While `bound` lives, tex is the GL_TEXTURE_2D binding that the calls below change; the tests
  // check that the earlier texture is bound again afterwards, on failure too.
  glo::TextureBinding bound(tex);
  const float border[4] = {0, 0, 0, 0};
  glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
  // Nearest filtering is the default for when neither option bit is set; the branch below replaces
  // it.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // RGBA8 rows are 4 * W bytes, always a multiple of 4, so rows in Pix are read with no padding
  // between them.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.W, img.H, 0, GL_RGBA, GL_UNSIGNED_BYTE, img.Pix.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Linear is tested first, so 0x20 | 0x40 gives linear filtering and no mipmaps.
  if (opts & kTextureLinear) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  } else if (opts & kTextureMipmap) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Builds every level from level 0; a 128-wide image gets levels 0 to 7, the last 1 texel wide.
    glGenerateMipmap(GL_TEXTURE_2D);
  }
  // One check covers every call above, since older errors were cleared; the texture is deleted so
  // no name is left behind, and GL_INVALID_VALUE prints as "GL error 0x0501".
  if (GLenum e = glGetError(); e != GL_NO_ERROR) {
    glDeleteTextures(1, &tex);
    char text[32];
    std::snprintf(text, sizeof text, "GL error 0x%04x", e);
    return errors::New(text);
  }
  out = tex;
  return {};
}

// A file shorter than 16 bytes leaves just gcount bytes for sniffing. Reading goes on until the
// stream fails or data passes the limit, so up to one 64 KiB chunk past kMaxImageFile may be read
// before the size check; exactly kMaxImageFile bytes is accepted.
errors::Error readImageFile(std::istream& s, std::string& data) {
  data.clear();
  char head[16];
  s.read(head, sizeof head);
  data.assign(head, static_cast<size_t>(s.gcount()));
  if (sniffFormat(data) == ImageFormat::Unknown) return errors::New("unknown image format");
  char buf[1 << 16];
  while (s && data.size() <= kMaxImageFile) {
    s.read(buf, sizeof buf);
    data.append(buf, static_cast<size_t>(s.gcount()));
  }
  if (data.size() > kMaxImageFile) return errors::New("file larger than 4 MiB");
  return {};
}

errors::Error LoadTexture(Gfx& g, const std::string& name, int opts, std::shared_ptr<Img>& out,
                          const Uploader& upload) {
  out = nullptr;
  // A cached entry is returned with no error even when it is null, which is how a failure is
  // reported only once.
  if (auto it = g.images.find(name); it != g.images.end()) {
    out = it->second;
    return {};
  }
  Opened f = open(g, name, {"png", "jpg", "jpeg", "gif", "webp"});
  if (f.Err) {
    g.images[name] = nullptr;
    return errors::Wrap(f.Err, "error opening: " + name);
  }
  std::string data;
  errors::Error err = readImageFile(*f.Stream, data);
  Image img;
  // Decoding runs only when reading succeeded; g.maxTexture is the size limit decodeImage is
  // given.
  if (!err) err = decodeImage(data, img, g.maxTexture);
  if (err) {
    g.images[name] = nullptr;
    return errors::Wrap(err, "error decoding: " + f.Name);
  }
  // Premultiplying comes first, so option bits such as kTextureNoAlpha act on colours already
  // scaled by alpha.
  premultiply(img);
  applyPixelOpts(img, opts);
  unsigned tex = 0;
  // The lambda writes err and tex by reference and both are read right after, so this relies on
  // Call having run it before returning.
  platform::mainthread::Call([&] { err = upload(img, opts, tex); });
  if (err) {
    g.images[name] = nullptr;
    return errors::Wrap(err, "error uploading: " + f.Name);
  }
  // Rect and Shape keep their defaults, the whole texture on the whole quad.
  out = std::make_shared<Img>();
  out->Texture = tex;
  g.images[name] = out;
  return {};
}

// Null for both a new and a cached failure; a cached failure prints nothing, since LoadTexture
// returns no error for it.
std::shared_ptr<Img> loadImg(Gfx& g, const std::string& name, int opts) {
  std::shared_ptr<Img> img;
  if (auto err = LoadTexture(g, name, opts, img)) {
    std::fprintf(stderr, "%s\n", errors::Wrap(err, "failed to load image").Text().c_str());
  }
  return img;
}

}  // namespace lorrik::dorvat
