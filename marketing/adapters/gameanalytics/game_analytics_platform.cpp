/*
 * Translates the marketing layer's analytics calls into GameAnalytics design, progression and ad
 * events. Initialize checks the keys and the client, sets consent and build version, starts the
 * client and reports readiness one frame later. Design events carry their parameters inside a
 * colon-separated ID, which LogGenericEventWithParams builds; level events reuse that path for
 * their details. Ad callbacks mostly pass through Ad, while failed shows call the client directly
 * because they add an error. The client pointer is looked up once, at construction, and may be
 * null, so the sending methods test it.
 */
#include "marketing/adapters/gameanalytics/game_analytics_platform.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "marketing/core/analytics_text.h"
#include "marketing/core/marketing_platforms.h"
#include "marketing/core/marketing_settings.h"
#include "marketing/core/sdk_log.h"
#include "marketing/core/sdk_text.h"
#include "platform/engine/application.h"
#include "platform/engine/component.h"
#include "platform/engine/field_codec.h"
#include "platform/engine/world.h"
#include "platform/services/service_clients.h"

namespace vowline::marketing {

namespace ga = services::gameanalytics;
using P = AnalyticsPlatformBase;

namespace {

ga::GameAnalyticsClient* FindClient(engine::Component& host) {
  const auto* clients = host.GetWorld().GetService<services::ServiceClients>();
  return clients ? clients->gameAnalytics : nullptr;
}

// Strings pass unchanged and integers are written in decimal, so 3 becomes "3". What remains must
// be a double: std::get throws for another alternative.
std::string ValueText(const AnalyticsValue& value) {
  if (const auto* s = std::get_if<std::string>(&value)) return *s;
  if (const auto* i = std::get_if<std::int64_t>(&value)) return std::to_string(*i);
  return NumberText(std::get<double>(value));
}

// Maps the game's reasons onto the service's: an ad that was not ready counts as no fill, and a
// failed display as an internal error. A reason without a case of its own ends as Unknown.
ga::AdError ToAdError(AdFailReason reason) {
  switch (reason) {
    case AdFailReason::NotReady:
      return ga::AdError::NoFill;
    case AdFailReason::DisplayFailed:
      return ga::AdError::InternalError;
    case AdFailReason::Offline:
      return ga::AdError::Offline;
    case AdFailReason::Unknown:
      break;
  }
  return ga::AdError::Unknown;
}

}  // namespace

GameAnalyticsPlatform::GameAnalyticsPlatform(engine::Component& hostComponent, marketing::Settings& settings)
    : AnalyticsPlatformBase(hostComponent, settings), _client(FindClient(hostComponent)) {
  PlatformID("GameAnalytics");
}

// Both early returns leave before InitializeFinished is scheduled, so without keys or client the
// adapter does not report itself ready. The client test also protects SetBuildVersion, which uses
// the pointer unchecked.
void GameAnalyticsPlatform::Initialize(bool dataSharable) {
  const SDKConfigs& configs = Settings->SDKConfigs;
  if (configs.GameAnalyticsAndroidGameKey.empty() || configs.GameAnalyticsAndroidSecretKey.empty()) {
    SDKLog::Warning("GameAnalytics, Game Analytics game key or secret key not set canceling initialization.");
    return;
  }
  if (!_client) {
    SDKLog::Warning("GameAnalytics, no GameAnalytics client canceling initialization.");
    return;
  }
  SDKLog::Info("GameAnalytics, analytics starting SDK initialize.");
  _client->AddClientComponent(HostComponent->GetObject());
  // Consent and build version are given before the client's Initialize, so both are already in
  // place when it starts.
  _client->SetEnabledEventSubmission(dataSharable);
  // Version and test cohort are joined by a space: version 1.4.2 with cohort B is reported as
  // "1.4.2 B", which lets builds be compared by cohort.
  SetBuildVersion(std::string(engine::Application::version()) + " " + configs.ABTestCohort);
  _client->Initialize();
  // Readiness is left to a routine, so InitializeFinished does not run inside the caller's
  // Initialize.
  HostComponent->StartRoutine(FinishNextFrame(_alive));
}

// The weak pointer is taken by value because the coroutine keeps its parameters across the
// suspension, while the adapter may be destroyed during that frame. It must be tested before any
// member is used.
engine::Routine GameAnalyticsPlatform::FinishNextFrame(std::weak_ptr<bool> alive) {
  co_await engine::NextFrame{};
  if (alive.expired()) co_return;
  InitializeFinished();
  SDKLog::Info("GameAnalytics, analytics initialized.", "Initialize");
}

void GameAnalyticsPlatform::SetBuildVersion(const std::string& build) {
  ga::GameAnalyticsSettings& settings = _client->Settings();
  const auto android = std::find(settings.platforms.begin(), settings.platforms.end(), ga::Platform::Android);
  // With no Android entry there is no slot to write to, so the given build is dropped and the
  // client is told to use the application's own build number.
  if (android == settings.platforms.end()) {
    settings.useApplicationBuildNumber = true;
    return;
  }
  // The platform and build lists run in parallel, the same position meaning the same platform.
  // With Android at position 1 and no builds yet, the list grows to two entries, entry 1 gets the
  // build and entry 0 stays empty. A list that is already long enough is not resized, so other
  // platforms keep their builds.
  const auto index = static_cast<std::size_t>(android - settings.platforms.begin());
  if (settings.builds.size() <= index) settings.builds.resize(index + 1);
  settings.builds[index] = build;
  // Cleared so that the explicit build is the one in use; the branch above sets the opposite.
  settings.useApplicationBuildNumber = false;
}

void GameAnalyticsPlatform::DataSharableChanged(bool dataSharable) {
  if (_client) _client->SetEnabledEventSubmission(dataSharable);
}

// User properties are accepted and ignored: this adapter forwards nothing for them.
void GameAnalyticsPlatform::SetUserProperty(const std::string&, const std::string&) {}

void GameAnalyticsPlatform::Design(std::string_view id, std::string_view line) {
  if (_client) _client->NewDesignEvent(id);
  SDKLog::Info(AnalyticsMessage(line, id, "' sent."), "LogGenericEventWithParams");
}

void GameAnalyticsPlatform::LogGenericEvent(const std::string& key) {
  if (_client) _client->NewDesignEvent(key);
  SDKLog::Info(AnalyticsMessage("GameAnalytics, log design event with key '", key, "' sent."));
}

void GameAnalyticsPlatform::LogGenericEventWithParams(const std::string& key,
                                                      const AnalyticsParameters& parameters) {
  // An empty list is an error and sends nothing; an event without parameters belongs to
  // LogGenericEvent.
  if (parameters.empty()) {
    SDKLog::Error("GameAnalytics, no parameters found to send with event, use LogGenericEvent instead.");
    return;
  }
  if (parameters.size() > 4) {
    SDKLog::Warning(
        "GameAnalytics, design event only supports up to four parameters. Ignoring other parameters.");
  }
  // The values alone are joined, in list order, and the parameter names are left out: key "shop"
  // with "sword" and 3 gives "shop:sword:3". Reordering the parameters therefore changes the
  // event's ID. With the limit of four, an ID made from a plain key has at most five parts, the
  // most a GameAnalytics design event takes.
  _designID = key;
  for (std::size_t i = 0; i < std::min<std::size_t>(parameters.size(), 4); ++i) {
    _designID += ':';
    _designID += ValueText(parameters[i].value);
  }
  Design(_designID, "GameAnalytics, parametered log design event with key '");
}

// Sends a progression event for the level index and, when a parameter list is given, a design
// event with the details. The test is for a null pointer, not for an empty list: an empty list
// still sends the second event, since four entries are added here.
void GameAnalyticsPlatform::LogLevelEvent(int levelProgressIndex, const std::string& levelID,
                                          LevelStatus status, std::optional<float> time,
                                          const AnalyticsParameters* parameters) {
  ga::ProgressionStatus progression = ga::ProgressionStatus::Undefined;
  switch (status) {
    case LevelStatus::Start:
      progression = ga::ProgressionStatus::Start;
      break;
    case LevelStatus::Success:
      progression = ga::ProgressionStatus::Complete;
      break;
    case LevelStatus::Fail:
      progression = ga::ProgressionStatus::Fail;
      break;
    // Skip has no counterpart here and stays Undefined.
    case LevelStatus::Skip:
      break;
  }
  // The longest 32-bit value, "-2147483648", takes 11 characters, so the conversion cannot run out
  // of room and its error code is not tested. The text has no terminating zero; its length comes
  // from the end pointer.
  char index[16];
  const auto end = std::to_chars(index, index + sizeof index, levelProgressIndex).ptr;
  if (_client) _client->NewProgressionEvent(progression, std::string_view(index, end - index));
  if (!parameters) return;
  // These go in front because LogGenericEventWithParams uses the first four entries. Index 7,
  // level "forest", Success and no time give the event key followed by 7, forest, the name of
  // Complete and 0. The status is written under the service's name, not the game's.
  AnalyticsParameters list{{std::string(P::LevelProgressIndexKey), std::int64_t{levelProgressIndex}},
                           {std::string(P::LevelIDKey), levelID},
                           {std::string(P::LevelStatusKey), std::string(engine::EnumName(progression))},
                           {std::string(P::LevelTimeKey), time ? NumberText(*time) : std::string("0")}};
  list.insert(list.end(), parameters->begin(), parameters->end());
  LogGenericEventWithParams(std::string(P::LevelEventKey), list);
}

// Common path for ad events without an error; it does nothing when there is no client.
void GameAnalyticsPlatform::Ad(AdAction action, AdType type, std::string_view sdkName,
                               std::string_view placement) {
  if (_client) _client->NewAdEvent(action, type, sdkName, placement);
}

// For banner and interstitial events the pid is sent as the SDK name and the unit as the
// placement.
void GameAnalyticsPlatform::LogBannerAdLoadRequestedEvent(const std::string& pid, const std::string& unit) {
  Ad(AdAction::Request, AdType::Banner, pid, unit);
}
void GameAnalyticsPlatform::LogBannerAdLoadedEvent(const std::string& pid, const std::string& unit) {
  Ad(AdAction::Loaded, AdType::Banner, pid, unit);
}
void GameAnalyticsPlatform::LogBannerAdShownEvent(const std::string& pid, const std::string& unit) {
  Ad(AdAction::Show, AdType::Banner, pid, unit);
}
void GameAnalyticsPlatform::LogBannerAdClickedEvent(const std::string& pid, const std::string& unit) {
  Ad(AdAction::Clicked, AdType::Banner, pid, unit);
}
// Impressions are not forwarded for any of the three ad types, so the AdInfo is dropped.
void GameAnalyticsPlatform::LogBannerAdImpressionEvent(const std::string&, const std::string&,
                                                       const AdInfo&) {}
void GameAnalyticsPlatform::LogInterstitialAdLoadRequestedEvent(const std::string& pid,
                                                                const std::string& unit) {
  Ad(AdAction::Request, AdType::Interstitial, pid, unit);
}
void GameAnalyticsPlatform::LogInterstitialAdLoadedEvent(const std::string& pid, const std::string& unit) {
  Ad(AdAction::Loaded, AdType::Interstitial, pid, unit);
}
void GameAnalyticsPlatform::LogInterstitialAdShownEvent(const std::string& pid, const std::string& unit) {
  Ad(AdAction::Show, AdType::Interstitial, pid, unit);
}
void GameAnalyticsPlatform::LogInterstitialAdShowFailedEvent(const std::string& pid, const std::string& unit,
                                                             AdFailReason reason) {
  // Bypasses Ad, which has no parameter for the error, and so needs its own client test.
  if (_client) _client->NewAdEvent(AdAction::FailedShow, AdType::Interstitial, pid, unit, ToAdError(reason));
}
void GameAnalyticsPlatform::LogInterstitialAdClickedEvent(const std::string& pid, const std::string& unit) {
  Ad(AdAction::Clicked, AdType::Interstitial, pid, unit);
}
void GameAnalyticsPlatform::LogInterstitialMissedOpportunityEvent(const std::string& pid,
                                                                  const std::string& unit) {
  // A missed opportunity has no ad action of its own, so it goes out as Undefined; the design
  // event that follows is what names it.
  Ad(AdAction::Undefined, AdType::Interstitial, pid, unit);
  LogGenericEvent(std::string(P::InterstitialMissedOpportunity));
}
void GameAnalyticsPlatform::LogInterstitialAdImpressionEvent(const std::string&, const std::string&,
                                                             const AdInfo&) {}
void GameAnalyticsPlatform::LogRewardedAdLoadRequestedEvent(const std::string& pid, const std::string& unit) {
  Ad(AdAction::Request, AdType::RewardedVideo, pid, unit);
}
void GameAnalyticsPlatform::LogRewardedAdLoadedEvent(const std::string& pid, const std::string& unit) {
  Ad(AdAction::Loaded, AdType::RewardedVideo, pid, unit);
}
// The rewarded calls that carry an origin send it as the SDK name.
void GameAnalyticsPlatform::LogRewardedAdShownEvent(const std::string&, const std::string& unit,
                                                    const std::string& origin) {
  Ad(AdAction::Show, AdType::RewardedVideo, origin, unit);
}
// The pid is left unnamed because the origin takes its place; the reason is converted as for
// interstitials.
void GameAnalyticsPlatform::LogRewardedAdShowFailedEvent(const std::string&, const std::string& unit,
                                                         const std::string& origin, AdFailReason reason) {
  if (_client)
    _client->NewAdEvent(AdAction::FailedShow, AdType::RewardedVideo, origin, unit, ToAdError(reason));
}
void GameAnalyticsPlatform::LogRewardedAdRewardEarnedEvent(const std::string&, const std::string& unit,
                                                           const std::string& origin) {
  Ad(AdAction::RewardReceived, AdType::RewardedVideo, origin, unit);
}
// Sends the same pair of events as the interstitial version, with the origin as the SDK name. The
// design event carries the fixed key alone, so origin and unit are found just in the ad event.
void GameAnalyticsPlatform::LogRewardedMissedOpportunityEvent(const std::string&, const std::string& unit,
                                                              const std::string& origin) {
  Ad(AdAction::Undefined, AdType::RewardedVideo, origin, unit);
  LogGenericEvent(std::string(P::RewardedMissedOpportunity));
}
void GameAnalyticsPlatform::LogRewardedAdImpressionEvent(const std::string&, const std::string&,
                                                         const std::string&, const AdInfo&) {}

// The adapter is registered under its type name as an AnalyticsPlatformBase; the listed argument
// types must stay in step with the constructor.
void RegisterGameAnalyticsPlatforms() {
  MarketingPlatforms().RegisterClass<GameAnalyticsPlatform, AnalyticsPlatformBase>(
      GameAnalyticsPlatform::kTypeName, utilities::ConstructorArgs<engine::Component&, Settings&>{});
}

}  // namespace vowline::marketing
