#pragma once
// What the game asks of each marketing manager. The bootstrap's managers implement these; the game
// reaches them only through MarketingSDK's accessors, which read null until a bootstrap owns them,
// so every caller tests for the manager before it calls.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <boost/describe/enum.hpp>

namespace vowline::marketing {

enum class LevelStatus : std::int32_t { Fail = 0, Success = 1, Start = 2, Skip = 3 };
BOOST_DESCRIBE_ENUM(LevelStatus, Fail, Success, Start, Skip)

// One named value of an analytics event; enumerations travel as their names.
using AnalyticsValue = std::variant<std::int64_t, double, std::string>;
struct AnalyticsParameter {
  std::string name;
  AnalyticsValue value;
};
using AnalyticsParameters = std::vector<AnalyticsParameter>;

class AdManagerApi {
 public:
  virtual ~AdManagerApi() = default;
  // Allowed before the ad service is ready: the banner appears once one has loaded.
  virtual void ShowBanner() = 0;
  // `completeCallback` may be empty; when set it runs once, whether or not an ad was shown.
  virtual void ShowInterstitial(std::function<void()> completeCallback) = 0;
};

class AnalyticsManagerApi {
 public:
  virtual ~AnalyticsManagerApi() = default;
  // `time` in seconds; an absent time reaches the services as 0. `parameters` null means none, which
  // some services treat differently from an empty list.
  virtual void LogLevelEvent(int levelProgressIndex, const std::string& levelID, LevelStatus status,
                             std::optional<float> time, const AnalyticsParameters* parameters) = 0;
};

// The reflection-registry attribute that marks a class of static fields as remote values: each
// field's name is its remote key and its value before any fetch the default.
inline constexpr std::string_view kRemoteConfigDefinitionClass = "RemoteConfigDefinitionClass";

class RemoteConfigManagerApi {
 public:
  virtual ~RemoteConfigManagerApi() = default;
  // True once the first fetch attempt has ended, whatever its outcome.
  virtual bool IsRemoteFetched() const = 0;
  virtual bool IsLoadingCompleted() const = 0;
  // Freezes the remote values for the rest of the session.
  virtual void SetLoadingCompleted() = 0;
};

// The remaining managers offer the game nothing it calls yet; their accessors exist so that code
// written against the bootstrap compiles before they do.
class AppTrackingManagerApi {
 public:
  virtual ~AppTrackingManagerApi() = default;
};

class DataCollectionManagerApi {
 public:
  virtual ~DataCollectionManagerApi() = default;
  virtual void OpenTermsOfUsePage() = 0;
  virtual void OpenPrivacyPolicyPage() = 0;
  // The GDPR is known to apply to the user.
  virtual bool GDPRApplies() const = 0;
  // Opens the GDPR consent panel again, so the user can change the answer.
  virtual void ShowGDPRConsentPanel() = 0;
};

class NotificationManagerApi {
 public:
  virtual ~NotificationManagerApi() = default;
};

class AbTestControllerApi {
 public:
  virtual ~AbTestControllerApi() = default;
};

class NativeControllerApi {
 public:
  virtual ~NativeControllerApi() = default;
};

}  // namespace vowline::marketing
