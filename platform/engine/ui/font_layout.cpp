#include <algorithm>

#include "platform/engine/ui/font_impl.h"

namespace vowline::engine {

// Splits text into lines: at every '\n', and with wrapping where the next glyph would cross the box
// width, at the last space of the line (the spaces there are dropped) or, for a word longer than the
// box, before the glyph that does not fit. Calls onLine(begin, end, width) with byte offsets and the
// line's width without trailing spaces.
template <typename OnLine>
void Font::Impl::BreakLines(std::string_view text, const TextSettings& settings, float scale,
                            OnLine&& onLine) {
  Impl& impl = *this;
  if (text.empty()) return;
  const bool wrap = settings.wrap && settings.width > 0.0f;
  const float limit = settings.width + 1e-3f;
  std::size_t lineStart = 0;
  float pen = 0.0f;
  float content = 0.0f;  // pen after the last non-space glyph
  int previous = -1;
  bool lineHasGlyph = false;
  bool haveSpace = false;
  std::size_t spaceAt = 0;
  std::size_t afterSpace = 0;
  float contentAtSpace = 0.0f;
  float penAfterSpace = 0.0f;
  const auto newLine = [&](std::size_t start) {
    lineStart = start;
    pen = content = 0.0f;
    previous = -1;
    lineHasGlyph = haveSpace = false;
  };

  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t at = i;
    const std::uint32_t cp = NextCodepoint(text, i);
    if (cp == '\n') {
      onLine(lineStart, at, content);
      newLine(i);
      continue;
    }
    if (cp == '\r') continue;
    const bool space = cp == ' ';
    const int glyph = impl.GlyphIndex(cp);
    float advance = impl.Advance(glyph, scale) + impl.Kern(previous, glyph, scale);
    if (wrap && !space && lineHasGlyph && pen + advance > limit) {
      if (haveSpace) {
        onLine(lineStart, spaceAt, contentAtSpace);
        lineStart = afterSpace;
        pen -= penAfterSpace;
        content = pen;
        lineHasGlyph = afterSpace < at;
        haveSpace = false;
      }
      if (lineHasGlyph && pen + advance > limit) {
        onLine(lineStart, at, content);
        newLine(at);
        advance = impl.Advance(glyph, scale);
      }
    }
    if (space) {
      haveSpace = true;
      spaceAt = at;
      afterSpace = i;
      contentAtSpace = content;
      penAfterSpace = pen + advance;
    }
    pen += advance;
    if (!space) content = pen;
    lineHasGlyph = true;
    previous = glyph;
  }
  onLine(lineStart, text.size(), content);
}

namespace {

float BlockHeight(const Font& font, const TextSettings& settings, std::size_t lines) {
  if (lines == 0) return 0.0f;
  return font.Ascent(settings.size) - font.Descent(settings.size) +
         static_cast<float>(lines - 1) * font.LineHeight(settings.size) * settings.lineSpacing;
}

}  // namespace

glm::vec2 Font::Measure(std::string_view text, const TextSettings& settings) const {
  if (!_impl->loaded) return glm::vec2(0.0f);
  float widest = 0.0f;
  std::size_t lines = 0;
  _impl->BreakLines(text, settings, _impl->Scale(settings.size), [&](std::size_t, std::size_t, float width) {
    widest = std::max(widest, width);
    ++lines;
  });
  return {widest, BlockHeight(*this, settings, lines)};
}

void Font::Layout(std::string_view text, const TextSettings& settings, TextLayout& out) {
  out.Clear();
  if (!_impl->loaded || settings.size <= 0.0f) return;
  Impl& impl = *_impl;
  const float scale = impl.Scale(settings.size);
  const int bucket = Impl::Bucket(settings.size * std::max(settings.pixelsPerUnit, 0.0f));
  // Layout units per pixel of the rasterised glyph.
  const float k = settings.size / Impl::BucketPixels(bucket);
  const float ascent = Ascent(settings.size);
  const float lineStep = LineHeight(settings.size) * settings.lineSpacing;

  std::vector<Impl::LineSpan>& spans = impl.spans;
  spans.clear();
  float widest = 0.0f;
  impl.BreakLines(text, settings, scale, [&](std::size_t begin, std::size_t end, float width) {
    spans.push_back({begin, end, width});
    widest = std::max(widest, width);
  });
  const float box = settings.width > 0.0f ? settings.width : widest;

  // A full atlas is cleared in the middle of a layout at most once; the quads made before that point
  // at glyphs that are gone, so the layout runs again on the fresh atlas.
  for (int pass = 0; pass < 2; ++pass) {
    const std::uint64_t resets = impl.resets;
    out.quads.clear();
    out.lines.clear();
    for (std::size_t l = 0; l < spans.size(); ++l) {
      const Impl::LineSpan& span = spans[l];
      TextLine line;
      line.firstQuad = static_cast<std::uint32_t>(out.quads.size());
      line.width = span.width;
      line.baseline = -(ascent + static_cast<float>(l) * lineStep);
      float pen = settings.align == TextAlign::Center  ? (box - span.width) * 0.5f
                  : settings.align == TextAlign::Right ? box - span.width
                                                       : 0.0f;
      int previous = -1;
      for (std::size_t i = span.begin; i < span.end;) {
        const std::uint32_t cp = NextCodepoint(text, i);
        if (cp == '\n' || cp == '\r') continue;
        const int glyph = impl.GlyphIndex(cp);
        pen += impl.Kern(previous, glyph, scale);
        const Impl::Glyph g = impl.RasterGlyph(glyph, bucket);
        if (g.page >= 0) {
          GlyphQuad q;
          q.min = {pen + g.offsetX * k, line.baseline - (g.offsetY + g.height) * k};
          q.max = {pen + (g.offsetX + g.width) * k, line.baseline - g.offsetY * k};
          // Pixel coordinates for now; pages may still grow during this layout.
          q.uvMin = {g.x, g.y};
          q.uvMax = {g.x + g.width, g.y + g.height};
          q.texture = impl.pages[static_cast<std::size_t>(g.page)].texture.get();
          out.quads.push_back(q);
        }
        pen += impl.Advance(glyph, scale);
        previous = glyph;
      }
      line.quadCount = static_cast<std::uint32_t>(out.quads.size()) - line.firstQuad;
      out.lines.push_back(line);
    }
    if (impl.resets == resets) break;
  }
  for (GlyphQuad& q : out.quads) {
    const glm::vec2 pageSize(static_cast<float>(q.texture->width), static_cast<float>(q.texture->height));
    q.uvMin /= pageSize;
    q.uvMax /= pageSize;
  }
  out.size = {widest, BlockHeight(*this, settings, spans.size())};
}

}  // namespace vowline::engine
