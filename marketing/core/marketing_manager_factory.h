#pragma once
// How the bootstrap makes its managers. The default makes the real ones; a test hands the bootstrap
// a factory of its own (MarketingSDK::SetManagerFactory) to stand recording managers in, each a
// subclass of the real one, so the bootstrap's wiring is the same either way.
//
// The bootstrap calls the operations in its creation order (app group, data collection, ad, app
// tracking, analytics, remote configuration, notification) and never gets null back.

#include <memory>

#include "platform/engine/component.h"

namespace vowline::services::review {
class ReviewClient;
}

namespace vowline::marketing {

struct Settings;
class AdManager;
class AnalyticsManager;
class AppGroupManager;
class AppTrackingManager;
class DataCollectionManager;
class NotificationManager;
class RemoteConfigManager;

class MarketingManagerFactory {
 public:
  virtual ~MarketingManagerFactory() = default;

  virtual std::unique_ptr<AppGroupManager> CreateAppGroupManager(engine::Component& host,
                                                                 marketing::Settings& settings);
  virtual std::unique_ptr<DataCollectionManager> CreateDataCollectionManager(
      engine::Component& host, marketing::Settings& settings, AppGroupManager& appGroupManager);
  virtual std::unique_ptr<AdManager> CreateAdManager(engine::Component& host, marketing::Settings& settings);
  virtual std::unique_ptr<AppTrackingManager> CreateAppTrackingManager(
      engine::Component& host, marketing::Settings& settings, DataCollectionManager& dataCollectionManager);
  virtual std::unique_ptr<AnalyticsManager> CreateAnalyticsManager(engine::Component& host,
                                                                   marketing::Settings& settings);
  virtual std::unique_ptr<RemoteConfigManager> CreateRemoteConfigManager(engine::Component& host,
                                                                         marketing::Settings& settings);
  virtual std::unique_ptr<NotificationManager> CreateNotificationManager(engine::Component& host,
                                                                         marketing::Settings& settings);
  // The store's review client for the native controller; null gives the controller's own default.
  virtual std::shared_ptr<services::review::ReviewClient> CreateReviewClient() { return nullptr; }
};

}  // namespace vowline::marketing
