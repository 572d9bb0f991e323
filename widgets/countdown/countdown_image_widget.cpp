/*
 * Works out from the time since StartCountdown which picture is due, so a slow frame skips
 * pictures instead of delaying the rest. Update picks the picture, ShowSprite swaps it and Animate
 * sets scale and alpha for its share of the time. A negative start time means idle.
 */
#include "widgets/countdown/countdown_image_widget.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/rect_transform.h"

namespace vowline::widgets {

void CountdownImageWidget::Awake() {
  _image = GetObject().GetComponent<engine::Image>();
  Show(false);
}

void CountdownImageWidget::Show(bool visible) {
  if (_image) _image->SetEnabled(visible);
}

void CountdownImageWidget::StartCountdown(bool wait) {
  waitFinalSprite = wait;
  Show(true);
  countdownStartTime = engine::Time::time();
  stageCount = static_cast<int>(numberSprites.size());
  countdownTotalDuration = numberDuration * static_cast<float>(numberSprites.size());
  if (finalSprite) {
    countdownTotalDuration += finalSpriteDuration;
    ++stageCount;
  }
}

void CountdownImageWidget::Update() {
  if (countdownStartTime < 0.0 || !_image) return;
  const auto t = static_cast<float>(engine::Time::time() - countdownStartTime);
  const int count = static_cast<int>(numberSprites.size());
  // Counts the number pictures already over. With three pictures of 0.75 seconds, t = 1.0 gives k
  // = 1, so index 1 is shown a third of the way through. A duration of 0 skips the numbers and
  // avoids the division.
  const int k = numberDuration > 0.0f ? static_cast<int>(std::floor(t / numberDuration)) : count;
  if (k < count) {
    ShowSprite(numberSprites[static_cast<std::size_t>(count - 1 - k)]);
    Animate(std::clamp((t - static_cast<float>(k) * numberDuration) / numberDuration, 0.0f, 1.0f));
  } else if (finalSprite) {
    // The sprite comparison detects the first frame of the final picture, so it must come before
    // ShowSprite makes the two equal.
    if (_image->sprite != finalSprite && !waitFinalSprite) OnCountdownFinished();
    ShowSprite(finalSprite);
    const float shown = t - static_cast<float>(count) * numberDuration;
    Animate(finalSpriteDuration > 0.0f ? std::clamp(shown / finalSpriteDuration, 0.0f, 1.0f) : 1.0f);
  }
  if (t > countdownTotalDuration) {
    // Cleared before the event below, so its listeners see IsRunning return false.
    countdownStartTime = -1.0;
    // Without a final picture nothing has finished the countdown yet, whether or not it waits.
    if (waitFinalSprite || !finalSprite) OnCountdownFinished();
    Show(false);
  }
}

void CountdownImageWidget::ShowSprite(const std::shared_ptr<const engine::Texture>& sprite) {
  // Spares setting the native size again on frames where the picture stays the same.
  if (_image->sprite == sprite) return;
  _image->sprite = sprite;
  _image->SetNativeSize();
}

void CountdownImageWidget::Animate(float f) {
  // A curve value of 0 gives scale 1 and full alpha, 1 gives the end values: 0.5 with `endScale`
  // 1.5 and `endAlpha` 0 gives scale 1.25 and alpha 0.5. The scale is absolute and replaces the
  // object's own.
  const float scale = 1.0f + (endScale - 1.0f) * scaleAnimationCurve.Evaluate(f);
  GetObject().GetTransform().SetLocalScale(glm::vec3(scale));
  engine::Color color = _image->color;
  color.a = 1.0f + (endAlpha - 1.0f) * alphaAnimationCurve.Evaluate(f);
  _image->color = color;
}

}  // namespace vowline::widgets
