#pragma once
// A thin layer over GL objects: shader programs with named attribute and
// uniform formats, and a growable vertex slice drawn as triangles. Binding
// saves the previous binding and unbinding restores it. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/errors.h"

namespace lorrik::dorvat::glo {

// One named attribute or uniform of `Floats` 32-bit floats.
struct Attr {
  std::string Name;
  int Floats = 0;
};
using Format = std::vector<Attr>;

int Stride(const Format& f);  // floats per vertex

class Shader {
 public:
  Shader() = default;
  ~Shader();
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  // Compiles and links; the error carries the GL log.
  platform::errors::Error Build(const std::string& vertex, const std::string& fragment, Format vertexFormat,
                                Format uniformFormat);
  void Begin();
  void End();
  // Sets the named uniform (its float count from the uniform format).
  void SetUniform(const std::string& name, const float* v);

  const Format& VertexFormat() const { return vertexFormat_; }
  unsigned Program() const { return program_; }

 private:
  unsigned program_ = 0;
  Format vertexFormat_, uniformFormat_;
  std::vector<int> uniformLoc_;
  int previous_ = 0;
};

class VertexSlice {
 public:
  explicit VertexSlice(Shader& s);
  ~VertexSlice();
  VertexSlice(const VertexSlice&) = delete;
  VertexSlice& operator=(const VertexSlice&) = delete;

  void Begin();
  void End();
  // Sets the number of vertices; the buffer is replaced by a larger one when
  // it holds fewer.
  void SetLen(int vertices);
  int Len() const { return len_; }
  int Cap() const { return cap_; }
  // Loads Len() vertices of data (Stride floats each) from v.
  void SetVertexData(const float* v);
  void Draw();

 private:
  void attributes();
  Shader& shader_;
  unsigned vao_ = 0, vbo_ = 0;
  int stride_ = 0;
  int len_ = 0, cap_ = 0;
  int prevVao_ = 0, prevVbo_ = 0;
};

// Binds a 2-D texture, restoring the previous one on End.
class TextureBinding {
 public:
  explicit TextureBinding(unsigned texture);
  ~TextureBinding();
  TextureBinding(const TextureBinding&) = delete;
  TextureBinding& operator=(const TextureBinding&) = delete;

 private:
  int previous_ = 0;
};

}  // namespace lorrik::dorvat::glo
