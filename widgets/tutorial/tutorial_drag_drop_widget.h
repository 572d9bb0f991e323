#pragma once
// A hand that presses, drags to `dropTarget` and lets go, over and over.

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/tween/tween.h"

namespace vowline::widgets {

class TutorialDragDropWidget : public engine::Component {
 public:
  engine::Ref<engine::Image> handImage;
  engine::Ref<engine::Image> tapImage;  // the touch ring, kept where the hand is
  engine::Ref<engine::RectTransform> dropTarget;
  float pauseTime = 0.5f;
  float tapAnimationTime = 0.25f;
  float moveAnimationTime = 1.5f;

  // The running loop while enabled; inactive otherwise.
  const tween::Sequence& TutorialSequence() const { return _tutorialSequence; }

  BOOST_DESCRIBE_CLASS(TutorialDragDropWidget, (engine::Component),
                       (handImage, tapImage, dropTarget, pauseTime, tapAnimationTime, moveAnimationTime), (),
                       ())

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  tween::Sequence _tutorialSequence;
};

}  // namespace vowline::widgets
