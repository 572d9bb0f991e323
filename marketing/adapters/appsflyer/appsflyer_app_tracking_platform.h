#pragma once
// The attribution adapter over the AppsFlyer client: it starts the client with the application's
// keys, reports interstitial and rewarded ad signals as custom events (each with "af_quantity" = "1"),
// and reads the install's conversion data, delivered through an AppsflyerConversionEventHandler on a
// scene object under the host, into an AppTrackingConversionData record. Banner impressions, ad
// revenue and conversion value updates are not reported to this service.
//
// The client is the world's services::ServiceClients::appsflyer, found when the adapter is made.
// Without one, or without the dev key or the app id of the settings, Initialize logs one warning and
// the adapter never becomes ready: every event is dropped without a word.
//
// The service's data about this user (its id of the installation, the conversion and attribution
// data) is private: the log lines that carry it show which members arrived, never their values.
// Whether data may be shared reaches the client as its anonymise switch, set before the start.

#include <optional>
#include <string>
#include <string_view>

#include "marketing/adapters/appsflyer/appsflyer_conversion_event_handler.h"
#include "marketing/core/app_tracking_platform_base.h"
#include "platform/engine/handle.h"

namespace vowline::engine {
class World;
}
namespace vowline::services::appsflyer {
class AppsflyerClient;
}

namespace vowline::marketing {

class AppsflyerAppTrackingPlatform : public AppTrackingPlatformBase {
 public:
  static constexpr const char* kTypeName = "vowline::marketing::AppsflyerAppTrackingPlatform";
  // The one parameter of every custom event.
  static constexpr const char* kQuantityParameter = "af_quantity";

  AppsflyerAppTrackingPlatform(engine::Component& hostComponent, marketing::Settings& settings,
                               marketing::DataCollectionManager& dataCollectionManager);
  ~AppsflyerAppTrackingPlatform() override;

  std::string AppsflyerDevKey;
  // The device target is Android: the iOS app id of the settings is not read.
  std::string AppsflyerAppID;
  bool AppsflyerIsDebug = false;

  std::string AppTrackingUserId() const override;
  // Asks the client for the conversion data again and returns the last one received (none before
  // the first).
  std::optional<marketing::AppTrackingConversionData> AppTrackingConversionData() const override;
  void Initialize(bool dataSharable) override;
  void DataSharableChanged(bool dataSharable) override;
  void SetCustomerUserId(const std::string& userId) override;
  void TrackInterstitialClickEvent() override;
  void TrackInterstitialImpressionEvent() override;
  void TrackInterstitialMissedOpportunityEvent() override;
  void TrackRewardedImpressionEvent() override;
  void TrackRewardedMissedOpportunityEvent() override;
  void TrackBannerImpressionEvent() override;
  void TrackEvent(const std::string& eventKey) override;
  void TrackRevenueEvent(const std::string& platformID, double revenue, const std::string& networkName,
                         const std::string& adUnitId, const std::string& placement,
                         const std::string& adType) override;
  void UpdateConversionValue(int conversionValue) override;

  // A callback's JSON text as the log shows it: each member's value masked (an empty one stays
  // empty, so a missing value can still be seen); a text that is no object is masked whole.
  static std::string MaskedCallbackText(std::string_view text);

 private:
  void AppsflyerConversionEventHandler_OnConversionDataSuccess(const std::string& conversionData);
  void AppsflyerConversionEventHandler_OnConversionDataFail(const std::string& error);
  void AppsflyerConversionEventHandler_OnAppOpenAttribution(const std::string& attributionData);
  void AppsflyerConversionEventHandler_OnAppOpenAttributionFailure(const std::string& error);
  void CreateEventHandler();
  void UnsubscribeEventHandler();

  engine::World* _world;
  services::appsflyer::AppsflyerClient* _appsflyer = nullptr;
  engine::Ref<AppsflyerConversionEventHandler> _eventHandler;
  std::optional<marketing::AppTrackingConversionData> _appTrackingConversionData;
};

// Lists AppsflyerAppTrackingPlatform with the platform class registry under its type name, with the
// constructor parameters the app tracking manager passes. Calling it again is harmless.
void RegisterAppsflyerPlatforms();

}  // namespace vowline::marketing
