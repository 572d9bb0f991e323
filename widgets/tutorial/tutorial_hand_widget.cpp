/*
 * Ends the looping sequence on disable, resets hand and ring for a new loop, and after the updates
 * aligns the ring before drawing the shape.
 */
#include "widgets/tutorial/tutorial_hand_widget.h"

#include "widgets/tutorial/tutorial_tweens.h"

namespace vowline::widgets {

void TutorialHandWidget::OnDisable() {
  _tutorialSequence.Kill();
  _tutorialSequence = {};
}

void TutorialHandWidget::ResetPose(bool atOrigin) {
  for (engine::Image* image : {handImage.Get(), tapImage.Get()}) {
    if (!image) continue;
    engine::Transform& t = tutorial::TransformOf(*image);
    // Otherwise both stay where they are placed.
    if (atOrigin) t.SetLocalPosition({0, 0, 0});
    t.SetLocalScale(glm::vec3(1.0f));
  }
}

void TutorialHandWidget::LateUpdate() {
  tutorial::FollowHand(handImage, tapImage);
  if (handImage) DrawShape();
}

}  // namespace vowline::widgets
