/*
 * Loads TrueType files through stb_truetype and keeps the glyph atlas that text is drawn from. A
 * codepoint becomes a glyph index, and RasterGlyph looks that index up together with a size
 * bucket; on a miss it measures the bitmap, has Pack find room on a page and copies the pixels in.
 * Growing a page or clearing the atlas raises the generation, which tells holders of older quads
 * that their texture coordinates are stale. The define makes the stb header emit its function
 * bodies, so it has to precede the include and appear in one source file only.
 */
#define STB_TRUETYPE_IMPLEMENTATION
#include "platform/engine/ui/font_impl.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/engine/log.h"

namespace vowline::engine {

namespace {

// Raster sizes in pixels per em. Text is drawn from the nearest bucket at or above its on-screen size
// and scaled down, so sizes in between stay crisp and the atlas holds a bounded set of sizes.
constexpr std::array<float, 20> kBuckets = {8,  10, 12, 14, 16, 18, 20, 24,  28,  32,
                                            36, 40, 48, 56, 64, 72, 88, 104, 128, 160};

// Where Debian, Fedora and Arch put DejaVu. A web build sets $VOWLINE_FONT to its bundled copy.
constexpr std::array<std::string_view, 3> kFontFolders = {
    "/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu-sans-fonts", "/usr/share/fonts/TTF"};

std::shared_ptr<Font> LoadDefault(FontStyle style) {
  const char* variable = style == FontStyle::Bold ? "VOWLINE_FONT_BOLD" : "VOWLINE_FONT";
  // A variable that is unset, empty or names a file that does not load falls through to the system
  // folders.
  if (const char* path = std::getenv(variable); path && *path) {
    if (auto font = Font::Load(path)) return font;
  }
  const std::string_view file = style == FontStyle::Bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
  for (std::string_view folder : kFontFolders) {
    const std::filesystem::path path = std::filesystem::path(folder) / file;
    std::error_code ec;
    // The error_code overload reports a missing or unreadable path as false instead of throwing.
    if (std::filesystem::is_regular_file(path, ec)) {
      if (auto font = Font::Load(path)) return font;
    }
  }
  return nullptr;
}

}  // namespace

// Needs i < text.size(). The lead byte gives the sequence length and its top bits, and each
// continuation byte adds six more: E2 82 AC goes 0x2, 0x82, 0x20AC. A byte that does not continue
// the sequence is left unconsumed, so the next call starts on it and no valid character is
// swallowed.
std::uint32_t NextCodepoint(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i++);
  if (lead < 0x80) return lead;
  int extra = 0;
  std::uint32_t cp = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    cp = lead & 0x07;
  } else {
    return 0xFFFD;
  }
  for (int k = 0; k < extra; ++k) {
    if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (byte(i++) & 0x3F);
  }
  return cp;
}

// Glyph index 0 is a real answer (the missing-glyph shape), so -1 marks the entries not looked up
// yet.
Font::Font() : _impl(std::make_unique<Impl>()) { _impl->asciiGlyphs.fill(-1); }
// Defined here because unique_ptr needs the complete Impl to delete it, and the public header only
// declares it.
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error("Font: cannot open " + path.string());
    return nullptr;
  }
  auto font = std::make_shared<Font>();
  Impl& impl = *font->_impl;
  in.seekg(0, std::ios::end);
  const auto size = static_cast<std::streamoff>(in.tellg());
  in.seekg(0, std::ios::beg);
  impl.data.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
  // A failed read empties the buffer, so it takes the same error path as an empty file. The buffer
  // must then stay in place for the font's lifetime, since stbtt_fontinfo points into it.
  if (!impl.data.empty() && !in.read(reinterpret_cast<char*>(impl.data.data()), size)) impl.data.clear();
  const int offset = impl.data.empty() ? -1 : stbtt_GetFontOffsetForIndex(impl.data.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&impl.info, impl.data.data(), offset)) {
    Log::Error("Font: " + path.string() + " is not a TrueType font");
    return nullptr;
  }
  impl.loaded = true;
  impl.name = path.stem().string();
  // The em square; 1 / ScaleForMappingEmToPixels(1) without going through floats twice.
  impl.unitsPerEm = 1.0f / stbtt_ScaleForMappingEmToPixels(&impl.info, 1.0f);
  stbtt_GetFontVMetrics(&impl.info, &impl.ascent, &impl.descent, &impl.lineGap);
  return font;
}

