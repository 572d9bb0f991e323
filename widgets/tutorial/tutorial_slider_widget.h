#pragma once
// A hand that presses and slides back and forth along `slideAngle` (degrees), over and over.

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/ui/image.h"
#include "widgets/tutorial/tutorial_hand_widget.h"

namespace vowline::widgets {

class TutorialSliderWidget : public TutorialHandWidget {
 public:
  float slideAngle = 0.0f;
  float slideDistance = 400.0f;
  float pauseTime = 1.0f;
  float tapAnimationTime = 0.25f;
  float slideAnimationTime = 2.0f;

  BOOST_DESCRIBE_CLASS(TutorialSliderWidget, (TutorialHandWidget),
                       (slideAngle, slideDistance, pauseTime, tapAnimationTime, slideAnimationTime), (), ())

 protected:
  void OnEnable() override;
  void DrawShape() override;
};

}  // namespace vowline::widgets
