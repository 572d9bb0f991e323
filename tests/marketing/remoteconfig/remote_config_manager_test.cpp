/*
 * Drives the remote config manager with a recording platform, then with the offline one. The
 * manager finds its platform through the type name in the settings, passes calls down to it and
 * relays its fetch event up to listeners. Whether loading is completed is kept for the whole
 * process, so the fixture resets it before and after each test. Time-based behaviour is tested by
 * stepping frames.
 */
#include "marketing/remoteconfig/remote_config_manager.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "marketing/adapters/offline/offline_platforms.h"
#include "marketing/core/marketing_platforms.h"
#include "tests/marketing/marketing_test.h"

namespace vowline::marketing::testing {
namespace {

// Writes each call down as text, with booleans as 0 or 1. The inherited constructor is needed
// because the registry builds the class from a component and the settings.
class FakeRemoteConfigPlatform : public RemoteConfigPlatformBase {
 public:
  using RemoteConfigPlatformBase::RemoteConfigPlatformBase;
  void SetUserProperties(bool first, std::int64_t time, const std::string& experiment) override {
    log.Add("SetUserProperties:" + std::to_string(first) + "," + std::to_string(time) + "," + experiment);
  }
  void Initialize(bool sharable) override { log.Add("Initialize:" + std::to_string(sharable)); }
  void DataSharableChanged(bool sharable) override {
    log.Add("DataSharableChanged:" + std::to_string(sharable));
  }
  // Static, so tests can read it without holding the instance; the fixture therefore has to empty
  // it for each test.
  static inline CallLog log;
};

class RemoteConfigManagerTest : public MarketingTest {
 protected:
  RemoteConfigManagerTest() {
    MarketingPlatforms().RegisterClass<FakeRemoteConfigPlatform, RemoteConfigPlatformBase>(
        "test::FakeRemoteConfigPlatform",
        utilities::ConstructorArgs<engine::Component&, marketing::Settings&>{});
    FakeRemoteConfigPlatform::log = {};
    RemoteConfigManager::ResetForTests();
    // Must be the same text as the registered name above, and set before the manager is built from
    // these settings.
    settings.RemoteConfigPlatformTypeName = "test::FakeRemoteConfigPlatform";
    manager = std::make_unique<RemoteConfigManager>(Host(), settings);
  }
  ~RemoteConfigManagerTest() override { RemoteConfigManager::ResetForTests(); }

  std::unique_ptr<RemoteConfigManager> manager;
};

TEST_F(RemoteConfigManagerTest, CallsPassThroughAndTheFetchIsRelayed) {
  EXPECT_EQ(manager->InitializeDelay, 1.0f);
  manager->SetUserProperties(true, 2412201148, "exp-3");
  manager->DataSharableChanged(false);  // not initialised: nothing
  manager->Initialize(true, true, {});
  RemoteConfigPlatformBase& platform = *manager->Platform();
  // Initialize alone is not enough: the platform must report that it has finished before the
  // manager passes sharing changes on. That is why the list below holds only the second of the two
  // DataSharableChanged calls.
  platform.InitializeFinished();
  manager->DataSharableChanged(false);
  EXPECT_EQ(FakeRemoteConfigPlatform::log.calls,
            (std::vector<std::string>{"SetUserProperties:1,2412201148,exp-3", "Initialize:1",
                                      "DataSharableChanged:0"}));

  int fetched = 0;
  manager->OnRemoteFetched.Subscribe([&] { ++fetched; });
  EXPECT_FALSE(manager->IsRemoteFetched());
  // Raises the platform's event by hand, as a finished fetch would. The manager sets its flag,
  // tells its listeners once and logs a line.
  platform.RemoteFetched();
  EXPECT_EQ(fetched, 1);
  EXPECT_TRUE(manager->IsRemoteFetched());
  EXPECT_TRUE(manager->IsInitialized());
  EXPECT_TRUE(log.Contains("Remote config fetched. | RemoteConfigPlatform_OnRemoteFetched"));
}

TEST_F(RemoteConfigManagerTest, LoadingCompletedMarksTheProcessAndTheAdapterThenTellsListeners) {
  bool adapterMarkedWhenRaised = false;
  manager->OnLoadingCompleted.Subscribe(
      [&] { adapterMarkedWhenRaised = manager->Platform()->IsLoadingCompleted; });
  EXPECT_FALSE(manager->IsLoadingCompleted());
  manager->SetLoadingCompleted();
  EXPECT_TRUE(adapterMarkedWhenRaised);
  EXPECT_TRUE(manager->IsLoadingCompleted());
  // The flag is the process's: a new manager reads it too.
  EXPECT_TRUE(RemoteConfigManager(Host(), settings).IsLoadingCompleted());
}

}  // namespace
}  // namespace vowline::marketing::testing

namespace vowline::marketing::testing {
namespace {

TEST_F(RemoteConfigManagerTest, TheWatchdogWarnsOnceWhenLoadingIsNotDeclaredInTenSeconds) {
  constexpr const char* kWarning = "Loading completed flag not set for Remote Config Manager!";
  // Steps are frames at 60 a second: 540 frames reach 9 s, just short of the limit, and 120 more
  // reach 11 s, just past it.
  Step(60 * 9);
  EXPECT_FALSE(log.Contains(kWarning));
  Step(60 * 2);
  EXPECT_TRUE(log.Contains(engine::LogSeverity::Warning, kWarning));
  log.Clear();
  Step(60 * 20);
  EXPECT_FALSE(log.Contains(kWarning)) << "it checks once";

  // Clears the process-wide flag so that the new manager starts undeclared. It then declares
  // loading completed before its ten seconds are up, and 11 s pass without the warning.
  RemoteConfigManager::ResetForTests();
  RemoteConfigManager declared(Host(), settings);
  declared.SetLoadingCompleted();
  Step(60 * 11);
  EXPECT_FALSE(log.Contains(kWarning));
}

TEST_F(RemoteConfigManagerTest, TheOfflineAdapterIsReadyAndFetchedAtOnce) {
  RegisterOfflinePlatforms();
  settings.RemoteConfigPlatformTypeName = "";
  RemoteConfigManager offline(Host(), settings);
  int fetched = 0;
  // Subscribed before Initialize, because the offline adapter raises the fetch within that call;
  // no frame is stepped here, and a later listener would miss it.
  offline.OnRemoteFetched.Subscribe([&] { ++fetched; });
  offline.Initialize(true, true, {});
  EXPECT_TRUE(offline.IsInitialized());
  EXPECT_TRUE(offline.IsRemoteFetched());
  EXPECT_EQ(fetched, 1);
}

}  // namespace
}  // namespace vowline::marketing::testing
