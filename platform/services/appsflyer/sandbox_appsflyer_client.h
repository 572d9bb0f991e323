#pragma once
// The sandbox's AppsFlyer client: once started with both keys it delivers the configured conversion
// data (or its failure), and the configured app-open attribution, to the receiver object; it answers
// GetConversionData by delivering the conversion data again to the named object; it records events.
// The dev key, the client's id of the installation and the conversion and attribution data never
// reach the event log in the clear.
//
// An event the service would refuse (see EventViolations) is recorded all the same, and each of its
// faults adds one warning line and one result line {"refused": fault} to the SendEvent call.
//
// Settings, section "appsflyer" (defaults in brackets):
//   delay [0.25]                  seconds from a start or a request to the delivery
//   ready [true]                  false: no conversion data ever arrives
//   appsflyerId ["sandbox-appsflyer-id"]
//   conversionData [{"af_status": "Organic", "is_first_launch": true}]   the install's attribution
//   conversionError [""]          not empty: conversion data fails with this text instead
//   appOpenAttribution [none]     an object: delivered once after the start
//   appOpenAttributionError [""]  not empty: app-open attribution fails with this text instead

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/handle.h"
#include "platform/engine/object.h"
#include "platform/services/appsflyer/appsflyer_client.h"
#include "platform/services/sandbox/sandbox_runtime.h"

namespace vowline::services::appsflyer {

class SandboxAppsflyerClient final : public AppsflyerClient, public sandbox::SandboxClient {
 public:
  static constexpr std::string_view kService = "appsflyer";
  // What the service accepts of a custom event: a name (and parameter names) of letters, digits and
  // underscores that begins with a letter and is at most this long, ...
  static constexpr std::size_t kMaxEventNameLength = 45;
  // ... at most this many parameters, ...
  static constexpr std::size_t kMaxEventParameters = 100;
  // ... and parameter values of at most this many bytes.
  static constexpr std::size_t kMaxEventValueLength = 1000;

  // Every fault of the event the service would refuse it for, one text each; none for a good event.
  static std::vector<std::string> EventViolations(std::string_view eventName,
                                                  const AppsflyerEventValues& eventValues);

  SandboxAppsflyerClient(sandbox::SandboxRuntime& runtime, sandbox::SandboxSection settings);

  void InitSDK(std::string_view devKey, std::string_view appId, engine::Object* callbackObject) override;
  void SetIsDebug(bool isDebug) override;
  void StartSDK() override;
  void AnonymizeUser(bool anonymize) override;
  void SetCustomerUserId(std::string_view userId) override;
  void SendEvent(std::string_view eventName, const AppsflyerEventValues& eventValues) override;
  std::string GetAppsFlyerId() override;
  void GetConversionData(std::string_view objectName) override;

 private:
  // The receiver component on `object`, or null (logged as the result of `op`).
  AppsflyerCallbackReceiver* ReceiverOn(engine::Object* object, std::string_view op,
                                        const sandbox::SandboxJson& args);
  void DeliverConversionData(engine::Object* object, std::string_view op, const sandbox::SandboxJson& args);
  void DeliverAppOpenAttribution();
  engine::Object* FindObject(std::string_view name) const;

  double _delay;
  bool _ready;
  std::string _appsflyerId;
  std::string _conversionData;
  std::string _conversionError;
  std::string _appOpenAttribution;  // empty: none configured
  std::string _appOpenAttributionError;

  std::string _devKey;
  std::string _appId;
  engine::Ref<engine::Object> _receiver;
  bool _initialized = false;
  bool _started = false;
};

}  // namespace vowline::services::appsflyer
