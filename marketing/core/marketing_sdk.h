#pragma once
// The marketing bootstrap: the one scene component that starts the marketing layer, and the game's
// way to its managers.
//
// The game reaches the managers only through the static accessors, which return the managers of the
// live bootstrap, or null while there is none (not created yet, or created without settings):
//
//   if (auto* ads = MarketingSDK::Ads()) ads->ShowBanner();
//
// The component runs before the game's components (execution order -100). When it wakes it reads the
// "MarketingSettings" asset, makes the managers, the A/B test controller and the native controller,
// wires their events and records the first session; before its first frame it makes the info dialog
// and initialises each manager at the moment the manager chose:
//
//   SDKInitialize      at start, then its InitializeDelay: 0 at once, > 0 seconds of game time,
//                      < 0 that many whole frames
//   InternetConnected  once the network is reachable (checked every second until it is)
//   ConsentResult      once the first consent check has ended; later results only pass the new
//                      data-sharing permission on
//
// Every fan-out (data sharing, pause, focus, the debug overlay, shutdown) walks the managers in one
// order: app group, ad, analytics, remote configuration, notification, data collection, app tracking.
// It also forwards the ad manager's events to attribution and analytics (never those of the offline
// ad adapter), reports consent results and the remote experiment to analytics, and activates the time
// manager once the remote values have loaded.
//
// One bootstrap lives at a time: a second one logs an error and destroys itself at once. The engine
// has a single scene for the whole process, so the bootstrap lives as long as that scene does.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "marketing/core/manager_apis.h"
#include "marketing/core/manager_base.h"
#include "marketing/core/marketing_settings.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/handle.h"
#include "platform/engine/world.h"
#include "utilities/date_time.h"

namespace vowline::marketing {

class ABTestController;
class AdManager;
class AnalyticsManager;
class AppGroupManager;
class AppTrackingManager;
class DataCollectionManager;
class InfoDialogPanel;
class MarketingManagerFactory;
class NativeController;
class NotificationManager;
class RemoteConfigManager;
struct AdInfo;
enum class AdFailReason : std::int32_t;
enum class ATTStatus : std::int32_t;
enum class GDPRConsentRequirmentReason : std::int32_t;

// Borrowed pointers; whoever installs them keeps them alive until they are replaced or cleared.
struct MarketingManagers {
  AdManagerApi* ads = nullptr;
  AnalyticsManagerApi* analytics = nullptr;
  AppTrackingManagerApi* appTracking = nullptr;
  RemoteConfigManagerApi* remoteConfig = nullptr;
  DataCollectionManagerApi* dataCollection = nullptr;
  NotificationManagerApi* notification = nullptr;
  AbTestControllerApi* abTestController = nullptr;
  NativeControllerApi* native = nullptr;
};

class MarketingSDK : public engine::Component {
 public:
  static constexpr std::string_view Version = "4.0.0";
  static constexpr std::string_view SettingsFileName = marketing::Settings::kFileName;
  static constexpr int kExecutionOrder = -100;

  static constexpr std::string_view FirstSessionFlagKey = "MarketingSDK_AnalyticsFirstSessionFlag";
  static constexpr std::string_view FirstSessionTimeKey = "MarketingSDK_FirstSessionTime";
  static constexpr std::string_view FirstSessionDateTimeKey = "MarketingSDK_FirstSessionDateTime";
  static constexpr std::string_view LastExperimentIDKey = "MarketingSDK_LastExperimentID";
  // Game time between two reported rewarded missed opportunities.
  static constexpr double kRewardedMissedOpportunityInterval = 5.0;

  MarketingSDK();
  ~MarketingSDK() override;

  int ExecutionOrder() const override { return kExecutionOrder; }

  // ---- the game's accessors ----
  static AdManagerApi* Ads() { return _managers.ads; }
  static AnalyticsManagerApi* Analytics() { return _managers.analytics; }
  static AppTrackingManagerApi* AppTracking() { return _managers.appTracking; }
  static RemoteConfigManagerApi* RemoteConfig() { return _managers.remoteConfig; }
  static DataCollectionManagerApi* DataCollectionManager() { return _managers.dataCollection; }
  static NotificationManagerApi* NotificationManager() { return _managers.notification; }
  static AbTestControllerApi* AbTestController() { return _managers.abTestController; }
  static NativeControllerApi* Native() { return _managers.native; }
  // The settings asset, loaded on first use; works without a bootstrap.
  static marketing::Settings* Settings() { return marketing::Settings::Get(); }
  // The live bootstrap, or null.
  static MarketingSDK* Instance() { return _instance.Get(); }

  // Stands fakes in for a bootstrap's managers; ResetForTests goes back to "no bootstrap".
  static void SetForTests(const MarketingManagers& managers);
  static void ResetForTests();
  // The factory the next bootstrap makes its managers with; null goes back to the real managers.
  // Borrowed: it must outlive the bootstrap's creation.
  static void SetManagerFactory(MarketingManagerFactory* factory);

  // Raised before the managers hear of a focus or pause change.
  static inline engine::Event<bool> OnApplicationPreFocus;
  static inline engine::Event<bool> OnApplicationPrePause;

  // True only in the session that first ran the marketing layer on this device.
  bool IsFirstSession = false;

  // The first session's universal date-time; now when none is stored or the stored text is no tick
  // count.
  utilities::DateTime FirstSessionDateTime() const;
  void FirstSessionDateTime(utilities::DateTime value);
  // The first session's universal time as the ten-digit number yyMMddHHmm; 0 when none is stored or
  // the stored text is no number.
  std::int64_t FirstSessionTime() const;
  void FirstSessionTime(std::int64_t value);
  bool FirstSessionFlagData() const;
  void FirstSessionFlagData(bool value);
  std::string LastExperimentID() const;
  void LastExperimentID(const std::string& value);
  // True unless the platform reports the network as not reachable.
  bool IsConnectedToInternet() const;
  bool CanTrackRewardedMissedOpportunity() const;

