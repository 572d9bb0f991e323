#pragma once
// What the tutorial hands that play one looping sequence share: the hand and its touch ring, the
// sequence (built by each hand when it is enabled, killed without completing when it is disabled),
// the ring kept where the hand is after each frame's updates, and the hand's editor shape in the
// debug view.

#include <boost/describe.hpp>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/ui/image.h"
#include "platform/tween/tween.h"

namespace vowline::widgets {

class TutorialHandWidget : public engine::Component {
 public:
  engine::Ref<engine::Image> handImage;
  engine::Ref<engine::Image> tapImage;  // the touch ring, kept where the hand is

  // The running loop while enabled; inactive otherwise.
  const tween::Sequence& TutorialSequence() const { return _tutorialSequence; }

  BOOST_DESCRIBE_CLASS(TutorialHandWidget, (engine::Component), (handImage, tapImage), (), ())

 protected:
  void OnDisable() override;
  void LateUpdate() override;
  // The gesture's path in the debug view, for the hands that have one.
  virtual void DrawShape() {}
  // The pose a loop starts from: hand and ring at scale 1, and at the origin when `atOrigin`.
  // Their alphas are each hand's own.
  void ResetPose(bool atOrigin);

  tween::Sequence _tutorialSequence;
};

}  // namespace vowline::widgets
