#pragma once
// A hand that presses and swipes `swipeDistance` along `swipeAngle` (degrees), fading out, over and over.

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/ui/image.h"
#include "platform/tween/tween.h"

namespace vowline::widgets {

class TutorialSwipeWidget : public engine::Component {
 public:
  engine::Ref<engine::Image> handImage;
  engine::Ref<engine::Image> tapImage;  // the touch ring, kept where the hand is
  float swipeAngle = 0.0f;
  float swipeDistance = 400.0f;
  float pauseTime = 0.5f;
  float tapAnimationTime = 0.25f;
  float swipeAnimationTime = 0.75f;

  // The running loop while enabled; inactive otherwise.
  const tween::Sequence& TutorialSequence() const { return _tutorialSequence; }

  BOOST_DESCRIBE_CLASS(TutorialSwipeWidget, (engine::Component),
                       (handImage, tapImage, swipeAngle, swipeDistance, pauseTime, tapAnimationTime,
                        swipeAnimationTime),
                       (), ())

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  tween::Sequence _tutorialSequence;
};

}  // namespace vowline::widgets
