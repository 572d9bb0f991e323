#include "widgets/tutorial/tutorial_hand_widget.h"

#include "widgets/tutorial/tutorial_tweens.h"

namespace vowline::widgets {

void TutorialHandWidget::OnDisable() {
  _tutorialSequence.Kill();
  _tutorialSequence = {};
}

void TutorialHandWidget::LateUpdate() {
  tutorial::FollowHand(handImage, tapImage);
  if (handImage) DrawShape();
}

}  // namespace vowline::widgets
