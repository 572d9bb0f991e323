#pragma once
// A nine-slice picture that fills: the filled part is the first `fillAmount` (0..1) of the rectangle
// in `fillDirection`, and the whole sliced picture is laid over that part, so its border strips keep
// their size at every fill (a rounded bar keeps its rounded ends while it grows) and only the middle
// stretches. A filled part narrower than its two borders shrinks them together, as Image's sliced
// drawing does. Nothing is drawn at fill 0.
//
// It is an Image: sprite, uvRect, border, pixelsPerUnitMultiplier, fillCenter and fillAmount mean
// what they mean there; the image's type, fill method, origin and turning direction are not used.

#include <cstdint>

#include <boost/describe/enum.hpp>

#include "platform/engine/ui/image.h"

namespace vowline::engine {

enum class FillDirection : std::uint8_t { Right, Left, Up, Down };
BOOST_DESCRIBE_ENUM(FillDirection, Right, Left, Up, Down)

class SlicedFilledImage : public Image {
 public:
  FillDirection fillDirection = FillDirection::Right;

  // The part of `rect` the fill covers now.
  Rect FilledRect(const Rect& rect) const;

  BOOST_DESCRIBE_CLASS(SlicedFilledImage, (Image), (fillDirection), (), ())

 protected:
  void PopulateMesh(UiMesh& mesh, const Rect& rect) override;
  bool MeshInputsChanged() override;

 private:
  FillDirection _builtDirection = FillDirection::Right;
};

}  // namespace vowline::engine
