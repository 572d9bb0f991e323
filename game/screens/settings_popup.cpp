#include "game/screens/settings_popup.h"

#include "game/flow/game_manager.h"
#include "marketing/core/marketing_sdk.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"

namespace vowline::game {

using marketing::MarketingSDK;

void SettingsPopup::Awake() {
  if (engine::Button* button = closeButton.Get())
    button->onClick.Subscribe(this, &SettingsPopup::CloseButtonClicked);
  if (engine::Button* button = termsOfUseButton.Get())
    button->onClick.Subscribe(this, &SettingsPopup::TermsOfUseButtonClicked);
  if (engine::Button* button = privacyPolicyButton.Get())
    button->onClick.Subscribe(this, &SettingsPopup::PrivacyPolicyButtonClicked);
  if (engine::Toggle* toggle = vibrationToggle.Get())
    toggle->onValueChanged.Subscribe(this, &SettingsPopup::VibrationToggleValueChanged);
  if (engine::Button* button = privacyChoicesButton.Get())
    button->onClick.Subscribe(this, &SettingsPopup::PrivacyChoicesButtonClicked);
}

void SettingsPopup::OnDestroy() {
  // The elements may be gone already when the whole scene is torn down.
  for (const engine::Ref<engine::Button>& ref :
       {closeButton, termsOfUseButton, privacyPolicyButton, privacyChoicesButton}) {
    if (engine::Button* button = ref.Get()) button->onClick.UnsubscribeOwner(this);
  }
  if (engine::Toggle* toggle = vibrationToggle.Get()) toggle->onValueChanged.UnsubscribeOwner(this);
}

void SettingsPopup::Show() {
  engine::Toggle* toggle = vibrationToggle.Get();
  GameManager* manager = GameManager::Instance();
  if (toggle && manager) toggle->SetIsOn(manager->IsVibrationEnabled());
  if (engine::Button* button = privacyChoicesButton.Get()) {
    const auto* consent = MarketingSDK::DataCollectionManager();
    button->GetObject().SetActive(consent && consent->GDPRApplies());
  }
  SetVisible(true);
  _isShown = true;
}

void SettingsPopup::Hide() {
  SetVisible(false);
  _isShown = false;
}

void SettingsPopup::CloseButtonClicked() { Hide(); }

void SettingsPopup::TermsOfUseButtonClicked() {
  if (auto* consent = MarketingSDK::DataCollectionManager()) consent->OpenTermsOfUsePage();
}

void SettingsPopup::PrivacyPolicyButtonClicked() {
  if (auto* consent = MarketingSDK::DataCollectionManager()) consent->OpenPrivacyPolicyPage();
}

void SettingsPopup::PrivacyChoicesButtonClicked() {
  if (auto* consent = MarketingSDK::DataCollectionManager()) consent->ShowGDPRConsentPanel();
}

void SettingsPopup::VibrationToggleValueChanged(bool value) {
  if (!_isShown) return;
  if (GameManager* manager = GameManager::Instance()) manager->SetIsVibrationEnabled(value);
}

void SettingsPopup::SetVisible(bool visible) {
  engine::CanvasGroup* group = PopupCanvasGroup();
  if (!group) return;
  group->alpha = visible ? 1.0f : 0.0f;
  group->interactable = visible;
  group->blocksRaycasts = visible;
}

engine::CanvasGroup* SettingsPopup::PopupCanvasGroup() {
  if (!_canvasGroup) _canvasGroup = GetObject().GetComponent<engine::CanvasGroup>();
  if (!_canvasGroup && !_reportedNoCanvasGroup) {
    _reportedNoCanvasGroup = true;
    engine::Log::Warning("SettingsPopup on '" + GetObject().Name() +
                         "' has no CanvasGroup; it cannot be shown or hidden.");
  }
  return _canvasGroup.Get();
}

}  // namespace vowline::game
