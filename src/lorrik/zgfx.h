#pragma once
// Glow lines: every visible piece becomes two or three textured quads, a
// frame's vertices are collected in one list and drawn with one shader in
// one draw call, overlapping glows combining by their maximum.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "lorrik/dorvat/glo.h"
#include "lorrik/dorvat/rect.h"
#include "platform/errors.h"

namespace lorrik {

extern const char* const vertexShader33;
extern const char* const fragmentShader33;

// The part of a texture a quad uses (Rect, texture coordinates) and the part
// of the quad it fills (Shape).
struct Sprite {
  dorvat::Rect Rect{0, 0, 1, 1};
  dorvat::Rect Shape{0, 0, 1, 1};
};

inline constexpr int kVertexFloats = 9;  // x y z, u v, r g b a

// The GPU batch of one renderer.
class ZGfx {
 public:
  dorvat::Rect View;
  std::unique_ptr<dorvat::glo::Shader> shader;
  std::unique_ptr<dorvat::glo::VertexSlice> slice;
  std::vector<float> data;

  // Builds the shader and an empty vertex slice (main thread). On failure
  // prints the cause and returns it wrapped as "failed to create shader".
  platform::errors::Error Init(const char* vertex = vertexShader33, const char* fragment = fragmentShader33);
  bool Ready() const { return slice != nullptr; }
  void Batch(const float* d, size_t n) { data.insert(data.end(), d, d + n); }
  // Draws data with the given texture (main thread).
  void Flush(unsigned texture);
};

// Start and end colours (0xRRGGBB) of a colour word.
std::pair<uint32_t, uint32_t> colorSplit(uint32_t color);
// c0 and c1 mixed by m / 255, per channel, truncated.
uint32_t colorMix(uint32_t c0, uint32_t c1, uint32_t m);

void drawFancyLineZ(ZGfx& g, const Sprite* lineImg, double x1, double y1, double z1, double x2, double y2,
                    double z2, uint32_t color, int alpha);
void drawLineZ(ZGfx& g, const Sprite& img, double x1, double y1, double z1, double x2, double y2, double z2,
               double ww, uint32_t c0, uint32_t c1, int alpha);
void gfxBlitCZ(ZGfx& g, const Sprite* img, float z1, float z2, float x, float y, float w, float h, float rotate,
               uint32_t c0, uint32_t c1, uint32_t c2, uint32_t c3, int alpha);

}  // namespace lorrik
