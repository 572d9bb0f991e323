/*
 * Connects push messaging to the adapter's authorisation state and writes what arrives to the log
 * in masked form. Two events open the gate in OnAuthorized, the end of the shared Firebase start
 * and the user's authorisation, and whichever comes second attaches the handlers.
 * _handlersAttached records whether the client holds subscriptions of this object, so that
 * attaching happens once and the destructor knows whether to detach. Topic requests take a
 * separate path: they need just the messaging client, and their results end in LogTaskCompletion.
 */
#include "marketing/adapters/firebase/firebase_remote_notification_platform.h"

#include <string_view>
#include <utility>

#include "marketing/adapters/firebase/firebase_sdk_controller.h"
#include "marketing/core/marketing_platforms.h"
#include "marketing/core/sdk_log.h"
#include "platform/engine/field_codec.h"
#include "platform/engine/world.h"
#include "platform/services/firebase/firebase_analytics.h"
#include "platform/services/firebase/firebase_messaging.h"
#include "platform/services/service_clients.h"

namespace vowline::marketing {

namespace {

using services::firebase::FirebaseMessage;
using services::firebase::MessagingError;
using services::firebase::TaskError;
using services::firebase::TaskResult;

// A fixed text, so the log does not even show how long the hidden value was.
constexpr std::string_view kMask = "***";

services::firebase::FirebaseMessaging* MessagingOf(engine::World& world) {
  const auto* clients = world.GetService<services::ServiceClients>();
  return clients ? clients->firebaseMessaging : nullptr;
}

// What a message said stays out of the log; an empty value gives nothing away and is kept.
std::string_view Masked(const std::string& value) { return value.empty() ? std::string_view{} : kMask; }

// The errors underneath wrappers: an error that carries others stands for them.
void Flatten(const std::vector<TaskError>& errors, std::vector<const TaskError*>& out) {
  // Leaves are collected in depth-first order and wrappers are dropped: a wrapper holding A and
  // another wrapper around B yields A, B. The pointers refer into the caller's error tree, which
  // must outlive the output list.
  for (const TaskError& error : errors) {
    if (error.inner.empty()) {
      out.push_back(&error);
    } else {
      Flatten(error.inner, out);
    }
  }
}

// The cast accepts any integer; a code for which EnumName has no name is written as its digits, so
// an unfamiliar code still shows in the log.
std::string ErrorCodeName(int code) {
  const std::string_view name = engine::EnumName(static_cast<MessagingError>(code));
  return name.empty() ? std::to_string(code) : std::string(name);
}

}  // namespace

FirebaseRemoteNotificationPlatform::FirebaseRemoteNotificationPlatform(engine::Component& hostComponent,
                                                                       marketing::Settings& settings,
                                                                       bool isEnabled)
    : RemoteNotificationPlatformBase(hostComponent, settings, isEnabled), _world(&hostComponent.GetWorld()) {
  PlatformID("Firebase");
  AndroidCustomActivity("vowline.messaging.MessagingHostActivity");
  // The world is kept along with the client because the destructor looks the client up again and
  // compares it with this pointer.
  _messaging = MessagingOf(*_world);
  if (const auto* clients = _world->GetService<services::ServiceClients>())
    _analytics = clients->firebaseAnalytics;
}

// The world is asked for its client here, so it must outlive the adapter.
FirebaseRemoteNotificationPlatform::~FirebaseRemoteNotificationPlatform() {
  // A client withdrawn from the world may already be gone; one still listed is alive.
  if (_handlersAttached && MessagingOf(*_world) == _messaging) DetachHandlers();
  *_alive = false;
}

void FirebaseRemoteNotificationPlatform::Initialize(bool dataSharable) {
  SDKLog::Info("Firebase, remote notification starting SDK initialize.");
  FirebaseSDKController::Initialize(dataSharable, [this, alive = std::weak_ptr<bool>(_alive)](bool ready) {
    if (!alive.expired() && ready) FirebaseSDKPostInitialize();
  });
}

// A missing messaging client does not stop the start: the adapter still reports itself ready, and
// the methods that use the client test the pointer themselves. OnAuthorized is called from here
// because the authorisation may have come before Firebase was ready, when its gate was still
// closed.
void FirebaseRemoteNotificationPlatform::FirebaseSDKPostInitialize() {
  if (!_messaging) {
    SDKLog::Warning("Firebase, no messaging client, remote notifications follow no topics.",
                    "FirebaseSDKPostInitialize");
  }
  OnAuthorized();
  InitializeFinished();
  SDKLog::Info("Firebase, remote notification initialized.");
}

void FirebaseRemoteNotificationPlatform::DataSharableChanged(bool dataSharable) {
  if (_analytics) _analytics->SetAnalyticsCollectionEnabled(dataSharable);
}

void FirebaseRemoteNotificationPlatform::OnAuthorized() {
  // Both conditions are needed, and a call that comes too early is simply dropped: the later of
  // the two events calls again. The controller sets its status before it answers its waiters, so
  // the call from FirebaseSDKPostInitialize already finds IsInitialized true.
  if (!FirebaseSDKController::IsInitialized() || !IsAuthorized) return;
  // Authorisation is heard after the manager's start and after every permission request; the
  // handlers go on once, so a message is logged once however often that happens.
  if (!_handlersAttached) AttachHandlers();
  if (_messaging) _messaging->SetTokenRegistrationOnInitEnabled(true);
  SDKLog::Info("Firebase remote notification platform authorized.");
}

void FirebaseRemoteNotificationPlatform::OnUnauthorized() {
  // May be called when nothing was attached, for example after a refusal at the first request.
  // Detaching clears the flag, so a later authorisation attaches the handlers again.
  if (_handlersAttached) DetachHandlers();
  SDKLog::Info("Firebase remote notification platform unauthorized.");
}

void FirebaseRemoteNotificationPlatform::AttachHandlers() {
  // Without a client the flag stays false, so neither OnUnauthorized nor the destructor tries to
  // detach.
  if (!_messaging) return;
  // Both subscriptions are made with this object as owner, the key by which DetachHandlers removes
  // them.
  _messaging->MessageReceived.Subscribe(this, &FirebaseRemoteNotificationPlatform::OnMessageReceived);
  _messaging->TokenReceived.Subscribe(this, &FirebaseRemoteNotificationPlatform::OnTokenReceived);
  _handlersAttached = true;
}

void FirebaseRemoteNotificationPlatform::DetachHandlers() {
  if (_messaging) {
    _messaging->MessageReceived.UnsubscribeOwner(this);
    _messaging->TokenReceived.UnsubscribeOwner(this);
  }
  _handlersAttached = false;
}

void FirebaseRemoteNotificationPlatform::OnTokenReceived(const std::string&) {
  SDKLog::Info("Firebase, received a registration token.");
}

void FirebaseRemoteNotificationPlatform::OnMessageReceived(const FirebaseMessage& message) {
  // Data-only messages carry no notification and leave no log line.
  if (!message.notification) return;
  SDKLog::Info("Firebase remote notification received.\n" + MessageText(message));
}

// Title and Body lines are always present, the others depend on the message. A title "Hi", an
// empty body and the sender "news" give "Notification", "Title: ***", "Body: " and "From: news",
// one per line. The sender, channel id and data keys are written as they came.
std::string FirebaseRemoteNotificationPlatform::MessageText(const FirebaseMessage& message) {
  if (!message.notification) return {};
  const services::firebase::FirebaseNotification& notification = *message.notification;
  std::string text = "Notification\n";
  text.append("Title: ").append(Masked(notification.title)).append("\n");
  text.append("Body: ").append(Masked(notification.body)).append("\n");
  if (notification.android)
    text.append("Android channel_id: ").append(notification.android->channelId).append("\n");
  if (!message.from.empty()) text.append("From: ").append(message.from).append("\n");
  // Tests for presence, not content: a link that is present but empty still gets its line, with
  // nothing after the colon.
  if (message.link) text.append("Link: ").append(Masked(*message.link)).append("\n");
  if (!message.data.empty()) {
    text.append("Data:\n");
    for (const auto& [key, value] : message.data)
      text.append("   ").append(key).append(" : ").append(Masked(value));
  }
  return text;
}

void FirebaseRemoteNotificationPlatform::SubscribeNotificationChannels(
    const std::vector<GameNotificationChannel>& channels) {
  if (!_messaging) return;
  for (const GameNotificationChannel& channel : channels) {
    // The operation name is built now and owned by the callback, since the channel may be gone
    // when the answer comes; the id "daily" is logged as "SubscribeAsync_daily". LogTaskCompletion
    // is static, so the callback does not touch the adapter and needs no _alive test.
    _messaging->Subscribe(channel.Id, [operation = "SubscribeAsync_" + channel.Id](const TaskResult& task) {
      LogTaskCompletion(task, operation);
    });
  }
}

void FirebaseRemoteNotificationPlatform::UnsubscribeNotificationChannels(
    const std::vector<std::string>& channelIds) {
  if (!_messaging) return;
  for (const std::string& id : channelIds) {
    _messaging->Unsubscribe(id, [operation = "UnsubscribeAsync_" + id](const TaskResult& task) {
      LogTaskCompletion(task, operation);
    });
  }
}

bool FirebaseRemoteNotificationPlatform::LogTaskCompletion(const TaskResult& task,
                                                           const std::string& operation) {
  constexpr std::string_view tag = "LogTaskCompletion";
  // Cancelled and faulted are tested first, so the "completed" line is kept for a task that is
  // neither. A task in none of the three states logs nothing and gives false.
  if (task.IsCancelled()) {
    SDKLog::Info(operation + " canceled.", tag);
    return false;
  }
  if (task.IsFaulted()) {
    SDKLog::Error(operation + " encounted an error.", tag);
    std::vector<const TaskError*> errors;
    // A faulted task with an empty error list leaves just the line above.
    Flatten(task.errors, errors);
    for (const TaskError* error : errors) {
      // Only the client's own errors carry a code worth naming.
      SDKLog::Error(error->errorCode ? "Error." + ErrorCodeName(*error->errorCode) + ": " + error->message
                                     : error->message,
                    tag);
    }
    return false;
  }
  if (task.IsCompleted()) {
    SDKLog::Info(operation + " completed", tag);
    return true;
  }
  return false;
}

// The argument list has to match the constructor, including the bool for isEnabled that the remote
// configuration adapter does not take.
void RegisterFirebaseRemoteNotificationPlatform() {
  MarketingPlatforms().RegisterClass<FirebaseRemoteNotificationPlatform, RemoteNotificationPlatformBase>(
      FirebaseRemoteNotificationPlatform::kTypeName,
      utilities::ConstructorArgs<engine::Component&, marketing::Settings&, bool>{});
}

}  // namespace vowline::marketing
