// The whole game scene against the service sandbox, with the remote values arriving at four moments:
// in time for the loading screen's first wait, during its one extension, never, and after loading has
// ended. The loading screen waits for them at most once, and the game keeps whatever had arrived when
// loading ended: the remote interstitial cooldown and frame rate, or the defaults.

#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "app/composition.h"
#include "app/sandbox_run.h"
#include "game/flow/game_manager.h"
#include "game/flow/remote_configs.h"
#include "marketing/core/marketing_sdk_remote_configs.h"
#include "marketing/notification/notification_remote_configs.h"
#include "marketing/remoteconfig/remote_config_manager.h"
#include "platform/backends/headless/headless_loop.h"
#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/engine/preference_store.h"
#include "platform/engine/preferences.h"
#include "platform/engine/random.h"
#include "platform/engine/resources.h"
#include "platform/engine/template.h"
#include "platform/engine/time.h"
#include "tests/support/test_world.h"

namespace vowline::app {
namespace {

struct Case {
  const char* name;
  double fetchDelay;  // seconds the sandbox's server takes to answer a fetch
  double menuAfter;   // game time at which the menu shows, to the frame
  int cooldown;       // the interstitial cooldown the game ends loading with
  int frameRate;
  bool cancelled;  // the fetch ended after loading and was ignored
};

class RemoteLoading : public ::testing::TestWithParam<Case> {
 protected:
  RemoteLoading() : preferences(engine::PreferenceStore::InMemory()) {
    engine::Log::SetStderrThreshold(engine::LogSeverity::Error);
    engine::Application::ResetForTests();
    engine::Application::SetPersistentDataPath(data.Path());
    engine::Preferences::Install(preferences.get());
    engine::Random::Seed(12345);
    marketing::MarketingSDKRemoteConfigs::ResetToDefaults();
    marketing::NotificationRemoteConfigs::ResetForTests();
    marketing::RemoteConfigManager::ResetForTests();
    game::RemoteConfigs::ResetToDefaults();
    RegisterAllTypes();
    world = std::make_unique<engine::World>();
    services = std::make_unique<WorldServices>(*world, panel);
  }
  ~RemoteLoading() override {
    sandbox.reset();
    services.reset();
    world.reset();
    marketing::MarketingSDKRemoteConfigs::ResetToDefaults();
    marketing::NotificationRemoteConfigs::ResetForTests();
    marketing::RemoteConfigManager::ResetForTests();
    game::RemoteConfigs::ResetToDefaults();
    engine::Application::ResetForTests();
    engine::Preferences::Install(nullptr);
  }

  testing::TempDir data;
  engine::LogCapture log;
  std::unique_ptr<engine::PreferenceStore> preferences;
  options::OptionsPanel panel;
  std::unique_ptr<engine::World> world;
  std::unique_ptr<WorldServices> services;
  std::unique_ptr<SandboxRun> sandbox;
};

TEST_P(RemoteLoading, TheLoadingScreenWaitsOnceAndTheGameKeepsWhatArrived) {
  const Case& c = GetParam();
  const auto settingsFile = data.Path() / "sandbox.json";
  std::ofstream(settingsFile) << R"({"firebaseRemoteConfig": {"fetchDelay": )" << c.fetchDelay
                              << R"(, "values": {"InterstitialCooldown": 45, "TargetFrameRate": 30}}})";
  sandbox = std::make_unique<SandboxRun>(*world, settingsFile, data.Path());
  services->BeforeFirstSceneLoad();
  auto scene = engine::Resources::LoadTemplate("Scenes/Game");
  ASSERT_TRUE(scene);
  ASSERT_NE(world->Instantiate(*scene), nullptr);

  double menuAt = -1;
  backends::HeadlessLoopSettings loop;
  loop.step = 1.0 / 30.0;
  loop.maxFrames = 30 * 12;
  backends::RunHeadless(*world, loop, [&] {
    const auto* game = game::GameManager::Instance();
    if (menuAt < 0 && game && game->CurrentGameState() == game::GameState::Menu)
      menuAt = engine::Time::time();
    return false;
  });

  ASSERT_GE(menuAt, 0) << "the menu never showed";
  EXPECT_NEAR(menuAt, c.menuAfter, 0.1);
  EXPECT_TRUE(log.Contains("Interstitial cooldown set to " + std::to_string(c.cooldown)));
  EXPECT_EQ(marketing::MarketingSDKRemoteConfigs::InterstitialCooldown, c.cooldown);
  EXPECT_EQ(game::RemoteConfigs::TargetFrameRate, c.frameRate);
  EXPECT_EQ(engine::Application::targetFrameRate(), c.frameRate);
  EXPECT_EQ(log.Contains("Canceling fetch result due to already completed loading screen."), c.cancelled);
  EXPECT_EQ(log.Contains("Remote config fetched."), !c.cancelled && c.fetchDelay < 100);
  EXPECT_EQ(log.Count(engine::LogSeverity::Error), 0u);
}

// The fetch starts about 1.5 s in (the manager's one-second delay, the client's start, the defaults);
// the loading screen waits 3 s and extends once by 3 s.
INSTANTIATE_TEST_SUITE_P(Arrivals, RemoteLoading,
                         ::testing::Values(Case{"InTime", 0.25, 3.0, 45, 30, false},
                                           Case{"DuringTheExtension", 2.5, 6.0, 45, 30, false},
                                           Case{"Never", 1000, 6.0, 30, 60, false},
                                           Case{"AfterLoading", 6.0, 6.0, 30, 60, true}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace vowline::app
