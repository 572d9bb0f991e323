#pragma once
// A hand that taps, with a ring that bursts out of the touch, over and over.

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/ui/image.h"
#include "widgets/tutorial/tutorial_hand_widget.h"

namespace vowline::widgets {

class TutorialTapWidget : public TutorialHandWidget {
 public:
  float pauseTime = 1.5f;
  float animationTime = 0.5f;

  BOOST_DESCRIBE_CLASS(TutorialTapWidget, (TutorialHandWidget), (pauseTime, animationTime), (), ())

 protected:
  void OnEnable() override;
};

}  // namespace vowline::widgets
