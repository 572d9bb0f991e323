#pragma once
// The success screen: a done button, confetti and an emoji that rises, shakes, swells and settles
// in a two-second loop while the screen is shown. Every showing starts from the emoji's layout pose
// and hiding puts it back there.

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include "game/screens/ui_panel.h"
#include "platform/engine/handle.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/tween/tween.h"
#include "widgets/ui_particle_effect.h"

namespace vowline::game {

class FinishSuccessPanel : public UIPanel {
 public:
  engine::Ref<engine::Button> doneButton;
  engine::Ref<engine::Image> emojiImage;
  engine::Ref<widgets::UIParticleEffect> confettiEffect;

  void DoneButtonClicked();

  BOOST_DESCRIBE_CLASS(FinishSuccessPanel, (UIPanel), (doneButton, emojiImage, confettiEffect), (), ())

 protected:
  void Awake() override;
  void OnDestroy() override;
  void OnShowPanel() override;
  void OnHidePanel() override;

 private:
  // The layout pose is taken before anything moves the emoji, even when the screen manager hides
  // this panel before its own Awake has run.
  void RecordEmojiStart();

  tween::Sequence _emojiSequence;
  glm::vec3 _emojiStartPos{0.0f};
  bool _emojiStartRecorded = false;
};

}  // namespace vowline::game
