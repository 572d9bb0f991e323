/*
 * Connects four buttons to one currency widget. Awake subscribes the handlers, and a press looks
 * up the widget and, for the animated additions, measures the pressed button on the screen to give
 * the coins their origin. The demo runs the add handler itself, so it takes the same path as a
 * press. OnDestroy removes the handlers by owner.
 */
#include "widgets/gallery/currency_hud_page_driver.h"

#include "platform/engine/object.h"
#include "platform/engine/ui/rect_transform.h"

namespace vowline::widgets {

namespace {

// The middle of a button on the screen, in pixels: where its coins burst out.
glm::vec2 ScreenCentre(const engine::Button* button) {
  // A null button or one without a RectTransform yields the screen point (0, 0), so the addition
  // still goes ahead with that origin.
  const auto* rect = button ? button->GetObject().GetComponent<engine::RectTransform>() : nullptr;
  if (!rect) return {0.0f, 0.0f};
  const engine::Rect r = rect->ScreenRect();
  // A rectangle at (100, 40), 200 wide and 60 high, gives (200, 70).
  return {r.x + 0.5f * r.width, r.y + 0.5f * r.height};
}

}  // namespace

void CurrencyHudPageDriver::Awake() {
  if (engine::Button* b = addButton.Get())
    b->onClick.Subscribe(this, &CurrencyHudPageDriver::AddButton_OnClick);
  if (engine::Button* b = burstButton.Get())
    b->onClick.Subscribe(this, &CurrencyHudPageDriver::BurstButton_OnClick);
  if (engine::Button* b = countButton.Get())
    b->onClick.Subscribe(this, &CurrencyHudPageDriver::CountButton_OnClick);
  if (engine::Button* b = resetButton.Get())
    b->onClick.Subscribe(this, &CurrencyHudPageDriver::ResetButton_OnClick);
}

void CurrencyHudPageDriver::OnEnable() {
  if (demoOnEnable) StartRoutine(Demo());
}

void CurrencyHudPageDriver::OnDestroy() {
  for (const engine::Ref<engine::Button>& button : {addButton, burstButton, countButton, resetButton}) {
    if (engine::Button* b = button.Get()) b->onClick.UnsubscribeOwner(this);
  }
}

engine::Routine CurrencyHudPageDriver::Demo() {
  co_await engine::WaitSeconds{demoDelay};
  // The button's centre is measured inside this call, after the wait, so the coins start from
  // where the button is by then.
  AddButton_OnClick();
}

void CurrencyHudPageDriver::AddButton_OnClick() {
  if (CurrencyHudWidget* widget = currency.Get())
    widget->AddCurrencyWithAnimation(addAmount, ScreenCentre(addButton.Get()), 1.0f, addParticleCount);
}

void CurrencyHudPageDriver::BurstButton_OnClick() {
  if (CurrencyHudWidget* widget = currency.Get())
    widget->AddCurrencyWithAnimation(burstAmount, ScreenCentre(burstButton.Get()), 1.0f, 0);
}

void CurrencyHudPageDriver::CountButton_OnClick() {
  if (CurrencyHudWidget* widget = currency.Get()) widget->AddCurrencyWithTextAnimation(countAmount);
}

void CurrencyHudPageDriver::ResetButton_OnClick() {
  if (CurrencyHudWidget* widget = currency.Get()) widget->SetCurrencyAmount(0);
}

}  // namespace vowline::widgets
