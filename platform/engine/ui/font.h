#pragma once
// Text for the interface and for world-space labels: a TrueType font rasterised on demand into glyph
// atlas textures, and a layout that turns UTF-8 text into textured quads.
//
//   auto& font = *Font::Default();
//   TextSettings settings;
//   settings.size = 36;             // em size, in the caller's layout unit
//   settings.width = 400;           // wrap at and align within 400 units
//   settings.pixelsPerUnit = 1.5f;  // one unit covers 1.5 screen pixels: glyphs are rasterised for that
//   TextLayout layout;              // keep it: a reused layout stops allocating
//   font.Layout("Hello world", settings, layout);
//
// Quads come out in layout units with the text block's top-left corner at (0, 0), x to the right and
// y up, so lines run downwards into negative y. Each quad names the atlas page it samples; the pages'
// RGB is white and their alpha is the glyph coverage (straight alpha), so a quad is tinted by its
// vertex colour.
//
// Glyphs are cached per raster size in atlas pages (1024 pixels wide, growing in height, at most four
// pages). A full atlas is cleared and refilled. Generation() moves on whenever quads handed out before
// may point at stale texture coordinates; callers that keep quads lay the text out again then.
//
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe/enum.hpp>
#include <glm/glm.hpp>

namespace vowline::engine {

struct Texture;

enum class TextAlign : std::uint8_t { Left, Center, Right };
BOOST_DESCRIBE_ENUM(TextAlign, Left, Center, Right)

enum class FontStyle : std::uint8_t { Normal, Bold };
BOOST_DESCRIBE_ENUM(FontStyle, Normal, Bold)

struct TextSettings {
  float size = 32.0f;  // em size in layout units
  float width = 0.0f;  // box width: lines wrap at it (when `wrap`) and align within it; 0 = none
  bool wrap = true;    // break lines at spaces (or inside a word that alone is too wide)
  TextAlign align = TextAlign::Left;  // within `width`, or within the widest line when width is 0
  float lineSpacing = 1.0f;           // multiple of the font's line height between baselines
  float pixelsPerUnit = 1.0f;         // screen pixels per layout unit, for the raster size
};

struct GlyphQuad {
  glm::vec2 min{0.0f};  // bottom-left, layout units
  glm::vec2 max{0.0f};
  glm::vec2 uvMin{0.0f};
  glm::vec2 uvMax{0.0f};
  const Texture* texture = nullptr;  // the atlas page; lives as long as the font
};

struct TextLine {
  std::uint32_t firstQuad = 0;
  std::uint32_t quadCount = 0;
  float width = 0.0f;     // without trailing spaces
  float baseline = 0.0f;  // y of the baseline (negative: below the block's top)
};

struct TextLayout {
  std::vector<GlyphQuad> quads;
  std::vector<TextLine> lines;
  glm::vec2 size{0.0f};  // widest line, and from the first line's ascent to the last line's descent

  void Clear() {
    quads.clear();
    lines.clear();
    size = glm::vec2(0.0f);
  }
};

class Font {
 public:
  // Reads a TrueType file; null, with an error line naming the file, when it cannot.
  static std::shared_ptr<Font> Load(const std::filesystem::path& path);
  // The interface font: $VOWLINE_FONT (or $VOWLINE_FONT_BOLD) when set, else DejaVu Sans from the
  // system font folders. Never null: with no font file the result is an empty font that lays out
  // nothing, and one error line says what to install. Bold falls back to the normal face.
  static const std::shared_ptr<Font>& Default(FontStyle style = FontStyle::Normal);

  Font();
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  bool IsLoaded() const;
  const std::string& Name() const;

  // Vertical metrics at an em size: ascent above the baseline (positive), descent below it
  // (negative), line height = ascent - descent + line gap.
  float Ascent(float size) const;
  float Descent(float size) const;
  float LineHeight(float size) const;

  // The block size the text takes (as TextLayout::size) without rasterising anything.
  glm::vec2 Measure(std::string_view text, const TextSettings& settings) const;
  // Lays the text out into `out` (cleared first), rasterising glyphs it has not seen at this size.
  void Layout(std::string_view text, const TextSettings& settings, TextLayout& out);

  // The pixel em size glyphs are rasterised at for text seen at `pixels` per em; layouts whose value
  // is the same share glyphs (and need no new layout when only the on-screen scale moved).
  static float RasterPixels(float pixels);

  std::uint64_t Generation() const;
  std::size_t AtlasPageCount() const;
  const Texture* AtlasPage(std::size_t index) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> _impl;
};

}  // namespace vowline::engine
