#pragma once
// A text element: UTF-8 text laid out in its rectangle with the interface font. `fontSize` is the em
// size in canvas units; lines wrap at the rectangle's width when `wrap` (else they run past it) and
// the block is placed by `alignment` (vertical and horizontal), lines `lineSpacing` line heights apart.
// Glyphs are rasterised at the size they appear on the screen. Text that overflows the rectangle's
// height is drawn anyway.

#include <cstdint>
#include <memory>
#include <string>

#include <boost/describe/enum.hpp>

#include "platform/engine/ui/font.h"
#include "platform/engine/ui/graphic.h"

namespace vowline::engine {

enum class TextAnchor : std::uint8_t {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
BOOST_DESCRIBE_ENUM(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                    LowerLeft, LowerCenter, LowerRight)

class Text : public Graphic {
 public:
  Text() { color = {0.196f, 0.196f, 0.196f, 1.0f}; }

  std::string text;
  float fontSize = 32.0f;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
  float lineSpacing = 1.0f;
  // A font of the caller's; null uses Font::Default(fontStyle). Not an editor field.
  std::shared_ptr<Font> font;

  Font& GetFont() const;
  // The size the text takes at the current rectangle width (wrapping as it would be drawn).
  glm::vec2 PreferredSize() const;
  float preferredWidth() const { return PreferredSize().x; }
  float preferredHeight() const { return PreferredSize().y; }
  // The last layout drawn, in the block's own coordinates (top-left at 0, 0).
  const TextLayout& Layout() const { return _layout; }

  BOOST_DESCRIBE_CLASS(Text, (Graphic), (text, fontSize, fontStyle, alignment, wrap, lineSpacing), (), ())

 protected:
  void PopulateMesh(UiMesh& mesh, const Rect& rect) override;
  bool MeshInputsChanged() override;

 private:
  TextSettings Settings(float width) const;

  TextLayout _layout;
  std::string _builtText;
  TextSettings _builtSettings;
  TextAnchor _builtAlignment = TextAnchor::UpperLeft;
  const Font* _builtFont = nullptr;
  std::uint64_t _builtGeneration = 0;
};

}  // namespace vowline::engine
