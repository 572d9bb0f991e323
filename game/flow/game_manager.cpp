/*
 * Drives the game through its loading, menu, gameplay and finish states and raises an event at
 * each change. Awake claims the single instance, Start subscribes to the gameplay controller and
 * enters loading, and InitializeAfterLoading opens the menu and asks for the first level.
 * StartGameplay then leads into play, the controller's finish event into success or failure, and
 * FullyFinishGameplay or RetryGameplay back to the menu with a level built again. The game mode,
 * theme and level move on only when a success is reported.
 */
#include "game/flow/game_manager.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <string>

#include <boost/mp11/algorithm.hpp>

#include "game/flow/gameplay_controller.h"
#include "game/flow/level_manager.h"
#include "game/flow/level_save_data.h"
#include "game/flow/player_pref_keys.h"
#include "game/flow/remote_configs.h"
#include "marketing/core/marketing_sdk.h"
#include "platform/engine/application.h"
#include "platform/engine/field_codec.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/preferences.h"
#include "platform/engine/random.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/haptics/haptics.h"
#include "platform/options/options_panel.h"

namespace vowline::game {

using engine::Log;
using marketing::MarketingSDK;

namespace {

using Themes = boost::describe::describe_enumerators<GameManager::GameTheme>;
// Counted from the enumeration, so a new theme joins the rotation without an edit here.
constexpr int kThemeCount = static_cast<int>(boost::mp11::mp_size<Themes>::value);

// Lists the themes in the order the enumeration is described. A stored theme index is a position
// in this list, so reordering the enumerators changes which theme an existing save shows.
constexpr std::array<GameManager::GameTheme, kThemeCount> ThemesInOrder() {
  std::array<GameManager::GameTheme, kThemeCount> themes{};
  std::size_t i = 0;
  boost::mp11::mp_for_each<Themes>([&](auto d) { themes[i++] = d.value; });
  return themes;
}

// A key field left at None never fires.
bool KeyWentDown(engine::Key key) { return key != engine::Key::None && engine::Input::GetKeyDown(key); }

}  // namespace

void GameManager::Awake() {
  if (GameManager* current = Instance(); current && current != this) {
    Log::Warning("A GameManager already runs on '" + current->GetObject().Name() +
                 "'; removing the one on '" + GetObject().Name() + "'.");
    GetWorld().Destroy(*this);
    return;
  }
  _instance = this;
  if (auto* panel = GetWorld().GetService<options::OptionsPanel>()) {
    panel->OnVisibilityChanged.Subscribe(this, &GameManager::OptionsPanel_OnVisibilityChanged);
  }
}

void GameManager::Start() {
  if (GameplayController* controller = gameplayController.Get()) {
    controller->OnGameplayFinished.Subscribe(this, &GameManager::GameplayController_OnGameplayFinished);
    // Remembered so that OnDestroy unsubscribes from this same controller even if the editor field
    // points elsewhere by then.
    _subscribedGameplayController = controller;
  } else {
    Log::Warning("GameManager has no gameplay controller; gameplays can neither start nor end.");
  }
  if (utilities::DynamicSettings* settings = dynamicSettings.Get()) {
    settings->OnTestFinished.Subscribe(this, &GameManager::DynamicSettings_OnTestFinished);
    _subscribedDynamicSettings = settings;
  }
  // Hands the stored choice to the haptics once at start, because SetIsVibrationEnabled does so
  // only when the value changes.
  VibrationSettingChanged(IsVibrationEnabled());
  if (auto* ads = MarketingSDK::Ads()) ads->ShowBanner();
  ChangeCurrentGameState(GameState::Loading);
  CalculateGameTheme();
}

void GameManager::OnDestroy() {
  if (GameplayController* controller = _subscribedGameplayController.Get()) {
    controller->OnGameplayFinished.UnsubscribeOwner(this);
  }
  if (utilities::DynamicSettings* settings = _subscribedDynamicSettings.Get()) {
    settings->OnTestFinished.UnsubscribeOwner(this);
  }
  if (Instance() != this) return;  // a removed duplicate subscribed to nothing
  // Looked up again: a panel that went away has left the world's services first.
  if (auto* panel = GetWorld().GetService<options::OptionsPanel>())
    panel->OnVisibilityChanged.UnsubscribeOwner(this);
  _instance.Reset();
}

void GameManager::Update() {
  // The smell and footprint keys work without the grade system; the two grade keys need it
  // switched on.
  LevelManager* manager = levelManager.Get();
  if (!manager) return;
  // Several keys in one frame each take effect, in this order.
  if (isGradeSystem && KeyWentDown(upGradeKey)) manager->UpgradePlayer();
  if (isGradeSystem && KeyWentDown(downGradeKey)) manager->DownGradePlayer();
  if (KeyWentDown(badSmellParticle)) manager->StartBadSmell();
  if (KeyWentDown(badFootPrintParticle)) manager->StartBadFootPrint();
}

bool GameManager::IsVibrationEnabled() const {
  // Vibration is on until a choice is stored; any stored value other than 1 reads as off.
  return engine::Preferences::GetInt(PlayerPrefKeys::IsVibrationEnabled, 1) == 1;
}

void GameManager::SetIsVibrationEnabled(bool value) {
  if (value == IsVibrationEnabled()) return;
  engine::Preferences::SetInt(PlayerPrefKeys::IsVibrationEnabled, value ? 1 : 0);
  VibrationSettingChanged(value);
}

// The new state is stored before the event, so a listener that asks for the current state already
// gets the new one. Nothing compares the two, so entering the same state again raises the event
// with old and new equal.
void GameManager::ChangeCurrentGameState(GameState newGameState) {
  const GameState old = _currentGameState;
  _currentGameState = newGameState;
  OnGameStateChanged.Raise(old, newGameState);
}

void GameManager::CalculateGameTheme() {
  static constexpr auto kThemes = ThemesInOrder();
  // The stored index is reduced, never rewritten; a negative one (a damaged store) wraps round too.
  const int stored = LevelSaveData::GetThemeIndex();
  // In C++ the remainder of a negative number is negative or zero, hence the added count and
  // second remainder. With four themes, for example, a stored 6 gives 2, and a stored -1 gives -1
  // + 4 = 3.
  const int index = ((stored % kThemeCount) + kThemeCount) % kThemeCount;
  UpdateTheme(kThemes[static_cast<std::size_t>(index)]);
}

void GameManager::GoNextTheme() {
  // Must come first: CalculateGameTheme reads the index back from the save data.
  LevelSaveData::IncreaseTheme(kThemeCount);
  CalculateGameTheme();
}

void GameManager::UpdateTheme(GameTheme newTheme) {
  gameTheme = newTheme;
  std::string text(engine::EnumName(newTheme));
  // Goes through unsigned char because toupper is undefined for negative char values. Listeners
  // receive the enumerator's name in capitals.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  OnThemeUpdated.Raise(text);
}

GameManager::FinalActionSet GameManager::GetFinalAction(bool isSuccess) const {
  const std::vector<FinalActionSet>& pool = isSuccess ? successFinalActions : failFinalActions;
  if (pool.empty()) {
    Log::Error(std::string("GameManager has no ") + (isSuccess ? "success" : "fail") +
               " final actions; the characters play the default pair.");
    return isSuccess ? FinalActionSet{FinalAction::Kiss, FinalAction::Kiss}
                     : FinalActionSet{FinalAction::Argue, FinalAction::Argue};
  }
  // The index is used unchecked, so this relies on Range leaving out its upper bound. Each call
  // draws afresh; a caller that needs the same pair twice must keep the result.
  return pool[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(pool.size())))];
}