const std::shared_ptr<Font>& Font::Default(FontStyle style) {
  static std::array<std::shared_ptr<Font>, 2> fonts;
  auto& slot = fonts[style == FontStyle::Bold ? 1 : 0];
  if (slot) return slot;
  slot = LoadDefault(style);
  // Both styles then share one Font and its atlas. The normal call always returns a font, if only
  // an empty one, so the error below is logged just once; the filled slot also stops later calls
  // from searching the disk again.
  if (!slot && style == FontStyle::Bold) slot = Default(FontStyle::Normal);
  if (!slot) {
    Log::Error(
        "Font: DejaVu Sans not found (install fonts-dejavu-core or set VOWLINE_FONT to a .ttf file); "
        "interface text will not be drawn");
    slot = std::make_shared<Font>();
  }
  return slot;
}

bool Font::IsLoaded() const { return _impl->loaded; }
const std::string& Font::Name() const { return _impl->name; }

float Font::Ascent(float size) const { return _impl->loaded ? _impl->ascent * _impl->Scale(size) : 0.0f; }
float Font::Descent(float size) const { return _impl->loaded ? _impl->descent * _impl->Scale(size) : 0.0f; }
float Font::LineHeight(float size) const {
  return _impl->loaded ? (_impl->ascent - _impl->descent + _impl->lineGap) * _impl->Scale(size) : 0.0f;
}

float Font::RasterPixels(float pixels) { return Impl::BucketPixels(Impl::Bucket(pixels)); }

std::uint64_t Font::Generation() const { return _impl->generation; }
std::size_t Font::AtlasPageCount() const { return _impl->pages.size(); }
const Texture* Font::AtlasPage(std::size_t index) const {
  return index < _impl->pages.size() ? _impl->pages[index].texture.get() : nullptr;
}

int Font::Impl::GlyphIndex(std::uint32_t codepoint) {
  if (codepoint < asciiGlyphs.size()) {
    int& cached = asciiGlyphs[codepoint];
    if (cached < 0) cached = stbtt_FindGlyphIndex(&info, static_cast<int>(codepoint));
    return cached;
  }
  auto it = glyphIndices.find(codepoint);
  if (it == glyphIndices.end()) {
    it = glyphIndices.emplace(codepoint, stbtt_FindGlyphIndex(&info, static_cast<int>(codepoint))).first;
  }
  return it->second;
}

float Font::Impl::Advance(int glyph, float scale) const {
  int advance = 0;
  int bearing = 0;
  stbtt_GetGlyphHMetrics(&info, glyph, &advance, &bearing);
  return advance * scale;
}

// A negative left means there is no preceding glyph, so nothing is kerned.
float Font::Impl::Kern(int left, int right, float scale) const {
  return left < 0 ? 0.0f : stbtt_GetGlyphKernAdvance(&info, left, right) * scale;
}

// Picks the first size not below the request: 21 pixels gives the 24 bucket. The 0.01 tolerance
// keeps rounding noise such as 24.005 from moving up to 28, and anything above 160 uses the 160
// bucket.
int Font::Impl::Bucket(float pixels) {
  for (std::size_t i = 0; i < kBuckets.size(); ++i) {
    if (pixels <= kBuckets[i] + 0.01f) return static_cast<int>(i);
  }
  return static_cast<int>(kBuckets.size() - 1);
}

float Font::Impl::BucketPixels(int bucket) { return kBuckets[static_cast<std::size_t>(bucket)]; }

// The returned reference survives later insertions, but not an atlas reset, which a later call for
// an uncached glyph can trigger.
const Font::Impl::Glyph& Font::Impl::RasterGlyph(int glyph, int bucket) {
  // The bucket takes the low 8 bits, ample for 20 sizes: glyph 5 in bucket 6 gives 5 * 256 + 6 =
  // 1286.
  const std::uint64_t key = (static_cast<std::uint64_t>(glyph) << 8) | static_cast<std::uint64_t>(bucket);
  if (auto it = glyphs.find(key); it != glyphs.end()) return it->second;

  Glyph g;
  const float scale = Scale(BucketPixels(bucket));
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(&info, glyph, scale, scale, &x0, &y0, &x1, &y1);
  g.offsetX = x0;
  g.offsetY = y0;
  g.width = x1 - x0;
  g.height = y1 - y0;
  const bool placed = g.width > 0 && g.height > 0 && Pack(g.width, g.height, g.page, g.x, g.y);
  // Without pixels a glyph is placed all the same, so layouts and draws are those of a run that
  // keeps them.
  if (placed && Texture::PixelsKept()) {
    Texture& page = *pages[static_cast<std::size_t>(g.page)].texture;
    std::vector<unsigned char>& bitmap = scratch;
    bitmap.resize(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height));
    stbtt_MakeGlyphBitmap(&info, bitmap.data(), g.width, g.height, g.width, scale, scale, glyph);
    // stb writes rows from the top; the page stores rows from the bottom.
    for (int row = 0; row < g.height; ++row) {
      const unsigned char* src =
          bitmap.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(g.width);
      // Flips the rows: with y 10 and height 5, source row 0 lands on page row 14 and row 4 on row
      // 10.
      const int destRow = g.y + g.height - 1 - row;
      std::uint8_t* dest =
          page.pixels.data() + static_cast<std::size_t>(destRow) * kPageWidth + static_cast<std::size_t>(g.x);
      std::copy(src, src + g.width, dest);
    }
    ++page.revision;
  } else if (!placed) {
    g.page = -1;
  }
  // Inserted only after Pack, which may clear this map. Glyphs with nothing to draw are cached
  // too, with page -1, so they are not measured again.
  return glyphs.emplace(key, g).first->second;
}

