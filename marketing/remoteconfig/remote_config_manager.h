#pragma once
// The manager of remotely tunable values. It owns the adapter named by the settings'
// RemoteConfigPlatformTypeName (the offline adapter by default), relays its fetch, and freezes the
// values once the game declares its loading finished: SetLoadingCompleted marks the process-wide
// flag and the adapter and raises OnLoadingCompleted, on which the bootstrap and the game read the
// final values. Remote values are declared as static fields of definition classes (see
// marketing_sdk_remote_configs.h).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "marketing/core/manager_apis.h"
#include "marketing/core/manager_base.h"
#include "marketing/core/offline_platform_names.h"
#include "marketing/remoteconfig/remote_config_platform_base.h"
#include "platform/engine/routine.h"

namespace vowline::marketing {

class RemoteConfigManager : public ManagerBase, public RemoteConfigManagerApi {
 public:
  static constexpr std::string_view DummyPlatformTypeName = kDummyRemoteConfigPlatformName;
  // Game time after creation by which the game should have declared its loading finished.
  static constexpr float kLoadingCompletedWatchdogSeconds = 10.0f;

  RemoteConfigManager(engine::Component& hostComponent, marketing::Settings& settings);
  ~RemoteConfigManager() override;

  engine::Event<> OnLoadingCompleted;
  engine::Event<> OnRemoteFetched;

  void Initialize(bool dataSharable, bool isFirstSession, utilities::DateTime firstSessionTime) override;
  void OnDataSharableChanged(bool dataSharable) override;
  void SetUserProperties(bool isFirstSession, std::int64_t firstSessionTime,
                         const std::string& lastExperimentID);

  bool IsInitialized() const { return remoteConfigPlatform && remoteConfigPlatform->IsInitialized; }
  bool IsRemoteFetched() const override {
    return remoteConfigPlatform && remoteConfigPlatform->IsRemoteFetched;
  }
  bool IsLoadingCompleted() const override { return _isLoadingCompleted; }
  void SetLoadingCompleted() override;
  RemoteConfigPlatformBase* Platform() const { return remoteConfigPlatform.get(); }

  // The process-wide flag, false again for a fresh session in one process (tests).
  static void ResetForTests() { _isLoadingCompleted = false; }

 private:
  void RemoteConfigPlatform_OnInitializeFinished();
  // A permission change the adapter was not ready for; handed on once it is.
  std::optional<bool> _pendingDataSharable;
  void RemoteConfigPlatform_OnRemoteFetched();
  // Warns once when loading has not been declared finished in time.
  engine::Routine LoadingCompletedWatchdog(std::weak_ptr<bool> alive);
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);

  std::unique_ptr<RemoteConfigPlatformBase> remoteConfigPlatform;
  static inline bool _isLoadingCompleted = false;
};

}  // namespace vowline::marketing
