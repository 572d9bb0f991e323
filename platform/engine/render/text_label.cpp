/*
 * Lays text out into glyph quads and draws each as an instance of the shared unit quad. GetBounds
 * and Collect both go through Layout, which redoes the work only when its inputs differ from the
 * remembered ones, then shift the quads by BlockOffset before applying the object's matrix. Colour
 * and material are read at collection, so changing them costs no new layout.
 */
#include "platform/engine/render/text_label.h"

#include <algorithm>

#include "platform/engine/render/mesh_renderer.h"
#include "platform/engine/render/primitives.h"
#include "platform/engine/render/render_collector.h"
#include "platform/engine/render/texture.h"
#include "platform/engine/transform.h"

namespace vowline::engine {

namespace {

// Glyphs are rasterised at this many pixels per em whatever the label's size in the world: sharp
// at the sizes labels are seen at, and one raster size for every label.
constexpr float kRasterPixelsPerEm = 64.0f;

const std::shared_ptr<Material>& DefaultTextMaterial() {
  static const std::shared_ptr<Material> material =
      std::make_shared<Material>(ShaderKind::Transparent, "Default-Text");
  return material;
}

}  // namespace

TextLabel::TextLabel() {
  castShadows = false;
  receiveShadows = false;
}

const TextLayout& TextLabel::Layout() const {
  const std::shared_ptr<Font>& font = Font::Default(fontStyle);
  const float size = std::max(fontSize, 0.0f);
  // The font's generation is part of the comparison, so a font that changes it forces a new layout
  // even when the label itself is untouched.
  if (font.get() == _laidFont && font->Generation() == _laidGeneration && text == _laidText &&
      size == _laidSize && alignment == _laidAlignment && width == _laidWidth && fontStyle == _laidStyle) {
    return _layout;
  }
  TextSettings settings;
  settings.size = size;
  settings.width = std::max(width, 0.0f);
  settings.wrap = width > 0.0f;
  settings.align = alignment;
  // The scale cancels the font size: 0.5 units per em gives 128 pixels per unit, hence 64 pixels
  // per em again. A size of zero would divide by zero, so it takes 1.
  settings.pixelsPerUnit = size > 0.0f ? kRasterPixelsPerEm / size : 1.0f;
  font->Layout(text, settings, _layout);
  _laidFont = font.get();
  // Read after the layout call, so a generation change made by that call is not mistaken for a
  // stale cache next time.
  _laidGeneration = font->Generation();
  _laidText = text;
  _laidSize = size;
  _laidAlignment = alignment;
  _laidWidth = width;
  _laidStyle = fontStyle;
  _pages.clear();
  for (std::size_t i = 0; i < font->AtlasPageCount(); ++i) {
    // Shares ownership with the font while pointing at one of its pages.
    _pages.emplace_back(font, font->AtlasPage(i));
  }
  return _layout;
}

// Reads the cached layout directly, so callers must run Layout first. Centred text in a box of
// width 4 moves by -2; with no width set, a block 3 wide moves by -1.5.
glm::vec2 TextLabel::BlockOffset() const {
  const glm::vec2 size = _layout.size;
  const float boxWidth = width > 0.0f ? width : size.x;
  const float x = alignment == TextAlign::Left     ? 0.0f
                  : alignment == TextAlign::Center ? -boxWidth * 0.5f
                                                   : -boxWidth;
  return {x, size.y * 0.5f};
}

Bounds TextLabel::GetBounds() const {
  const TextLayout& layout = Layout();
  const glm::mat4& m = GetTransform().LocalToWorldMatrix();
  // Text without glyphs still has a position: a zero-sized box at the object's origin.
  if (layout.quads.empty()) return {glm::vec3(m[3]), glm::vec3(0.0f)};
  glm::vec2 lo = layout.quads.front().min, hi = layout.quads.front().max;
  for (const GlyphQuad& q : layout.quads) {
    lo = glm::min(lo, q.min);
    hi = glm::max(hi, q.max);
  }
  const glm::vec2 offset = BlockOffset();
  return TransformBounds(Bounds::FromMinMax(glm::vec3(lo + offset, 0.0f), glm::vec3(hi + offset, 0.0f)), m);
}

void TextLabel::Collect(RenderCollector& out) const {
  const TextLayout& layout = Layout();
  if (layout.quads.empty()) return;
  const Material& shown = material ? *material : *DefaultTextMaterial();
  const glm::mat4& m = GetTransform().LocalToWorldMatrix();
  const glm::vec2 offset = BlockOffset();
  const Color& c = HasColorOverride() ? ColorOverride() : color;
  const glm::vec4 tint = shown.MainColor() * glm::vec4(c.r, c.g, c.b, c.a);
  // One draw per atlas page; a label almost always sits on one.
  for (const std::shared_ptr<const Texture>& page : _pages) {
    // The collector needs the instance count up front. This filter must match the one in the
    // filling loop, or the index would not line up with the instances granted.
    std::uint32_t count = 0;
    for (const GlyphQuad& q : layout.quads) count += q.texture == page.get() ? 1u : 0u;
    if (count == 0) continue;
    DrawRequest request;
    request.mesh = &Primitives::Quad();
    request.indexCount = static_cast<std::uint32_t>(Primitives::Quad()->indices.size());
    request.material = &shown;
    request.texture = &page;
    request.castShadows = castShadows;
    request.receiveShadows = receiveShadows;
    const auto instances = out.Add(request, count);
    if (instances.empty()) continue;
    std::size_t next = 0;
    for (const GlyphQuad& q : layout.quads) {
      if (q.texture != page.get()) continue;
      // A quad from (1, 0) to (3, 1) with offset (-2, 0.5) gets centre (0, 1) and size (2, 1).
      const glm::vec2 center = (q.min + q.max) * 0.5f + offset;
      const glm::vec2 size = q.max - q.min;
      RenderInstance& instance = instances[next++];
      instance.model = m * glm::mat4(glm::vec4(size.x, 0, 0, 0), glm::vec4(0, size.y, 0, 0),
                                     glm::vec4(0, 0, 1, 0), glm::vec4(center, 0, 1));
      instance.color = tint;
      instance.uvRect = {q.uvMin, q.uvMax - q.uvMin};
    }
  }
}

}  // namespace vowline::engine
