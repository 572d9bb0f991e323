/*
 * Builds one wired game scene in a test world and records what the flow does to its surroundings.
 * The fixture's constructor puts fakes behind the marketing layer, BuildScene creates and starts
 * the components, and PlayToGameplay drives them from loading to a running level. Fakes append to
 * plain vectors that tests read afterwards, and the event subscriptions fill similar lists in the
 * fixture. A test stores preferences and remote values before BuildScene when start-up is meant to
 * read them. The scene objects belong to the world, while the fixture keeps bare pointers to them.
 */
#pragma once
// A headless game scene for the game-flow tests: level manager, gameplay controller, a recording
// camera, the frame-rate test and the game manager, with recording stand-ins for the marketing
// managers installed behind MarketingSDK and a tween runner for the real-time delayed calls.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "game/flow/game_manager.h"
#include "game/flow/gameplay_controller.h"
#include "game/flow/level.h"
#include "game/flow/level_data.h"
#include "game/flow/level_manager.h"
#include "game/flow/level_player_slot.h"
#include "game/flow/remote_configs.h"
#include "game/flow/runtime_level_creator.h"
#include "marketing/core/marketing_sdk.h"
#include "platform/engine/input/input.h"
#include "platform/engine/resources.h"
#include "platform/haptics/haptics.h"
#include "platform/tween/tween_runner.h"
#include "tests/support/test_world.h"
#include "utilities/dynamic_settings.h"

namespace vowline::game::flowtest {

using GameMode = GameManager::GameMode;
using GameTheme = GameManager::GameTheme;
using CameraType = CameraControllerBase::CameraType;
using LevelState = LevelManager::LevelState;

// One logged event. Of the parameters it keeps just whether a pointer was passed, so nothing here
// depends on how long the caller's object lives.
struct LevelEvent {
  int levelProgressIndex;
  std::string levelID;
  marketing::LevelStatus status;
  std::optional<float> time;
  bool hasParameters;
};

class FakeAnalytics : public marketing::AnalyticsManagerApi {
 public:
  void LogLevelEvent(int levelProgressIndex, const std::string& levelID, marketing::LevelStatus status,
                     std::optional<float> time, const marketing::AnalyticsParameters* parameters) override {
    events.push_back({levelProgressIndex, levelID, status, time, parameters != nullptr});
  }
  std::vector<LevelEvent> events;
};

// Requests are kept in call order as short strings, so one comparison checks both what was asked
// for and when.
class FakeAds : public marketing::AdManagerApi {
 public:
  void ShowBanner() override { calls.push_back("banner"); }
  // The callback is noted in the string but not run. A flow that waited for it would therefore
  // stand still in these tests, and a request without one is recorded as plain "interstitial".
  void ShowInterstitial(std::function<void()> completeCallback) override {
    calls.push_back(completeCallback ? "interstitial+callback" : "interstitial");
  }
  std::vector<std::string> calls;
};

class FakeRemoteConfig : public marketing::RemoteConfigManagerApi {
 public:
  bool IsRemoteFetched() const override { return true; }
  bool IsLoadingCompleted() const override { return loadingCompleted; }
  void SetLoadingCompleted() override { loadingCompleted = true; }
  // Lives as long as the fixture, not the scene, so a test that builds several scenes has to set
  // it back itself.
  bool loadingCompleted = false;
};

class FakeCamera : public CameraControllerBase {
 public:
  void ActivateCamera(CameraType cameraType, float blendTime) override {
    activations.emplace_back(cameraType, blendTime);
  }
  std::vector<std::pair<CameraType, float>> activations;
};

// A character that records what the level manager asks of it.
class FakeSlot : public PlayerSlot {
 public:
  void SetRoads(FinishController*, spline::SplinePath*, const std::vector<engine::Ref<StageBase>>&,
                const std::vector<engine::Ref<StageBase>>&) override {}
  ControllerType GetControllerType() const override { return type; }
  // The new type is stored and handed back by GetControllerType, so rules that switch a
  // character's type and read it again work on the fake.
  void UpdateControlType(ControllerType t) override { type = t; }
  void UpdateJunctionOffset(float) override {}
  void SetManagerType(ManagerType) override {}
  bool IsActive() const override { return active; }
  RoadType CurrentRoad() const override { return road; }
  float GetTotalStarCount() const override { return stars; }
  engine::Transform* Tracker() const override { return nullptr; }
  void StartConrol() override { calls.push_back("StartConrol"); }
  void StartAtJunction() override {}
  void StartWeddingControl() override {}
  void StartFinalRoad() override {}
  void RoadCompleted(GameManager::FinalAction action) override { finalActions.push_back(action); }
  void Upgrade() override { calls.push_back("Upgrade"); }
  void DownGrade() override { calls.push_back("DownGrade"); }
  void StartBadSmell() override { calls.push_back("StartBadSmell"); }
  void StartBadFootPrint() override { calls.push_back("StartBadFootPrint"); }

