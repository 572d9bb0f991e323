#include "marketing/core/app_tracking_manager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "marketing/core/marketing_platforms.h"
#include "marketing/core/marketing_sdk_remote_configs.h"
#include "marketing/core/marketing_settings.h"
#include "marketing/core/offline_platform_names.h"
#include "marketing/core/sdk_log.h"
#include "platform/engine/application.h"
#include "platform/engine/preferences.h"

namespace vowline::marketing {

using engine::Preferences;

AppTrackingManager::AppTrackingManager(engine::Component& hostComponent, marketing::Settings& settings,
                                       marketing::DataCollectionManager& dataCollectionManager)
    : ManagerBase(hostComponent, settings), DataCollectionManager(&dataCollectionManager) {
  InitializeTime = ManagerInitializeTime::SDKInitialize;
  InitializeDelay = -3.0f;
  _appTrackingPlatform = CreatePlatform<AppTrackingPlatformBase>(settings.AppTrackingPlatformTypeName,
                                                                 kDummyAppTrackingPlatformName, hostComponent,
                                                                 settings, dataCollectionManager);
  if (_appTrackingPlatform) {
    _appTrackingPlatform->OnInitializeFinished.Subscribe(
        this, &AppTrackingManager::AppTrackingPlatform_OnInitializeFinished);
  }
  SDKLog::Info("App Tracking Manager created.");
}

AppTrackingManager::~AppTrackingManager() = default;

void AppTrackingManager::Initialize(bool dataSharable, bool isFirstSession,
                                    utilities::DateTime firstSessionTime) {
  _isFirstSession = isFirstSession;
  _firstSessionTime = firstSessionTime;
  SDKLog::Info("Initializing App Tracking Manager.");
  if (!_appTrackingPlatform) return;
  _pendingDataSharable.reset();  // the permission of this moment is newer
  _appTrackingPlatform->Initialize(dataSharable);
  if (_isFirstSession) _appTrackingPlatform->UpdateConversionValue(0);
}

void AppTrackingManager::OnDataSharableChanged(bool dataSharable) {
  // The permission given to Initialize is the adapter's starting value; a change before the adapter
  // is ready waits for it, so the newest value always reaches the service.
  if (_appTrackingPlatform && _appTrackingPlatform->IsInitialized) {
    _appTrackingPlatform->DataSharableChanged(dataSharable);
  } else {
    _pendingDataSharable = dataSharable;
  }
}

void AppTrackingManager::AppTrackingPlatform_OnInitializeFinished() {
  if (const auto pending = std::exchange(_pendingDataSharable, std::nullopt))
    _appTrackingPlatform->DataSharableChanged(*pending);
}

float AppTrackingManager::ConversionValue() const { return Preferences::GetFloat(kConversionValueKey, 0.0f); }
void AppTrackingManager::ConversionValue(float value) { Preferences::SetFloat(kConversionValueKey, value); }

int AppTrackingManager::ConversionValueInt() const {
  // nearbyint rounds halves to the even neighbour in the default rounding mode.
  return std::min(static_cast<int>(std::nearbyint(ConversionValue())), 63);
}

bool AppTrackingManager::IsConversionValueUpdatable() const {
  const std::int64_t elapsed = utilities::DateTime::UtcNow().Ticks() - _firstSessionTime.Ticks();
  return elapsed / utilities::DateTime::kTicksPerDay == 0;
}

int AppTrackingManager::ShownBannerCount() const { return Preferences::GetInt(kShownBannerCountKey, 0); }
void AppTrackingManager::ShownBannerCount(int count) { Preferences::SetInt(kShownBannerCountKey, count); }
int AppTrackingManager::ShownInterstitialCount() const {
  return Preferences::GetInt(kShownInterstitialCountKey, 0);
}
void AppTrackingManager::ShownInterstitialCount(int count) {
  Preferences::SetInt(kShownInterstitialCountKey, count);
}
int AppTrackingManager::ShownRewardedCount() const { return Preferences::GetInt(kShownRewardedCountKey, 0); }
void AppTrackingManager::ShownRewardedCount(int count) { Preferences::SetInt(kShownRewardedCountKey, count); }

std::optional<std::string> AppTrackingManager::AppTrackingUserId() const {
  if (!_appTrackingPlatform) return std::nullopt;
  return _appTrackingPlatform->AppTrackingUserId();
}

std::optional<marketing::AppTrackingConversionData> AppTrackingManager::AppTrackingConversionData() const {
  if (!_appTrackingPlatform) return std::nullopt;
  return _appTrackingPlatform->AppTrackingConversionData();
}

void AppTrackingManager::TrackInterstitialClickEvent() {
  SDKLog::Info("Tracking interstitial click event.");
  if (_appTrackingPlatform) _appTrackingPlatform->TrackInterstitialClickEvent();
}

void AppTrackingManager::TrackInterstitialImpressionEvent() {
  CountImpression(kShownInterstitialCountKey, MarketingSDKRemoteConfigs::InterstitialConversionValueFactors);
  SDKLog::Info("Tracking interstitial impression event.");
  if (_appTrackingPlatform) _appTrackingPlatform->TrackInterstitialImpressionEvent();
}

void AppTrackingManager::TrackInterstitialMissedOpportunityEvent() {
  SDKLog::Info("Tracking interstitial missed opportunity event.");
  if (_appTrackingPlatform) _appTrackingPlatform->TrackInterstitialMissedOpportunityEvent();
}

void AppTrackingManager::TrackRewardedImpressionEvent() {
  CountImpression(kShownRewardedCountKey, MarketingSDKRemoteConfigs::RewardedConversionValueFactors);
  SDKLog::Info("Tracking rewarded impression event.");
  if (_appTrackingPlatform) _appTrackingPlatform->TrackRewardedImpressionEvent();
}

void AppTrackingManager::TrackRewardedMissedOpportunityEvent() {
  SDKLog::Info("Tracking rewarded missed opportunity event.");
  if (_appTrackingPlatform) _appTrackingPlatform->TrackRewardedMissedOpportunityEvent();
}

void AppTrackingManager::TrackBannerImpressionEvent() {
  CountImpression(kShownBannerCountKey, MarketingSDKRemoteConfigs::BannerConversionValueFactors);
  SDKLog::Info("Tracking banner impression event.");
  if (_appTrackingPlatform) _appTrackingPlatform->TrackBannerImpressionEvent();
}

void AppTrackingManager::TrackRevenueEvent(const std::string& platformID, double revenue,
                                           const std::string& networkName, const std::string& adUnitId,
                                           const std::string& placement, const std::string& adType) {
  SDKLog::Info("Tracking revenue event.");
  if (_appTrackingPlatform) {
    _appTrackingPlatform->TrackRevenueEvent(platformID, std::max(revenue, 0.0), networkName, adUnitId,
                                            placement, adType);
  }
}

void AppTrackingManager::SetCustomerUserId(const std::string& userId) {
  if (_appTrackingPlatform) _appTrackingPlatform->SetCustomerUserId(userId);
}

bool AppTrackingManager::CountsConversionValue() const {
  return IsConversionValueUpdatable() && engine::Application::platform() == engine::RuntimePlatform::IPhone;
}

void AppTrackingManager::CountImpression(const char* countKey, const std::vector<float>& factorsTable) {
  if (!CountsConversionValue()) return;
  const int count = Preferences::GetInt(countKey, 0) + 1;
  Preferences::SetInt(countKey, count);
  UpdateConversionValueForImpression(count, factorsTable);
}

void AppTrackingManager::UpdateConversionValueForImpression(int shownCount,
                                                            const std::vector<float>& factorsTable) {
  if (!CountsConversionValue()) return;
  // A table delivered empty has no factor to add: the value stays as it is (the impression itself
  // has been counted).
  if (factorsTable.empty()) {
    SDKLog::Warning("Conversion value factors table is empty, conversion value not updated.");
    return;
  }
  if (shownCount < 1) return;
  const std::size_t index = std::min(static_cast<std::size_t>(shownCount), factorsTable.size()) - 1;
  ConversionValue(ConversionValue() + factorsTable[index]);
  OnConversionValueUpdated.Raise();
  SDKLog::Info("Updating conversion value.");
  if (_appTrackingPlatform) _appTrackingPlatform->UpdateConversionValue(ConversionValueInt());
}

}  // namespace vowline::marketing
