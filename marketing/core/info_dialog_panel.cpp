/*
 * Shows one message at a time by turning the time since it was requested into an opacity.
 * ShowInfoMessage only records the start and sets the text; Update then applies OpacityAt every
 * frame, so Initialize must come first.
 */
#include "marketing/core/info_dialog_panel.h"

#include <algorithm>
#include <string>

#include "marketing/core/marketing_settings.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"

namespace vowline::marketing {

// The phases end at 0.4, 1.4 and 2.0 seconds. At 0.2 the opacity is 0.5, at 1.0 it is 1, and at
// 1.7 it is back to 0.5.
float InfoDialogPanel::OpacityAt(double t) {
  constexpr double kFadeInEnd = kFadeInDuration;
  constexpr double kStayEnd = kFadeInEnd + kStayDuration;
  constexpr double kFadeOutEnd = kStayEnd + kFadeOutDuration;
  if (t < 0.0) return 0.0f;
  if (t < kFadeInEnd) return static_cast<float>(t / kFadeInDuration);
  if (t < kStayEnd) return 1.0f;
  if (t < kFadeOutEnd)
    return 1.0f - std::clamp(static_cast<float>((t - kStayEnd) / kFadeOutDuration), 0.0f, 1.0f);
  return 0.0f;
}

void InfoDialogPanel::Awake() {
  if (engine::CanvasGroup* group = canvasGroup.Get()) group->alpha = 0.0f;
}

void InfoDialogPanel::Initialize(const marketing::Settings& settings) {
  _settings = &settings;
  if (auto* rect = GetObject().GetComponent<engine::RectTransform>()) {
    const float y = settings.InfoDialogVerticalPosition;
    // Equal upper and lower anchors pin the panel to one height, and the zero offset below keeps
    // it there; the horizontal layout stays as the template has it.
    rect->SetAnchors({rect->anchorMin.x, y}, {rect->anchorMax.x, y});
    rect->SetAnchoredPosition({rect->anchoredPosition.x, 0.0f});
  }
  _isInitialized = true;
}

void InfoDialogPanel::ShowInfoMessage(std::string_view message) {
  if (!_isInitialized) {
    engine::Log::Error("Info Dialog Panel not initialized. Canceling show info message request.");
    return;
  }
  _showStartTime = engine::Time::unscaledTime();
  _isShowing = true;
  // Hides the panel until the next Update, so new text does not flash at the previous message's
  // opacity.
  if (engine::CanvasGroup* group = canvasGroup.Get()) group->alpha = 0.0f;
  if (engine::Text* text = infoText.Get()) text->text.assign(message);
}

void InfoDialogPanel::Update() {
  if (!_isShowing) return;
  engine::CanvasGroup* group = canvasGroup.Get();
  if (!group) return;
  group->alpha = OpacityAt(engine::Time::unscaledTime() - _showStartTime);
}

}  // namespace vowline::marketing