  // The defaults describe an active man on his own road with no stars. GiveLevelCharacters changes
  // the type for the girl.
  ControllerType type = ControllerType::man;
  bool active = true;
  RoadType road = RoadType::self;
  float stars = 0.0f;
  std::vector<std::string> calls;
  std::vector<GameManager::FinalAction> finalActions;
};

// Stands in for the whole level build: an empty level, or a failed build with its error line.
class FakeLevelCreator : public RuntimeLevelCreator {
 public:
  Level* CreateLevel(const engine::Asset<LevelData>&) override {
    // Counted before the failure check, so failed attempts count too: two failures and one success
    // give 3.
    ++builds;
    if (fail) {
      engine::Log::Error("FakeLevelCreator: the build failed");
      return nullptr;
    }
    return &GetWorld().CreateObject("Level", &GetObject()).AddComponent<Level>();
  }
  bool fail = false;
  int builds = 0;

 protected:
  void Awake() override {}  // no catalogues to load
};

// The defaults give a scene that can be played: three levels that build and a camera that is
// ready. Tests name just the fields they change, and designated initialisers must follow the
// declaration order, so moving a field can break their callers.
struct SceneOptions {
  int levelEntries = 3;
  bool levelsBuild = true;
  GameMode mode = GameMode::BothPlaying;
  bool withCamera = true;
  bool cameraReady = true;
};

class FlowTest : public testing::WorldTest {
 protected:
  FlowTest() : runner(std::make_unique<tween::TweenRunner>(World())) {
    // Errors stay off the console; the capture still sees every line.
    engine::Log::SetStderrThreshold(engine::LogSeverity::Exception);
    haptics::Haptics::ResetForTests();
    RemoteConfigs::ResetToDefaults();
    engine::Input::Reset();
    // The pointers lead to members of this fixture. The destructor takes them out of MarketingSDK
    // in its body, which runs before those members are destroyed.
    marketing::MarketingManagers managers;
    managers.ads = &ads;
    managers.analytics = &analytics;
    managers.remoteConfig = &remote;
    marketing::MarketingSDK::SetForTests(managers);
  }
  ~FlowTest() override {
    marketing::MarketingSDK::ResetForTests();
    haptics::Haptics::ResetForTests();
    RemoteConfigs::ResetToDefaults();
    engine::Input::Reset();
  }
  // The runner detaches from the world, so it goes first.
  void TearDown() override {
    runner.reset();
    WorldTest::TearDown();
  }

