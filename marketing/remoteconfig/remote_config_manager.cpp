/*
 * Stands between the game and one remote configuration adapter. The constructor creates the
 * adapter and subscribes to its two events, so a finished fetch reaches the manager's own
 * listeners and readiness releases a permission change that came too early. Calls meant for the
 * adapter are skipped when there is none, yet loading can still be declared finished. That flag
 * belongs to the whole process, and a delayed check warns if it is still unset.
 */
#include "marketing/remoteconfig/remote_config_manager.h"

#include <utility>

#include "marketing/core/marketing_platforms.h"
#include "marketing/core/marketing_settings.h"
#include "marketing/core/sdk_log.h"

namespace vowline::marketing {

RemoteConfigManager::RemoteConfigManager(engine::Component& hostComponent, marketing::Settings& settings)
    : ManagerBase(hostComponent, settings) {
  InitializeTime = ManagerInitializeTime::SDKInitialize;
  InitializeDelay = 1.0f;
  remoteConfigPlatform = CreatePlatform<RemoteConfigPlatformBase>(
      settings.RemoteConfigPlatformTypeName, DummyPlatformTypeName, hostComponent, settings);
  if (remoteConfigPlatform) {
    remoteConfigPlatform->OnRemoteFetched.Subscribe(
        this, &RemoteConfigManager::RemoteConfigPlatform_OnRemoteFetched);
    remoteConfigPlatform->OnInitializeFinished.Subscribe(
        this, &RemoteConfigManager::RemoteConfigPlatform_OnInitializeFinished);
  }
  SDKLog::Info("Remote Config Manager created.");
  hostComponent.StartRoutine(LoadingCompletedWatchdog(_alive));
}

engine::Routine RemoteConfigManager::LoadingCompletedWatchdog(std::weak_ptr<bool> alive) {
  co_await engine::WaitSeconds{kLoadingCompletedWatchdogSeconds};
  // The wait can outlast the manager; _alive dies with it, which expires this weak reference and
  // ends the routine without a warning.
  if (alive.expired()) co_return;
  if (!_isLoadingCompleted) SDKLog::Warning("Loading completed flag not set for Remote Config Manager!");
}

RemoteConfigManager::~RemoteConfigManager() = default;

// The pending value goes first because an adapter that becomes ready inside its Initialize would
// otherwise be sent the older permission straight after the new one.
void RemoteConfigManager::Initialize(bool dataSharable, bool, utilities::DateTime) {
  SDKLog::Info("Initializing Remote Config Manager.");
  _pendingDataSharable.reset();  // the permission of this moment is newer
  if (remoteConfigPlatform) remoteConfigPlatform->Initialize(dataSharable);
}

void RemoteConfigManager::OnDataSharableChanged(bool dataSharable) {
  // A change before the adapter is ready waits for it, so the newest value reaches the service.
  if (remoteConfigPlatform && remoteConfigPlatform->IsInitialized) {
    remoteConfigPlatform->DataSharableChanged(dataSharable);
  } else {
    _pendingDataSharable = dataSharable;
  }
}

void RemoteConfigManager::RemoteConfigPlatform_OnInitializeFinished() {
  // The exchange empties the pending value before it is sent, so a repeated readiness event sends
  // nothing twice.
  if (const auto pending = std::exchange(_pendingDataSharable, std::nullopt))
    remoteConfigPlatform->DataSharableChanged(*pending);
}

void RemoteConfigManager::SetUserProperties(bool isFirstSession, std::int64_t firstSessionTime,
                                            const std::string& lastExperimentID) {
  if (remoteConfigPlatform)
    remoteConfigPlatform->SetUserProperties(isFirstSession, firstSessionTime, lastExperimentID);
}

void RemoteConfigManager::SetLoadingCompleted() {
  // The flag and the adapter are set before the event, so a listener that asks already finds
  // loading completed.
  _isLoadingCompleted = true;
  if (remoteConfigPlatform) remoteConfigPlatform->SetLoadingCompleted();
  OnLoadingCompleted.Raise();
}

void RemoteConfigManager::RemoteConfigPlatform_OnRemoteFetched() {
  if (!remoteConfigPlatform->IsRemoteFetched)
    SDKLog::Error("IsRemoteFecthed must be true after OnRemoteFetched event.");
  SDKLog::Info("Remote config fetched.");
  OnRemoteFetched.Raise();
}

}  // namespace vowline::marketing
