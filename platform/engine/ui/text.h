#pragma once
// A text element: UTF-8 text laid out in its rectangle with the interface font. `fontSize` is the em
// size in canvas units; lines wrap at the rectangle's width when `wrap` (else they run past it) and
// the block is placed by `alignment` (vertical and horizontal), lines `lineSpacing` line heights apart.
// Glyphs are rasterised at the size they appear on the screen.
//
// `overflow` says what happens to text that does not fit the rectangle:
//   Wrap    it is drawn anyway, past the rectangle's edges (lines still break only when `wrap`);
//   Shrink  the font is made smaller, down to `minFontSize`, until the block fits: on one line when
//           `wrap` is off, else within the rectangle's height with no word broken; what still does not
//           fit at the smallest size is cut at the rectangle's edges;
//   Clip    it keeps its size and is cut at the rectangle's edges.
// A counter whose digits grow is best served by Shrink with `wrap` off.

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

enum class TextOverflow : std::uint8_t { Wrap, Shrink, Clip };
BOOST_DESCRIBE_ENUM(TextOverflow, Wrap, Shrink, Clip)

class Text : public Graphic {
 public:
  Text() { color = {0.196f, 0.196f, 0.196f, 1.0f}; }

  std::string text;
  float fontSize = 32.0f;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
  float lineSpacing = 1.0f;
  TextOverflow overflow = TextOverflow::Wrap;
  float minFontSize = 16.0f;  // the smallest size Shrink goes down to
  // A font of the caller's; null uses Font::Default(fontStyle). Not an editor field.
  std::shared_ptr<Font> font;

  Font& GetFont() const;
  // The size the text takes at the current rectangle width (wrapping as it would be drawn).
  glm::vec2 PreferredSize() const;
  float preferredWidth() const { return PreferredSize().x; }
  float preferredHeight() const { return PreferredSize().y; }
  // The last layout drawn, in the block's own coordinates (top-left at 0, 0).
  const TextLayout& Layout() const { return _layout; }
  // The em size of the last layout drawn: fontSize, or less where Shrink had to make room.
  float DrawnFontSize() const { return _drawnFontSize; }

  BOOST_DESCRIBE_CLASS(Text, (Graphic),
                       (text, fontSize, fontStyle, alignment, wrap, lineSpacing, overflow, minFontSize), (),
                       ())

 protected:
  void PopulateMesh(UiMesh& mesh, const Rect& rect) override;
  bool MeshInputsChanged() override;

 private:
  TextSettings Settings(float width) const;
  bool Fits(const TextSettings& settings, const Rect& rect) const;
  float ShrunkSize(const TextSettings& settings, const Rect& rect) const;

  TextLayout _layout;
  std::string _builtText;
  TextSettings _builtSettings;
  TextAnchor _builtAlignment = TextAnchor::UpperLeft;
  TextOverflow _builtOverflow = TextOverflow::Wrap;
  float _builtMinFontSize = 0.0f;
  float _drawnFontSize = 0.0f;
  const Font* _builtFont = nullptr;
  std::uint64_t _builtGeneration = 0;
};

}  // namespace vowline::engine
