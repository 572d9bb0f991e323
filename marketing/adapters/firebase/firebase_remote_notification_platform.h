#pragma once
// The remote notification adapter over the Firebase Cloud Messaging client. It starts the shared
// Firebase client (FirebaseSDKController) and, once that client is ready and notifications are
// authorised (whichever comes last), listens for push messages and the registration token. Channels
// map to messaging topics, one topic per channel id. The device's messaging client shows the pushes;
// the adapter only logs what arrives.
//
// What reaches the log stays private: the token never appears, and a message's title, body, link and
// data values are written as a mask, so a log line says that a message came, from whom, on which
// channel and with which data keys, but not what it said. Topic completions arrive on the main thread
// (the client's contract) and go nowhere but the log.
//
// The clients are the world's services::ServiceClients::firebaseMessaging and firebaseAnalytics,
// found when the adapter is made; without the messaging client the adapter still becomes ready, with
// one warning, and follows no topics.

#include <memory>
#include <string>
#include <vector>

#include "marketing/notification/remote_notification_platform_base.h"

namespace vowline::engine {
class World;
}  // namespace vowline::engine
namespace vowline::services::firebase {
class FirebaseMessaging;
class FirebaseAnalytics;
struct FirebaseMessage;
struct TaskResult;
}  // namespace vowline::services::firebase

namespace vowline::marketing {

class FirebaseRemoteNotificationPlatform : public RemoteNotificationPlatformBase {
 public:
  static constexpr const char* kTypeName = "vowline::marketing::FirebaseRemoteNotificationPlatform";

  FirebaseRemoteNotificationPlatform(engine::Component& hostComponent, marketing::Settings& settings,
                                     bool isEnabled);
  ~FirebaseRemoteNotificationPlatform() override;

  void Initialize(bool dataSharable) override;
  void DataSharableChanged(bool dataSharable) override;
  void Shutdown() override {}
  void OnAuthorized() override;
  void OnUnauthorized() override;
  void SubscribeNotificationChannels(const std::vector<GameNotificationChannel>& channels) override;
  void UnsubscribeNotificationChannels(const std::vector<std::string>& channelIds) override;

  // Logs how `task` ended under `operation`; true only when it completed.
  static bool LogTaskCompletion(const services::firebase::TaskResult& task, const std::string& operation);
  // The text logged for a received message (after the line's first part); empty for a data-only one.
  static std::string MessageText(const services::firebase::FirebaseMessage& message);

  bool HandlersAttached() const { return _handlersAttached; }

 private:
  void FirebaseSDKPostInitialize();
  void AttachHandlers();
  void DetachHandlers();
  void OnMessageReceived(const services::firebase::FirebaseMessage& message);
  void OnTokenReceived(const std::string& token);

  engine::World* _world;
  services::firebase::FirebaseMessaging* _messaging = nullptr;
  services::firebase::FirebaseAnalytics* _analytics = nullptr;
  bool _handlersAttached = false;
  // Continuations of the client's operations check it: they may end after the adapter is gone.
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

void RegisterFirebaseRemoteNotificationPlatform();

}  // namespace vowline::marketing
