#include "platform/services/appsflyer/sandbox_appsflyer_client.h"

#include <utility>
#include <vector>

#include "platform/engine/world.h"

namespace vowline::services::appsflyer {
namespace {

using sandbox::SandboxJson;

// A JSON object of the settings as the callback text, or `fallback` when it is absent.
std::string ObjectText(const sandbox::SandboxSection& settings, std::string_view key, std::string fallback) {
  const SandboxJson* value = settings.Raw(key);
  if (!value) return fallback;
  if (value->is_object()) return value->dump();
  settings.Warn(key, "must be an object; using the default");
  return fallback;
}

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
  const char* refusal = !_initialized     ? "InitSDK was not called"
                        : _devKey.empty() ? "no dev key set"
                        : _appId.empty()  ? "no app id set"
                                          : nullptr;
  if (refusal) {
    Later(_delay, [this, refusal] { RecordResult("StartSDK", {}, SandboxJson{{"error", refusal}}); });
    return;
  }
  if (_started) return;
  _started = true;
  if (!_ready) return;
  Later(_delay, [this] {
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
  Record("SendEvent", SandboxJson{{"eventName", eventName}, {"eventValues", std::move(values)}});
}

std::string SandboxAppsflyerClient::GetAppsFlyerId() {
  RecordResult("GetAppsFlyerId", {}, SandboxJson{{"appsflyerId", _appsflyerId}});
  return _appsflyerId;
}

void SandboxAppsflyerClient::GetConversionData(std::string_view objectName) {
  SandboxJson args{{"objectName", objectName}};
  Record("GetConversionData", args);
  Later(_delay, [this, name = std::string(objectName), args = std::move(args)] {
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
  if (!receiver) RecordResult(op, args, SandboxJson{{"error", "no receiver object to deliver to"}});
  return receiver;
}

void SandboxAppsflyerClient::DeliverConversionData(engine::Object* object, std::string_view op,
                                                   const SandboxJson& args) {
  AppsflyerCallbackReceiver* receiver = ReceiverOn(object, op, args);
  if (!receiver) return;
  if (!_conversionError.empty()) {
    RecordResult(op, args, SandboxJson{{"event", "onConversionDataFail"}, {"error", _conversionError}});
    receiver->onConversionDataFail(_conversionError);
    return;
  }
  RecordResult(op, args,
               SandboxJson{{"event", "onConversionDataSuccess"},
                           {"conversionData", SandboxJson::parse(_conversionData)}});
  receiver->onConversionDataSuccess(_conversionData);
}

void SandboxAppsflyerClient::DeliverAppOpenAttribution() {
  // The conversion callback may have destroyed the receiver; look again.
  AppsflyerCallbackReceiver* receiver = ReceiverOn(_receiver.Get(), "StartSDK", {});
  if (!receiver) return;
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
  for (engine::Object* root : roots) {
    if (engine::Object* found = FindIn(*root, name)) return found;
  }
  return nullptr;
}

}  // namespace vowline::services::appsflyer
