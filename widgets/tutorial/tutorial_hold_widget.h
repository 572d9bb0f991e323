#pragma once
// A hand that presses and holds while the ring under it pulses, over and over.

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/ui/image.h"
#include "platform/tween/tween.h"

namespace vowline::widgets {

class TutorialHoldWidget : public engine::Component {
 public:
  engine::Ref<engine::Image> handImage;
  engine::Ref<engine::Image> tapImage;  // the touch ring, kept where the hand is
  float pauseTime = 1.5f;
  float tapAnimationTime = 0.25f;
  float holdAnimationTime = 2.0f;

  // The running loop while enabled; inactive otherwise.
  const tween::Sequence& TutorialSequence() const { return _tutorialSequence; }

  BOOST_DESCRIBE_CLASS(TutorialHoldWidget, (engine::Component),
                       (handImage, tapImage, pauseTime, tapAnimationTime, holdAnimationTime), (), ())

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  tween::Sequence _tutorialSequence;
};

}  // namespace vowline::widgets
