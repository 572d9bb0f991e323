#pragma once
// A picture that fills through its material: the widget draws the image with its own copy of the
// image's material (made on first use; a new transparent one when the image has none), whose
// interface shader "UnlockFill" (unlock_fill_shader.h) shows the filled part of the picture in full
// colour and the rest greyed and dimmed, filling upwards. The material carries the fill as
// "_Progress" and the picture's place in its texture as "_SpriteRect"; a picture here is the image's
// sprite with its uvRect, so "_SpriteRect" is (uvRect.x, uvRect.y, uvRect.x + width, uvRect.y +
// height). A copy that names no interface shader is given "UnlockFill".
//
//   unlock.SetFill(0.8f, false);   // with useTimedFill: moves there at timedFillSpeed per second
//   unlock.SetFill(0.3f, true);    // at once
//
// The optional text shows floor(fill x 100) followed by "%", rewritten only when that changes.
// OnTimedFillFinished is raised once when a timed fill arrives.

#include <memory>

#include <boost/describe.hpp>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/handle.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/texture.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

namespace vowline::widgets {

class UnlockProgressWidget : public engine::Component {
 public:
  engine::Ref<engine::Image> fillImage;
  engine::Ref<engine::Text> progressText;  // optional
  bool useTimedFill = false;
  float timedFillSpeed = 1.0f;  // fill per second

  engine::Event<> OnTimedFillFinished;

  // "_Progress" of the widget's material (0 without a fill image).
  float FillAmount();
  void SetFill(float fillAmount, bool instant);
  // Shows `sprite` (with the image's uvRect) and updates "_SpriteRect".
  void SetSprite(std::shared_ptr<const engine::Texture> sprite);

  // The widget's own material, made on first use.
  const std::shared_ptr<engine::Material>& FillImageMaterial();

  BOOST_DESCRIBE_CLASS(UnlockProgressWidget, (engine::Component),
                       (fillImage, progressText, useTimedFill, timedFillSpeed), (), ())

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  void ApplyFill(float fill);
  void UpdateSpriteRect();

  float _timedFillTargetAmount = 0.0f;
  int _timedFillDirectionSign = 1;
  std::shared_ptr<engine::Material> _fillImageMaterial;
  int _shownPercent = -1;
};

}  // namespace vowline::widgets
