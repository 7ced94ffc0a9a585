/*
 * Builds textured quads for glow lines and sprites into ZGfx's float list and draws them. Init
 * compiles a shader whose attribute layout matches kVertexFloats (three position, two texture,
 * four colour floats) and must succeed before Flush, which sends the whole list in one draw.
 * drawFancyLineZ, drawLineZ and gfxBlitCZ turn colour words into premultiplied floats and hand
 * them to lineQuad and blitDir, which append two triangles, six vertices, per quad through Batch.
 */
#include "lorrik/zgfx.h"

#include <epoxy/gl.h>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace lorrik {

namespace errors = platform::errors;
namespace glo = dorvat::glo;

// x and y map from the view rectangle to -1..1; with zrange {-1024, 1024}, depth 1024 maps to 0, 0
// to 0.5 and -1024 to 1.
const char* const vertexShader33 = R"(#version 330 core
in vec3 position;
in vec2 texture;
in vec4 color;
uniform vec4 view;
uniform vec2 zrange;
out vec2 Texture;
out vec4 Color;
void main() {
  gl_Position = vec4((position.x - view.x) / view.z * 2.0 - 1.0,
                     (position.y - view.y) / view.w * 2.0 - 1.0,
                     (position.z - zrange.y) / (zrange.x - zrange.y), 1.0);
  Texture = texture;
  Color = color;
}
)";

// The texture sample is scaled by the premultiplied vertex colour.
const char* const fragmentShader33 = R"(#version 330 core
uniform sampler2D tex;
in vec2 Texture;
in vec4 Color;
out vec4 color;
void main() {
  color = texture(tex, Texture) * Color;
}
)";

// The shader is built into a local and adopted only on success, so Ready stays false after a
// failure.
errors::Error ZGfx::Init(const char* vertex, const char* fragment) {
  auto s = std::make_unique<glo::Shader>();
  auto err = s->Build(vertex, fragment, {{"position", 3}, {"texture", 2}, {"color", 4}},
                      {{"view", 4}, {"zrange", 2}});
  if (err) {
    std::fprintf(stderr, "%s\n", err.Text().c_str());
    return errors::Wrap(err, "failed to create shader");
  }
  shader = std::move(s);
  slice = std::make_unique<glo::VertexSlice>(*shader);
  return {};
}

void ZGfx::Flush(unsigned texture) {
  // Source colour added whole over the destination scaled by one minus source alpha, which suits
  // the premultiplied vertex colours.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  shader->Begin();
  const float view[4] = {View.X, View.Y, View.W, View.H};
  const float zrange[2] = {-1024, 1024};
  shader->SetUniform("view", view);
  shader->SetUniform("zrange", zrange);
  {
    glo::TextureBinding bound(texture);
    slice->Begin();
    // Vertex count is floats divided by kVertexFloats.
    slice->SetLen(int(data.size() / kVertexFloats));
    slice->SetVertexData(data.data());
    slice->Draw();
    slice->End();
  }
  shader->End();
}

// Each channel's high nibble is doubled for the start colour and its low nibble for the end:
// 0x1F2E3D gives 0x112233 and 0xFFEEDD.
std::pair<uint32_t, uint32_t> colorSplit(uint32_t color) {
  uint32_t hi = color & 0xf0f0f0, lo = color & 0x0f0f0f;
  return {hi | (hi >> 4), lo | (lo << 4)};
}

// Each channel's two terms are truncated separately and the byte above blue is dropped: a = 255, b
// = 0, m = 128 gives 127.
uint32_t colorMix(uint32_t c0, uint32_t c1, uint32_t m) {
  m &= 0xff;
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    uint32_t a = (c0 >> shift) & 0xff, b = (c1 >> shift) & 0xff;
    out |= ((a * (255 - m)) / 255 + (b * m) / 255) << shift;
  }
  return out;
}

namespace {

// The whole part of f times 255, kept to a byte (NaN gives 0).
uint32_t mixByte(double f) {
  // For example f = 0.5 gives 127.
  double v = f * 255;
  if (!(v > 0)) return 0;
  if (v >= 255) return 255;
  return uint32_t(v);
}

}  // namespace

