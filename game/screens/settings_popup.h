#pragma once
// The menu's settings dialog: the vibration switch, the terms-of-use and privacy-policy pages, the
// privacy choices (the consent panel again, offered only where the GDPR applies to the player) and a
// close button. It appears and disappears through its canvas group (alpha and input), never by
// deactivating its object, so its subscriptions stay in place while it is closed.

#include <boost/describe.hpp>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/toggle.h"

namespace vowline::game {

class SettingsPopup : public engine::Component {
 public:
  engine::Ref<engine::Button> closeButton;
  engine::Ref<engine::Button> termsOfUseButton;
  engine::Ref<engine::Button> privacyPolicyButton;
  engine::Ref<engine::Toggle> vibrationToggle;
  // Optional; its object is shown only while the GDPR applies.
  engine::Ref<engine::Button> privacyChoicesButton;

  bool IsShown() const { return _isShown; }

  // The switch is set to the stored setting before the popup counts as shown, so that setting it
  // never writes the value back. The privacy choices button is shown or hidden as the consent
  // manager's GDPRApplies says at this moment.
  void Show();
  void Hide();

  void CloseButtonClicked();
  void TermsOfUseButtonClicked();
  void PrivacyPolicyButtonClicked();
  // Opens the GDPR consent panel; a changed answer takes effect through the consent manager.
  void PrivacyChoicesButtonClicked();
  // Stores the player's own changes only: ignored while the popup is hidden.
  void VibrationToggleValueChanged(bool value);

  BOOST_DESCRIBE_CLASS(SettingsPopup, (engine::Component),
                       (closeButton, termsOfUseButton, privacyPolicyButton, vibrationToggle,
                        privacyChoicesButton),
                       (), ())

 protected:
  void Awake() override;
  // Shows or hides the privacy choices row and fits the box to the rows shown.
  void ShowPrivacyChoices(bool shown);
  void OnDestroy() override;

 private:
  // Found on first use: the menu panel may hide the popup before the popup's own Awake.
  engine::CanvasGroup* PopupCanvasGroup();
  void SetVisible(bool visible);

  engine::Ref<engine::CanvasGroup> _canvasGroup;
  bool _reportedNoCanvasGroup = false;
  bool _isShown = false;
  float _fullBoxHeight = -1.0f;  // the box's height with every row, read on first use
};

}  // namespace vowline::game
