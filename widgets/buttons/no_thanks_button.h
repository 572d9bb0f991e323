#pragma once
// The decline button of an offer ("No thanks"): it fades in after a delay, so the offer is seen
// first, and takes input only once fully shown. The fade works on `parentCanvasGroup` in game time:
// `fadeInDelay` seconds after PlayFadeIn the group's alpha rises from 0 to 1 over `fadeInDuration`
// seconds, and the group becomes interactable when it reaches 1. A duration of 0 shows it at once
// when the delay has passed.

#include <boost/describe.hpp>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/ui/canvas_group.h"

namespace vowline::widgets {

class NoThanksButton : public engine::Component {
 public:
  engine::Ref<engine::CanvasGroup> parentCanvasGroup;
  bool playFadeInOnEnable = false;
  float fadeInDelay = 1.0f;
  float fadeInDuration = 1.0f;

  void PlayFadeIn();
  bool IsFadeInAnimationActive() const { return isFadeInAnimationActive; }

  BOOST_DESCRIBE_CLASS(NoThanksButton, (engine::Component),
                       (parentCanvasGroup, playFadeInOnEnable, fadeInDelay, fadeInDuration), (), ())

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  bool isFadeInAnimationActive = false;
  double fadeInAnimationStartTime = 0.0;
};

}  // namespace vowline::widgets
