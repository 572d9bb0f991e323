/*
 * Turns the pixel rows the right way up, encodes them as PNG in memory and hands the finished
 * bytes to the atomic file writer. Nothing touches the disk unless the encoding succeeds.
 */
#include "platform/backends/sdl/png_writer.h"

#include <cstring>

#include "platform/engine/file_util.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace vowline::backends {

bool WritePng(const std::filesystem::path& file, const std::vector<std::uint8_t>& rgba, int width, int height,
              std::string& error) {
  if (width <= 0 || height <= 0 || rgba.size() != std::size_t(width) * std::size_t(height) * 4) {
    error = "no pixels to write";
    return false;
  }
  // PNG rows run from the top down.
  const std::size_t row = std::size_t(width) * 4;
  std::vector<std::uint8_t> flipped(rgba.size());
  for (int y = 0; y < height; ++y) {
    // For a height of 3, output row 0 comes from input row 2, row 1 from itself and row 2 from row
    // 0.
    std::memcpy(flipped.data() + row * std::size_t(y), rgba.data() + row * std::size_t(height - 1 - y), row);
  }
  std::string bytes;
  // The encoder takes a plain function pointer, so the lambda captures nothing and gets the string
  // through the context argument.
  const auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), std::size_t(size));
  };
  if (!stbi_write_png_to_func(append, &bytes, width, height, 4, flipped.data(), int(row))) {
    error = "the image could not be encoded";
    return false;
  }
  return engine::WriteFileAtomically(file, bytes, error);
}

}  // namespace vowline::backends
