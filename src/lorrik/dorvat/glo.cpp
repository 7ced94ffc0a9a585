/*
 * Wraps GL shader programs and vertex buffers. Build compiles and links a program, binds each
 * attribute location to its index in the vertex format, and looks up each uniform's location. A
 * VertexSlice takes its stride from the shader's format when it is made, so the shader must be
 * built first. SetLen and SetVertexData act on whatever buffer and vertex array are bound, so they
 * need VertexSlice::Begin first. Each Begin saves the current binding and End restores it.
 */
#include "lorrik/dorvat/glo.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <cstdio>

namespace lorrik::dorvat::glo {

namespace errors = platform::errors;

namespace {

// A shader's or a program's info log, without its trailing NULs and newlines.
template <typename GetIv, typename GetLog>
std::string infoLog(GLuint id, GetIv getiv, GetLog getLog) {
  // The reported length counts the terminating NUL, which the loop below trims along with trailing
  // newlines.
  GLint n = 0;
  getiv(id, GL_INFO_LOG_LENGTH, &n);
  std::string log(n > 0 ? size_t(n) : 0, '\0');
  if (n > 0) getLog(id, n, nullptr, log.data());
  while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
  return log;
}

// On failure the shader is deleted and `out` is zeroed, so the caller has nothing to free.
errors::Error compile(GLenum kind, const std::string& src, GLuint& out) {
  out = glCreateShader(kind);
  const char* text = src.c_str();
  glShaderSource(out, 1, &text, nullptr);
  glCompileShader(out);
  GLint ok = 0;
  glGetShaderiv(out, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return {};
  auto err = errors::New(std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                         " shader: " + infoLog(out, glGetShaderiv, glGetShaderInfoLog));
  glDeleteShader(out);
  out = 0;
  return err;
}

}  // namespace

int Stride(const Format& f) {
  int n = 0;
  for (const auto& a : f) n += a.Floats;
  return n;
}

Shader::~Shader() {
  if (program_ != 0) glDeleteProgram(program_);
}

errors::Error Shader::Build(const std::string& vertex, const std::string& fragment, Format vertexFormat,
                            Format uniformFormat) {
  GLuint vs = 0, fs = 0;
  if (auto err = compile(GL_VERTEX_SHADER, vertex, vs)) return err;
  // The vertex shader already compiled and must be freed here.
  if (auto err = compile(GL_FRAGMENT_SHADER, fragment, fs)) {
    glDeleteShader(vs);
    return err;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  // Attribute locations follow the format's order.
  for (size_t i = 0; i < vertexFormat.size(); i++) glBindAttribLocation(p, GLuint(i), vertexFormat[i].Name.c_str());
  glLinkProgram(p);
  // The linked program keeps what it needs, so the shader objects can go now.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    auto err = errors::New("link: " + infoLog(p, glGetProgramiv, glGetProgramInfoLog));
    glDeleteProgram(p);
    return err;
  }
  // The members are replaced only after a successful link.
  program_ = p;
  vertexFormat_ = std::move(vertexFormat);
  uniformFormat_ = std::move(uniformFormat);
  uniformLoc_.clear();
  // An unused or unknown uniform gets location -1, which GL's uniform setters ignore.
  for (const auto& u : uniformFormat_) uniformLoc_.push_back(glGetUniformLocation(p, u.Name.c_str()));
  return {};
}

void Shader::Begin() {
  glGetIntegerv(GL_CURRENT_PROGRAM, &previous_);
  glUseProgram(program_);
}

void Shader::End() { glUseProgram(GLuint(previous_)); }

// Applies to the current program, so call it between Begin and End. An unknown name, or a float
// count outside 1 to 4, does nothing.
void Shader::SetUniform(const std::string& name, const float* v) {
  for (size_t i = 0; i < uniformFormat_.size(); i++) {
    if (uniformFormat_[i].Name != name) continue;
    int loc = uniformLoc_[i];
    switch (uniformFormat_[i].Floats) {
      case 1: glUniform1fv(loc, 1, v); break;
      case 2: glUniform2fv(loc, 1, v); break;
      case 3: glUniform3fv(loc, 1, v); break;
      case 4: glUniform4fv(loc, 1, v); break;
      default: break;
    }
    return;
  }
}

VertexSlice::VertexSlice(Shader& s) : shader_(s), stride_(Stride(s.VertexFormat())) {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
}

VertexSlice::~VertexSlice() {
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

void VertexSlice::Begin() {
  glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &prevVao_);
  glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &prevVbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
}

void VertexSlice::End() {
  glBindVertexArray(GLuint(prevVao_));
  glBindBuffer(GL_ARRAY_BUFFER, GLuint(prevVbo_));
}

// With a format of position (2) then colour (4), the stride is 24 bytes, the position starts at
// offset 0 and the colour at offset 8.
void VertexSlice::attributes() {
  const auto& f = shader_.VertexFormat();
  uintptr_t offset = 0;
  for (size_t i = 0; i < f.size(); i++) {
    glEnableVertexAttribArray(GLuint(i));
    glVertexAttribPointer(GLuint(i), f[i].Floats, GL_FLOAT, GL_FALSE, GLsizei(stride_ * sizeof(float)),
                          reinterpret_cast<const void*>(offset));
    offset += uintptr_t(f[i].Floats) * sizeof(float);
  }
}

// Starting from no buffer, 3000 vertices give a capacity of 4096 (1024, 2048, 4096), and a later
// 5000 gives 8192. Doubling stops above 1 << 29, and the capacity then takes the exact count. Each
// new buffer gets its attribute pointers set again in the bound vertex array.
void VertexSlice::SetLen(int vertices) {
  if (vertices < 0) vertices = 0;
  len_ = vertices;
  // A fresh slice always allocates, even for 0 vertices, so the attributes get set. Otherwise a
  // length that fits keeps the buffer and its contents.
  if (vertices <= cap_ && cap_ > 0) return;
  // Replace the buffer with one of at least twice the size, so a growing
  // scene replaces it only a few times.
  int cap = cap_ > 0 ? cap_ : 1024;
  while (cap < vertices && cap <= (1 << 29)) cap *= 2;
  if (cap < vertices) cap = vertices;
  cap_ = cap;
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(cap_) * stride_ * GLsizeiptr(sizeof(float)), nullptr, GL_DYNAMIC_DRAW);
  attributes();
}

void VertexSlice::SetVertexData(const float* v) {
  // `v` must hold Len() * stride floats, written from the buffer's start.
  if (len_ > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(len_) * stride_ * GLsizeiptr(sizeof(float)), v);
}

void VertexSlice::Draw() { glDrawArrays(GL_TRIANGLES, 0, len_); }

// The binding in effect before is restored when this object is destroyed.
TextureBinding::TextureBinding(unsigned texture) {
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous_);
  glBindTexture(GL_TEXTURE_2D, texture);
}

TextureBinding::~TextureBinding() { glBindTexture(GL_TEXTURE_2D, GLuint(previous_)); }

}  // namespace lorrik::dorvat::glo