namespace {

// The four colour floats of one corner: premultiplied by alpha ca.
struct Rgba {
  float v[4];
};
Rgba rgba(uint32_t c, float ca) {
  return {{float((c >> 16) & 0xff) * ca / 255, float((c >> 8) & 0xff) * ca / 255, float(c & 0xff) * ca / 255, ca}};
}

// One quad centred on (cx, cy), turned so that its local x axis runs along
// the unit direction (cs, sn). Both triangles go into the batch at once.
void blitDir(ZGfx& g, const Sprite& img, float z1, float z2, float cx, float cy, float w, float h, float cs,
             float sn, const Rgba& c0, const Rgba& c1, const Rgba& c2, const Rgba& c3) {
  const dorvat::Rect& sh = img.Shape;
  const dorvat::Rect& r = img.Rect;
  // Shape places the sprite inside a quad centred on zero: the full shape spans -w/2 to w/2, and
  // Shape.Y = 0 sits at +h/2.
  const float lx0 = (sh.X - 0.5f) * w, lx1 = (sh.X + sh.W - 0.5f) * w;
  const float ly0 = (0.5f - sh.Y) * h, ly1 = (0.5f - (sh.Y + sh.H)) * h;
  float v[4][kVertexFloats];
  auto corner = [&](int i, float lx, float ly, float z, float u, float t, const Rgba& c) {
    float* o = v[i];
    // Rotates the local point by the direction (cs, sn) and moves it to the centre.
    o[0] = cx + cs * lx - sn * ly;
    o[1] = cy + sn * lx + cs * ly;
    o[2] = z;
    o[3] = u;
    o[4] = t;
    o[5] = c.v[0];
    o[6] = c.v[1];
    o[7] = c.v[2];
    o[8] = c.v[3];
  };
  // Corners 0 and 2 take z1 and the lx0 side; corners 1 and 3 take z2 and the lx1 side.
  corner(0, lx0, ly0, z1, r.X, r.Y, c0);
  corner(1, lx1, ly0, z2, r.X + r.W, r.Y, c1);
  corner(2, lx0, ly1, z1, r.X, r.Y + r.H, c2);
  corner(3, lx1, ly1, z2, r.X + r.W, r.Y + r.H, c3);
  float quad[6 * kVertexFloats];
  float* out = quad;
  // Two triangles, 0-1-2 and 1-2-3, sharing the diagonal 1-2.
  static constexpr int order[6] = {0, 1, 2, 1, 2, 3};
  for (int i : order) {
    std::memcpy(out, v[i], sizeof v[i]);
    out += kVertexFloats;
  }
  g.Batch(quad, 6 * kVertexFloats);
}

// drawLineZ with the colours already split into floats. The quad's turn is
// the segment's own unit direction: the cosine and sine of its angle,
// without taking the angle.
void lineQuad(ZGfx& g, const Sprite& img, double x1, double y1, double z1, double x2, double y2, double z2,
              double ww, const Rgba& c0, const Rgba& c1) {
  const double dx = x2 - x1, dy = y2 - y1;
  const double aa = std::sqrt(dx * dx + dy * dy);  // float inputs: the squares cannot overflow
  double cs = 1, sn = 0;
  // A zero-length segment keeps the direction along x.
  if (aa > 0) cs = dx / aa, sn = dy / aa;
  const float w = float(aa), h = float(ww);
  // Puts the centre at the segment's midpoint: (0,0) to (10,0) with ww 12 gives cx 5 and cy 0.
  const float cx = float((x1 + x2 - aa) / 2) + w / 2, cy = float((y1 + y2 - ww) / 2) + h / 2;
  blitDir(g, img, float(z1), float(z2), cx, cy, w, h, float(cs), float(sn), c0, c1, c0, c1);
}

}  // namespace

