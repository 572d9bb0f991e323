/*
 * Plays the push service from settings: the constructor turns the configured messages into
 * FirebaseMessage objects and queues one delivery for each, so pushes arrive without a call from
 * the game. Switching token registration on queues the token, once. Both kinds of delivery end in
 * an event, TokenReceived or MessageReceived, and put themselves back in the queue while that
 * event has no subscriber. Subscribe and Unsubscribe share CompleteTopic, which settles the
 * outcome from _topicFailures at the call and reports it after the delay.
 */
#include "platform/services/firebase/sandbox_messaging.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

#include "platform/engine/field_codec.h"

namespace vowline::services::firebase {
namespace {

using sandbox::SandboxJson;

SandboxJson MessageJson(const FirebaseMessage& message) {
  SandboxJson json{{"from", message.from}};
  if (message.link) json["link"] = *message.link;
  if (!message.data.empty()) json["data"] = message.data;
  if (message.notification) {
    json["notification"] = {{"title", message.notification->title}, {"body", message.notification->body}};
    if (message.notification->android)
      json["notification"]["channelId"] = message.notification->android->channelId;
  }
  return json;
}

// A text member of a message's settings; anything else is refused with a warning.
std::string Text(const sandbox::SandboxSection& settings, const std::string& path, const SandboxJson& object,
                 std::string_view key) {
  // A missing key and a value of the wrong type both give an empty text, but only the second
  // warns.
  const auto it = object.find(key);
  if (it == object.end()) return {};
  if (it->is_string()) return it->get<std::string>();
  settings.Warn(path + "." + std::string(key), "must be a text; ignored");
  return {};
}

}  // namespace

SandboxMessaging::SandboxMessaging(sandbox::SandboxRuntime& runtime, sandbox::SandboxSection settings)
    : SandboxClient(runtime, kService),
      _delay(settings.Seconds("delay", sandbox::kDefaultDelay)),
      _token(settings.String("token", "sandbox-registration-token")),
      _tokenDelay(settings.Seconds("tokenDelay", sandbox::kDefaultDelay)) {
  if (const SandboxJson* failures = settings.Raw("topicFailures")) {
    for (const auto& [topic, code] : failures->items()) {
      // A code that isn't a string skips the name lookup, so it shares the nullopt path and the
      // warning with an unknown name; the other topics are still read.
      const auto parsed =
          code.is_string() ? engine::EnumFromName<MessagingError>(code.get<std::string>()) : std::nullopt;
      if (parsed) {
        _topicFailures[topic] = *parsed;
      } else {
        settings.Warn("topicFailures." + topic, "must name a MessagingError; ignored");
      }
    }
  }
  ReadMessages(settings);
}

void SandboxMessaging::ReadMessages(const sandbox::SandboxSection& settings) {
  const SandboxJson* list = settings.Raw("messages");
  if (!list) return;
  if (!list->is_array()) {
    settings.Warn("messages", "must be a list of messages; using none");
    return;
  }
  constexpr std::string_view kKeys[] = {"delay", "from", "link", "data", "notification"};
  for (std::size_t i = 0; i < list->size(); ++i) {
    const SandboxJson& entry = (*list)[i];
    const std::string path = "messages[" + std::to_string(i) + "]";
    if (!entry.is_object()) {
      settings.Warn(path, "must be an object; ignored");
      continue;
    }
    for (const auto& [key, value] : entry.items()) {
      if (std::find(std::begin(kKeys), std::end(kKeys), key) == std::end(kKeys)) {
        settings.Warn(path + "." + key, "unknown setting, ignored");
      }
    }
    FirebaseMessage message;
    message.from = Text(settings, path, entry, "from");
    // Text gives the same result for a missing member as for an empty one, so the key is tested
    // first and link stays unset when the message has none.
    if (entry.contains("link")) message.link = Text(settings, path, entry, "link");
    if (const auto data = entry.find("data"); data != entry.end()) {
      if (data->is_object()) {
        for (const auto& [key, value] : data->items()) {
          // Values that aren't texts are kept as their JSON text: 5 becomes "5" and true becomes
          // "true".
          message.data[key] = value.is_string() ? value.get<std::string>() : value.dump();
        }
      } else {
        settings.Warn(path + ".data", "must be an object of texts by key; ignored");
      }
    }
    if (const auto n = entry.find("notification"); n != entry.end()) {
      if (n->is_object()) {
        const std::string at = path + ".notification";
        FirebaseNotification notification;
        notification.title = Text(settings, at, *n, "title");
        notification.body = Text(settings, at, *n, "body");
        if (n->contains("channelId"))
          notification.android = AndroidNotificationParams{Text(settings, at, *n, "channelId")};
        message.notification = std::move(notification);
      } else {
        settings.Warn(path + ".notification", "must be an object; the message is data-only");
      }
    }
    double delay = 0.0;
    if (const auto d = entry.find("delay"); d != entry.end()) {
      // The type is tested before the value is read. A refused delay, such as -1, costs only the
      // delay: the message is still queued, with 0.
      if (d->is_number() && d->get<double>() >= 0.0) {
        delay = d->get<double>();
      } else {
        settings.Warn(path + ".delay", "must be a number of seconds, zero or more; using 0");
      }
    }
    _messages.push_back(std::move(message));
    // The task keeps an index because later push_back calls may move the vector's elements.
    // Skipped entries take no slot: if messages[1] is not an object, messages[2] is stored at
    // index 1.
    Later(delay, [this, index = _messages.size() - 1] { DeliverMessage(index); });
  }
}

void SandboxMessaging::SetTokenRegistrationOnInitEnabled(bool enabled) {
  Record("SetTokenRegistrationOnInitEnabled", SandboxJson{{"enabled", enabled}});
  // The flag lets only the first enabling call queue the token; a second one is just recorded.
  if (!enabled || _tokenAsked) return;
  _tokenAsked = true;
  Later(_tokenDelay, [this] { DeliverToken(); });
}

void SandboxMessaging::DeliverToken() {
  if (TokenReceived.SubscriberCount() == 0) {
    Later(0.0, [this] { DeliverToken(); });  // held for the first listener
    return;
  }
  RecordResult("TokenReceived", {}, SandboxJson{{"token", _token}});
  TokenReceived.Raise(_token);
}

// Waits for a subscriber the way DeliverToken does, so the result line is written when the message
// is handed over and not when it fell due.
void SandboxMessaging::DeliverMessage(std::size_t index) {
  if (MessageReceived.SubscriberCount() == 0) {
    Later(0.0, [this, index] { DeliverMessage(index); });
    return;
  }
  RecordResult("MessageReceived", {}, MessageJson(_messages[index]));
  MessageReceived.Raise(_messages[index]);
}

void SandboxMessaging::Subscribe(std::string_view topic, std::function<void(const TaskResult&)> onComplete) {
  CompleteTopic("Subscribe", topic, true, std::move(onComplete));
}

void SandboxMessaging::Unsubscribe(std::string_view topic,
                                   std::function<void(const TaskResult&)> onComplete) {
  CompleteTopic("Unsubscribe", topic, false, std::move(onComplete));
}

// The delayed task captures op as a view, so its text must outlive the call; the callers pass
// string literals. The topic is copied into args.
void SandboxMessaging::CompleteTopic(std::string_view op, std::string_view topic, bool subscribing,
                                     std::function<void(const TaskResult&)> onComplete) {
  SandboxJson args{{"topic", topic}};
  Record(op, args);
  TaskResult result;
  // Only subscribing can fail: unsubscribing from a topic listed in _topicFailures still succeeds.
  if (const auto failure = _topicFailures.find(topic); subscribing && failure != _topicFailures.end()) {
    const std::string message = "Subscribing to the topic " + std::string(topic) + " failed.";
    result.status = TaskStatus::Faulted;
    result.errors.push_back(TaskError{"One or more errors occurred.",
                                      std::nullopt,
                                      {TaskError{message, static_cast<int>(failure->second), {}}}});
  }
  Later(_delay,
        [this, op, args = std::move(args), result = std::move(result), onComplete = std::move(onComplete)] {
          SandboxJson outcome{{"status", engine::EnumName(result.status)}};
          if (result.IsFaulted()) {
            // Relies on the shape built above, where a faulted result has one outer error without
            // a code, holding one inner error with the message and the code; change both places
            // together.
            const TaskError& error = result.errors.front().inner.front();
            outcome["code"] = engine::EnumName(static_cast<MessagingError>(*error.errorCode));
            outcome["error"] = error.message;
          }
          RecordResult(op, args, std::move(outcome));
          if (onComplete) onComplete(result);
        });
}

}  // namespace vowline::services::firebase
