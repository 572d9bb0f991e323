#pragma once
// The consent panel: a full-screen interface made from the settings' PrivacyPolicyPanelTemplate,
// with two sub-panels that the template keeps hidden. ShowPanel opens the GDPR one (a title, reject,
// accept, terms-of-use and privacy-policy buttons) for the GDPR requirement and the privacy one
// (the same four buttons) for any other.
//
// Either accept button raises OnPanelClosed(true), either reject button OnPanelClosed(false); then
// the panel forgets every subscriber and destroys its object, so each panel answers once. The
// terms-of-use and privacy-policy buttons only raise their requests; the panel stays open.

#include <boost/describe.hpp>

#include "marketing/core/marketing_settings.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/handle.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"

namespace vowline::marketing {

class PrivacyPolicyPanel : public engine::Component {
 public:
  static constexpr const char* kTitlePrefix = "Thanks for Playing\n";

  // Editor fields.
  engine::Ref<engine::Object> gdprPanel;
  engine::Ref<engine::Text> gdprTitleText;
  engine::Ref<engine::Button> gdprRejectButton;
  engine::Ref<engine::Button> gdprAcceptButton;
  engine::Ref<engine::Button> gdprTermsOfUseButton;
  engine::Ref<engine::Button> gdprPrivacyPolicyButton;
  engine::Ref<engine::Object> privacyPanel;
  engine::Ref<engine::Button> privacyRejectButton;
  engine::Ref<engine::Button> privacyAcceptButton;
  engine::Ref<engine::Button> privacyTermsOfUseButton;
  engine::Ref<engine::Button> privacyPrivacyPolicyButton;

  BOOST_DESCRIBE_CLASS(PrivacyPolicyPanel, (engine::Component),
                       (gdprPanel, gdprTitleText, gdprRejectButton, gdprAcceptButton, gdprTermsOfUseButton,
                        gdprPrivacyPolicyButton, privacyPanel, privacyRejectButton, privacyAcceptButton,
                        privacyTermsOfUseButton, privacyPrivacyPolicyButton),
                       (), ())

  // (accepted)
  engine::Event<bool> OnPanelClosed;
  engine::Event<> OnTermsOfUseRequested;
  engine::Event<> OnPrivacyPolicyRequested;

  void ShowPanel(ConsentRequirement consentRequirement);

  void AcceptButtonClicked() { Close(true); }
  void RejectButtonClicked() { Close(false); }
  void TermsOfUseButtonClicked() { OnTermsOfUseRequested.Raise(); }
  void PrivacyPolicyButtonClicked() { OnPrivacyPolicyRequested.Raise(); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Close(bool accepted);
  bool _closed = false;
};

}  // namespace vowline::marketing
