/*
 * Lays out a string with a font and turns the resulting glyph quads into the element's mesh.
 * PopulateMesh records the inputs it built from, and MeshInputsChanged compares the current ones
 * with that record to tell whether the mesh is stale. Measuring and drawing take their settings
 * from the same helper, so both wrap alike.
 */
#include "platform/engine/ui/text.h"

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
  // The rectangle's width is checked by the base; settings that depend on it are compared at build.
  const Font& f = GetFont();
  // Passing the built width makes the widths compare equal, which leaves width changes to the
  // base.
  return text != _builtText || &f != _builtFont || f.Generation() != _builtGeneration ||
         alignment != _builtAlignment || !SameSettings(Settings(_builtSettings.width), _builtSettings);
}

void Text::PopulateMesh(UiMesh& mesh, const Rect& rect) {
  Font& f = GetFont();
  const TextSettings settings = Settings(rect.width);
  f.Layout(text, settings, _layout);
  _builtText = text;
  _builtSettings = settings;
  _builtAlignment = alignment;
  _builtFont = &f;
  // Read after Layout, so a generation change caused by that layout does not count as a new input
  // at the next check.
  _builtGeneration = f.Generation();

  const int vertical = VerticalOf(alignment);
  // For a rectangle with y = -50 and height 100 and a block 40 high, top is 50, 20 or -10 for
  // upper, middle and lower.
  const float top = vertical == 0   ? rect.y + rect.height
                    : vertical == 1 ? rect.y + (rect.height + _layout.size.y) * 0.5f
                                    : rect.y + _layout.size.y;
  const glm::vec2 origin(rect.x, top);
  const std::uint32_t packed = ToPackedColor(color);
  for (const GlyphQuad& q : _layout.quads) {
    mesh.SetTexture(q.texture);
    mesh.AddQuad(origin + q.min, origin + q.max, q.uvMin, q.uvMax, packed);
  }
}

}  // namespace vowline::engine