  // yyMMddHHmm of a date-time: 2024-12-20 11:48 gives 2412201148.
  static std::int64_t CompactTimeNumber(utilities::DateTime dateTime);

  // Every manager in fan-out order; empty while the bootstrap is inert.
  const std::vector<ManagerBase*>& AllManagers() const { return _allManagers; }
  InfoDialogPanel* InfoDialog() const;
  marketing::AdManager* AdManagerInstance() const { return _adManager.get(); }
  marketing::AnalyticsManager* AnalyticsManagerInstance() const { return _analyticsManager.get(); }
  marketing::AppTrackingManager* AppTrackingManagerInstance() const { return _appTrackingManager.get(); }
  marketing::DataCollectionManager* DataCollectionManagerInstance() const {
    return _dataCollectionManager.get();
  }
  marketing::RemoteConfigManager* RemoteConfigManagerInstance() const { return _remoteConfigManager.get(); }
  marketing::NotificationManager* NotificationManagerInstance() const { return _notificationManager.get(); }
  ABTestController* ABTestControllerInstance() const { return _abTestController.get(); }
  NativeController* NativeControllerInstance() const { return _nativeController.get(); }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;

 private:
  void CreateManagers(marketing::Settings& settings);
  void SubscribeManagers();
  void RecordFirstSession();
  void CreateInfoDialog(const marketing::Settings& settings);
  void InitializeManagers(ManagerInitializeTime initializeTime);
  engine::Routine InitializeWithDelay(ManagerBase& manager);
  engine::Routine CheckInternetConnection();
  void Manager_OnShowUserMessage(const std::string& message);

  // Consent, conversion value and remote values (marketing_sdk_events.cpp).
  void DataCollectionManager_OnConsentCheckFinished();
  void DataCollectionManager_OnGDPRConsentPanelShown(GDPRConsentRequirmentReason reason);
  void DataCollectionManager_OnConsentPanelClosed(bool accepted);
  void DataCollectionManager_OnATTDialogResult(ATTStatus status);
  void AppTrackingManager_OnConversionValueUpdated();
  void RemoteConfigManager_OnLoadingCompleted();

  // Ad events (marketing_sdk_ad_events.cpp).
  void SubscribeAdEvents();
  bool IgnoresAdEvents() const;
  void TrackRevenue(const std::string& platformID, const AdInfo& info);
  void AdManager_OnBannerLoadRequested(const std::string& pid, const std::string& unit);
  void AdManager_OnBannerLoaded(const std::string& pid, const std::string& unit);
  void AdManager_OnBannerShowed(const std::string& pid, const std::string& unit);
  void AdManager_OnBannerClicked(const std::string& pid, const std::string& unit);
  void AdManager_OnBannerImpression(const std::string& pid, const std::string& unit, const AdInfo& info);
  void AdManager_OnInterstitialLoadRequested(const std::string& pid, const std::string& unit);
  void AdManager_OnInterstitialLoaded(const std::string& pid, const std::string& unit);
  void AdManager_OnInterstitialShowed(const std::string& pid, const std::string& unit);
  void AdManager_OnInterstitialClicked(const std::string& pid, const std::string& unit);
  void AdManager_OnInterstitialShowFailed(const std::string& pid, const std::string& unit,
                                          AdFailReason reason);
  void AdManager_OnInterstitialImpression(const std::string& pid, const std::string& unit,
                                          const AdInfo& info);
  void AdManager_OnRewardedLoadRequested(const std::string& pid, const std::string& unit);
  void AdManager_OnRewardedLoaded(const std::string& pid, const std::string& unit);
  void AdManager_OnRewardedShowed(const std::string& pid, const std::string& unit, const std::string& origin);
  void AdManager_OnRewardedRewardEarned(const std::string& pid, const std::string& unit,
                                        const std::string& origin);
  void AdManager_OnRewardedShowFailed(const std::string& pid, const std::string& unit,
                                      const std::string& origin, AdFailReason reason);
  void AdManager_OnRewardedImpression(const std::string& pid, const std::string& unit,
                                      const std::string& origin, const AdInfo& info);

  static MarketingManagers _managers;
  static engine::Ref<MarketingSDK> _instance;

  marketing::Settings* _settings = nullptr;  // null: no settings, or a second bootstrap; inert
  // Declared in creation order, so they are destroyed dependents first.
  std::unique_ptr<marketing::AppGroupManager> _appGroupManager;
  std::unique_ptr<marketing::DataCollectionManager> _dataCollectionManager;
  std::unique_ptr<marketing::AdManager> _adManager;
  std::unique_ptr<marketing::AppTrackingManager> _appTrackingManager;
  std::unique_ptr<marketing::AnalyticsManager> _analyticsManager;
  std::unique_ptr<marketing::RemoteConfigManager> _remoteConfigManager;
  std::unique_ptr<marketing::NotificationManager> _notificationManager;
  std::unique_ptr<ABTestController> _abTestController;
  std::unique_ptr<NativeController> _nativeController;
  std::vector<ManagerBase*> _allManagers;
  engine::Ref<InfoDialogPanel> _infoDialogPanel;
  engine::World::HookToken _overlayHook = 0;
  double _lastRewardedMissedOpportunityTime = -999.0;
  bool _initialConsentCheckDone = false;
};

}  // namespace vowline::marketing
