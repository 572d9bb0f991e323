#pragma once
// The sandbox's Firebase Analytics client: it records every call in the event log and sends nothing.
// It has no settings.
//
// An event or user property the service would refuse (see EventViolations, UserPropertyViolations)
// is recorded all the same, and each of its faults adds one warning line and one result line
// {"refused": fault} to the call.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/firebase/firebase_analytics.h"
#include "platform/services/sandbox/sandbox_runtime.h"

namespace vowline::services::firebase {

class SandboxFirebaseAnalytics final : public FirebaseAnalytics, public sandbox::SandboxClient {
 public:
  static constexpr std::string_view kService = "firebaseAnalytics";

  // What the service accepts. Event and parameter names: letters, digits and underscores, beginning
  // with a letter, at most this long, and none of the reserved prefixes; ...
  static constexpr std::size_t kMaxEventNameLength = 40;
  static constexpr std::size_t kMaxParameterNameLength = 40;
  static constexpr std::string_view kReservedPrefixes[] = {"firebase_", "google_", "ga_"};
  // ... at most this many parameters an event, and text values of at most this many characters.
  static constexpr std::size_t kMaxEventParameters = 25;
  static constexpr std::size_t kMaxParameterValueLength = 100;
  // User properties: names as event names but at most this long, values at most this long.
  static constexpr std::size_t kMaxUserPropertyNameLength = 24;
  static constexpr std::size_t kMaxUserPropertyValueLength = 36;

  // Every fault the service would refuse the call for, one text each; none (and no allocation) for a
  // good one.
  static std::vector<std::string> EventViolations(std::string_view name,
                                                  std::span<const FirebaseParameter> parameters);
  static std::vector<std::string> UserPropertyViolations(std::string_view name, std::string_view value);

  explicit SandboxFirebaseAnalytics(sandbox::SandboxRuntime& runtime) : SandboxClient(runtime, kService) {}

  void SetAnalyticsCollectionEnabled(bool enabled) override;
  void SetUserProperty(std::string_view name, std::string_view value) override;
  void LogEvent(std::string_view name) override;
  void LogEvent(std::string_view name, std::span<const FirebaseParameter> parameters) override;

 private:
  void Refuse(std::string_view op, std::string_view what, const sandbox::SandboxJson& args,
              const std::vector<std::string>& faults);
};

}  // namespace vowline::services::firebase
