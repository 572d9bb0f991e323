#pragma once
// The failure screen: a retry button and an emoji bobbing up and down while the screen is shown.
// Every showing starts from the emoji's layout pose and hiding puts it back there.

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include "game/screens/ui_panel.h"
#include "platform/engine/handle.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/tween/tween.h"

namespace vowline::game {

class FinishFailPanel : public UIPanel {
 public:
  engine::Ref<engine::Button> retryButton;
  engine::Ref<engine::Image> emojiImage;

  void RetryButtonClicked();

  BOOST_DESCRIBE_CLASS(FinishFailPanel, (UIPanel), (retryButton, emojiImage), (), ())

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
