#pragma once
// The Facebook app-events client: initialisation with a completion callback, the two data switches,
// app activation, and app events with an optional parameter dictionary.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace vowline::services::facebook {

using FacebookValue = std::variant<std::int64_t, double, std::string>;
// Parameter names are distinct: a dictionary.
using FacebookParameters = std::map<std::string, FacebookValue, std::less<>>;

class FacebookClient {
 public:
  virtual ~FacebookClient() = default;

  virtual bool IsInitialized() = 0;
  // `onInitComplete` runs once initialisation has ended, on the main thread; the client may still be
  // uninitialised then (IsInitialized tells).
  virtual void Init(std::function<void()> onInitComplete) = 0;
  virtual void SetAutoLogAppEventsEnabled(bool enabled) = 0;
  virtual void SetAdvertiserIdCollectionEnabled(bool enabled) = 0;
  virtual void ActivateApp() = 0;
  // `parameters` null: an event without parameters.
  virtual void LogAppEvent(std::string_view name, std::optional<float> valueToSum,
                           const FacebookParameters* parameters) = 0;
};

}  // namespace vowline::services::facebook
