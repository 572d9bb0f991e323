/*
 * Answers the attribution calls from settings alone, logging them and delivering results through
 * Later after the configured delay. InitSDK only stores the keys and the receiver; StartSDK judges
 * them, and an accepted start sets _started, which GetConversionData needs for its answer. Both
 * routes end in DeliverConversionData, which finds the receiver component, logs the outcome and
 * then calls the component. SendEvent stands apart: it needs no start and only checks and logs the
 * event.
 */
#include "platform/services/appsflyer/sandbox_appsflyer_client.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace vowline::services::appsflyer {
namespace {

using sandbox::SandboxJson;

// A JSON object of the settings as the callback text, or `fallback` when it is absent.
std::string ObjectText(const sandbox::SandboxSection& settings, std::string_view key, std::string fallback) {
  const SandboxJson* value = settings.Raw(key);
  if (!value) return fallback;
  // Only a dumped object or the caller's fallback is ever stored, so the SandboxJson::parse calls
  // made on delivery get well-formed text.
  if (value->is_object()) return value->dump();
  settings.Warn(key, "must be an object; using the default");
  return fallback;
}

// Depth first, a parent before its children, so the first match in that order wins among
// duplicates. An object pending destruction is passed over, but its children are still searched.
engine::Object* FindIn(engine::Object& object, std::string_view name) {
  if (object.Name() == name && !object.IsDestroyPending()) return &object;
  for (engine::Transform* child : object.GetTransform().Children()) {
    if (engine::Object* found = FindIn(child->GetObject(), name)) return found;
  }
  return nullptr;
}

}  // namespace

SandboxAppsflyerClient::SandboxAppsflyerClient(sandbox::SandboxRuntime& runtime,
                                               sandbox::SandboxSection settings)
    : SandboxClient(runtime, kService),
      _delay(settings.Seconds("delay", sandbox::kDefaultDelay)),
      _ready(settings.Bool("ready", true)),
      _appsflyerId(settings.String("appsflyerId", "sandbox-appsflyer-id")),
      _conversionData(
          ObjectText(settings, "conversionData", R"({"af_status":"Organic","is_first_launch":true})")),
      _conversionError(settings.String("conversionError", "")),
      _appOpenAttribution(ObjectText(settings, "appOpenAttribution", "")),
      _appOpenAttributionError(settings.String("appOpenAttributionError", "")) {}

void SandboxAppsflyerClient::InitSDK(std::string_view devKey, std::string_view appId,
                                     engine::Object* callbackObject) {
  Record("InitSDK", SandboxJson{{"devKey", devKey},
                                {"appId", appId},
                                {"callbackObject", callbackObject ? callbackObject->Name() : std::string()}});
  // Nothing is checked here: empty keys or a null receiver are stored as given. StartSDK refuses
  // empty keys, while a missing receiver only shows as an error result on delivery. A second call
  // replaces all three values.
  _devKey = devKey;
  _appId = appId;
  _receiver = callbackObject;
  _initialized = true;
}

void SandboxAppsflyerClient::SetIsDebug(bool isDebug) {
  Record("SetIsDebug", SandboxJson{{"isDebug", isDebug}});
}

void SandboxAppsflyerClient::StartSDK() {
  Record("StartSDK");
  // The first missing requirement is the one reported. These are string literals, so the delayed
  // lambda can hold the bare pointer after this call returns.
  const char* refusal = !_initialized     ? "InitSDK was not called"
                        : _devKey.empty() ? "no dev key set"
                        : _appId.empty()  ? "no app id set"
                                          : nullptr;
  // A refused start leaves _started false, so the game can call InitSDK with good keys and start
  // again.
  if (refusal) {
    Later(_delay, [this, refusal] { RecordResult("StartSDK", {}, SandboxJson{{"error", refusal}}); });
    return;
  }
  if (_started) return;
  // Set before the _ready test, so repeated starts deliver nothing more, even when no data will
  // ever arrive.
  _started = true;
  if (!_ready) return;
  Later(_delay, [this] {
    // The receiver is resolved when the delay ends, not at the start, so an InitSDK made in
    // between redirects the delivery.
    DeliverConversionData(_receiver.Get(), "StartSDK", {});
    if (!_appOpenAttribution.empty() || !_appOpenAttributionError.empty()) DeliverAppOpenAttribution();
  });
}

void SandboxAppsflyerClient::AnonymizeUser(bool anonymize) {
  Record("AnonymizeUser", SandboxJson{{"anonymize", anonymize}});
}

void SandboxAppsflyerClient::SetCustomerUserId(std::string_view userId) {
  Record("SetCustomerUserId", SandboxJson{{"userId", userId}});
}

void SandboxAppsflyerClient::SendEvent(std::string_view eventName, const AppsflyerEventValues& eventValues) {
  SandboxJson values = SandboxJson::object();
  for (const auto& [key, value] : eventValues) values[key] = value;
  SandboxJson args{{"eventName", eventName}, {"eventValues", std::move(values)}};
  const std::vector<std::string> violations = EventViolations(eventName, eventValues);
  if (violations.empty()) {
    Record("SendEvent", std::move(args));
    return;
  }
  // Passed without a move, unlike above, because each violation below logs the same args again.
  Record("SendEvent", args);
  for (const std::string& violation : violations) {
    engine::Log::Warning("Sandbox: appsflyer would refuse the event '" + std::string(eventName) +
                         "': " + violation);
    RecordResult("SendEvent", args, SandboxJson{{"refused", violation}});
  }
}

