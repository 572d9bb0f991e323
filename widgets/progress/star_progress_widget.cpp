/*
 * Plays a row of stars in up to two phases: the frames appear one after another, then the first
 * filledStarCount stars fill one after another. Play picks the phases from useStartAnimation and
 * useFillAnimation, and the end of the first phase starts the second. The sequence comes from
 * delays, star i waiting i times the item duration, and the last star's tween carries the
 * completion that leads to OnPlayFinished.
 */
#include "widgets/progress/star_progress_widget.h"

#include <algorithm>

#include "platform/engine/transform.h"
#include "platform/tween/tweens.h"

namespace vowline::widgets {

void StarProgressWidget::Awake() {
  for (StarItem& item : starItems) {
    // Fading needs a CanvasGroup: one already on the frame is reused, otherwise one is added. This
    // comes before ResetItem, which sets its alpha.
    if (item.parentTransform && !item.canvasGroup) {
      engine::Object& frame = *item.parentTransform;
      engine::CanvasGroup* group = frame.GetComponent<engine::CanvasGroup>();
      item.canvasGroup = group ? group : &frame.AddComponent<engine::CanvasGroup>();
    }
    ResetItem(item);
  }
}

void StarProgressWidget::Reset() {
  for (StarItem& item : starItems) ResetItem(item);
}

void StarProgressWidget::ResetItem(StarItem& item) const {
  SetFill(item, 0.0f);
  // Frames are hidden only when a start animation will bring them back; without one they would
  // stay invisible.
  if (useStartAnimation && item.canvasGroup) item.canvasGroup->alpha = 0.0f;
}

void StarProgressWidget::SetFill(const StarItem& item, float fill) {
  if (item.fillImage) item.fillImage->fillAmount = fill;
}

void StarProgressWidget::SetStarsFilledInstant(int filledStarCount) {
  for (std::size_t i = 0; i < starItems.size(); ++i)
    SetFill(starItems[i], static_cast<int>(i) < filledStarCount ? 1.0f : 0.0f);
}

void StarProgressWidget::Play(int filledStarCount) {
  _filledStarCount = std::clamp(filledStarCount, 0, static_cast<int>(starItems.size()));
  if (useStartAnimation) {
    // With a fill phase to follow, the stars appear empty; without one they appear already filled.
    SetStarsFilledInstant(useFillAnimation ? 0 : _filledStarCount);
    PlayStartAnimation();
  } else if (useFillAnimation) {
    PlayFillAnimation();
  } else {
    SetStarsFilledInstant(_filledStarCount);
    OnPlayFinished();
  }
}

void StarProgressWidget::PlayStartAnimation() {
  // The widget may go before the frames its tweens animate; a finish then reaches no one.
  const engine::Ref<StarProgressWidget> self(this);
  const auto finished = [self] {
    if (!self) return;
    if (self->useFillAnimation) {
      self->PlayFillAnimation();
    } else {
      self->OnPlayFinished();
    }
  };
  if (starItems.empty()) {
    finished();
    return;
  }
  const float duration = startAnimItemDuration;
  for (std::size_t i = 0; i < starItems.size(); ++i) {
    const StarItem& item = starItems[i];
    const bool last = i + 1 == starItems.size();
    if (!item.parentTransform) {
      if (last) finished();
      continue;
    }
    // Every star takes its start pose now: it is invisible until its turn, so this looks the same as
    // taking it when the turn comes, and the tweens read the pose when their delay ends.
    engine::Transform& frame = item.parentTransform->GetTransform();
    frame.SetLocalScale(glm::vec3(2.0f));
    frame.SetLocalEulerAngles({0.0f, 0.0f, 60.0f});
    // With a duration of 0.5, star 2 starts at 1.0 and ends at 1.5, just as star 3 begins.
    const float delay = static_cast<float>(i) * duration;
    if (item.canvasGroup) {
      item.canvasGroup->alpha = 0.0f;
      // The tween's functions run in later frames, so they keep their own Ref; if the group is
      // gone, the getter answers 1, the end value.
      const engine::Ref<engine::CanvasGroup> group = item.canvasGroup;
      tween::To(
          *item.canvasGroup, [group] { return group ? group->alpha : 1.0f; },
          [group](float alpha) {
            if (group) group->alpha = alpha;
          },
          1.0f, duration)
          .SetDelay(delay);
    }
    tween::RotateLocal(frame, glm::vec3(0.0f), duration, tween::RotateMode::FastBeyond360).SetDelay(delay);
    tween::Tween scale = tween::Scale(frame, 1.0f, duration).SetDelay(delay);
    // The last star has the longest delay, so its end is the end of the phase.
    if (last) scale.OnComplete(finished);
  }
}

void StarProgressWidget::PlayFillAnimation() {
  if (_filledStarCount == 0) {
    // No star to fill: nothing would ever end, so the play ends here, as the instant path does.
    OnPlayFinished();
    return;
  }
  const float duration = fillAnimItemDuration;
  for (int i = 0; i < _filledStarCount; ++i) {
    const StarItem& item = starItems[static_cast<std::size_t>(i)];
    const bool last = i == _filledStarCount - 1;
    if (!item.fillImage) {
      if (last) OnPlayFinished();
      continue;
    }
    // Emptied now rather than when the delay ends, so a star waiting its turn does not show an old
    // fill.
    SetFill(item, 0.0f);
    const engine::Ref<engine::Image> image = item.fillImage;
    tween::Tween fill = tween::To(
                            *item.fillImage, [image] { return image ? image->fillAmount : 1.0f; },
                            [image](float amount) {
                              if (image) image->fillAmount = amount;
                            },
                            1.0f, duration)
                            .SetDelay(static_cast<float>(i) * duration);
    if (last) {
      fill.OnComplete([self = engine::Ref<StarProgressWidget>(this)] {
        if (self) self->OnPlayFinished();
      });
    }
  }
}

}  // namespace vowline::widgets
