#pragma once
// The sandbox's Cloud Messaging client: it hands out the configured registration token once token
// registration is switched on, delivers the configured push messages at their moments, and completes
// topic subscriptions, failing those configured to fail. A token or message that arrives while no one
// listens is held for the first listener.
//
// Settings, section "firebaseMessaging" (defaults in brackets):
//   delay [0.25]              seconds until a topic subscription or unsubscription completes
//   token ["sandbox-registration-token"], tokenDelay [0.25]   the token, and its delay after
//                             registration is switched on
//   topicFailures [{}]        topic -> MessagingError name: subscribing to it fails with that code
//   messages [[]]             push messages, each an object:
//     delay [0]               seconds after the sandbox starts
//     from, link, data {key: text}, notification {title, body, channelId}   (no notification:
//                             a data-only message)

#include <string>
#include <string_view>
#include <vector>

#include "platform/services/firebase/firebase_messaging.h"
#include "platform/services/sandbox/sandbox_runtime.h"

namespace vowline::services::firebase {

class SandboxMessaging final : public FirebaseMessaging, public sandbox::SandboxClient {
 public:
  static constexpr std::string_view kService = "firebaseMessaging";

  SandboxMessaging(sandbox::SandboxRuntime& runtime, sandbox::SandboxSection settings);

  void SetTokenRegistrationOnInitEnabled(bool enabled) override;
  void Subscribe(std::string_view topic, std::function<void(const TaskResult&)> onComplete) override;
  void Unsubscribe(std::string_view topic, std::function<void(const TaskResult&)> onComplete) override;

 private:
  void ReadMessages(const sandbox::SandboxSection& settings);
  void CompleteTopic(std::string_view op, std::string_view topic, bool subscribing,
                     std::function<void(const TaskResult&)> onComplete);
  void DeliverToken();
  void DeliverMessage(std::size_t index);

  double _delay;
  std::string _token;
  double _tokenDelay;
  std::map<std::string, MessagingError, std::less<>> _topicFailures;
  std::vector<FirebaseMessage> _messages;
  bool _tokenAsked = false;
};

}  // namespace vowline::services::firebase
