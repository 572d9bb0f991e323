/*
 * Decodes a PNG into rows of four-byte pixels and looks them up by screen position. Load fills the
 * size and bytes that At later indexes, so At needs an image that did load.
 */
#include "tests/backends/sdl/screenshot_image.h"

#include <algorithm>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace vowline::backends {

ScreenshotImage ScreenshotImage::Load(const std::filesystem::path& file) {
  ScreenshotImage image;
  int channels = 0;
  // Asks for four channels whatever the file holds, which fixes the stride At relies on.
  stbi_uc* pixels = stbi_load(file.c_str(), &image.width, &image.height, &channels, 4);
  if (!pixels) return {};
  image.rgba.assign(pixels, pixels + std::size_t(image.width) * std::size_t(image.height) * 4);
  stbi_image_free(pixels);
  return image;
}

glm::vec3 ScreenshotImage::At(const glm::vec2& p) const {
  const int x = std::clamp(int(p.x), 0, width - 1);
  // Turns the bottom-left origin into a row from the top: in a 640-high image, y = 635 is row 4.
  const int y = std::clamp(height - 1 - int(p.y), 0, height - 1);
  const std::uint8_t* px = &rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
  return glm::vec3(px[0], px[1], px[2]) / 255.0f;
}

}  // namespace vowline::backends