void GameManager::InitializeAfterLoading() {
  // The frame rate, and the minimum handed to the dynamic settings below, are read at this moment,
  // so the remote values must be in place before this call.
  engine::Application::SetTargetFrameRate(RemoteConfigs::TargetFrameRate);
  if (auto* remote = MarketingSDK::RemoteConfig()) remote->SetLoadingCompleted();
  if (utilities::DynamicSettings* settings = dynamicSettings.Get()) {
    settings->Initialize(RemoteConfigs::PerformanceMinFPS, 0.0f);
  }
  // Menu listeners are called before the level is built, so they cannot count on finding it;
  // RetryGameplay builds first and announces the menu afterwards.
  ChangeCurrentGameState(GameState::Menu);
  if (GameplayController* controller = gameplayController.Get()) controller->CreateCurrentLevel();
}

void GameManager::UpdateStarCount(float current, const glm::vec3& startWorldPosition, int starCount) {
  float ratio = 0.0f;
  // NaN fails the comparison and infinity the second test, so both leave the ratio at 0. With a
  // maximum of 20, a current count of 5 gives 0.25; the ratio is not capped, so 30 gives 1.5.
  if (maxStarCount > 0.0f && std::isfinite(maxStarCount)) {
    ratio = current / maxStarCount;
  } else if (!_reportedBadStarCount) {
    // Dividing by it would send infinities to the star bar; the bar stays empty instead.
    _reportedBadStarCount = true;
    Log::Error("GameManager maxStarCount must be greater than 0, is " + std::to_string(maxStarCount) + ".");
  }
  OnStarRatioUpdated.Raise(ratio, startWorldPosition, starCount);
}

