/*
 * Moves a pin along a bar by the game clock and scores each tap by the pin's distance from the
 * zone's centre. Update works out the pin's place first and then reads the tap, so the score
 * belongs to the position just set. The zone's fields are used by both Score and Redraw, so
 * changing them directly calls for a Redraw before the bar shows it.
 */
#include "widgets/input/accuracy_mechanic_widget.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/input/input.h"
#include "platform/engine/random.h"
#include "platform/engine/time.h"
#include "platform/engine/ui/rect_transform.h"

namespace vowline::widgets {

namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

void AccuracyMechanicWidget::SetCorrectAreaPosition(float position) {
  const float w = Clamp01(correctAreaWidth);
  // Maps 0..1 onto the centres that keep the whole zone on the bar: with width 0.25, position 0.8
  // gives 0.125 + 0.8 * 0.75 = 0.725.
  correctAreaPosition = w / 2.0f + Clamp01(position) * (1.0f - w);
  Redraw();
}

void AccuracyMechanicWidget::SetRandomCorrectAreaPosition() {
  SetCorrectAreaPosition(engine::Random::Range(0.0f, 1.0f));
}

void AccuracyMechanicWidget::Redraw() {
  GradientColorImage* bar = gradientColorImage.Get();
  if (!bar) return;
  bar->backColor = falseAreaColor;
  bar->foreColor = correctAreaColor;
  bar->foreColorPosition = correctAreaPosition;
  bar->foreColorWidth = correctAreaWidth;
  bar->foreColorSolidifyFactor = correctAreaSolidifyFactor;
  bar->UpdateMaterial();
}

void AccuracyMechanicWidget::OnEnable() {
  Redraw();
  // Starting a quarter loop in the past gives u = 0.25 and a factor of 0.5, the centre, on the way
  // right.
  _pinMovementTime = engine::Time::time() - pinLoopDuration / 4.0;
  if (autoRandomPosition) SetRandomCorrectAreaPosition();
}

float AccuracyMechanicWidget::Score(float pinFactor, float areaPosition, float areaWidth,
                                    float solidifyFactor) {
  const float s = Clamp01(solidifyFactor);
  const float halfWidth = areaWidth / 2.0f;
  // A zone of no width is hit by nothing (rather than dividing by zero).
  float score = halfWidth > 0.0f ? 1.0f - Clamp01(std::abs(pinFactor - areaPosition) / halfWidth) : 0.0f;
  // With s = 0.25, a pin halfway to the edge has 0.5 and scores 0.5 / 0.75 = 0.67. At s = 1 any
  // positive score takes the first branch, so the division never meets zero.
  if (s + score > 1.0f) {
    score = 1.0f;
  } else if (score > 0.0f) {
    score /= 1.0f - s;
  }
  return score;
}

void AccuracyMechanicWidget::Update() {
  const double now = engine::Time::time();
  float u = 0.0f;
  if (pinLoopDuration > 0.0f) {
    double phase = std::fmod(now - _pinMovementTime, static_cast<double>(pinLoopDuration));
    if (phase < 0.0) phase += pinLoopDuration;
    u = Clamp01(static_cast<float>(phase / pinLoopDuration));
  }
  // Folds the second half of the loop back, so u runs 0 to 0.5 to 0 and twice u is the place along
  // the bar.
  if (u >= 0.5f) u = 1.0f - u;
  _lastMovementFactor = 2.0f * u;
  if (engine::Image* pin = pinImage.Get()) {
    const GradientColorImage* bar = gradientColorImage.Get();
    const float width = bar ? bar->rectTransform().size().x : 0.0f;
    engine::RectTransform& r = pin->rectTransform();
    const glm::vec2 current = r.anchoredPosition;
    const glm::vec2 next((2.0f * u - 0.5f) * width, current.y);
    if (next != current) r.SetAnchoredPosition(next);
  }
  if (engine::Input::GetMouseButtonDown(0)) {
    OnUserClicked(
        Score(_lastMovementFactor, correctAreaPosition, correctAreaWidth, correctAreaSolidifyFactor));
    // The zone moves only after the tap has been scored against the one on screen.
    if (autoRandomPosition) SetRandomCorrectAreaPosition();
  }
}

}  // namespace vowline::widgets
