#pragma once
// A headless game scene with the five panels, the settings popup and the screen manager, built in
// code the way the scene template lays them out: the screen manager wakes first, each panel has its
// own canvas, and the finish panels' emojis sit away from their canvas's centre. A game manager and
// a gameplay controller (no level) drive it; the remote configuration and consent managers are
// recording stand-ins behind MarketingSDK, and taps reach the buttons through the event system.

#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "game/flow/game_manager.h"
#include "game/flow/gameplay_controller.h"
#include "game/screens/finish_fail_panel.h"
#include "game/screens/finish_success_panel.h"
#include "game/screens/gameplay_panel.h"
#include "game/screens/loading_panel.h"
#include "game/screens/menu_panel.h"
#include "game/screens/settings_popup.h"
#include "game/screens/ui_manager.h"
#include "marketing/core/marketing_sdk.h"
#include "platform/engine/camera.h"
#include "platform/engine/input/input.h"
#include "platform/engine/object.h"
#include "platform/engine/render/particle_system.h"
#include "platform/engine/time.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/toggle.h"
#include "platform/haptics/haptics.h"
#include "platform/tween/tween_runner.h"
#include "tests/support/test_world.h"
#include "widgets/currency_hud_widget.h"
#include "widgets/ui_particle_effect.h"

namespace vowline::game::screenstest {

class FakeRemoteConfig : public marketing::RemoteConfigManagerApi {
 public:
  bool IsRemoteFetched() const override { return fetched; }
  bool IsLoadingCompleted() const override { return loadingCompleted; }
  void SetLoadingCompleted() override { loadingCompleted = true; }
  bool fetched = false;
  bool loadingCompleted = false;
};

class FakeConsent : public marketing::DataCollectionManagerApi {
 public:
  void OpenTermsOfUsePage() override { calls.push_back("terms"); }
  void OpenPrivacyPolicyPage() override { calls.push_back("privacy"); }
  bool GDPRApplies() const override { return gdprApplies; }
  void ShowGDPRConsentPanel() override { calls.push_back("gdpr panel"); }
  std::vector<std::string> calls;
  bool gdprApplies = false;
};

struct SceneOptions {
  bool withRemoteConfig = true;
  bool remoteFetched = true;
  GameManager::GameMode mode = GameManager::GameMode::BothPlaying;
};

class ScreensTest : public testing::WorldTest {
 protected:
  static constexpr glm::vec2 kSuccessEmojiPosition{0.0f, 200.0f};
  static constexpr glm::vec2 kFailEmojiPosition{30.0f, -150.0f};

  ScreensTest() : runner(std::make_unique<tween::TweenRunner>(World())) {
    // Scenes without a level controller warn on start; the capture still sees every line.
    engine::Log::SetStderrThreshold(engine::LogSeverity::Exception);
    haptics::Haptics::ResetForTests();
    engine::Input::Reset();
    engine::Screen::Set(720, 1280, engine::Screen::kFallbackDpi);
    marketing::MarketingSDK::ResetForTests();
    // The backend's part: touches fed for a frame are seen as they are; in the frames after, ended
    // ones are gone and the rest stand still. Added before the event system's hook.
    World().AddPhaseHook(engine::FramePhase::Input, [this] {
      if (_fed) {
        _fed = false;
      } else {
        engine::Input::BeginFrame();
      }
    });
  }
  ~ScreensTest() override {
    marketing::MarketingSDK::ResetForTests();
    haptics::Haptics::ResetForTests();
    engine::Input::Reset();
    engine::Screen::Set(720, 1280, engine::Screen::kFallbackDpi);
    engine::Time::SetTimeScale(1.0f);
  }
  // The runner detaches from the world, so it goes first.
  void TearDown() override {
    runner.reset();
    WorldTest::TearDown();
  }

  // Builds the scene inactive, wires it, then activates it (every Awake runs, the screen manager's
  // first) and runs one frame, in which the game manager enters Loading.
  void BuildScene(const SceneOptions& options = {}) {
    marketing::MarketingManagers managers;
    remote.fetched = options.remoteFetched;
    if (options.withRemoteConfig) managers.remoteConfig = &remote;
    managers.dataCollection = &consent;
    marketing::MarketingSDK::SetForTests(managers);

    engine::Object& scene = World().CreateObject("Scene");
    scene.SetActive(false);
    ui = &World().CreateObject("UI", &scene).AddComponent<UIManager>();
    World().CreateObject("EventSystem", &scene).AddComponent<engine::EventSystem>();

    engine::Object& gameObject = World().CreateObject("Game", &scene);
    gameplay = &gameObject.AddComponent<GameplayController>();
    game = &gameObject.AddComponent<GameManager>();
    game->gameplayController = gameplay;
    game->gameMode = options.mode;
    game->maxStarCount = 20.0f;

    engine::Object& cameraObject = World().CreateObject("Main Camera", &scene);
    cameraObject.GetTransform().SetLocalPosition({0.0f, 5.0f, -10.0f});
    camera = &cameraObject.AddComponent<engine::Camera>();

    loading = &MakePanel<LoadingPanel>(scene, "LoadingPanel");
    BuildMenu(scene);
    BuildGameplay(scene);
    BuildSuccess(scene);
    BuildFail(scene);

    ui->gameManager = game;
    ui->loadingPanel = loading;
    ui->menuPanel = menu;
    ui->gameplayPanel = gameplayPanel;
    ui->finishSuccessPanel = success;
    ui->finishFailPanel = fail;

    game->OnGameStateChanged.Subscribe([this](GameState, GameState to) {
      states.push_back(to);
      stateTimes.push_back(engine::Time::time());
    });
    loading->OnLoadingFinished.Subscribe([this](bool extended) { loadingReports.push_back(extended); });
    gameplay->OnGameplayStarted.Subscribe([this](bool girl) { starts.push_back(girl); });

    scene.SetActive(true);
    Step();
  }

