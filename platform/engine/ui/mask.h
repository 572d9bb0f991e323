#pragma once
// Cuts the elements below it to the shape of the graphic on the same object: children are drawn only
// where that graphic is drawn with some alpha (a rounded panel's picture cuts its content to the
// rounded corners), and outside it they do not catch the pointer. `showMaskGraphic` false keeps the
// shape itself unseen while it still cuts. Masks inside masks cut to the intersection of all.
//
// It is built on the stencil (see UiStencilState in render/ui_draw_list.h): each mask a graphic is
// under owns one bit, so up to eight masks nest. Graphic::GetModifiedMaterial gives the material an
// element is really drawn with, carrying the stencil settings of its place among the masks. A mask
// without an active, enabled graphic on its object cuts nothing.

#include "platform/engine/component.h"
#include "platform/engine/reflection.h"
#include "platform/engine/render/ui_draw_list.h"

namespace vowline::engine {

class Graphic;
class Material;

class Mask : public Component {
 public:
  bool showMaskGraphic = true;

  // The deepest nesting of masks the stencil holds.
  static constexpr int kMaxDepth = 8;

  // The graphic that gives the shape, or null.
  Graphic* graphic() const;
  // Whether it cuts now: active, enabled and with an active, enabled graphic.
  bool MaskEnabled() const;

  BOOST_DESCRIBE_CLASS(Mask, (Component), (showMaskGraphic), (), ())

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void MarkBelowDirty();
};

// The stencil settings of a graphic's place: testing for the bits of the masks above it, and setting
// its own bit too when its object is a cutting mask. Default (no stencil) under no mask.
UiStencilState MaskStencilFor(const Graphic& graphic);
// The settings that clear a mask's bit again after its children, from the mask graphic's own.
UiStencilState UnmaskStencilFor(const UiStencilState& maskStencil);
// The stencil a material carries ("_Stencil" and the rest; default when it has no "_StencilComp").
UiStencilState StencilOf(const Material* material);
void WriteStencil(Material& material, const UiStencilState& stencil);

}  // namespace vowline::engine
