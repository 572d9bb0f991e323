#pragma once
// The sandbox's Firebase Analytics client: it records every call in the event log and sends nothing.
// It has no settings.

#include <string_view>

#include "platform/services/firebase/firebase_analytics.h"
#include "platform/services/sandbox/sandbox_runtime.h"

namespace vowline::services::firebase {

class SandboxFirebaseAnalytics final : public FirebaseAnalytics, public sandbox::SandboxClient {
 public:
  static constexpr std::string_view kService = "firebaseAnalytics";

  explicit SandboxFirebaseAnalytics(sandbox::SandboxRuntime& runtime) : SandboxClient(runtime, kService) {}

  void SetAnalyticsCollectionEnabled(bool enabled) override;
  void SetUserProperty(std::string_view name, std::string_view value) override;
  void LogEvent(std::string_view name) override;
  void LogEvent(std::string_view name, std::span<const FirebaseParameter> parameters) override;
};

}  // namespace vowline::services::firebase