  template <typename T>
  T& MakePanel(engine::Object& parent, const std::string& name) {
    engine::Object& o = World().CreateObject(name, &parent);
    o.AddComponent<engine::RectTransform>();
    o.AddComponent<engine::Canvas>();
    return o.AddComponent<T>();
  }

  engine::RectTransform& MakeRect(engine::Object& parent, const std::string& name, glm::vec2 size,
                                  glm::vec2 position = {0.0f, 0.0f}) {
    engine::Object& o = World().CreateObject(name, &parent);
    engine::RectTransform& r = o.AddComponent<engine::RectTransform>();
    r.sizeDelta = size;
    r.anchoredPosition = position;
    return r;
  }

  static void Stretch(engine::RectTransform& r) {
    r.anchorMin = glm::vec2(0.0f);
    r.anchorMax = glm::vec2(1.0f);
    r.sizeDelta = glm::vec2(0.0f);
  }

  engine::Button& MakeButton(engine::Object& parent, const std::string& name, glm::vec2 position) {
    engine::Object& o = MakeRect(parent, name, {120.0f, 80.0f}, position).GetObject();
    o.AddComponent<engine::Image>();
    return o.AddComponent<engine::Button>();
  }

  void BuildMenu(engine::Object& scene) {
    menu = &MakePanel<MenuPanel>(scene, "MenuPanel");
    engine::Object& root = menu->GetObject();
    // The start button takes the whole screen, so where a tap lands is only the screen half.
    engine::RectTransform& startRect = MakeRect(root, "Start", {0.0f, 0.0f});
    Stretch(startRect);
    startRect.GetObject().AddComponent<engine::Image>();
    menu->startButton = &startRect.GetObject().AddComponent<engine::Button>();
    menu->settingsButton = &MakeButton(root, "Settings", {250.0f, 550.0f});
    menu->themeText =
        &MakeRect(root, "Theme", {400.0f, 80.0f}, {0.0f, 450.0f}).GetObject().AddComponent<engine::Text>();

    engine::Object& popupObject = MakeRect(root, "SettingsPopup", {600.0f, 800.0f}).GetObject();
    // Left visible by the layout: the menu closes it when it wakes.
    popupObject.AddComponent<engine::CanvasGroup>();
    popup = &popupObject.AddComponent<SettingsPopup>();
    popup->closeButton = &MakeButton(popupObject, "Close", {0.0f, 300.0f});
    popup->termsOfUseButton = &MakeButton(popupObject, "Terms", {0.0f, 100.0f});
    popup->privacyPolicyButton = &MakeButton(popupObject, "Privacy", {0.0f, -100.0f});
    popup->privacyChoicesButton = &MakeButton(popupObject, "PrivacyChoices", {0.0f, -200.0f});
    engine::Object& toggleObject =
        MakeRect(popupObject, "Vibration", {100.0f, 60.0f}, {0.0f, -300.0f}).GetObject();
    toggleObject.AddComponent<engine::Image>();
    popup->vibrationToggle = &toggleObject.AddComponent<engine::Toggle>();
    menu->settingsPopup = popup;
  }

  void BuildGameplay(engine::Object& scene) {
    gameplayPanel = &MakePanel<GameplayPanel>(scene, "GameplayPanel");
    engine::Object& root = gameplayPanel->GetObject();
    gameplayPanel->main = camera;
    engine::Image& bar =
        MakeRect(root, "StarBar", {500.0f, 40.0f}, {0.0f, 550.0f}).GetObject().AddComponent<engine::Image>();
    bar.type = engine::ImageType::Filled;
    bar.fillMethod = engine::FillMethod::Horizontal;
    gameplayPanel->fillBar = &bar;
    gameplayPanel->themeText =
        &MakeRect(root, "Theme", {400.0f, 80.0f}).GetObject().AddComponent<engine::Text>();

    // The particle container's origin is the screen's bottom-left corner, so a particle's start
    // position reads in screen pixels.
    engine::RectTransform& currencyRect = MakeRect(root, "Currency", {0.0f, 0.0f});
    Stretch(currencyRect);
    engine::Object& currencyObject = currencyRect.GetObject();
    engine::RectTransform& container = MakeRect(currencyObject, "Particles", {10.0f, 10.0f});
    container.anchorMin = container.anchorMax = container.pivot = glm::vec2(0.0f);
    container.GetObject().AddComponent<engine::CanvasGroup>();
    engine::Image& icon =
        MakeRect(currencyObject, "Icon", {64.0f, 64.0f}).GetObject().AddComponent<engine::Image>();
    engine::Text& amount =
        MakeRect(currencyObject, "Amount", {200.0f, 64.0f}).GetObject().AddComponent<engine::Text>();
    currency = &currencyObject.AddComponent<widgets::CurrencyHudWidget>();
    currency->poppedTransform = &icon.GetObject();
    currency->currencyIconImage = &icon;
    currency->currencyAmountText = &amount;
    currency->particleContainer = container.GetObject().GetComponent<engine::CanvasGroup>();
    gameplayPanel->currency = currency;
  }

