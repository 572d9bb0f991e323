#pragma once
// Drives the effects page of the gallery: `positiveButton` and `negativeButton` burst happy or sad
// faces from the emoji widget, `popButton` pops the sun rays behind the star again and
// `retypeButton` starts the typewriter text over.

#include <boost/describe.hpp>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/ui/button.h"
#include "widgets/effects/animated_text_widget.h"
#include "widgets/effects/emoji_feedback_widget.h"
#include "widgets/effects/japanese_sun_pop.h"

namespace vowline::widgets {

class EffectsPageDriver : public engine::Component {
 public:
  engine::Ref<EmojiFeedbackWidget> emoji;
  engine::Ref<JapaneseSunPop> sunPop;
  engine::Ref<AnimatedTextWidget> typewriter;
  engine::Ref<engine::Button> positiveButton;
  engine::Ref<engine::Button> negativeButton;
  engine::Ref<engine::Button> popButton;
  engine::Ref<engine::Button> retypeButton;

  BOOST_DESCRIBE_CLASS(EffectsPageDriver, (engine::Component),
                       (emoji, sunPop, typewriter, positiveButton, negativeButton, popButton, retypeButton),
                       (), ())

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void PositiveButton_OnClick();
  void NegativeButton_OnClick();
  void PopButton_OnClick();
  void RetypeButton_OnClick();
};

}  // namespace vowline::widgets
