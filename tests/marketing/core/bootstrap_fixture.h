#pragma once
// A headless world for the bootstrap: a settings record of the test's own (the layer's log at Info,
// the recording analytics, attribution and remote configuration adapters named), recording managers made by
// the factory, a fixed universal "now" and the network reachable. AddBootstrap puts a bootstrap into the
// scene; it wakes at once and starts in the next Step.

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "marketing/core/marketing_sdk.h"
#include "marketing/core/marketing_sdk_remote_configs.h"
#include "marketing/core/marketing_settings.h"
#include "marketing/core/sdk_log.h"
#include "marketing/core/time_manager.h"
#include "marketing/remoteconfig/remote_config_manager.h"
#include "platform/engine/object.h"
#include "tests/marketing/core/bootstrap_fakes.h"
#include "tests/support/test_world.h"

namespace vowline::marketing::bootstraptest {

class BootstrapTest : public vowline::testing::WorldTest {
 protected:
  BootstrapTest() : factory(journal) {
    InstallRecordingAdapters(journal);
    settings.LogLevel = LogLevel::Info;
    settings.AnalyticsPlatformTypeName = {RecordingAnalyticsPlatform::kName};
    settings.AppTrackingPlatformTypeName = RecordingAppTrackingPlatform::kName;
    settings.RemoteConfigPlatformTypeName = RecordingRemoteConfigPlatform::kName;
    Settings::SetForTests(settings);
    MarketingSDK::SetManagerFactory(&factory);
    MarketingSDK::ResetForTests();
    MarketingSDKRemoteConfigs::ResetToDefaults();
    RemoteConfigManager::ResetForTests();
    TimeManager::ResetForTests();
    TimeManager::SetUtcNowForTests(kNow);
  }
  ~BootstrapTest() override {
    MarketingSDK::SetManagerFactory(nullptr);
    MarketingSDK::ResetForTests();
    Settings::ResetForTests();
    TimeManager::ResetForTests();
    MarketingSDKRemoteConfigs::ResetToDefaults();
    RemoteConfigManager::ResetForTests();
    RecordingAnalyticsPlatform::journal = nullptr;
    RecordingAppTrackingPlatform::journal = nullptr;
    RecordingRemoteConfigPlatform::journal = nullptr;
    SDKLog::SetLogLevel(LogLevel::Error);
  }
  // The bootstrap goes with the world, before the journal and the factory it uses.
  void TearDown() override { WorldTest::TearDown(); }

  MarketingSDK& AddBootstrap(const std::string& name = "MarketingSDK") {
    return World().CreateObject(name).AddComponent<MarketingSDK>();
  }

  // The journal entries that start with `prefix`, in order.
  std::vector<std::string> Entries(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& entry : journal) {
      if (entry.starts_with(prefix)) out.push_back(entry);
    }
    return out;
  }
  // Adapter calls only, without the managers' lifecycle.
  std::vector<std::string> AdapterCalls() const {
    std::vector<std::string> out;
    for (const auto& entry : journal) {
      if (entry.starts_with("analytics:") || entry.starts_with("attribution:")) out.push_back(entry);
    }
    return out;
  }
  bool Logged(const std::string& line) const { return log.Contains(line); }

  static inline const utilities::DateTime kNow =
      *utilities::DateTime::FromCivil(2024, 12, 20, 11, 48, 30, utilities::DateTimeKind::Utc);

  Journal journal;
  RecordingFactory factory;
  Settings settings;
};

}  // namespace vowline::marketing::bootstraptest
