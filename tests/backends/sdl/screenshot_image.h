#pragma once
// A screenshot read back from the PNG the window backend wrote, addressed the way the engine
// addresses the screen (pixels, origin bottom-left).

#include <cstdint>
#include <filesystem>
#include <vector>

#include <glm/glm.hpp>

#include "platform/backends/sdl/sdl_app.h"

namespace vowline::backends {

struct ScreenshotImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // rows from the top, as the file stores them

  // Empty (width 0) when the file cannot be read.
  static ScreenshotImage Load(const std::filesystem::path& file);
  // Channels in 0..1 of the pixel at a screen position, clamped to the image.
  glm::vec3 At(const glm::vec2& p) const;
  // The same by fractions of the width and height.
  glm::vec3 AtFraction(float fx, float fy) const { return At({fx * float(width), fy * float(height)}); }
};

// A window test's set-up: a fixed size and step, no vsync, and a screenshot of `frame` into `file`.
inline SdlAppOptions TestWindowOptions(int width, int height, const std::filesystem::path& file,
                                       std::int64_t frame) {
  SdlAppOptions options;
  options.width = width;
  options.height = height;
  options.sizeGiven = true;
  options.vsync = false;
  options.fixedStep = 1.0 / 60.0;
  options.screenshotFile = file;
  options.screenshotFrame = frame;
  return options;
}

}  // namespace vowline::backends