void drawFancyLineZ(ZGfx& g, const Sprite* lineImg, double x1, double y1, double z1, double x2, double y2,
                    double z2, uint32_t color, int alpha) {
  // Without an image nothing is drawn.
  if (lineImg == nullptr) return;
  const double ex = x2 - x1, ey = y2 - y1;
  double a = std::sqrt(ex * ex + ey * ey);
  double ix = 1, iy = 0, iz = 0;
  if (a != 0) {
    ix = ex / a;
    iy = ey / a;
    iz = (z2 - z1) / a;
  }
  // Each end moves 6 units outward in x and y; iz is depth change per unit of xy length, so depth
  // extends at the segment's slope.
  x1 -= 6 * ix, y1 -= 6 * iy, z1 -= 6 * iz;
  x2 += 6 * ix, y2 += 6 * iy, z2 += 6 * iz;
  const double fx = x2 - x1, fy = y2 - y1;
  double dd = std::sqrt(fx * fx + fy * fy);
  auto [c0, c1] = colorSplit(color);
  const float ca = float(alpha) / 255;
  const Rgba r0 = rgba(c0, ca), r1 = rgba(c1, ca);
  // Short lines become two half quads meeting at the midpoint in a half-and-half colour, each
  // using the left dd/24 of the texture's width; dd = 12 uses u up to 0.5.
  if (dd <= 24) {
    Sprite sub{{0, 0, float(dd / 24), 1}, {0, 0, 1, 1}};
    const Rgba rm = rgba(colorMix(c0, c1, 128), ca);
    double mx = (x1 + x2) / 2, my = (y1 + y2) / 2, mz = (z1 + z2) / 2;
    lineQuad(g, sub, x1, y1, z1, mx, my, mz, 12, r0, rm);
    lineQuad(g, sub, x2, y2, z2, mx, my, mz, 12, r1, rm);
    return;
  }
  // Caps use texture u 0 to 0.75 and the middle u 0.75 to 1; each cap covers 9 units.
  static constexpr Sprite cap{{0, 0, 0.75f, 1}, {0, 0, 1, 1}};
  static constexpr Sprite mid{{0.75f, 0, 0.25f, 1}, {0, 0, 1, 1}};
  // Inner cap colours mix by 9/dd and (dd-9)/dd: dd = 90 gives m = 25 and 229.
  const Rgba ra = rgba(colorMix(c0, c1, mixByte(9 / dd)), ca);
  const Rgba rb = rgba(colorMix(c0, c1, mixByte((dd - 9) / dd)), ca);
  double sx = 9 * ix, sy = 9 * iy, sz = 9 * iz;
  lineQuad(g, cap, x1, y1, z1, x1 + sx, y1 + sy, z1 + sz, 12, r0, ra);
  lineQuad(g, mid, x1 + sx, y1 + sy, z1 + sz, x2 - sx, y2 - sy, z2 - sz, 12, ra, rb);
  // The far cap is drawn from x2 inward, so its texture runs mirrored from that end.
  lineQuad(g, cap, x2, y2, z2, x2 - sx, y2 - sy, z2 - sz, 12, r1, rb);
}

void drawLineZ(ZGfx& g, const Sprite& img, double x1, double y1, double z1, double x2, double y2, double z2,
               double ww, uint32_t c0, uint32_t c1, int alpha) {
  const float ca = float(alpha) / 255;
  // One quad from c0 at the start to c1 at the end, both scaled by the same alpha.
  lineQuad(g, img, x1, y1, z1, x2, y2, z2, ww, rgba(c0, ca), rgba(c1, ca));
}

void gfxBlitCZ(ZGfx& g, const Sprite* img, float z1, float z2, float x, float y, float w, float h, float rotate,
               uint32_t c0, uint32_t c1, uint32_t c2, uint32_t c3, int alpha) {
  if (img == nullptr) return;
  const float ca = float(alpha) / 255;
  // rotate is in radians about the rectangle's centre; c0 and c2 colour the lx0 side, c1 and c3
  // the lx1 side.
  blitDir(g, *img, z1, z2, x + w / 2, y + h / 2, w, h, std::cos(rotate), std::sin(rotate), rgba(c0, ca), rgba(c1, ca),
          rgba(c2, ca), rgba(c3, ca));
}

}  // namespace lorrik
