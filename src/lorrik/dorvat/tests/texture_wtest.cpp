// The GL side of texture loading, on a real context (Xvfb, software GL).
#include <epoxy/gl.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "lorrik/dorvat/files.h"
#include "lorrik/dorvat/texture.h"

namespace lorrik::dorvat {
namespace {

// Each test gets a hidden 64x64 window with a 3.3 core context made current, or is skipped when
// GLFW cannot start.
class TextureGL : public testing::Test {
 protected:
  void SetUp() override {
    if (!glfwInit()) GTEST_SKIP() << "no display";
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    window_ = glfwCreateWindow(64, 64, "texture", nullptr, nullptr);
    ASSERT_NE(window_, nullptr);
    glfwMakeContextCurrent(window_);
  }
  // Terminating destroys the window and its context, so no GL object outlives its test.
  void TearDown() override { glfwTerminate(); }

  // One texel of a texture, read through a frame buffer.
  static std::array<int, 4> texel(unsigned tex, int x, int y) {
    // Attaches level 0 of tex to a temporary frame buffer and reads one RGBA byte texel;
    // afterwards the default frame buffer is bound, not any earlier one.
    GLuint fb = 0;
    glGenFramebuffers(1, &fb);
    glBindFramebuffer(GL_FRAMEBUFFER, fb);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    unsigned char p[4] = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fb);
    return {p[0], p[1], p[2], p[3]};
  }
  // Reads from whatever texture is bound to GL_TEXTURE_2D, so the tests bind the texture first.
  static int param(GLenum name) {
    GLint v = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, name, &v);
    return v;
  }
  // The width of one mip level of the bound texture; 0 for a level never defined.
  static int levelWidth(int level) {
    GLint w = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
    return w;
  }

  GLFWwindow* window_ = nullptr;
};

// A different texture is bound first so the test can see that loading restores it. 66 is 0x40 |
// 0x02, mipmapped with alpha cleared, as the renderer asks; "lines" has no extension, so
// candidates supplies them.
TEST_F(TextureGL, LineTextureIsMipmappedWithoutAlphaAndKeepsTheBinding) {
  GLuint other = 0;
  glGenTextures(1, &other);
  glBindTexture(GL_TEXTURE_2D, other);

  auto g = NewGfx(64, 64, "texture");
  g->Open = osOpen;
  auto img = loadImg(*g, "lines", 66);
  ASSERT_TRUE(img);
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(static_cast<GLuint>(bound), other);

  glBindTexture(GL_TEXTURE_2D, img->Texture);
  EXPECT_EQ(param(GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
  EXPECT_EQ(param(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
  EXPECT_EQ(param(GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
  EXPECT_EQ(param(GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);
  EXPECT_EQ(levelWidth(0), 128);
  // 128 >> 7 is 1, so level 7 existing means glGenerateMipmap filled levels 0 to 7.
  EXPECT_EQ(levelWidth(7), 1);  // the whole mipmap chain
  // Row 0 of the image is texture row 0: the core lies in rows 60 to 67.
  EXPECT_EQ(texel(img->Texture, 90, 63), (std::array<int, 4>{255, 255, 255, 0}));
  // Row 0 lies outside the line core, so every channel, alpha included, is 0.
  EXPECT_EQ(texel(img->Texture, 90, 0), (std::array<int, 4>{0, 0, 0, 0}));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A texture one texel wider than GL_MAX_TEXTURE_SIZE makes glTexImage2D fail; tex starts at 99 to
// show that failure resets it to 0, and `other` shows the binding comes back on the error path.
TEST_F(TextureGL, UploadBeyondTheGLLimitFailsWithItsError) {
  GLint maxSide = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
  // One row of maxSide + 1 RGBA texels at 4 bytes each, every byte 255.
  Image img{maxSide + 1, 1, std::vector<uint8_t>((static_cast<size_t>(maxSide) + 1) * 4, 255)};
  GLuint other = 0;
  glGenTextures(1, &other);
  glBindTexture(GL_TEXTURE_2D, other);
  unsigned tex = 99;
  auto err = uploadTexture(img, 66, tex);
  EXPECT_EQ(err.Text(), "GL error 0x0501");  // GL_INVALID_VALUE
  EXPECT_EQ(tex, 0u);
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(static_cast<GLuint>(bound), other);
  // uploadTexture consumed the error it reported, so none is left pending.
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// With both 0x20 and 0x40 set, linear filtering wins and no mipmap levels are made.
TEST_F(TextureGL, LinearOptionHasNoMipmaps) {
  auto g = NewGfx(64, 64, "texture");
  g->Open = osOpen;
  auto img = loadImg(*g, "lines.png", 0x20 | 0x40);
  ASSERT_TRUE(img);
  glBindTexture(GL_TEXTURE_2D, img->Texture);
  EXPECT_EQ(param(GL_TEXTURE_MIN_FILTER), GL_LINEAR);
  EXPECT_EQ(param(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
  // Level 1 was never defined, so its width reads 0.
  EXPECT_EQ(levelWidth(1), 0);
  EXPECT_EQ(texel(img->Texture, 90, 63)[3], 255);  // alpha kept without 0x02
}

}  // namespace
}  // namespace lorrik::dorvat
