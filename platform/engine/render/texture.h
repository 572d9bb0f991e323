#pragma once
// An image on the CPU, RGBA8 or a single coverage channel. Renderers upload it on first use and
// again whenever `revision` changes; code that edits `pixels` bumps it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vowline::engine {

enum class TextureFormat : std::uint8_t {
  Rgba8,
  Alpha8,  // one byte a texel: white at that opacity (glyph pages), a quarter of the memory
};

struct Texture {
  std::string name;
  int width = 0;
  int height = 0;
  TextureFormat format = TextureFormat::Rgba8;
  std::vector<std::uint8_t> pixels;  // width * height * BytesPerTexel(), rows from the bottom up
  std::uint64_t revision = 1;
  bool filterLinear = true;

  int BytesPerTexel() const { return format == TextureFormat::Alpha8 ? 1 : 4; }

  static std::shared_ptr<Texture> Solid(int width, int height, std::uint32_t rgba, std::string name = {});

  // Off in a run that draws nothing (headless): no renderer will ever sample an image there, so
  // image files are read for their size alone and glyph pages are packed without pixels. On by
  // default; set it before anything is loaded.
  static void SetPixelsKept(bool kept);
  static bool PixelsKept();
  // 1x1 white; what untextured interface quads and sprites sample.
  static const std::shared_ptr<Texture>& White();
};

}  // namespace vowline::engine
