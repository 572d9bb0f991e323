/*
 * Runs the settings popup: it carries the vibration setting to and from the game manager and sends
 * the legal and privacy buttons to the marketing SDK's consent manager, doing nothing when either
 * is absent. Show refreshes the toggle and the privacy row before making the popup visible, and
 * _isShown then lets toggle changes through. Visibility goes through the CanvasGroup, not through
 * deactivating the popup's object.
 */
#include "game/screens/settings_popup.h"

#include "game/flow/game_manager.h"
#include "marketing/core/marketing_sdk.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/rect_transform.h"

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
  // When the popup opens, _isShown is still false here, so a change event from this line is not
  // written back to the manager as the player's choice.
  if (toggle && manager) toggle->SetIsOn(manager->IsVibrationEnabled());
  const auto* consent = MarketingSDK::DataCollectionManager();
  // Without a consent manager the row is hidden, the same as where GDPR does not apply.
  ShowPrivacyChoices(consent && consent->GDPRApplies());
  SetVisible(true);
  _isShown = true;
}

void SettingsPopup::ShowPrivacyChoices(bool shown) {
  engine::Button* choices = privacyChoicesButton.Get();
  if (!choices) return;
  choices->GetObject().SetActive(shown);
  // The button is the box's last row: without it the box ends one row higher, with no gap below.
  engine::Object* boxObject = choices->GetObject().Parent();
  auto* box = boxObject ? boxObject->GetComponent<engine::RectTransform>() : nullptr;
  const auto* row = choices->GetObject().GetComponent<engine::RectTransform>();
  const engine::Button* above = privacyPolicyButton.Get();
  const auto* aboveRow = above ? above->GetObject().GetComponent<engine::RectTransform>() : nullptr;
  if (!box || !row || !aboveRow) return;
  // A negative value means not recorded yet. The height is taken once, before the first resize,
  // because later calls may find the box already shortened.
  if (_fullBoxHeight < 0.0f) _fullBoxHeight = box->sizeDelta.y;
  // With rows at -300 and -400 the step is 100, so a full height of 600 becomes 500 when the row
  // is hidden.
  const float rowStep = aboveRow->anchoredPosition.y - row->anchoredPosition.y;
  box->SetSizeDelta({box->sizeDelta.x, shown ? _fullBoxHeight : _fullBoxHeight - rowStep});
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

// Looked up on first use and not in Awake, so the Hide call in MenuPanel::Awake does not depend on
// which Awake runs first. A failed lookup is tried again on the next call, but the warning is
// logged once.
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
