#pragma once
// The Firebase Cloud Messaging client: push messages and the device's registration token arrive
// through two events, topic subscriptions complete on the main thread (firebase_task.h). The client
// holds a message or token that arrives while nobody listens and hands it to the first listener.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <boost/describe/enum.hpp>

#include "platform/engine/event.h"
#include "platform/services/firebase/firebase_task.h"

namespace vowline::services::firebase {

// The messaging client's error codes, carried as TaskError::errorCode.
enum class MessagingError {
  None = 0,
  Unknown = 1,
  InvalidArgument = 2,
  NoAccess = 3,
  Timeout = 4,
  NetworkFailure = 5,
  InvalidTopicName = 6,
  TopicsLimitExceeded = 7,
};
BOOST_DESCRIBE_ENUM(MessagingError, None, Unknown, InvalidArgument, NoAccess, Timeout, NetworkFailure,
                    InvalidTopicName, TopicsLimitExceeded)

struct AndroidNotificationParams {
  std::string channelId;
};

// The part of a message the device shows; a data-only message has none.
struct FirebaseNotification {
  std::string title;
  std::string body;
  std::optional<AndroidNotificationParams> android;
};

struct FirebaseMessage {
  std::string from;  // the sender; empty when unknown
  std::optional<std::string> link;
  std::map<std::string, std::string> data;
  std::optional<FirebaseNotification> notification;
};

class FirebaseMessaging {
 public:
  virtual ~FirebaseMessaging() = default;

  // Whether the client registers for a token when it starts.
  virtual void SetTokenRegistrationOnInitEnabled(bool enabled) = 0;
  virtual void Subscribe(std::string_view topic, std::function<void(const TaskResult&)> onComplete) = 0;
  virtual void Unsubscribe(std::string_view topic, std::function<void(const TaskResult&)> onComplete) = 0;

  engine::Event<const FirebaseMessage&> MessageReceived;
  engine::Event<const std::string&> TokenReceived;
};

}  // namespace vowline::services::firebase
