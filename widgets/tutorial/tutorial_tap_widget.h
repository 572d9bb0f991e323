#pragma once
// A hand that taps, with a ring that bursts out of the touch, over and over.

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/ui/image.h"
#include "platform/tween/tween.h"

namespace vowline::widgets {

class TutorialTapWidget : public engine::Component {
 public:
  engine::Ref<engine::Image> handImage;
  engine::Ref<engine::Image> tapImage;  // the touch ring, kept where the hand is
  float pauseTime = 1.5f;
  float animationTime = 0.5f;

  // The running loop while enabled; inactive otherwise.
  const tween::Sequence& TutorialSequence() const { return _tutorialSequence; }

  BOOST_DESCRIBE_CLASS(TutorialTapWidget, (engine::Component),
                       (handImage, tapImage, pauseTime, animationTime), (), ())

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  tween::Sequence _tutorialSequence;
};

}  // namespace vowline::widgets