  // Builds the scene inactive, wires it, then activates it and runs one frame so every Start ran.
  void BuildScene(const SceneOptions& options = {}) {
    engine::Object& root = World().CreateObject("Game");
    // Kept inactive while components are added, so that none of them starts with its references
    // still unset.
    root.SetActive(false);
    levels = &root.AddComponent<LevelManager>();
    for (int i = 0; i < options.levelEntries; ++i) {
      // The IDs run from 100, so entry 0 is level 100 and entry 2 is level 102. That keeps an ID
      // from being mistaken for a list index or a level number.
      levels->levelData.push_back({"", std::make_shared<LevelData>(LevelData{100 + i, "", "", "", 1.0f})});
    }
    creator = &root.AddComponent<FakeLevelCreator>();
    creator->fail = !options.levelsBuild;
    levels->runtimeLevelCreator = creator;
    gameplay = &root.AddComponent<GameplayController>();
    gameplay->levelManager = levels;
    if (options.withCamera) {
      camera = &root.AddComponent<FakeCamera>();
      camera->isReady = options.cameraReady;
      gameplay->cameraController = camera;
    }
    settings = &root.AddComponent<utilities::DynamicSettings>();
    game = &root.AddComponent<GameManager>();
    game->gameplayController = gameplay;
    game->levelManager = levels;
    game->dynamicSettings = settings;
    game->gameMode = options.mode;
    // A single entry in each list makes the random draw predictable; tests of the draw itself
    // replace the lists.
    game->successFinalActions = {{GameManager::FinalAction::Kiss, GameManager::FinalAction::Kiss}};
    game->failFinalActions = {{GameManager::FinalAction::Cry, GameManager::FinalAction::Slap}};
    // Subscribed before activation, otherwise the first change, from None to Loading, would be
    // missed.
    game->OnGameStateChanged.Subscribe(
        [this](GameState from, GameState to) { states.emplace_back(from, to); });
    game->OnThemeUpdated.Subscribe([this](const std::string& text) { themeTexts.push_back(text); });
    gameplay->OnGameplayFinished.Subscribe([this](bool success) { finished.push_back(success); });
    root.SetActive(true);
    Step();
  }

  // What a successful build leaves behind: a level with two recording characters, so the level
  // manager's own rules run. (The stand-in build makes no characters.)
  void GiveLevelCharacters() {
    engine::Object& levelObject = World().CreateObject("Level");
    level = &levelObject.AddComponent<Level>();
    man = &World().CreateObject("Man").AddComponent<FakeSlot>();
    girl = &World().CreateObject("Girl").AddComponent<FakeSlot>();
    girl->type = ControllerType::girl;
    levels->activeLevel = level;
    levels->manManager = man;
    levels->girlManager = girl;
    levels->isLevelCompleted = false;
    // at() throws for an index outside the list, so the scene needs at least one level entry.
    levels->activeLevelData = levels->levelData.at(static_cast<std::size_t>(levels->currentLevelIndex));
    levels->currentLevelID = levels->activeLevelData->levelID;
  }

  // Loading done, level built, gameplay started: the state a finished level comes from.
  void PlayToGameplay(bool isGirlStart = false) {
    // Loading comes first because it triggers the build, and a build after GiveLevelCharacters
    // would replace the level set there.
    game->InitializeAfterLoading();
    GiveLevelCharacters();
    game->StartGameplay(isGirlStart);
    // A fatal assertion leaves just this helper; the calling test carries on after it has been
    // reported.
    ASSERT_EQ(game->CurrentGameState(), GameState::Gameplay);
  }

  // Gives None when no change has been recorded, instead of reading the back of an empty vector.
  GameState LastState() const { return states.empty() ? GameState::None : states.back().second; }

  std::unique_ptr<tween::TweenRunner> runner;
  FakeAnalytics analytics;
  FakeAds ads;
  FakeRemoteConfig remote;

  // Non-owning pointers, filled by BuildScene and GiveLevelCharacters. After a test destroys the
  // game object they must not be used until the next BuildScene sets them again.
  LevelManager* levels = nullptr;
  FakeLevelCreator* creator = nullptr;
  GameplayController* gameplay = nullptr;
  FakeCamera* camera = nullptr;
  utilities::DynamicSettings* settings = nullptr;
  GameManager* game = nullptr;
  Level* level = nullptr;
  FakeSlot* man = nullptr;
  FakeSlot* girl = nullptr;

  // These lists keep growing when a test builds more than one scene, so such tests clear them or
  // look at the last entry.
  std::vector<std::pair<GameState, GameState>> states;
  std::vector<std::string> themeTexts;
  std::vector<bool> finished;
};

}  // namespace vowline::game::flowtest
