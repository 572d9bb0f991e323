#pragma once
// A hand that presses, drags to `dropTarget` and lets go, over and over.

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"
#include "widgets/tutorial/tutorial_hand_widget.h"

namespace vowline::widgets {

class TutorialDragDropWidget : public TutorialHandWidget {
 public:
  engine::Ref<engine::RectTransform> dropTarget;
  float pauseTime = 0.5f;
  float tapAnimationTime = 0.25f;
  float moveAnimationTime = 1.5f;

  BOOST_DESCRIBE_CLASS(TutorialDragDropWidget, (TutorialHandWidget),
                       (dropTarget, pauseTime, tapAnimationTime, moveAnimationTime), (), ())

 protected:
  void OnEnable() override;
};

}  // namespace vowline::widgets
