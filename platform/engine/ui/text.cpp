#include "platform/engine/ui/text.h"

#include <algorithm>
#include <string_view>

#include "platform/engine/ui/rect_transform.h"

namespace vowline::engine {

namespace {

// Relies on the order of TextAnchor, three rows of left, center, right: LowerCenter is 7, so 7 % 3
// = 1 gives Center and 7 / 3 = 2 gives lower.
TextAlign HorizontalOf(TextAnchor a) {
  switch (static_cast<int>(a) % 3) {
    case 1:
      return TextAlign::Center;
    case 2:
      return TextAlign::Right;
    default:
      return TextAlign::Left;
  }
}

// 0 upper, 1 middle, 2 lower.
int VerticalOf(TextAnchor a) { return static_cast<int>(a) / 3; }

bool SameSettings(const TextSettings& a, const TextSettings& b) {
  // Only the raster size matters of the on-screen scale, so a scale animation does not lay out again.
  return a.size == b.size && a.width == b.width && a.wrap == b.wrap && a.align == b.align &&
         a.lineSpacing == b.lineSpacing &&
         Font::RasterPixels(a.size * a.pixelsPerUnit) == Font::RasterPixels(b.size * b.pixelsPerUnit);
}

// Layout sizes come out of sums of float advances; a block that matches its box exactly still fits.
constexpr float kFitSlack = 1e-3f;

// Halving the size range this often leaves it narrower than a hundredth of a unit for any sensible
// font size, far below what a pixel shows.
constexpr int kShrinkSteps = 14;

// Cuts the quad from `min` to `max` to `clip`, its texture coordinates alike; false when nothing is left.
bool ClipQuad(glm::vec2& min, glm::vec2& max, glm::vec2& uvMin, glm::vec2& uvMax, const Rect& clip) {
  const glm::vec2 lo = glm::max(min, clip.min());
  const glm::vec2 hi = glm::min(max, clip.max());
  if (lo.x >= hi.x || lo.y >= hi.y) return false;
  const glm::vec2 span = max - min;
  const glm::vec2 uvSpan = uvMax - uvMin;
  const glm::vec2 uvLo = uvMin + (lo - min) / span * uvSpan;
  const glm::vec2 uvHi = uvMin + (hi - min) / span * uvSpan;
  min = lo;
  max = hi;
  uvMin = uvLo;
  uvMax = uvHi;
  return true;
}

}  // namespace

Font& Text::GetFont() const { return font ? *font : *Font::Default(fontStyle); }

TextSettings Text::Settings(float width) const {
  TextSettings s;
  s.size = fontSize;
  s.width = width;
  s.wrap = wrap;
  s.align = HorizontalOf(alignment);
  s.lineSpacing = lineSpacing;
  s.pixelsPerUnit = PixelsPerUnit();
  return s;
}

glm::vec2 Text::PreferredSize() const {
  return GetFont().Measure(text, Settings(rectTransform().rect().width));
}

bool Text::MeshInputsChanged() {
  // The rectangle is checked by the base; settings that depend on it are compared at build.
  const Font& f = GetFont();
  return text != _builtText || &f != _builtFont || f.Generation() != _builtGeneration ||
         alignment != _builtAlignment || overflow != _builtOverflow || minFontSize != _builtMinFontSize ||
         !SameSettings(Settings(_builtSettings.width), _builtSettings);
}

bool Text::Fits(const TextSettings& settings, const Rect& rect) const {
  const Font& f = GetFont();
  const glm::vec2 block = f.Measure(text, settings);
  if (block.x > rect.width + kFitSlack || block.y > rect.height + kFitSlack) return false;
  if (!settings.wrap) return true;
  // Wrapping keeps every line inside the width by breaking a word that alone is too wide; a word cut
  // in two reads as two words, so for Shrink such a word does not fit.
  TextSettings word = settings;
  word.wrap = false;
  const std::string_view all(text);
  std::size_t start = 0;
  while (start < all.size()) {
    const std::size_t end = std::min(all.find_first_of(" \n", start), all.size());
    if (end > start && f.Measure(all.substr(start, end - start), word).x > rect.width + kFitSlack)
      return false;
    start = end + 1;
  }
  return true;
}

float Text::ShrunkSize(const TextSettings& settings, const Rect& rect) const {
  if (Fits(settings, rect)) return settings.size;
  TextSettings trial = settings;
  float fitting = std::clamp(minFontSize, 0.0f, settings.size);
  trial.size = fitting;
  if (!Fits(trial, rect)) return fitting;
  float tooBig = settings.size;
  for (int i = 0; i < kShrinkSteps; ++i) {
    trial.size = (fitting + tooBig) * 0.5f;
    (Fits(trial, rect) ? fitting : tooBig) = trial.size;
  }
  return fitting;
}

void Text::PopulateMesh(UiMesh& mesh, const Rect& rect) {
  Font& f = GetFont();
  const TextSettings settings = Settings(rect.width);
  TextSettings drawn = settings;
  if (overflow == TextOverflow::Shrink) drawn.size = ShrunkSize(settings, rect);
  f.Layout(text, drawn, _layout);
  _builtText = text;
  _builtSettings = settings;
  _builtAlignment = alignment;
  _builtOverflow = overflow;
  _builtMinFontSize = minFontSize;
  _builtFont = &f;
  _builtGeneration = f.Generation();
  _drawnFontSize = drawn.size;
  // Shrink clips too: at its smallest size the text may still be too big, and a glyph's ink may reach
  // a little past the block it was measured in.
  const bool clip = overflow != TextOverflow::Wrap;

  const int vertical = VerticalOf(alignment);
  const float top = vertical == 0   ? rect.y + rect.height
                    : vertical == 1 ? rect.y + (rect.height + _layout.size.y) * 0.5f
                                    : rect.y + _layout.size.y;
  const glm::vec2 origin(rect.x, top);
  const std::uint32_t packed = ToPackedColor(color);
  for (const GlyphQuad& q : _layout.quads) {
    glm::vec2 min = origin + q.min, max = origin + q.max, uvMin = q.uvMin, uvMax = q.uvMax;
    if (clip && !ClipQuad(min, max, uvMin, uvMax, rect)) continue;
    mesh.SetTexture(q.texture);
    mesh.AddQuad(min, max, uvMin, uvMax, packed);
  }
}

}  // namespace vowline::engine
