#pragma once
// A hand that presses and holds while the ring under it pulses, over and over.

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/ui/image.h"
#include "widgets/tutorial/tutorial_hand_widget.h"

namespace vowline::widgets {

class TutorialHoldWidget : public TutorialHandWidget {
 public:
  float pauseTime = 1.5f;
  float tapAnimationTime = 0.25f;
  float holdAnimationTime = 2.0f;

  BOOST_DESCRIBE_CLASS(TutorialHoldWidget, (TutorialHandWidget),
                       (pauseTime, tapAnimationTime, holdAnimationTime), (), ())

 protected:
  void OnEnable() override;
};

}  // namespace vowline::widgets
