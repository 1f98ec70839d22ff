/*
 * Reads the framebuffer back, turns it the right way up and hands it to stb_image_write; a GL
 * context must be current.
 */
#include "app/render/screenshot.h"

#include <cstdint>
#include <vector>

#include "app/render/gl_api.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

using namespace Gl;

bool Write_Screenshot(const std::string& path, int width, int height, std::string& error) {
  if (width <= 0 || height <= 0) {
    error = "there is nothing to capture";
    return false;
  }
  size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> pixels(row * height), flipped(row * height);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // OpenGL's rows run from the bottom, a picture's from the top.
  for (int y = 0; y < height; ++y) {
    // In a picture 100 rows high, output row 0 comes from GL row 99.
    const uint8_t* src = &pixels[(height - 1 - y) * row];
    uint8_t* dst = &flipped[y * row];
    for (size_t x = 0; x < row; x += 4) {
      dst[x] = src[x];
      dst[x + 1] = src[x + 1];
      dst[x + 2] = src[x + 2];
      // Blending can leave any alpha in the framebuffer, and copying it would make parts of the
      // PNG see-through.
      dst[x + 3] = 255;
    }
  }
  if (!stbi_write_png(path.c_str(), width, height, 4, flipped.data(), static_cast<int>(row))) {
    error = path + ": cannot be written";
    return false;
  }
  return true;
}
