/*
 * Connects the buttons and toggles of a page to handlers that change its upgrade button, status
 * text and fade-in. Awake sets the price and subscribes, OnEnable shows that price, and OnDestroy
 * removes the subscriptions. The current price lives here and is passed to the upgrade button
 * whenever it changes.
 */
#include "widgets/gallery/buttons_page_driver.h"

#include <string>

namespace vowline::widgets {

void ButtonsPageDriver::Awake() {
  // Must be set before OnEnable, which passes it on to the upgrade button.
  _price = startPrice;
  if (engine::Button* b = genericButton.Get())
    b->onClick.Subscribe(this, &ButtonsPageDriver::GenericButton_OnClick);
  if (engine::Toggle* t = genericToggle.Get())
    t->onValueChanged.Subscribe(this, &ButtonsPageDriver::GenericToggle_OnValueChanged);
  if (engine::Toggle* t = imageToggle.Get())
    t->onValueChanged.Subscribe(this, &ButtonsPageDriver::ImageToggle_OnValueChanged);
  if (engine::Button* b = rewardedButton.Get())
    b->onClick.Subscribe(this, &ButtonsPageDriver::RewardedButton_OnClick);
  // The click comes from the button inside the upgrade widget, so both references have to resolve.
  if (UpgradeButton* u = upgrade.Get()) {
    if (engine::Button* b = u->button.Get()) b->onClick.Subscribe(this, &ButtonsPageDriver::Upgrade_OnClick);
  }
  if (engine::Button* b = enableButton.Get())
    b->onClick.Subscribe(this, &ButtonsPageDriver::EnableButton_OnClick);
  if (engine::Button* b = disableButton.Get())
    b->onClick.Subscribe(this, &ButtonsPageDriver::DisableButton_OnClick);
  if (engine::Button* b = priceButton.Get())
    b->onClick.Subscribe(this, &ButtonsPageDriver::PriceButton_OnClick);
  if (engine::Button* b = noThanksButton.Get())
    b->onClick.Subscribe(this, &ButtonsPageDriver::NoThanksButton_OnClick);
  if (engine::Button* b = replayButton.Get())
    b->onClick.Subscribe(this, &ButtonsPageDriver::ReplayButton_OnClick);
}

void ButtonsPageDriver::OnEnable() {
  if (UpgradeButton* u = upgrade.Get()) u->SetCurrency(_price);
}

void ButtonsPageDriver::OnDestroy() {
  // Mirrors Awake: a control subscribed there must also be listed here, or it would keep a
  // callback to this driver after it is gone. References that no longer resolve are skipped.
  for (const engine::Ref<engine::Button>& button :
       {genericButton, rewardedButton, enableButton, disableButton, priceButton, noThanksButton,
        replayButton}) {
    if (engine::Button* b = button.Get()) b->onClick.UnsubscribeOwner(this);
  }
  for (const engine::Ref<engine::Toggle>& toggle : {genericToggle, imageToggle}) {
    if (engine::Toggle* t = toggle.Get()) t->onValueChanged.UnsubscribeOwner(this);
  }
  if (UpgradeButton* u = upgrade.Get()) {
    if (engine::Button* b = u->button.Get()) b->onClick.UnsubscribeOwner(this);
  }
}

void ButtonsPageDriver::ShowStatus(const char* status) {
  // The text keeps the last status until another one replaces it.
  if (engine::Text* text = statusText.Get()) text->text = status;
}

void ButtonsPageDriver::Upgrade_OnClick() { ShowStatus("Upgrade bought"); }

void ButtonsPageDriver::EnableButton_OnClick() {
  if (UpgradeButton* u = upgrade.Get()) u->SetEnabled(true);
}

void ButtonsPageDriver::DisableButton_OnClick() {
  if (UpgradeButton* u = upgrade.Get()) u->SetEnabled(false);
}

void ButtonsPageDriver::PriceButton_OnClick() {
  // The price may reach maxPrice but not pass it. Starting at 100 with a step of 50 and a maximum
  // of 200, clicks give 150, 200 and then 100 again, since 250 is too high.
  _price = _price + priceStep > maxPrice ? startPrice : _price + priceStep;
  if (UpgradeButton* u = upgrade.Get()) u->SetCurrency(_price);
}

void ButtonsPageDriver::ReplayButton_OnClick() {
  // Runs the fade-in again on demand, without disabling and enabling the page.
  if (NoThanksButton* n = noThanks.Get()) n->PlayFadeIn();
}

}  // namespace vowline::widgets
