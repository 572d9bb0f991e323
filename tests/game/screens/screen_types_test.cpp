/*
 * Checks that a scene written as JSON comes out as working screens, with components and fields
 * given by name and references given as paths. The one test parses the template, instantiates it
 * inactive, activates it, then takes the game from loading to the menu and through both finish
 * states. It does not call the fixture's BuildScene, so fixture pointers such as menu and game
 * stay null and objects are looked up from the instantiated root. The component types are
 * registered in the fixture's constructor, so they are known before the template names them.
 */
#include "game/screens/screen_types.h"

#include <gtest/gtest.h>

#include "game/flow/flow_types.h"
#include "platform/engine/engine_types.h"
#include "platform/engine/reflection.h"
#include "platform/engine/render/render_types.h"
#include "platform/engine/template.h"
#include "platform/engine/ui/ui_types.h"
#include "tests/game/screens/screens_fixture.h"
#include "widgets/widget_types.h"

namespace vowline::game::screenstest {
namespace {

// googletest constructs the fixture anew for each test, so a second test here would repeat these
// registrations in the same process.
class ScreenTypesTest : public ScreensTest {
 protected:
  ScreenTypesTest() {
    engine::RegisterEngineTypes();
    engine::RegisterUiTypes();
    engine::RegisterRenderTypes();
    widgets::RegisterWidgetTypes();
    RegisterFlowTypes();
    RegisterScreenTypes();
  }
};

// The screens as a scene lays them out, the screen manager listed (and so woken) first.
TEST_F(ScreenTypesTest, ASceneTemplateWiresTheScreensByName) {
  // Remote values count as fetched from the start, so loading ends after its first wait and needs
  // no extension. No consent manager is set, since no legal button is tapped.
  marketing::MarketingManagers managers;
  remote.fetched = true;
  managers.remoteConfig = &remote;
  marketing::MarketingSDK::SetForTests(managers);
  // A reference with a slash names a child of the scene root, and one without names a child of the
  // object holding the field: "#Close" in the popup is Menu/Popup/Close. Names can therefore
  // repeat, as Theme and Emoji do. The root is inactive so that nothing wakes before the
  // references are in place.
  auto scene = engine::Template::Parse(R"({
    "name": "Scene", "active": false,
    "children": [
      {"name": "UI", "components": [{"type": "UIManager", "fields": {
        "gameManager": "#/Game", "loadingPanel": "#/Loading", "menuPanel": "#/Menu",
        "gameplayPanel": "#/Gameplay", "finishSuccessPanel": "#/Success", "finishFailPanel": "#/Fail"}}]},
      {"name": "Game", "components": [{"type": "GameplayController"},
                                      {"type": "GameManager", "fields": {"gameplayController": "#/Game"}}]},
      {"name": "Camera", "components": [{"type": "Camera"}]},
      {"name": "Loading", "components": [{"type": "Canvas"},
        {"type": "LoadingPanel", "fields": {"loadingDuration": 1.5, "extendedDuration": 2}}]},
      {"name": "Menu", "components": [{"type": "Canvas"}, {"type": "MenuPanel", "fields": {
          "startButton": "#Start", "settingsButton": "#Settings", "settingsPopup": "#Popup",
          "themeText": "#Theme"}}],
        "children": [
          {"name": "Start", "components": [{"type": "Image"}, {"type": "Button"}]},
          {"name": "Settings", "components": [{"type": "Image"}, {"type": "Button"}]},
          {"name": "Theme", "components": [{"type": "Text"}]},
          {"name": "Popup", "components": [{"type": "CanvasGroup"}, {"type": "SettingsPopup", "fields": {
              "closeButton": "#Close", "termsOfUseButton": "#Terms", "privacyPolicyButton": "#Privacy",
              "vibrationToggle": "#Vibration"}}],
            "children": [
              {"name": "Close", "components": [{"type": "Image"}, {"type": "Button"}]},
              {"name": "Terms", "components": [{"type": "Image"}, {"type": "Button"}]},
              {"name": "Privacy", "components": [{"type": "Image"}, {"type": "Button"}]},
              {"name": "Vibration", "components": [{"type": "Image"}, {"type": "Toggle"}]}]}]},
      {"name": "Gameplay", "components": [{"type": "Canvas"}, {"type": "GameplayPanel", "fields": {
          "main": "#/Camera", "fillBar": "#Bar", "themeText": "#Theme", "currency": "#Currency"}}],
        "children": [
          {"name": "Bar", "components": [{"type": "Image", "fields": {"type": "Filled"}}]},
          {"name": "Theme", "components": [{"type": "Text"}]},
          {"name": "Currency", "components": [{"type": "CurrencyHudWidget", "fields": {
              "currencyIconImage": "#Icon", "particleContainer": "#Particles"}}],
            "children": [
              {"name": "Icon", "components": [{"type": "Image"}]},
              {"name": "Particles", "components": [{"type": "CanvasGroup"}]}]}]},
      {"name": "Success", "components": [{"type": "Canvas"}, {"type": "FinishSuccessPanel", "fields": {
          "doneButton": "#Done", "emojiImage": "#Emoji", "confettiEffect": "#Confetti"}}],
        "children": [
          {"name": "Done", "components": [{"type": "Image"}, {"type": "Button"}]},
          {"name": "Emoji", "components": [{"type": "RectTransform", "fields": {"anchoredPosition": [0, 200]}},
                                           {"type": "Image"}]},
          {"name": "Confetti", "components": [{"type": "UIParticleEffect"}]}]},
      {"name": "Fail", "components": [{"type": "Canvas"}, {"type": "FinishFailPanel", "fields": {
          "retryButton": "#Retry", "emojiImage": "#Emoji"}}],
        "children": [
          {"name": "Retry", "components": [{"type": "Image"}, {"type": "Button"}]},
          {"name": "Emoji", "components": [{"type": "RectTransform", "fields": {"anchoredPosition": [0, -80]}},
                                           {"type": "Image"}]}]}
    ]})",
                                       "Scene");
  ASSERT_NE(scene, nullptr);
  engine::Object* root = World().Instantiate(*scene);
  ASSERT_NE(root, nullptr);
  // An object can come back even though something was logged on the way, so the log is checked
  // too. Counting before activation keeps this to building the scene.
  EXPECT_EQ(log.Count(engine::LogSeverity::Error), 0u);
  // Activation wakes the components; the game manager enters Loading in the frame after it, and
  // that shows the loading panel checked below.
  root->SetActive(true);
  Step();

