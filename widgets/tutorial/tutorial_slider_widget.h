#pragma once
// A hand that presses and slides back and forth along `slideAngle` (degrees), over and over.

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/ui/image.h"
#include "platform/tween/tween.h"

namespace vowline::widgets {

class TutorialSliderWidget : public engine::Component {
 public:
  engine::Ref<engine::Image> handImage;
  engine::Ref<engine::Image> tapImage;  // the touch ring, kept where the hand is
  float slideAngle = 0.0f;
  float slideDistance = 400.0f;
  float pauseTime = 1.0f;
  float tapAnimationTime = 0.25f;
  float slideAnimationTime = 2.0f;

  // The running loop while enabled; inactive otherwise.
  const tween::Sequence& TutorialSequence() const { return _tutorialSequence; }

  BOOST_DESCRIBE_CLASS(TutorialSliderWidget, (engine::Component),
                       (handImage, tapImage, slideAngle, slideDistance, pauseTime, tapAnimationTime,
                        slideAnimationTime),
                       (), ())

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  tween::Sequence _tutorialSequence;
};

}  // namespace vowline::widgets
