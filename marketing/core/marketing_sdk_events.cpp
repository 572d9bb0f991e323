// The bootstrap's answers to its managers: consent results, consent analytics, the conversion value
// and the remote values.

#include <string>

#include "marketing/core/ad_manager.h"
#include "marketing/core/analytics_manager.h"
#include "marketing/core/app_tracking_manager.h"
#include "marketing/core/data_collection_manager.h"
#include "marketing/core/marketing_sdk.h"
#include "marketing/core/marketing_sdk_remote_configs.h"
#include "marketing/core/sdk_log.h"
#include "marketing/core/sdk_text.h"
#include "marketing/core/time_manager.h"
#include "marketing/notification/notification_manager.h"
#include "platform/engine/field_codec.h"

namespace vowline::marketing {

// Hands the consent answer to each manager and, on the first call only, starts those whose
// InitializeTime is ConsentResult. Later calls still deliver DataSharableChanged but start
// nothing.
void MarketingSDK::DataCollectionManager_OnConsentCheckFinished() {
  SDKLog::Info("GDPR consent check procedure completed with result " +
               std::string(engine::EnumName(_dataCollectionManager->ConsentStatus())) + ".");
  const bool dataSharable = _dataCollectionManager->IsDataSharable();
  SDKLog::Info("After GDPR, data sharing status : " + std::string(BoolText(dataSharable)) + ".");
  for (ManagerBase* manager : _allManagers) {
    // Comes before the routine below is started, so a manager has been told the sharing state
    // before its delayed initialization begins.
    manager->DataSharableChanged(dataSharable);
    if (!_initialConsentCheckDone && manager->InitializeTime == ManagerInitializeTime::ConsentResult) {
      StartRoutine(InitializeWithDelay(*manager));
    }
  }
  // Set after the loop, not inside it: setting it on the first pass would leave the remaining
  // ConsentResult managers unstarted.
  _initialConsentCheckDone = true;
}

void MarketingSDK::DataCollectionManager_OnGDPRConsentPanelShown(GDPRConsentRequirmentReason reason) {
  _analyticsManager->LogGenericEventWithParams("ConsentPanelShown", "ConsentRequirmentReason",
                                               std::string(engine::EnumName(reason)));
}

void MarketingSDK::DataCollectionManager_OnConsentPanelClosed(bool accepted) {
  // Only acceptance becomes an event; a refusal ends here without one.
  if (accepted) _analyticsManager->LogGenericEvent("UserAcceptedConsent");
}

void MarketingSDK::DataCollectionManager_OnATTDialogResult(ATTStatus status) {
  _analyticsManager->LogGenericEventWithParams("ATTDialogResult", "Status",
                                               std::string(engine::EnumName(status)));
}

// Sends the value together with the three impression counts, so the four user properties are
// refreshed as a set on each update, even if just one of them changed.
void MarketingSDK::AppTrackingManager_OnConversionValueUpdated() {
  const AppTrackingManager& tracking = *_appTrackingManager;
  SDKLog::Info("Sending conversion value params as user property to analytics with the value : " +
               std::to_string(tracking.ConversionValueInt()));
  _analyticsManager->SetUserProperty("ConversionValue", std::to_string(tracking.ConversionValueInt()));
  _analyticsManager->SetUserProperty("ConversionBannerCount", std::to_string(tracking.ShownBannerCount()));
  _analyticsManager->SetUserProperty("ConversionInterstitialCount",
                                     std::to_string(tracking.ShownInterstitialCount()));
  _analyticsManager->SetUserProperty("ConversionRewardedCount",
                                     std::to_string(tracking.ShownRewardedCount()));
}

void MarketingSDK::RemoteConfigManager_OnLoadingCompleted() {
  // The remote value is a whole number of seconds; the ad manager takes a float.
  _adManager->SetInterstitialCooldown(static_cast<float>(MarketingSDKRemoteConfigs::InterstitialCooldown));
  const std::string& experimentID = MarketingSDKRemoteConfigs::ExperimentID;
  // With "A" remembered and "A" loaded, a later session sends nothing; "B" logs Experiment_B, sets
  // the property and is remembered. The first session reports even when the ids match.
  if (LastExperimentID() != experimentID || IsFirstSession) {
    // No experiment running is no experiment event: "Experiment_" alone would count as one.
    if (!experimentID.empty()) _analyticsManager->LogGenericEvent("Experiment_" + experimentID);
    // Runs for an empty id too, so the property does not keep naming an experiment that has ended.
    _analyticsManager->SetUserProperty("ExperimentID", experimentID);
    LastExperimentID(experimentID);
  }
  // From here on the steps run whether or not the experiment changed.
  _notificationManager->SetRemoteValues();
  TimeManager::Activate();
}

}  // namespace vowline::marketing