std::vector<std::string> SandboxAppsflyerClient::EventViolations(std::string_view eventName,
                                                                 const AppsflyerEventValues& eventValues) {
  std::vector<std::string> violations;
  const auto checkName = [&violations](std::string_view what, std::string_view name) {
    if (name.empty()) {
      // Returning here gives an empty name a single fault and keeps front() below from reading an
      // empty view.
      violations.push_back(std::string(what) + " is empty");
      return;
    }
    // No return after this fault: a 46-byte name containing a hyphen reports both its length and
    // its characters.
    if (name.size() > kMaxEventNameLength) {
      violations.push_back(std::string(what) + " '" + std::string(name) + "' is longer than " +
                           std::to_string(kMaxEventNameLength) + " characters");
    }
    const bool lettersAndDigits = std::all_of(name.begin(), name.end(), [](char c) {
      // The cast matters because isalnum is undefined for negative values, which bytes of
      // non-ASCII text can be where char is signed.
      return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
    if (!lettersAndDigits || !std::isalpha(static_cast<unsigned char>(name.front()))) {
      violations.push_back(std::string(what) + " '" + std::string(name) +
                           "' is not a letter followed by letters, digits and underscores");
    }
  };
  checkName("the name", eventName);
  // The limit itself passes: 100 parameters add no fault, 101 add one, and every parameter is
  // still checked below.
  if (eventValues.size() > kMaxEventParameters) {
    violations.push_back("it has " + std::to_string(eventValues.size()) + " parameters, more than " +
                         std::to_string(kMaxEventParameters));
  }
  for (const auto& [key, value] : eventValues) {
    checkName("the parameter name", key);
    if (value.size() > kMaxEventValueLength) {
      violations.push_back("the value of '" + key + "' is longer than " +
                           std::to_string(kMaxEventValueLength) + " bytes");
    }
  }
  return violations;
}

std::string SandboxAppsflyerClient::GetAppsFlyerId() {
  // Answers at once, whether or not the client was initialised or started.
  RecordResult("GetAppsFlyerId", {}, SandboxJson{{"appsflyerId", _appsflyerId}});
  return _appsflyerId;
}

void SandboxAppsflyerClient::GetConversionData(std::string_view objectName) {
  SandboxJson args{{"objectName", objectName}};
  Record("GetConversionData", args);
  // The name is copied into the lambda because the caller's view may be gone when the delay ends.
  Later(_delay, [this, name = std::string(objectName), args = std::move(args)] {
    // Judged when the delay ends, not at the request. With a delay of 0.25, a request at 0 and an
    // accepted start at 0.1 deliver data at 0.25, before the start's own delivery at 0.35.
    if (!_started || !_ready) {
      RecordResult("GetConversionData", args, SandboxJson{{"error", "no conversion data yet"}});
      return;
    }
    DeliverConversionData(FindObject(name), "GetConversionData", args);
  });
}

AppsflyerCallbackReceiver* SandboxAppsflyerClient::ReceiverOn(engine::Object* object, std::string_view op,
                                                              const SandboxJson& args) {
  AppsflyerCallbackReceiver* receiver = object ? object->GetComponent<AppsflyerCallbackReceiver>() : nullptr;
  // A null object and an object lacking the component end alike: one error result, and a null
  // return on which the callers stop.
  if (!receiver) RecordResult(op, args, SandboxJson{{"error", "no receiver object to deliver to"}});
  return receiver;
}

void SandboxAppsflyerClient::DeliverConversionData(engine::Object* object, std::string_view op,
                                                   const SandboxJson& args) {
  AppsflyerCallbackReceiver* receiver = ReceiverOn(object, op, args);
  if (!receiver) return;
  // A configured error outranks the data, so exactly one of the two callbacks is called per
  // delivery.
  if (!_conversionError.empty()) {
    RecordResult(op, args, SandboxJson{{"event", "onConversionDataFail"}, {"error", _conversionError}});
    receiver->onConversionDataFail(_conversionError);
    return;
  }
  // Logged before the receiver is called, so this entry precedes anything the callback itself
  // causes to be logged.
  RecordResult(op, args,
               SandboxJson{{"event", "onConversionDataSuccess"},
                           {"conversionData", SandboxJson::parse(_conversionData)}});
  receiver->onConversionDataSuccess(_conversionData);
}

void SandboxAppsflyerClient::DeliverAppOpenAttribution() {
  // The conversion callback may have destroyed the receiver; look again.
  AppsflyerCallbackReceiver* receiver = ReceiverOn(_receiver.Get(), "StartSDK", {});
  if (!receiver) return;
  // Testing the error first also keeps the parse below from an empty text: StartSDK comes here
  // only when one of the two is set.
  if (!_appOpenAttributionError.empty()) {
    RecordResult("StartSDK", {},
                 SandboxJson{{"event", "onAppOpenAttributionFailure"}, {"error", _appOpenAttributionError}});
    receiver->onAppOpenAttributionFailure(_appOpenAttributionError);
    return;
  }
  RecordResult("StartSDK", {},
               SandboxJson{{"event", "onAppOpenAttribution"},
                           {"attributionData", SandboxJson::parse(_appOpenAttribution)}});
  receiver->onAppOpenAttribution(_appOpenAttribution);
}

engine::Object* SandboxAppsflyerClient::FindObject(std::string_view name) const {
  std::vector<engine::Object*> roots;
  Runtime().World().GetRootObjects(roots);
  // Roots are searched in the order the world lists them, each with its whole subtree before the
  // next. Null when nothing matches, which ReceiverOn then logs.
  for (engine::Object* root : roots) {
    if (engine::Object* found = FindIn(*root, name)) return found;
  }
  return nullptr;
}

}  // namespace vowline::services::appsflyer
