#pragma once
// The Firebase Analytics client: events with or without parameters, user properties, and the switch
// of analytics collection (which the remote configuration and messaging adapters also turn with the
// user's data-sharing permission).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace vowline::services::firebase {

struct FirebaseParameter {
  std::string name;
  std::variant<std::int64_t, double, std::string> value;
};

class FirebaseAnalytics {
 public:
  virtual ~FirebaseAnalytics() = default;
  virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
  virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
  virtual void LogEvent(std::string_view name) = 0;
  virtual void LogEvent(std::string_view name, std::span<const FirebaseParameter> parameters) = 0;
};

}  // namespace vowline::services::firebase
