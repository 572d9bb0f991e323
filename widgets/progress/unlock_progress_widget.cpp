/*
 * Keeps the shown fill in the widget's own material and changes it at once or frame by frame. For
 * a timed fill SetFill only records a target and a direction, and LateUpdate steps towards them;
 * ApplyFill writes material and text together. FillAmount and ApplyFill go through
 * FillImageMaterial, so whichever runs first creates the material.
 */
#include "widgets/progress/unlock_progress_widget.h"

#include <algorithm>
#include <string>

#include "platform/engine/mathf.h"
#include "platform/engine/time.h"
#include "widgets/progress/timed_fill.h"
#include "widgets/progress/unlock_fill_shader.h"

namespace vowline::widgets {

const std::shared_ptr<engine::Material>& UnlockProgressWidget::FillImageMaterial() {
  if (!_fillImageMaterial && fillImage) {
    _fillImageMaterial = fillImage->material ? std::make_shared<engine::Material>(*fillImage->material)
                                             : std::make_shared<engine::Material>(
                                                   engine::ShaderKind::Transparent, "UnlockFill");
    if (_fillImageMaterial->InterfaceShader().empty())
      _fillImageMaterial->SetInterfaceShader(kUnlockFillShader);
    fillImage->material = _fillImageMaterial;
    // A SetSprite call made before the material existed could not store the rectangle, so it is
    // stored now.
    UpdateSpriteRect();
  }
  return _fillImageMaterial;
}

float UnlockProgressWidget::FillAmount() {
  const auto& material = FillImageMaterial();
  return material ? material->GetFloat("_Progress") : 0.0f;
}

void UnlockProgressWidget::Awake() {
  const float current = FillAmount();
  // Without this, a timed widget whose material starts at 0.6 would head for the default target of
  // 0.
  _timedFillTargetAmount = current;
  ApplyFill(current);
}

void UnlockProgressWidget::SetFill(float fillAmount, bool instant) {
  const float current = FillAmount();
  // Asking for the shown fill during a move does not return here: the target becomes the current
  // fill, and the move stops without raising the event.
  if (detail::AsksForTheFillAtRest(fillAmount, current, _timedFillTargetAmount)) return;
  const float target = std::clamp(fillAmount, 0.0f, 1.0f);
  _timedFillTargetAmount = target;
  if (!useTimedFill || instant) {
    ApplyFill(target);
    return;
  }
  _timedFillDirectionSign = target >= current ? 1 : -1;
}

void UnlockProgressWidget::LateUpdate() {
  if (!useTimedFill || !_fillImageMaterial) return;
  float fill = FillAmount();
  if (engine::Approximately(fill, _timedFillTargetAmount)) return;
  const bool arrived = detail::StepTimedFill(fill, _timedFillTargetAmount, _timedFillDirectionSign,
                                             timedFillSpeed, engine::Time::deltaTime());
  // Applied before the event is raised, so listeners read the arrived fill.
  ApplyFill(fill);
  if (arrived) OnTimedFillFinished();
}

void UnlockProgressWidget::ApplyFill(float fill) {
  if (const auto& material = FillImageMaterial()) material->SetFloat("_Progress", fill);
  if (!progressText) return;
  const int percent = detail::FillPercent(fill);
  // Fills of 0.294 and 0.299 both read 29, so the text stays; the initial -1 lets even 0% be
  // written the first time.
  if (percent == _shownPercent) return;
  _shownPercent = percent;
  progressText->text = std::to_string(percent) + "%";
}

void UnlockProgressWidget::SetSprite(std::shared_ptr<const engine::Texture> sprite) {
  if (!fillImage) return;
  fillImage->sprite = std::move(sprite);
  UpdateSpriteRect();
}

void UnlockProgressWidget::UpdateSpriteRect() {
  if (!fillImage || !_fillImageMaterial) return;
  const glm::vec4& uv = fillImage->uvRect;
  _fillImageMaterial->SetVector("_SpriteRect", {uv.x, uv.y, uv.x + uv.z, uv.y + uv.w});
}

}  // namespace vowline::widgets
