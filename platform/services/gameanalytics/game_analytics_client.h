#pragma once
// The GameAnalytics client: a component on a scene object of the game, a settings object read at
// initialisation (platforms and their build texts), event submission switched with the user's
// permission, and design, progression and ad events.

#include <string>
#include <string_view>
#include <vector>

#include <boost/describe/enum.hpp>

namespace vowline::engine {
class Object;
}

namespace vowline::services::gameanalytics {

enum class ProgressionStatus { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };
BOOST_DESCRIBE_ENUM(ProgressionStatus, Undefined, Start, Complete, Fail)
enum class AdAction {
  Undefined = 0,
  Clicked = 1,
  Show = 2,
  FailedShow = 3,
  RewardReceived = 4,
  Request = 5,
  Loaded = 6
};
BOOST_DESCRIBE_ENUM(AdAction, Undefined, Clicked, Show, FailedShow, RewardReceived, Request, Loaded)
enum class AdType { RewardedVideo = 2, Interstitial = 4, Banner = 6 };
BOOST_DESCRIBE_ENUM(AdType, RewardedVideo, Interstitial, Banner)
enum class AdError { Unknown = 1, Offline = 2, NoFill = 3, InternalError = 4 };
BOOST_DESCRIBE_ENUM(AdError, Unknown, Offline, NoFill, InternalError)

enum class Platform { Android, IPhone };
BOOST_DESCRIBE_ENUM(Platform, Android, IPhone)

// The client's settings object. `builds[i]` is the build text of `platforms[i]`; with
// `useApplicationBuildNumber` the client reports the application's own build number instead.
struct GameAnalyticsSettings {
  std::vector<Platform> platforms;
  std::vector<std::string> builds;
  bool useApplicationBuildNumber = false;
};

class GameAnalyticsClient {
 public:
  virtual ~GameAnalyticsClient() = default;

  // Adds the client's component to `host`; Initialize needs it.
  virtual void AddClientComponent(engine::Object& host) = 0;
  virtual void SetEnabledEventSubmission(bool enabled) = 0;
  // Read by Initialize; change it before.
  virtual GameAnalyticsSettings& Settings() = 0;
  virtual void Initialize() = 0;

  virtual void NewDesignEvent(std::string_view eventId) = 0;
  virtual void NewProgressionEvent(ProgressionStatus status, std::string_view progression) = 0;
  virtual void NewAdEvent(AdAction action, AdType adType, std::string_view adSdkName,
                          std::string_view adPlacement) = 0;
  virtual void NewAdEvent(AdAction action, AdType adType, std::string_view adSdkName,
                          std::string_view adPlacement, AdError noAdReason) = 0;
};

}  // namespace vowline::services::gameanalytics
