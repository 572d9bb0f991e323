#pragma once
// The inside of Font, shared by the loader/atlas (font.cpp) and the layout (font_layout.cpp).
// Private to the interface folder.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <stb/stb_truetype.h>

#include "platform/engine/render/texture.h"
#include "platform/engine/ui/font.h"

namespace vowline::engine {

struct Font::Impl {
  struct Glyph {
    int page = -1;  // -1: nothing to draw (a space)
    int x = 0;      // bitmap in the page, pixels from the bottom-left
    int y = 0;
    int width = 0;
    int height = 0;
    int offsetX = 0;  // bitmap box at the raster size, stb's y-down convention
    int offsetY = 0;
  };
  struct Shelf {
    int y = 0;
    int height = 0;
    int x = 0;
  };
  struct Page {
    std::shared_ptr<Texture> texture;
    std::vector<Shelf> shelves;
    int used = 0;  // rows taken by shelves
  };

  static constexpr int kPageWidth = 1024;
  static constexpr int kFirstPageHeight = 256;
  static constexpr int kMaxPageHeight = 1024;
  static constexpr std::size_t kMaxPages = 4;
  static constexpr int kPadding = 1;

  std::string name;
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  bool loaded = false;
  float unitsPerEm = 1.0f;
  int ascent = 0;
  int descent = 0;
  int lineGap = 0;

  std::array<int, 128> asciiGlyphs{};
  std::unordered_map<std::uint32_t, int> glyphIndices;
  std::unordered_map<std::uint64_t, Glyph> glyphs;  // (glyph index, raster size bucket)
  std::vector<Page> pages;
  std::uint64_t generation = 1;
  std::uint64_t resets = 0;
  std::vector<unsigned char> scratch;
  struct LineSpan {
    std::size_t begin;
    std::size_t end;
    float width;
  };
  std::vector<LineSpan> spans;

  float Scale(float size) const { return size / unitsPerEm; }
  int GlyphIndex(std::uint32_t codepoint);
  float Advance(int glyph, float scale) const;
  float Kern(int left, int right, float scale) const;
  // The raster size bucket for an on-screen em size, and its pixel size.
  static int Bucket(float pixels);
  static float BucketPixels(int bucket);
  const Glyph& RasterGlyph(int glyph, int bucket);
  // Line breaking for Measure and Layout (font_layout.cpp).
  template <typename OnLine>
  void BreakLines(std::string_view text, const TextSettings& settings, float scale, OnLine&& onLine);

 private:
  bool Pack(int width, int height, int& page, int& x, int& y);
  bool PackInPage(Page& page, int width, int height, int& x, int& y);
  void ResetAtlas();
  void AddPage();
};

// Decodes the UTF-8 sequence starting at `text[i]`, advancing `i`; bad bytes read as U+FFFD.
std::uint32_t NextCodepoint(std::string_view text, std::size_t& i);

}  // namespace vowline::engine
