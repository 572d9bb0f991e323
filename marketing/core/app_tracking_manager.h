#pragma once
// The manager in front of the attribution service. The bootstrap forwards ad impressions, clicks,
// missed opportunities and revenue here; each is logged and passed to the adapter named by the
// settings' AppTrackingPlatformTypeName (the offline adapter by default). On iOS, during the first
// day after the first session, every counted ad impression also grows the conversion value (0 to
// 63), which is stored, reported to the adapter and announced through OnConversionValueUpdated.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "marketing/core/app_tracking_platform_base.h"
#include "marketing/core/manager_apis.h"
#include "marketing/core/manager_base.h"

namespace vowline::marketing {

class DataCollectionManager;

class AppTrackingManager : public ManagerBase, public AppTrackingManagerApi {
 public:
  static constexpr const char* kConversionValueKey = "MarketingSDK_ConversionValue";
  static constexpr const char* kShownBannerCountKey = "MarketingSDK_ShownBannerCount";
  static constexpr const char* kShownInterstitialCountKey = "MarketingSDK_ShownInterstitialCount";
  static constexpr const char* kShownRewardedCountKey = "MarketingSDK_ShownRewardedCount";

  AppTrackingManager(engine::Component& hostComponent, marketing::Settings& settings,
                     marketing::DataCollectionManager& dataCollectionManager);
  ~AppTrackingManager() override;

  marketing::DataCollectionManager* DataCollectionManager;
  // The conversion value has grown.
  engine::Event<> OnConversionValueUpdated;

  void Initialize(bool dataSharable, bool isFirstSession, utilities::DateTime firstSessionTime) override;
  void OnDataSharableChanged(bool dataSharable) override;

  float ConversionValue() const;
  void ConversionValue(float value);
  // Rounded half to even, at most 63.
  int ConversionValueInt() const;
  // Less than a whole day has passed since the first session.
  bool IsConversionValueUpdatable() const;
  int ShownBannerCount() const;
  void ShownBannerCount(int count);
  int ShownInterstitialCount() const;
  void ShownInterstitialCount(int count);
  int ShownRewardedCount() const;
  void ShownRewardedCount(int count);
  // None without an adapter.
  std::optional<std::string> AppTrackingUserId() const;
  std::optional<marketing::AppTrackingConversionData> AppTrackingConversionData() const;
  AppTrackingPlatformBase* Platform() const { return _appTrackingPlatform.get(); }

  void TrackInterstitialClickEvent();
  void TrackInterstitialImpressionEvent();
  void TrackInterstitialMissedOpportunityEvent();
  void TrackRewardedImpressionEvent();
  void TrackRewardedMissedOpportunityEvent();
  void TrackBannerImpressionEvent();
  // A negative revenue is sent as 0.
  void TrackRevenueEvent(const std::string& platformID, double revenue, const std::string& networkName,
                         const std::string& adUnitId, const std::string& placement,
                         const std::string& adType);
  void UpdateConversionValueForImpression(int shownCount, const std::vector<float>& factorsTable);
  void SetCustomerUserId(const std::string& userId);

 private:
  void AppTrackingPlatform_OnInitializeFinished();
  // A permission change the adapter was not ready for; handed on once it is.
  std::optional<bool> _pendingDataSharable;
  // Counts one more impression of a kind under `countKey` and adds its factor.
  void CountImpression(const char* countKey, const std::vector<float>& factorsTable);
  bool CountsConversionValue() const;

  std::unique_ptr<AppTrackingPlatformBase> _appTrackingPlatform;
  bool _isFirstSession = false;
  utilities::DateTime _firstSessionTime;
};

}  // namespace vowline::marketing
