/*
 * Scrolls strips every frame and toggles a set of masks. SetMasks is the one place that changes
 * the mask state, so the flag, the masks and the label move together. Each strip's offset is kept
 * in its own anchoredPosition.
 */
#include "widgets/gallery/mask_page_driver.h"

#include <cmath>

#include "platform/engine/time.h"

namespace vowline::widgets {

void MaskPageDriver::Awake() {
  if (engine::Button* b = maskButton.Get()) b->onClick.Subscribe(this, &MaskPageDriver::MaskButton_OnClick);
}

void MaskPageDriver::OnDestroy() {
  if (engine::Button* b = maskButton.Get()) b->onClick.UnsubscribeOwner(this);
}

void MaskPageDriver::OnEnable() { SetMasks(true); }

void MaskPageDriver::MaskButton_OnClick() { SetMasks(!_masksOn); }

void MaskPageDriver::SetMasks(bool on) {
  _masksOn = on;
  for (const engine::Ref<engine::Mask>& ref : masks) {
    if (engine::Mask* m = ref.Get()) m->SetEnabled(on);
  }
  engine::Text* label = maskButtonLabel.Get();
  const std::string& wanted = on ? maskOnLabel : maskOffLabel;
  if (label && label->text != wanted) label->text = wanted;
}

void MaskPageDriver::Update() {
  if (stripPeriod <= 0.0f) return;
  const float step = stripSpeed * engine::Time::deltaTime();
  for (const engine::Ref<engine::RectTransform>& ref : strips) {
    engine::RectTransform* r = ref.Get();
    if (!r) continue;
    glm::vec2 p = r->anchoredPosition;
    // With period 1100, -1098 and a step of 5 wrap to -3. A strip placed at 50 comes out at 45,
    // and the next line moves it to -1055.
    p.x = -std::fmod(-p.x + step, stripPeriod);
    if (p.x > 0.0f) p.x -= stripPeriod;
    r->SetAnchoredPosition(p);
  }
}

}  // namespace vowline::widgets