// Only answers the question and changes nothing; StartGameplay asks it again before it acts.
bool GameManager::AcceptsStart() const {
  const GameplayController* controller = gameplayController.Get();
  if (!controller) return false;
  // A tap with no level is taken too: it builds the level again.
  if (controller->IsLevelMissing()) return true;
  // A scene without a camera controller has no start view to wait for.
  const CameraControllerBase* camera = controller->cameraController.Get();
  return !camera || camera->isReady;
}

void GameManager::StartGameplay(bool isGirlStart) {
  GameplayController* controller = gameplayController.Get();
  if (!controller) return;
  // AcceptsStart says yes to a missing level, so without this branch the controller would be
  // started with nothing to play.
  if (controller->IsLevelMissing()) {
    // The last build failed. The tap stays in the menu and the build is tried once more, so a level
    // that loads now (its content mended, its assets readable again) is offered at once.
    Log::Error("GameManager: there is no level to start; building it again.");
    controller->CreateCurrentLevel();
    return;
  }
  if (!AcceptsStart()) return;
  bool girlStarts = isGirlStart;
  // The mode overrides the argument: in ManPlaying the man starts even when `isGirlStart` is true.
  // The argument counts only in a mode that is neither of these two.
  if (gameMode == GameMode::ManPlaying) girlStarts = false;
  if (gameMode == GameMode::GirlPlaying) girlStarts = true;
  controller->StartGameplay(girlStarts);
  ChangeCurrentGameState(GameState::Gameplay);
}

// Successes alternate between the two modes, and only the one in GirlPlaying advances the theme
// and level. Starting there, the first success moves both on and switches to the man; the second
// switches back to the girl and leaves them as they are. A failure changes neither mode nor
// progress, so the same side plays again.
void GameManager::GameplayController_OnGameplayFinished(bool success) {
  if (success) {
    if (gameMode == GameMode::GirlPlaying) {
      gameMode = GameMode::ManPlaying;
      GoNextTheme();
      if (LevelManager* manager = levelManager.Get()) {
        manager->IncreaseLevel();
      } else {
        // Without a level manager the saved level is raised directly, so the success still counts.
        LevelSaveData::IncreaseLevel();
      }
    } else if (gameMode == GameMode::ManPlaying) {
      gameMode = GameMode::GirlPlaying;
    }
  }
  // Raised last, so listeners already see the mode, theme and level that the next game will use.
  ChangeCurrentGameState(success ? GameState::FinishSuccess : GameState::FinishFail);
}

// Progress is not touched here, since it moved when the gameplay finished; the level built is the
// one that follows from it.
void GameManager::FullyFinishGameplay() {
  if (auto* ads = MarketingSDK::Ads()) ads->ShowInterstitial({});
  ChangeCurrentGameState(GameState::Menu);
  if (GameplayController* controller = gameplayController.Get()) controller->CreateCurrentLevel();
}

void GameManager::RetryGameplay() {
  if (GameplayController* controller = gameplayController.Get()) controller->CreateCurrentLevel();
  ChangeCurrentGameState(GameState::Menu);
}

void GameManager::VibrationSettingChanged(bool enabled) { haptics::Haptics::SetEnabled(enabled); }

void GameManager::DynamicSettings_OnTestFinished(bool testPassed) {
  // A passed test changes nothing, so shadows disabled by an earlier failure are not switched back
  // on here.
  if (!testPassed) engine::Application::SetShadowQuality(engine::ShadowQuality::Disable);
}

void GameManager::OptionsPanel_OnVisibilityChanged(bool visible) {
  // Scaled time stands still while the panel is open. Closing sets the scale to 1, whatever it was
  // before.
  engine::Time::SetTimeScale(visible ? 0.0f : 1.0f);
}

}  // namespace vowline::game
