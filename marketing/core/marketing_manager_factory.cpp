/*
 * Builds the real managers, each by a plain construction whose ownership passes to the caller.
 * Most need just the host and the settings; the data collection manager also takes the app group
 * manager, and the app tracking manager takes the data collection manager, which fixes the order
 * in which those three are created. The full class definitions are included here because the
 * header only declares the names.
 */
#include "marketing/core/marketing_manager_factory.h"

#include "marketing/core/ad_manager.h"
#include "marketing/core/analytics_manager.h"
#include "marketing/core/app_group_manager.h"
#include "marketing/core/app_tracking_manager.h"
#include "marketing/core/data_collection_manager.h"
#include "marketing/notification/notification_manager.h"
#include "marketing/remoteconfig/remote_config_manager.h"
#include "platform/services/review/review_client.h"

namespace vowline::marketing {

std::unique_ptr<AppGroupManager> MarketingManagerFactory::CreateAppGroupManager(
    engine::Component& host, marketing::Settings& settings) {
  return std::make_unique<AppGroupManager>(host, settings);
}

std::unique_ptr<DataCollectionManager> MarketingManagerFactory::CreateDataCollectionManager(
    engine::Component& host, marketing::Settings& settings, AppGroupManager& appGroupManager) {
  // The new manager keeps the addresses of all three arguments, not copies. It reads and writes
  // its consent answers through the app group manager, which must therefore stay alive as long as
  // the manager is in use.
  return std::make_unique<DataCollectionManager>(host, settings, appGroupManager);
}

std::unique_ptr<AdManager> MarketingManagerFactory::CreateAdManager(engine::Component& host,
                                                                    marketing::Settings& settings) {
  return std::make_unique<AdManager>(host, settings);
}

std::unique_ptr<AppTrackingManager> MarketingManagerFactory::CreateAppTrackingManager(
    engine::Component& host, marketing::Settings& settings, DataCollectionManager& dataCollectionManager) {
  // Takes the data collection manager by reference, so that one must already exist.
  return std::make_unique<AppTrackingManager>(host, settings, dataCollectionManager);
}

std::unique_ptr<AnalyticsManager> MarketingManagerFactory::CreateAnalyticsManager(
    engine::Component& host, marketing::Settings& settings) {
  return std::make_unique<AnalyticsManager>(host, settings);
}

std::unique_ptr<RemoteConfigManager> MarketingManagerFactory::CreateRemoteConfigManager(
    engine::Component& host, marketing::Settings& settings) {
  return std::make_unique<RemoteConfigManager>(host, settings);
}

std::unique_ptr<NotificationManager> MarketingManagerFactory::CreateNotificationManager(
    engine::Component& host, marketing::Settings& settings) {
  return std::make_unique<NotificationManager>(host, settings);
}

}  // namespace vowline::marketing