bool Font::Impl::Pack(int width, int height, int& page, int& x, int& y) {
  const int w = width + 2 * kPadding;
  const int h = height + 2 * kPadding;
  // Rejecting oversized glyphs first means an empty page can hold whatever passes, so the final
  // place(0) succeeds and the atlas is not cleared in vain.
  if (w > kPageWidth || h > kMaxPageHeight) return false;
  const auto place = [&](std::size_t p) {
    if (!PackInPage(pages[p], w, h, x, y)) return false;
    page = static_cast<int>(p);
    // Moves from the padded cell to the bitmap inside it. A 10x12 glyph occupies 12x14, and the
    // empty border keeps filtered sampling from picking up its neighbours.
    x += kPadding;
    y += kPadding;
    return true;
  };
  for (std::size_t p = 0; p < pages.size(); ++p) {
    if (place(p)) return true;
  }
  if (pages.size() < kMaxPages) {
    AddPage();
    return place(pages.size() - 1);
  }
  Log::Warning("Font: the glyph atlas of " + name + " is full; clearing it");
  ResetAtlas();
  return place(0);
}

bool Font::Impl::PackInPage(Page& page, int w, int h, int& x, int& y) {
  // Reuse a shelf of about the right height, so small glyphs do not waste tall rows.
  for (Shelf& shelf : page.shelves) {
    // For h = 20 this accepts shelves 20 to 28 rows high, since 20 / 3 is 6 in integer division.
    if (shelf.height >= h && shelf.height <= h + h / 3 + 2 && shelf.x + w <= kPageWidth) {
      x = shelf.x;
      y = shelf.y;
      shelf.x += w;
      return true;
    }
  }
  Texture& texture = *page.texture;
  // Height doubles from 256 to at most 1024; a page that still lacks room then refuses, and Pack
  // tries elsewhere.
  while (page.used + h > texture.height) {
    if (texture.height >= kMaxPageHeight) return false;
    // Rows are stored bottom-up, so growing appends empty rows on top and keeps every glyph in place;
    // only the v coordinates change, which the generation tells cached layouts.
    texture.height *= 2;
    if (Texture::PixelsKept())
      texture.pixels.resize(static_cast<std::size_t>(kPageWidth) * static_cast<std::size_t>(texture.height));
    ++texture.revision;
    ++generation;
  }
  page.shelves.push_back({page.used, h, w});
  x = 0;
  y = page.used;
  page.used += h;
  return true;
}

void Font::Impl::AddPage() {
  auto texture = std::make_shared<Texture>();
  texture->name = name + " glyphs " + std::to_string(pages.size());
  texture->width = kPageWidth;
  texture->height = kFirstPageHeight;
  texture->format = TextureFormat::Alpha8;
  if (Texture::PixelsKept())
    texture->pixels.resize(static_cast<std::size_t>(kPageWidth) * static_cast<std::size_t>(kFirstPageHeight));
  pages.push_back({std::move(texture), {}, 0});
}

// Pages keep their Texture objects and grown heights, so texture pointers in older quads remain
// valid while the contents they refer to do not. The glyph map and the shelves must be cleared
// together, or cached positions would point at space handed out again.
void Font::Impl::ResetAtlas() {
  glyphs.clear();
  for (Page& page : pages) {
    std::fill(page.texture->pixels.begin(), page.texture->pixels.end(), std::uint8_t{0});
    ++page.texture->revision;
    page.shelves.clear();
    page.used = 0;
  }
  ++generation;
  ++resets;
}

}  // namespace vowline::engine
