#pragma once
// A picture in a rectangle: a texture (white when none) tinted by the colour, drawn
//
//   Simple   stretched over the rectangle (optionally keeping the picture's aspect, centred on the
//            pivot)
//   Sliced   nine-slice: the `border` strips (left, bottom, right, top, in texture pixels, divided by
//            pixelsPerUnitMultiplier) keep their size and the middle stretches; borders larger than
//            the rectangle shrink together. fillCenter false leaves the middle out.
//   Filled   only the first `fillAmount` (0..1) of the picture, growing from `fillOrigin`:
//            Horizontal  origin Left (0) or Right (1)
//            Vertical    origin Bottom (0) or Top (1)
//            Radial90    a quarter turn about a corner: BottomLeft (0), TopLeft (1), TopRight (2),
//                        BottomRight (3)
//            Radial180   a half turn about the middle of an edge: Bottom (0), Left (1), Top (2), Right (3)
//            Radial360   a full turn about the centre, starting at Bottom (0), Right (1), Top (2), Left (3)
//            Radial fills turn clockwise on the screen when fillClockwise. Angles are measured in the
//            picture's own square, so a radial fill of a stretched picture stays a clock face
//            stretched with it.
//
// The picture is `sprite` (shown as `overrideSprite` instead while that is set, which sprite-swap
// transitions use) restricted to uvRect (x, y, width, height as fractions of the texture).

#include <cstdint>
#include <memory>

#include <boost/describe/enum.hpp>
#include <glm/glm.hpp>

#include "platform/engine/render/texture_asset.h"
#include "platform/engine/ui/graphic.h"

namespace vowline::engine {

enum class ImageType : std::uint8_t { Simple, Sliced, Filled };
BOOST_DESCRIBE_ENUM(ImageType, Simple, Sliced, Filled)

enum class FillMethod : std::uint8_t { Horizontal, Vertical, Radial90, Radial180, Radial360 };
BOOST_DESCRIBE_ENUM(FillMethod, Horizontal, Vertical, Radial90, Radial180, Radial360)

class Image : public Graphic {
 public:
  std::shared_ptr<const Texture> sprite;
  std::shared_ptr<const Texture> overrideSprite;
  glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};
  ImageType type = ImageType::Simple;
  bool preserveAspect = false;
  bool fillCenter = true;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  float fillAmount = 1.0f;
  bool fillClockwise = true;
  glm::vec4 border{0.0f};  // left, bottom, right, top in texture pixels
  float pixelsPerUnitMultiplier = 1.0f;

  const std::shared_ptr<const Texture>& activeSprite() const {
    return overrideSprite ? overrideSprite : sprite;
  }
  const Texture* mainTexture() const override;
  // The picture's own size in pixels (texture size times uvRect), or 0 without a sprite.
  glm::vec2 NativeSize() const;
  // Sizes the rectangle to the picture's pixel size (the anchors become a point).
  void SetNativeSize();

  BOOST_DESCRIBE_CLASS(Image, (Graphic),
                       (sprite, uvRect, type, preserveAspect, fillCenter, fillMethod, fillOrigin, fillAmount,
                        fillClockwise, border, pixelsPerUnitMultiplier),
                       (), ())

 protected:
  void PopulateMesh(UiMesh& mesh, const Rect& rect) override;
  bool MeshInputsChanged() override;
  // The nine-slice quads of the picture laid over `rect` (the whole picture when it has no border).
  void AddSliced(UiMesh& mesh, const Rect& rect, std::uint32_t packed) const;

 private:
  struct Inputs {
    const Texture* texture = nullptr;
    int textureWidth = 0;
    int textureHeight = 0;
    glm::vec4 uvRect{0.0f};
    ImageType type = ImageType::Simple;
    bool preserveAspect = false;
    bool fillCenter = true;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    float fillAmount = 0.0f;
    bool fillClockwise = true;
    glm::vec4 border{0.0f};
    float pixelsPerUnitMultiplier = 0.0f;
    glm::vec2 pivot{0.0f};
    friend bool operator==(const Inputs&, const Inputs&) = default;
  };
  Inputs CurrentInputs() const;
  Rect AspectRect(const Rect& rect) const;
  void AddFilled(UiMesh& mesh, const Rect& rect, std::uint32_t packed) const;

  Inputs _built;
};

}  // namespace vowline::engine
