#pragma once
// An image drawn as a horizontal bar of `backColor` with a zone of `foreColor` centred at
// `foreColorPosition` (0 left edge, 1 right edge) and `foreColorWidth` wide (fractions of the
// rectangle's width): fully `foreColor` over the inner `foreColorSolidifyFactor` part of the zone and
// blending linearly into `backColor` towards the zone's edges. The accuracy bar draws its zones with it.
//
// It draws through a copy of its own of the image's material (a plain one when it has none), which
// names the "GradientColor" interface shader; the colours and (position, width, solidify, 0) sit in
// the copy's "_BackColor", "_ForeColor" and "_ForeColorProperties", written whenever they differ from
// the fields, so setting the fields is all it takes. The copy follows the masks the image is under by
// taking the stencil settings of the masking-adjusted material.
//
// The shader rebuilds the element as one strip over the mesh's bounds (vertices cut at the zone's
// edges and at its solid part's edges), its colours multiplied by the image's colour, the picture
// mapped across the strip: a sliced or filled picture draws as a simple one.

#include <memory>

#include <boost/describe.hpp>

#include "platform/engine/color.h"
#include "platform/engine/render/material.h"
#include "platform/engine/ui/image.h"

namespace vowline::widgets {

class GradientColorImage : public engine::Image {
 public:
  static constexpr const char* kShaderName = "GradientColor";

  engine::Color backColor{0.96f, 0.65f, 0.13f, 1.0f};
  engine::Color foreColor{0.56f, 0.83f, 0.16f, 1.0f};
  float foreColorPosition = 0.5f;
  float foreColorWidth = 0.25f;
  float foreColorSolidifyFactor = 0.0f;

  // The material the image draws with (made on first use).
  const std::shared_ptr<engine::Material>& RenderMaterial();
  const std::shared_ptr<engine::Material>& MeshMaterial() override { return RenderMaterial(); }
  // Writes the fields into the material when they differ (the mesh follows on the next draw).
  void UpdateMaterial();

  // The "GradientColor" program; RegisterWidgetTypes registers it.
  static void RegisterShader();

  BOOST_DESCRIBE_CLASS(GradientColorImage, (engine::Image),
                       (backColor, foreColor, foreColorPosition, foreColorWidth, foreColorSolidifyFactor), (),
                       ())

 protected:
  bool MeshInputsChanged() override;

 private:
  std::shared_ptr<engine::Material> _renderMaterial;
  const engine::Material* _renderMaterialBase = nullptr;
};

}  // namespace vowline::widgets
