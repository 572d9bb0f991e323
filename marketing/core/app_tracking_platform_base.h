#pragma once
// The contract between the app tracking manager and one attribution service, which credits
// installs to advertising campaigns. The adapter calls InitializeFinished (which sets IsInitialized
// and raises OnInitializeFinished) once its service is ready, and fills the event tokens (the
// service-side names of the custom events) as it sees fit.

#include <optional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/event.h"

namespace vowline::marketing {

struct Settings;
class DataCollectionManager;

// The attribution result of this install.
struct AppTrackingConversionData {
  AppTrackingConversionData(std::string id, std::string name, std::string networkName,
                            std::string campaignName, std::string adSetName, std::string adName,
                            bool isOrganic)
      : Id(std::move(id)),
        Name(std::move(name)),
        NetworkName(std::move(networkName)),
        CampaignName(std::move(campaignName)),
        AdSetName(std::move(adSetName)),
        AdName(std::move(adName)),
        IsOrganic(isOrganic) {}

  std::string Id, Name, NetworkName, CampaignName, AdSetName, AdName;
  bool IsOrganic;
};

class AppTrackingPlatformBase {
 public:
  AppTrackingPlatformBase(engine::Component& hostComponent, marketing::Settings& settings,
                          marketing::DataCollectionManager& dataCollectionManager)
      : HostComponent(&hostComponent), Settings(&settings), DataCollectionManager(&dataCollectionManager) {}
  virtual ~AppTrackingPlatformBase() = default;
  AppTrackingPlatformBase(const AppTrackingPlatformBase&) = delete;
  AppTrackingPlatformBase& operator=(const AppTrackingPlatformBase&) = delete;

  bool IsInitialized = false;
  // Raised by InitializeFinished.
  engine::Event<> OnInitializeFinished;
  engine::Component* HostComponent;
  marketing::Settings* Settings;
  marketing::DataCollectionManager* DataCollectionManager;
  std::string InterstitialClickEventToken;
  std::string InterstitialImpressionEventToken;
  std::string InterstitialMissedOpportunityEventToken;
  std::string RewardedImpressionEventToken;
  std::string RewardedMissedOpportunityEventToken;
  std::string BannerImpressionEventToken;

  void InitializeFinished() {
    IsInitialized = true;
    OnInitializeFinished.Raise();
  }

  virtual std::string AppTrackingUserId() const = 0;
  virtual std::optional<marketing::AppTrackingConversionData> AppTrackingConversionData() const = 0;
  virtual void Initialize(bool dataSharable) = 0;
  virtual void DataSharableChanged(bool dataSharable) = 0;
  virtual void SetCustomerUserId(const std::string& userId) = 0;
  virtual void TrackInterstitialClickEvent() = 0;
  virtual void TrackInterstitialImpressionEvent() = 0;
  virtual void TrackInterstitialMissedOpportunityEvent() = 0;
  virtual void TrackRewardedImpressionEvent() = 0;
  virtual void TrackRewardedMissedOpportunityEvent() = 0;
  virtual void TrackBannerImpressionEvent() = 0;
  // A custom event by name.
  virtual void TrackEvent(const std::string& eventKey) = 0;
  virtual void TrackRevenueEvent(const std::string& platformID, double revenue,
                                 const std::string& networkName, const std::string& adUnitId,
                                 const std::string& placement, const std::string& adType) = 0;
  // 0 to 63.
  virtual void UpdateConversionValue(int conversionValue) = 0;
};

}  // namespace vowline::marketing
