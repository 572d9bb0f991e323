/*
 * Builds single-colour images, shares one white texel between callers and holds the process-wide
 * switch for keeping pixel data.
 */
#include "platform/engine/render/texture.h"

namespace vowline::engine {

// Red sits in the lowest byte, so 0xff0000ffu fills with opaque red. The pixels are written
// whatever PixelsKept() says.
std::shared_ptr<Texture> Texture::Solid(int width, int height, std::uint32_t rgba, std::string name) {
  auto t = std::make_shared<Texture>();
  t->name = std::move(name);
  t->width = width;
  t->height = height;
  t->pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  for (std::size_t i = 0; i < t->pixels.size(); i += 4) {
    t->pixels[i] = static_cast<std::uint8_t>(rgba & 0xff);
    t->pixels[i + 1] = static_cast<std::uint8_t>((rgba >> 8) & 0xff);
    t->pixels[i + 2] = static_cast<std::uint8_t>((rgba >> 16) & 0xff);
    t->pixels[i + 3] = static_cast<std::uint8_t>((rgba >> 24) & 0xff);
  }
  return t;
}

namespace {
bool pixelsKept = true;
}  // namespace

void Texture::SetPixelsKept(bool kept) { pixelsKept = kept; }
bool Texture::PixelsKept() { return pixelsKept; }

// Built on the first call; later calls return the same pointer, so callers can recognise it by
// identity.
const std::shared_ptr<Texture>& Texture::White() {
  static const std::shared_ptr<Texture> white = Solid(1, 1, 0xffffffffu, "White");
  return white;
}

}  // namespace vowline::engine
