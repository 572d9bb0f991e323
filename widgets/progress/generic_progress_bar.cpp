/*
 * Drives a bar whose current fill is read back from the image itself, so the image is the one
 * record of it. SetFill stores the target and either applies it at once or leaves LateUpdate to
 * move the image's fill towards it frame by frame. Both ways go through ApplyFill, which brings
 * fill, colour and text up to date together.
 */
#include "widgets/progress/generic_progress_bar.h"

#include <algorithm>

#include "platform/engine/mathf.h"
#include "platform/engine/time.h"
#include "widgets/progress/timed_fill.h"

namespace vowline::widgets {

namespace {

engine::Color Blend(const engine::Color& a, const engine::Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

float GenericProgressBar::FillAmount() const { return fillImage ? fillImage->fillAmount : 0.0f; }

void GenericProgressBar::Awake() {
  // The target starts at the image's own fill, so the first LateUpdate finds nothing to move.
  _timedFillTargetAmount = FillAmount();
  ApplyFill(_timedFillTargetAmount);
}

void GenericProgressBar::SetFill(float fillAmount, bool instant, const std::string& percentageText) {
  const float current = FillAmount();
  if (detail::AsksForTheFillAtRest(fillAmount, current, _timedFillTargetAmount)) return;
  const float target = std::clamp(fillAmount, 0.0f, 1.0f);
  _timedFillTargetAmount = target;
  _useCustomPercentageText = !percentageText.empty();
  if (_useCustomPercentageText) {
    _customPercentageText = percentageText;
    _shownPercent = -1;
  } else if (progressText && progressText->text == _customPercentageText) {
    _shownPercent = -1;  // the custom text is still up: the next apply writes the percentage
  }
  if (!useTimedFill || instant) {
    ApplyFill(target);
    return;
  }
  // Going from 0.8 to 0.3 gives -1; LateUpdate hands the sign to the step function.
  _timedFillDirectionSign = target >= current ? 1 : -1;
  // The text (custom or not) shows at once; the timed steps keep it up to date.
  ApplyFill(current);
}

void GenericProgressBar::LateUpdate() {
  if (!useTimedFill || !fillImage) return;
  float fill = FillAmount();
  // A fill already at its target stops here, so an instant SetFill raises no OnTimedFillFinished
  // and an arrival does not raise it again.
  if (engine::Approximately(fill, _timedFillTargetAmount)) return;
  const bool arrived = detail::StepTimedFill(fill, _timedFillTargetAmount, _timedFillDirectionSign,
                                             timedFillSpeed, engine::Time::deltaTime());
  ApplyFill(fill);
  if (arrived) OnTimedFillFinished();
}

void GenericProgressBar::ApplyFill(float fill) {
  if (fillImage) {
    fillImage->fillAmount = fill;
    if (useDynamicColoring) fillImage->color = Blend(startDynamicColor, endDynamicColor, fill);
  }
  if (!progressText) return;
  if (_useCustomPercentageText) {
    if (progressText->text != _customPercentageText) progressText->text = _customPercentageText;
    return;
  }
  const int percent = detail::FillPercent(fill);
  if (percent == _shownPercent) return;
  _shownPercent = percent;
  progressText->text = std::to_string(percent) + "%";
}

}  // namespace vowline::widgets
