/*
 * Wires the consent panel's buttons to its events and closes it after one answer. Awake and
 * OnDestroy walk the same connection table, so a button added there is both subscribed and
 * unsubscribed.
 */
#include "marketing/core/privacy_policy_panel.h"

#include <string>

#include "platform/engine/application.h"
#include "platform/engine/object.h"
#include "platform/engine/world.h"

namespace vowline::marketing {

namespace {

using Handler = void (PrivacyPolicyPanel::*)();

// Pairs a button field with its handler as member pointers, which lets one constant table serve
// every panel instance.
struct Connection {
  engine::Ref<engine::Button> PrivacyPolicyPanel::*button;
  Handler handler;
};

// The two sub-panels share four handlers, so subscribers cannot tell from the event which
// sub-panel was answered.
constexpr Connection kConnections[] = {
    {&PrivacyPolicyPanel::gdprRejectButton, &PrivacyPolicyPanel::RejectButtonClicked},
    {&PrivacyPolicyPanel::gdprAcceptButton, &PrivacyPolicyPanel::AcceptButtonClicked},
    {&PrivacyPolicyPanel::gdprTermsOfUseButton, &PrivacyPolicyPanel::TermsOfUseButtonClicked},
    {&PrivacyPolicyPanel::gdprPrivacyPolicyButton, &PrivacyPolicyPanel::PrivacyPolicyButtonClicked},
    {&PrivacyPolicyPanel::privacyRejectButton, &PrivacyPolicyPanel::RejectButtonClicked},
    {&PrivacyPolicyPanel::privacyAcceptButton, &PrivacyPolicyPanel::AcceptButtonClicked},
    {&PrivacyPolicyPanel::privacyTermsOfUseButton, &PrivacyPolicyPanel::TermsOfUseButtonClicked},
    {&PrivacyPolicyPanel::privacyPrivacyPolicyButton, &PrivacyPolicyPanel::PrivacyPolicyButtonClicked},
};

}  // namespace

void PrivacyPolicyPanel::Awake() {
  if (engine::Text* title = gdprTitleText.Get())
    title->text = std::string(kTitlePrefix) + std::string(engine::Application::productName);
  for (const Connection& c : kConnections) {
    // A button the template leaves unset is skipped. Passing this as the owner is what lets
    // OnDestroy remove the subscription.
    if (engine::Button* button = (this->*c.button).Get())
      button->onClick.Subscribe([this, handler = c.handler] { (this->*handler)(); }, this);
  }
}

void PrivacyPolicyPanel::OnDestroy() {
  for (const Connection& c : kConnections) {
    if (engine::Button* button = (this->*c.button).Get()) button->onClick.UnsubscribeOwner(this);
  }
}

void PrivacyPolicyPanel::ShowPanel(ConsentRequirement consentRequirement) {
  // Only the chosen sub-panel is activated; the other is not hidden here, so the template must
  // start both hidden.
  const bool gdpr = consentRequirement == ConsentRequirement::GDPR;
  if (engine::Object* panel = (gdpr ? gdprPanel : privacyPanel).Get()) panel->SetActive(true);
}

void PrivacyPolicyPanel::Close(bool accepted) {
  // Both buttons of a frame's taps may arrive before the deferred destroy: answer only once.
  if (_closed) return;
  // Set before raising, so a subscriber that causes another Close from within its handler is not
  // answered twice.
  _closed = true;
  OnPanelClosed.Raise(accepted);
  OnPanelClosed.Clear();
  // Until the deferred destroy takes effect the link buttons can still be tapped; with the
  // subscribers gone, such a tap reaches nobody.
  OnTermsOfUseRequested.Clear();
  OnPrivacyPolicyRequested.Clear();
  GetWorld().Destroy(GetObject());
}

}  // namespace vowline::marketing
