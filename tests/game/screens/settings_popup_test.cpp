/*
 * Drives the settings popup inside the scene that ScreensTest builds and checks both directions of
 * its vibration switch. A change made while the popup is open goes from the toggle to the stored
 * preference and the haptics switch, while opening goes the other way, from the preference to the
 * toggle alone. The remaining tests cover the canvas group that makes the popup visible and
 * tappable, and the buttons that call the consent manager. Each test calls BuildScene before it
 * touches the popup.
 */
#include "game/screens/settings_popup.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/flow/player_pref_keys.h"
#include "platform/engine/preferences.h"
#include "platform/engine/ui/rect_transform.h"
#include "tests/game/screens/screens_fixture.h"

namespace vowline::game::screenstest {
namespace {

using engine::Preferences;

class SettingsPopupTest : public ScreensTest {
 protected:
  engine::Toggle& Toggle() { return *popup->vibrationToggle; }
  // Asks for the key as well as the value, so Stored(0) fails when nothing was written, whatever
  // GetInt gives for a missing key.
  static bool Stored(int value) {
    return Preferences::HasKey(PlayerPrefKeys::IsVibrationEnabled) &&
           Preferences::GetInt(PlayerPrefKeys::IsVibrationEnabled) == value;
  }
};

TEST_F(SettingsPopupTest, ShowAndHideFadeTheCanvasGroupInAndOutAtOnce) {
  BuildScene();
  const auto* group = popup->GetObject().GetComponent<engine::CanvasGroup>();
  popup->Show();
  EXPECT_TRUE(popup->IsShown());
  // No frame is stepped between Show and these checks, so a fade spread over several frames would
  // fail here.
  EXPECT_EQ(group->alpha, 1.0f);
  EXPECT_TRUE(group->interactable);
  EXPECT_TRUE(group->blocksRaycasts);
  popup->Hide();
  EXPECT_FALSE(popup->IsShown());
  EXPECT_EQ(group->alpha, 0.0f);
  EXPECT_FALSE(group->interactable);
  EXPECT_FALSE(group->blocksRaycasts);
  // Hiding works through the canvas group alone; the object itself has to stay active.
  EXPECT_TRUE(popup->GetObject().ActiveSelf());
}

TEST_F(SettingsPopupTest, OpeningShowsTheStoredSettingAndStoresNothing) {
  struct Case {
    const char* name;
    int stored;  // < 0: nothing stored
    bool shown;
  };
  // A missing key counts as on, and of the stored values only 1 does: the damaged 2 is shown as
  // off and must still be 2 afterwards.
  const Case cases[] = {
      {"nothing stored", -1, true}, {"off", 0, false}, {"on", 1, true}, {"damaged", 2, false}};
  BuildScene();
  FinishLoading();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Preferences::DeleteKey(PlayerPrefKeys::IsVibrationEnabled);
    if (c.stored >= 0) Preferences::SetInt(PlayerPrefKeys::IsVibrationEnabled, c.stored);
    // The switch shows the opposite before opening, so opening really changes it.
    Toggle().SetIsOnWithoutNotify(!c.shown);
    // Set against the expected value too, so a Show that applied the setting to haptics would flip
    // it and be caught below.
    haptics::Haptics::SetEnabled(!c.shown);

    popup->Show();
    EXPECT_EQ(Toggle().isOn, c.shown);
    EXPECT_EQ(Preferences::HasKey(PlayerPrefKeys::IsVibrationEnabled), c.stored >= 0);
    if (c.stored >= 0) {
      EXPECT_TRUE(Stored(c.stored));
    }
    EXPECT_EQ(haptics::Haptics::IsEnabled(), !c.shown) << "opening touched the haptics switch";
    popup->Hide();
  }
}

TEST_F(SettingsPopupTest, SwitchingWhileOpenStoresTheValueAndSwitchesHapticsAtOnce) {
  BuildScene();
  FinishLoading();
  TapOn(*menu->settingsButton);
  ASSERT_TRUE(popup->IsShown());
  ASSERT_TRUE(Toggle().isOn);

  TapOn(Toggle());
  EXPECT_FALSE(Toggle().isOn);
  EXPECT_TRUE(Stored(0));
  EXPECT_FALSE(haptics::Haptics::IsEnabled());

  TapOn(Toggle());
  EXPECT_TRUE(Stored(1));
  EXPECT_TRUE(haptics::Haptics::IsEnabled());
}

TEST_F(SettingsPopupTest, AChangeWhileClosedStoresNothingAndReopeningShowsTheStoredValue) {
  BuildScene();
  FinishLoading();
  popup->Show();
  // Unlike SetIsOnWithoutNotify, this raises the change event, so the open popup stores 0.
  Toggle().SetIsOn(false);
  ASSERT_TRUE(Stored(0));
  TapOn(*popup->closeButton);
  ASSERT_FALSE(popup->IsShown());

  // The toggle does turn on here, but the closed popup must not pass that on, so the preference
  // stays 0 and haptics stay off.
  Toggle().SetIsOn(true);
  EXPECT_TRUE(Stored(0));
  EXPECT_FALSE(haptics::Haptics::IsEnabled());

  popup->Show();
  EXPECT_FALSE(Toggle().isOn);
  EXPECT_TRUE(Stored(0));
}

TEST_F(SettingsPopupTest, TheLegalButtonsOpenTheirPagesThroughTheConsentManager) {
  BuildScene();
  FinishLoading();
  popup->Show();
  TapOn(*popup->termsOfUseButton);
  TapOn(*popup->privacyPolicyButton);
  EXPECT_EQ(consent.calls, (std::vector<std::string>{"terms", "privacy"}));

  // No consent manager: the buttons do nothing.
  marketing::MarketingSDK::ResetForTests();
  TapOn(*popup->termsOfUseButton);
  TapOn(*popup->privacyPolicyButton);
  EXPECT_EQ(consent.calls.size(), 2u);
  EXPECT_TRUE(popup->IsShown());
}

TEST_F(SettingsPopupTest, PrivacyChoicesAreOfferedOnlyWhereTheGDPRApplies) {
  BuildScene();
  FinishLoading();
  engine::Object& choices = popup->privacyChoicesButton->GetObject();
  const auto& box = *choices.Parent()->GetComponent<engine::RectTransform>();
  // The room between the box's lower edge and the last row shown (rows hang from the box's top).
  const auto gapBelow = [&](const engine::Button& lastRow) {
    const auto& row = *lastRow.GetObject().GetComponent<engine::RectTransform>();
    // Positions below the top edge are negative: a box 600 high with a row at -400 that is 80 high
    // leaves 600 - 400 - 80 = 120.
    return box.sizeDelta.y + row.anchoredPosition.y - row.sizeDelta.y;
  };
  popup->Show();
  EXPECT_FALSE(choices.ActiveSelf());
  const float gapWithoutChoices = gapBelow(*popup->privacyPolicyButton);

  popup->Hide();
  consent.gdprApplies = true;  // the answer is read at every opening
  popup->Show();
  ASSERT_TRUE(choices.ActiveSelf());
  // An equal gap with one more row shown means the box has grown to make room for it.
  EXPECT_NEAR(gapBelow(*popup->privacyChoicesButton), gapWithoutChoices, 0.5f);
  EXPECT_GT(gapWithoutChoices, 0.0f);
  TapOn(*popup->privacyChoicesButton);
  EXPECT_EQ(consent.calls, std::vector<std::string>{"gdpr panel"});

  marketing::MarketingSDK::ResetForTests();  // no consent manager: hidden
  popup->Hide();
  popup->Show();
  EXPECT_FALSE(choices.ActiveSelf());
}

TEST_F(SettingsPopupTest, AClosedPopupTakesNoTaps) {
  BuildScene();
  FinishLoading();
  // The popup has not been shown in this test, so the tap lands where the button would be.
  TapOn(*popup->termsOfUseButton);
  EXPECT_TRUE(consent.calls.empty());
  // It lets the tap through to the start button under it.
  EXPECT_EQ(starts.size(), 1u);
}

}  // namespace
}  // namespace vowline::game::screenstest
