/*
 * Runs the delayed fade as a small state machine: PlayFadeIn hides the group and stamps the start
 * time, and Update derives the alpha from that stamp until the fade ends.
 */
#include "widgets/buttons/no_thanks_button.h"

#include <algorithm>
#include <limits>

#include "platform/engine/time.h"

namespace vowline::widgets {

namespace {
constexpr float kSmallestFloat = std::numeric_limits<float>::denorm_min();
}  // namespace

// Hides the group ahead of any fade, so with `playFadeInOnEnable` off it stays hidden until
// someone calls PlayFadeIn.
void NoThanksButton::Awake() {
  if (fadeInDuration <= kSmallestFloat) return;
  if (engine::CanvasGroup* group = parentCanvasGroup.Get()) {
    group->alpha = 0.0f;
    group->interactable = false;
  }
}

void NoThanksButton::OnEnable() {
  if (playFadeInOnEnable) PlayFadeIn();
}

void NoThanksButton::PlayFadeIn() {
  if (engine::CanvasGroup* group = parentCanvasGroup.Get()) {
    group->alpha = 0.0f;
    group->interactable = false;
  }
  isFadeInAnimationActive = true;
  fadeInAnimationStartTime = engine::Time::time();
}

void NoThanksButton::Update() {
  if (!isFadeInAnimationActive) return;
  // Negative during the delay, which clamps to alpha 0. With delay and duration both 1, 1.5
  // seconds after the start gives t = 0.5 and alpha 0.5.
  const double sinceDelay = engine::Time::time() - fadeInAnimationStartTime - double(fadeInDelay);
  // A zero duration would divide by zero: it shows the button in full once the delay is over.
  const double t =
      fadeInDuration > kSmallestFloat ? sinceDelay / double(fadeInDuration) : (sinceDelay >= 0 ? 1 : 0);
  engine::CanvasGroup* group = parentCanvasGroup.Get();
  if (group) group->alpha = static_cast<float>(std::clamp(t, 0.0, 1.0));
  if (t >= 1.0) {
    if (group) group->interactable = true;
    isFadeInAnimationActive = false;
  }
}

}  // namespace vowline::widgets
