#pragma once
// The game's way to the marketing managers. Each accessor returns the manager of the live bootstrap,
// or null while there is none (not created yet, or created without settings), so callers write
// `if (auto* ads = MarketingSDK::Ads()) ads->ShowBanner();`.

#include "marketing/core/manager_apis.h"

namespace vowline::marketing {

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

class MarketingSDK {
 public:
  static AdManagerApi* Ads() { return _managers.ads; }
  static AnalyticsManagerApi* Analytics() { return _managers.analytics; }
  static AppTrackingManagerApi* AppTracking() { return _managers.appTracking; }
  static RemoteConfigManagerApi* RemoteConfig() { return _managers.remoteConfig; }
  static DataCollectionManagerApi* DataCollectionManager() { return _managers.dataCollection; }
  static NotificationManagerApi* NotificationManager() { return _managers.notification; }
  static AbTestControllerApi* AbTestController() { return _managers.abTestController; }
  static NativeControllerApi* Native() { return _managers.native; }

  // Stands fakes in for a bootstrap's managers; ResetForTests goes back to "no bootstrap".
  static void SetForTests(const MarketingManagers& managers);
  static void ResetForTests();

 private:
  static MarketingManagers _managers;
};

}  // namespace vowline::marketing