  engine::Image& MakeEmoji(engine::Object& parent, glm::vec2 position) {
    return MakeRect(parent, "Emoji", {200.0f, 200.0f}, position).GetObject().AddComponent<engine::Image>();
  }

  void BuildSuccess(engine::Object& scene) {
    success = &MakePanel<FinishSuccessPanel>(scene, "FinishSuccessPanel");
    engine::Object& root = success->GetObject();
    success->doneButton = &MakeButton(root, "Done", {0.0f, -400.0f});
    success->emojiImage = &MakeEmoji(root, kSuccessEmojiPosition);
    engine::Object& confettiObject = World().CreateObject("Confetti", &root);
    World().CreateObject("Emitter", &confettiObject).AddComponent<engine::ParticleSystem>();
    confetti = &confettiObject.AddComponent<widgets::UIParticleEffect>();
    success->confettiEffect = confetti;
  }

  void BuildFail(engine::Object& scene) {
    fail = &MakePanel<FinishFailPanel>(scene, "FinishFailPanel");
    engine::Object& root = fail->GetObject();
    fail->retryButton = &MakeButton(root, "Retry", {0.0f, -400.0f});
    fail->emojiImage = &MakeEmoji(root, kFailEmojiPosition);
  }

  // Steps until the game manager leaves Loading, at most `seconds` of game time.
  void RunLoading(double seconds = 10.0) {
    const double end = engine::Time::time() + seconds;
    while (game->CurrentGameState() == GameState::Loading && engine::Time::time() < end) Step();
  }

  // Takes the game to the menu the way the loading panel does.
  void FinishLoading() {
    remote.fetched = true;
    RunLoading();
    ASSERT_EQ(game->CurrentGameState(), GameState::Menu);
  }

  static bool CanvasOn(const UIPanel& panel) {
    const auto* canvas = panel.GetObject().GetComponent<engine::Canvas>();
    return canvas && canvas->Enabled();
  }

  // The panels whose canvas is on, by object name.
  std::vector<std::string> VisiblePanels() const {
    std::vector<std::string> names;
    for (const UIPanel* p :
         std::initializer_list<const UIPanel*>{loading, menu, gameplayPanel, success, fail}) {
      if (CanvasOn(*p)) names.push_back(p->GetObject().Name());
    }
    return names;
  }

  void Feed(std::span<const engine::Touch> touches) {
    engine::Input::SetTouches(touches);
    _fed = true;
  }
  void Touches(std::initializer_list<engine::Touch> touches) {
    std::vector<engine::Touch> list(touches);
    Feed(list);
    Step();
  }
  void Tap(glm::vec2 at) {
    Touches({{0, at, {0.0f, 0.0f}, engine::TouchPhase::Began}});
    Touches({{0, at, {0.0f, 0.0f}, engine::TouchPhase::Ended}});
    Touches({});
  }
  // The screen point at the middle of an element.
  static glm::vec2 Centre(const engine::Component& element) {
    return element.GetObject().GetComponent<engine::RectTransform>()->ScreenRect().center();
  }
  void TapOn(const engine::Component& element) { Tap(Centre(element)); }

  std::unique_ptr<tween::TweenRunner> runner;
  FakeRemoteConfig remote;
  FakeConsent consent;

  UIManager* ui = nullptr;
  GameManager* game = nullptr;
  GameplayController* gameplay = nullptr;
  engine::Camera* camera = nullptr;
  LoadingPanel* loading = nullptr;
  MenuPanel* menu = nullptr;
  SettingsPopup* popup = nullptr;
  GameplayPanel* gameplayPanel = nullptr;
  widgets::CurrencyHudWidget* currency = nullptr;
  FinishSuccessPanel* success = nullptr;
  widgets::UIParticleEffect* confetti = nullptr;
  FinishFailPanel* fail = nullptr;

  std::vector<GameState> states;
  std::vector<double> stateTimes;
  std::vector<bool> loadingReports;
  std::vector<bool> starts;

 private:
  bool _fed = false;
};

}  // namespace vowline::game::screenstest
