#include "lorrik/zgfx.h"

#include <epoxy/gl.h>

#include <cmath>
#include <cstdio>

namespace lorrik {

namespace errors = platform::errors;
namespace glo = dorvat::glo;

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

const char* const fragmentShader33 = R"(#version 330 core
uniform sampler2D tex;
in vec2 Texture;
in vec4 Color;
out vec4 color;
void main() {
  color = texture(tex, Texture) * Color;
}
)";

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
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  shader->Begin();
  const float view[4] = {View.X, View.Y, View.W, View.H};
  const float zrange[2] = {-1024, 1024};
  shader->SetUniform("view", view);
  shader->SetUniform("zrange", zrange);
  {
    glo::TextureBinding bound(texture);
    slice->Begin();
    slice->SetLen(int(data.size() / kVertexFloats));
    slice->SetVertexData(data.data());
    slice->Draw();
    slice->End();
  }
  shader->End();
}

std::pair<uint32_t, uint32_t> colorSplit(uint32_t color) {
  uint32_t hi = color & 0xf0f0f0, lo = color & 0x0f0f0f;
  return {hi | (hi >> 4), lo | (lo << 4)};
}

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
  double v = f * 255;
  if (!(v > 0)) return 0;
  if (v >= 255) return 255;
  return uint32_t(v);
}

}  // namespace

void drawFancyLineZ(ZGfx& g, const Sprite* lineImg, double x1, double y1, double z1, double x2, double y2,
                    double z2, uint32_t color, int alpha) {
  if (lineImg == nullptr) return;
  double a = std::hypot(x2 - x1, y2 - y1);
  double ix = 1, iy = 0, iz = 0;
  if (a != 0) {
    ix = (x2 - x1) / a;
    iy = (y2 - y1) / a;
    iz = (z2 - z1) / a;
  }
  x1 -= 6 * ix, y1 -= 6 * iy, z1 -= 6 * iz;
  x2 += 6 * ix, y2 += 6 * iy, z2 += 6 * iz;
  double dd = std::hypot(x2 - x1, y2 - y1);
  auto [c0, c1] = colorSplit(color);
  if (dd <= 24) {
    Sprite sub{{0, 0, float(dd / 24), 1}, {0, 0, 1, 1}};
    uint32_t cm = colorMix(c0, c1, 128);
    double mx = (x1 + x2) / 2, my = (y1 + y2) / 2, mz = (z1 + z2) / 2;
    drawLineZ(g, sub, x1, y1, z1, mx, my, mz, 12, c0, cm, alpha);
    drawLineZ(g, sub, x2, y2, z2, mx, my, mz, 12, c1, cm, alpha);
    return;
  }
  Sprite cap{{0, 0, 0.75f, 1}, {0, 0, 1, 1}};
  Sprite mid{{0.75f, 0, 0.25f, 1}, {0, 0, 1, 1}};
  uint32_t ca = colorMix(c0, c1, mixByte(9 / dd));
  uint32_t cb = colorMix(c0, c1, mixByte((dd - 9) / dd));
  double sx = 9 * ix, sy = 9 * iy, sz = 9 * iz;
  drawLineZ(g, cap, x1, y1, z1, x1 + sx, y1 + sy, z1 + sz, 12, c0, ca, alpha);
  drawLineZ(g, mid, x1 + sx, y1 + sy, z1 + sz, x2 - sx, y2 - sy, z2 - sz, 12, ca, cb, alpha);
  drawLineZ(g, cap, x2, y2, z2, x2 - sx, y2 - sy, z2 - sz, 12, c1, cb, alpha);
}

void drawLineZ(ZGfx& g, const Sprite& img, double x1, double y1, double z1, double x2, double y2, double z2,
               double ww, uint32_t c0, uint32_t c1, int alpha) {
  double rotate = std::atan2(y2 - y1, x2 - x1);
  double aa = std::hypot(x2 - x1, y2 - y1);
  gfxBlitCZ(g, &img, float(z1), float(z2), float((x1 + x2 - aa) / 2), float((y1 + y2 - ww) / 2), float(aa),
            float(ww), float(rotate), c0, c1, c0, c1, alpha);
}

void gfxBlitCZ(ZGfx& g, const Sprite* img, float z1, float z2, float x, float y, float w, float h, float rotate,
               uint32_t c0, uint32_t c1, uint32_t c2, uint32_t c3, int alpha) {
  if (img == nullptr) return;
  float cx = x + w / 2, cy = y + h / 2;
  const dorvat::Rect& sh = img->Shape;
  const dorvat::Rect& r = img->Rect;
  float lx0 = (sh.X - 0.5f) * w, lx1 = (sh.X + sh.W - 0.5f) * w;
  float ly0 = (0.5f - sh.Y) * h, ly1 = (0.5f - (sh.Y + sh.H)) * h;
  float cs = std::cos(rotate), sn = std::sin(rotate);
  float ca = float(alpha) / 255;

  float v[4][kVertexFloats];
  auto corner = [&](int i, float lx, float ly, float z, float u, float t, uint32_t c) {
    v[i][0] = cx + cs * lx - sn * ly;
    v[i][1] = cy + sn * lx + cs * ly;
    v[i][2] = z;
    v[i][3] = u;
    v[i][4] = t;
    v[i][5] = float((c >> 16) & 0xff) * ca / 255;
    v[i][6] = float((c >> 8) & 0xff) * ca / 255;
    v[i][7] = float(c & 0xff) * ca / 255;
    v[i][8] = ca;
  };
  corner(0, lx0, ly0, z1, r.X, r.Y, c0);
  corner(1, lx1, ly0, z2, r.X + r.W, r.Y, c1);
  corner(2, lx0, ly1, z1, r.X, r.Y + r.H, c2);
  corner(3, lx1, ly1, z2, r.X + r.W, r.Y + r.H, c3);
  static constexpr int order[6] = {0, 1, 2, 1, 2, 3};
  for (int i : order) g.Batch(v[i], kVertexFloats);
}

}  // namespace lorrik
