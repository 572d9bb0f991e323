#pragma once
// A hand that presses and swipes `swipeDistance` along `swipeAngle` (degrees), fading out, over and over.

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/ui/image.h"
#include "widgets/tutorial/tutorial_hand_widget.h"

namespace vowline::widgets {

class TutorialSwipeWidget : public TutorialHandWidget {
 public:
  float swipeAngle = 0.0f;
  float swipeDistance = 400.0f;
  float pauseTime = 0.5f;
  float tapAnimationTime = 0.25f;
  float swipeAnimationTime = 0.75f;

  BOOST_DESCRIBE_CLASS(TutorialSwipeWidget, (TutorialHandWidget),
                       (swipeAngle, swipeDistance, pauseTime, tapAnimationTime, swipeAnimationTime), (), ())

 protected:
  void OnEnable() override;
  void DrawShape() override;
};

}  // namespace vowline::widgets