  auto* manager = root->Find("UI")->GetComponent<UIManager>();
  auto* loadingPanel = root->Find("Loading")->GetComponent<LoadingPanel>();
  auto* gameManager = root->Find("Game")->GetComponent<GameManager>();
  ASSERT_NE(manager, nullptr);
  // The template does not list allPanels, so the manager gathered these five from its separate
  // panel fields.
  ASSERT_EQ(manager->allPanels.size(), 5u);
  // 1.5 and 2 are exact as floats, so plain equality is enough.
  EXPECT_EQ(loadingPanel->loadingDuration, 1.5f);
  EXPECT_EQ(loadingPanel->extendedDuration, 2.0f);
  EXPECT_TRUE(loadingPanel->IsShown());
  // The template gives this label no text, so CLASSIC shows that the theme arrived through the
  // menu's themeText reference.
  EXPECT_EQ(root->Find("Menu/Theme")->GetComponent<engine::Text>()->text, "CLASSIC");

  // Just past the 1.5 s wait, with room for the cast rounding down. The wait and its extension
  // would take 3.5 s, so being in the menu now also shows that no extension ran.
  Step(static_cast<int>(1.6 / kStep));
  EXPECT_EQ(gameManager->CurrentGameState(), GameState::Menu);
  EXPECT_TRUE(root->Find("Menu")->GetComponent<MenuPanel>()->IsShown());
  EXPECT_EQ(root->Find("Menu/Popup")->GetComponent<engine::CanvasGroup>()->alpha, 0.0f);

  // The finish emojis keep the pose the template gave them although they were hidden before waking.
  gameManager->ChangeCurrentGameState(GameState::FinishSuccess);
  // Moving on hides the success panel again, and the menu then hides the fail panel, so both
  // emojis go through a show and a hide before their positions are read.
  gameManager->ChangeCurrentGameState(GameState::FinishFail);
  gameManager->ChangeCurrentGameState(GameState::Menu);
  // The heights differ, 200 and -80, so neither a pose reset to zero nor one taken from the other
  // panel would pass.
  EXPECT_EQ(root->Find("Success/Emoji")->GetTransform().LocalPosition(), glm::vec3(0.0f, 200.0f, 0.0f));
  EXPECT_EQ(root->Find("Fail/Emoji")->GetTransform().LocalPosition(), glm::vec3(0.0f, -80.0f, 0.0f));
}

}  // namespace
}  // namespace vowline::game::screenstest
