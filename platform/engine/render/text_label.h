#pragma once
// Text in the world: a line or block of text in its object's local XY plane, read from the -Z side
// like a sprite. `fontSize` is the em size in local units; the block is centred vertically on the
// object's origin and placed across it by `alignment` (Left starts at the origin, Center centres on
// it, Right ends at it). With `width` above 0 lines wrap at that width and align within it.
// Glyphs come from the interface font (ui/font.h) and are drawn alpha-blended, tinted by `color`.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "platform/engine/render/material.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/ui/font.h"

namespace vowline::engine {

class TextLabel : public Renderer {
 public:
  TextLabel();

  std::string text;
  float fontSize = 1.0f;
  Color color = Color::White();
  TextAlign alignment = TextAlign::Center;
  float width = 0.0f;
  FontStyle fontStyle = FontStyle::Normal;
  std::shared_ptr<Material> material;  // null: the shared text material

  BOOST_DESCRIBE_CLASS(TextLabel, (Renderer), (text, fontSize, color, alignment, width, fontStyle, material),
                       (), ())

  Bounds GetBounds() const override;
  // Glyph quads of the current text, laid out again when the text or its settings change.
  const TextLayout& Layout() const;

 private:
  void Collect(RenderCollector& out) const override;
  glm::vec2 BlockOffset() const;

  // The layout is a cache of the fields above, refreshed on demand from const reads.
  mutable TextLayout _layout;
  mutable std::string _laidText;
  mutable float _laidSize = -1.0f;
  mutable TextAlign _laidAlignment = TextAlign::Left;
  mutable float _laidWidth = -1.0f;
  mutable FontStyle _laidStyle = FontStyle::Normal;
  mutable const Font* _laidFont = nullptr;
  mutable std::uint64_t _laidGeneration = 0;
  // The atlas pages as shared handles that keep the font alive, so a backend can hold them weakly.
  mutable std::vector<std::shared_ptr<const Texture>> _pages;
};

}  // namespace vowline::engine
