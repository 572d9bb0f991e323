/*
 * Pushes price, title and enabled state into linked elements, skipping those that are not set;
 * Awake has to run before SetEnabled, because it captures the icon pictures that SetEnabled puts
 * back.
 */
#include "widgets/buttons/upgrade_button.h"

namespace vowline::widgets {

void UpgradeButton::Awake() {
  IsEnabled = true;
  if (engine::Image* icon = upgradeIconImage.Get()) _upgradeIconSprite = icon->sprite;
  if (engine::Image* icon = currencyIconImage.Get()) _currencyIconSprite = icon->sprite;
}

void UpgradeButton::SetCurrency(int currencyAmount) {
  if (engine::Text* text = currencyText.Get()) text->text = std::to_string(currencyAmount);
}

void UpgradeButton::SetTitleText(std::string_view text) {
  if (engine::Text* title = titleText.Get()) title->text = text;
}

// The flag is stored even when no button is linked. Writing `IsEnabled` directly changes neither
// the button nor the icons, so state changes have to come through here.
void UpgradeButton::SetEnabled(bool enabled) {
  IsEnabled = enabled;
  if (engine::Button* b = button.Get()) b->interactable = enabled;
  // An icon without a disabled picture keeps its own rather than going blank.
  if (engine::Image* icon = upgradeIconImage.Get())
    icon->sprite = enabled || !upgradeIconDisabledSprite ? _upgradeIconSprite : upgradeIconDisabledSprite;
  if (engine::Image* icon = currencyIconImage.Get())
    icon->sprite = enabled || !currencyIconDisabledSprite ? _currencyIconSprite : currencyIconDisabledSprite;
}

}  // namespace vowline::widgets
