/*
 * Fans analytics calls out over two vectors that share one index: the adapters, and beside each
 * adapter the cacher that stands in for it until it is ready. The constructor fills both and
 * nothing resizes them later, so an index stays valid for the manager's whole life. The logging
 * methods write an info line and hand a lambda to Dispatch, which picks adapter or cacher per
 * index. Initialize subscribes to each adapter's readiness event and starts it. The readiness
 * handler then takes the cacher out of its slot and replays it, and from there on that index is
 * served directly.
 */
#include "marketing/core/analytics_manager.h"

#include <cstdio>
#include <map>
#include <utility>

#include "marketing/core/marketing_platforms.h"
#include "marketing/core/marketing_sdk.h"
#include "marketing/core/marketing_settings.h"
#include "marketing/core/offline_platform_names.h"
#include "marketing/core/sdk_log.h"
#include "marketing/core/sdk_text.h"
#include "marketing/core/time_manager.h"

namespace vowline::marketing {

namespace {
// Builds the log line shared by the three impression methods, which differ only in `kind`. The
// view is turned into a std::string first because operator+ does not join a std::string and a
// string_view.
std::string ImpressionLine(std::string_view kind, const std::string& adUnitID, const AdInfo& adInfo) {
  return "Sending " + std::string(kind) + " ad impression event with unitID: " + adUnitID +
         " revenue: " + NumberText(adInfo.Revenue) + " network: " + adInfo.NetworkName;
}
}  // namespace

// Creates adapters and cachers but starts none of them. From here on calls can be accepted,
// because each adapter already has a cacher to take them.
AnalyticsManager::AnalyticsManager(engine::Component& hostComponent, marketing::Settings& settings)
    : ManagerBase(hostComponent, settings) {
  // Both fields are inherited. They ask for a start at the consent result with no further delay;
  // calls made before that wait in the cachers.
  InitializeTime = ManagerInitializeTime::ConsentResult;
  InitializeDelay = 0.0f;
  for (const std::string& name : settings.AnalyticsPlatformTypeName) {
    SDKLog::Info("Creating analytics platform with name " + name + ".");
    auto platform =
        CreatePlatform<AnalyticsPlatformBase>(name, kDummyAnalyticsPlatformName, hostComponent, settings);
    // A null result is skipped, so an index counts created adapters and not settings entries: if
    // the second of three names gave null, the first and third would be at 0 and 1.
    if (platform) analyticsPlatforms.push_back(std::move(platform));
  }
  // Each cacher keeps its records under its adapter's id, so they find the same adapter again at the
  // next start; a second adapter with the same id gets a numbered one.
  std::map<std::string, int> seen;
  // This second pass adds exactly one cacher per adapter in the same order. That keeps the two
  // vectors equal in length, which Dispatch and Cacher rely on when they index the table without a
  // check of its own.
  for (const auto& platform : analyticsPlatforms) {
    std::string storageID = platform->PlatformID();
    // Adapters with ids A, B, A get the storage ids A, B and A#2. The numbering follows creation
    // order, so adapters sharing an id find their own records again only while their relative
    // order in the settings stays the same.
    if (const int n = ++seen[storageID]; n > 1) storageID += "#" + std::to_string(n);
    // Constructing the cacher also loads what an earlier session left under this id, so those
    // records come before any call made in this session.
    _analyticsCacherTable.push_back(std::make_unique<AnalyticsCacher>(hostComponent, settings, storageID));
  }
  SDKLog::Info("Analytics Manager created.");
}

AnalyticsManager::~AnalyticsManager() = default;

// The same callable runs once per adapter, so it must not move from what it captured: the next
// adapter needs the values intact. Capturing by reference is enough, since each run ends before
// Dispatch returns. The template can live in this source file because its callers are all here.
template <typename Call>
void AnalyticsManager::Dispatch(Call&& call) {
  for (std::size_t i = 0; i < analyticsPlatforms.size(); ++i) {
    AnalyticsCacher* cacher = _analyticsCacherTable[i].get();
    // A cacher is itself an AnalyticsPlatformBase, so one lambda serves both branches. The null
    // test covers a slot already emptied by the readiness handler, where the adapter is the only
    // target left.
    if (analyticsPlatforms[i]->IsInitialized || !cacher) {
      call(*analyticsPlatforms[i]);
    } else {
      call(*cacher);
    }
  }
}

void AnalyticsManager::Initialize(bool dataSharable, bool isFirstSession, utilities::DateTime) {
  SDKLog::Info("Initializing Analytics Manager.");
  // Set before any adapter is started, because the readiness handler reads it and an adapter may
  // report ready from inside its own Initialize.
  _isFirstSession = isFirstSession;
  for (std::size_t i = 0; i < analyticsPlatforms.size(); ++i) {
    // The handler gets the index and not the adapter, since it needs the matching cacher slot too.
    // `i` is captured by value because the loop variable is gone by the time a later report
    // arrives.
    AnalyticsPlatformBase& platform = *analyticsPlatforms[i];
    // The adapters belong to this manager, so the subscription lives exactly as long as both.
    platform.OnInitializeFinished.Subscribe([this, i] { Platform_OnInitializeFinished(i); }, this);
    // Must follow the subscription: an adapter that finishes at once would otherwise raise the
    // event with nobody listening, and its cached calls would never be replayed.
    platform.Initialize(dataSharable);
  }
}

// Runs once for each readiness report, for one adapter on its own; the others may still be
// waiting. It talks to that adapter directly, since going through Dispatch would send the
// first-session data to all of them.
void AnalyticsManager::Platform_OnInitializeFinished(std::size_t index) {
  AnalyticsPlatformBase& platform = *analyticsPlatforms[index];
  // Moving the pointer out empties the slot before the replay starts, so Cacher already returns
  // null during it and a repeated report finds nothing to replay. The cacher is destroyed at the
  // end of this if.
  if (std::unique_ptr<AnalyticsCacher> cacher = std::move(_analyticsCacherTable[index])) {
    cacher->ApplyCachedDataToPlatform(platform);
  }
  if (!_isFirstSession) return;
  platform.LogGenericEvent("FirstSession");
  // yyMMddHH of the UTC now: the bootstrap's yyMMddHHmm without the minutes.
  char hour[24];
  // Dividing by 100 drops the two minute digits: 2503071445 becomes 25030714. The padding to eight
  // digits restores a leading zero lost in the number, as 903071445 gives 9030714 and then
  // 09030714. The buffer has room for any long long with sign and terminator.
  std::snprintf(hour, sizeof hour, "%08lld",
                static_cast<long long>(MarketingSDK::CompactTimeNumber(TimeManager::GetUtcTime()) / 100));
  platform.SetUserProperty("FirstSessionStartTime", hour);
}

// Goes to each adapter whether ready or not, past the cachers, so a change during start-up is not
// held back until the replay.
void AnalyticsManager::OnDataSharableChanged(bool dataSharable) {
  for (const auto& platform : analyticsPlatforms) platform->DataSharableChanged(dataSharable);
}

// Like the data sharing change, this bypasses the cachers and is not recorded. Adapters that do
// not override it ignore it.
void AnalyticsManager::ApplicationPaused(bool pause) {
  for (const auto& platform : analyticsPlatforms) platform->ApplicationPaused(pause);
}

// The pointer is only borrowed. The cacher is destroyed once its adapter has reported ready and
// been replayed, so do not keep the result across frames.
const AnalyticsCacher* AnalyticsManager::Cacher(int index) const {
  // The negative test comes before the cast below, which would turn -1 into a huge index.
  // PlatformCount bounds the table as well, because both vectors have the same length.
  if (index < 0 || index >= PlatformCount()) return nullptr;
  return _analyticsCacherTable[static_cast<std::size_t>(index)].get();
}

// The manager keeps ownership; the pointer stays valid as long as the manager does, before and
// after readiness.
AnalyticsPlatformBase* AnalyticsManager::Platform(int index) const {
  if (index < 0 || index >= PlatformCount()) return nullptr;
  return analyticsPlatforms[static_cast<std::size_t>(index)].get();
}

// Returns a copy of the id. An absent value means a bad index, which keeps it apart from an
// adapter whose id is empty.
std::optional<std::string> AnalyticsManager::GetPlatformID(int index) const {
  if (const AnalyticsPlatformBase* p = Platform(index)) return p->PlatformID();
  return std::nullopt;
}

// False covers both a bad index and an adapter that is not ready yet; use Platform to tell them
// apart.
bool AnalyticsManager::GetPlatformInitializeStatus(int index) const {
  const AnalyticsPlatformBase* p = Platform(index);
  return p && p->IsInitialized;
}

void AnalyticsManager::SetUserProperty(const std::string& propertyName, const std::string& value) {
  SDKLog::Info("Setting user property with name-value '" + propertyName + "' : '" + value + "' ");
  Dispatch([&](AnalyticsPlatformBase& p) { p.SetUserProperty(propertyName, value); });
}

void AnalyticsManager::LogGenericEvent(const std::string& key) {
  SDKLog::Info("Sending generic log event with key '" + key + "'");
  Dispatch([&](AnalyticsPlatformBase& p) { p.LogGenericEvent(key); });
}

void AnalyticsManager::LogGenericEventWithParams(const std::string& key,
                                                 const AnalyticsParameters& parameters) {
  SDKLog::Info("Sending generic parametered log event with key '" + key + "'");
  Dispatch([&](AnalyticsPlatformBase& p) { p.LogGenericEventWithParams(key, parameters); });
}

// The pair overloads only pack their arguments and call the overload taking AnalyticsParameters,
// so logging and dispatch happen once, there.
void AnalyticsManager::LogGenericEventWithParams(const std::string& key, const std::string& name1,
                                                 AnalyticsValue value1) {
  LogGenericEventWithParams(key, AnalyticsParameters{{name1, std::move(value1)}});
}

void AnalyticsManager::LogGenericEventWithParams(const std::string& key, const std::string& name1,
                                                 AnalyticsValue value1, const std::string& name2,
                                                 AnalyticsValue value2) {
  LogGenericEventWithParams(key, AnalyticsParameters{{name1, std::move(value1)}, {name2, std::move(value2)}});
}

void AnalyticsManager::LogGenericEventWithParams(const std::string& key, const std::string& name1,
                                                 AnalyticsValue value1, const std::string& name2,
                                                 AnalyticsValue value2, const std::string& name3,
                                                 AnalyticsValue value3) {
  LogGenericEventWithParams(
      key, AnalyticsParameters{
               {name1, std::move(value1)}, {name2, std::move(value2)}, {name3, std::move(value3)}});
}

void AnalyticsManager::LogGenericEventWithParams(const std::string& key, const std::string& name1,
                                                 AnalyticsValue value1, const std::string& name2,
                                                 AnalyticsValue value2, const std::string& name3,
                                                 AnalyticsValue value3, const std::string& name4,
                                                 AnalyticsValue value4) {
  LogGenericEventWithParams(key, AnalyticsParameters{{name1, std::move(value1)},
                                                     {name2, std::move(value2)},
                                                     {name3, std::move(value3)},
                                                     {name4, std::move(value4)}});
}

void AnalyticsManager::LogLevelEvent(int levelProgressIndex, const std::string& levelID, LevelStatus status,
                                     std::optional<float> time, const AnalyticsParameters* parameters) {
  SDKLog::Info("Sending level event with");
  // Resolved once here, so adapters and cachers alike receive a time that is present: an absent
  // one arrives as 0.0, not as an empty optional.
  const float seconds = time.value_or(0.0f);
  Dispatch([&](AnalyticsPlatformBase& p) {
    p.LogLevelEvent(levelProgressIndex, levelID, status, seconds, parameters);
  });
}

void AnalyticsManager::LogLevelEvent(int levelProgressIndex, const std::string& levelID, LevelStatus status,
                                     std::optional<float> time, const std::string& parameterName,
                                     AnalyticsValue parameterValue) {
  // The local object outlives the call that gets its address, and a cacher stores a copy of the
  // values, so no pointer to it remains in a record.
  const AnalyticsParameters parameters{{parameterName, std::move(parameterValue)}};
  LogLevelEvent(levelProgressIndex, levelID, status, time, &parameters);
}

void AnalyticsManager::LogLevelEvent(int levelProgressIndex, const std::string& levelID, LevelStatus status,
                                     std::optional<float> time, const std::string& name1,
                                     AnalyticsValue value1, const std::string& name2, AnalyticsValue value2) {
  const AnalyticsParameters parameters{{name1, std::move(value1)}, {name2, std::move(value2)}};
  LogLevelEvent(levelProgressIndex, levelID, status, time, &parameters);
}

// The ad methods from here on have one shape: a single log line, however many adapters there are,
// then Dispatch with the ids passed through unchanged and unchecked.
void AnalyticsManager::LogBannerAdLoadRequestedEvent(const std::string& pid, const std::string& unit) {
  SDKLog::Info("Sending banner ad load requested event.");
  Dispatch([&](AnalyticsPlatformBase& p) { p.LogBannerAdLoadRequestedEvent(pid, unit); });
}

void AnalyticsManager::LogBannerAdLoadedEvent(const std::string& pid, const std::string& unit) {
  SDKLog::Info("Sending banner ad loaded event.");
  Dispatch([&](AnalyticsPlatformBase& p) { p.LogBannerAdLoadedEvent(pid, unit); });
}

void AnalyticsManager::LogBannerAdShownEvent(const std::string& pid, const std::string& unit) {
  SDKLog::Info("Sending banner ad shown event.");
  Dispatch([&](AnalyticsPlatformBase& p) { p.LogBannerAdShownEvent(pid, unit); });
}

void AnalyticsManager::LogBannerAdClickedEvent(const std::string& pid, const std::string& unit) {
  SDKLog::Info("Sending banner ad clicked event.");
  Dispatch([&](AnalyticsPlatformBase& p) { p.LogBannerAdClickedEvent(pid, unit); });
}

// Impressions log the unit, revenue and network, while the other ad events log a fixed text. The
// adapters receive the whole AdInfo.
void AnalyticsManager::LogBannerAdImpressionEvent(const std::string& pid, const std::string& unit,
                                                  const AdInfo& info) {
  SDKLog::Info(ImpressionLine("banner", unit, info));
  Dispatch([&](AnalyticsPlatformBase& p) { p.LogBannerAdImpressionEvent(pid, unit, info); });
}

void AnalyticsManager::LogInterstitialAdLoadRequestedEvent(const std::string& pid, const std::string& unit) {
  SDKLog::Info("Sending interstitial ad load requested event.");
  Dispatch([&](AnalyticsPlatformBase& p) { p.LogInterstitialAdLoadRequestedEvent(pid, unit); });
}

void AnalyticsManager::LogInterstitialAdLoadedEvent(const std::string& pid, const std::string& unit) {
  SDKLog::Info("Sending interstitial ad loaded event.");
  Dispatch([&](AnalyticsPlatformBase& p) { p.LogInterstitialAdLoadedEvent(pid, unit); });
}

void AnalyticsManager::LogInterstitialAdShownEvent(const std::string& pid, const std::string& unit) {
  SDKLog::Info("Sending interstitial ad shown event.");
  Dispatch([&](AnalyticsPlatformBase& p) { p.LogInterstitialAdShownEvent(pid, unit); });
}

// The reason travels as the enum value; turning it into a service's own form is left to the
// adapter.
void AnalyticsManager::LogInterstitialAdShowFailedEvent(const std::string& pid, const std::string& unit,
                                                        AdFailReason reason) {
  SDKLog::Info("Sending interstitial ad show failed event.");
  Dispatch([&](AnalyticsPlatformBase& p) { p.LogInterstitialAdShowFailedEvent(pid, unit, reason); });
}

void AnalyticsManager::LogInterstitialAdClickedEvent(const std::string& pid, const std::string& unit) {
  SDKLog::Info("Sending interstitial ad clicked event.");
  Dispatch([&](AnalyticsPlatformBase& p) { p.LogInterstitialAdClickedEvent(pid, unit); });
}

void AnalyticsManager::LogInterstitialMissedOpportunityEvent(const std::string& pid,
                                                             const std::string& unit) {
  SDKLog::Info("Sending interstitial ad missed opportunity event.");
  Dispatch([&](AnalyticsPlatformBase& p) { p.LogInterstitialMissedOpportunityEvent(pid, unit); });
}

void AnalyticsManager::LogInterstitialAdImpressionEvent(const std::string& pid, const std::string& unit,
                                                        const AdInfo& info) {
  SDKLog::Info(ImpressionLine("interstitial", unit, info));
  Dispatch([&](AnalyticsPlatformBase& p) { p.LogInterstitialAdImpressionEvent(pid, unit, info); });
}

void AnalyticsManager::LogRewardedAdLoadRequestedEvent(const std::string& pid, const std::string& unit) {
  SDKLog::Info("Sending rewarded ad load requested event.");
  Dispatch([&](AnalyticsPlatformBase& p) { p.LogRewardedAdLoadRequestedEvent(pid, unit); });
}

void AnalyticsManager::LogRewardedAdLoadedEvent(const std::string& pid, const std::string& unit) {
  SDKLog::Info("Sending rewarded ad loaded event.");
  Dispatch([&](AnalyticsPlatformBase& p) { p.LogRewardedAdLoadedEvent(pid, unit); });
}

// From the shown event on, the rewarded methods also carry `origin`, which the two load events
// before them do not have.
void AnalyticsManager::LogRewardedAdShownEvent(const std::string& pid, const std::string& unit,
                                               const std::string& origin) {
  SDKLog::Info("Sending rewarded ad shown event.");
  Dispatch([&](AnalyticsPlatformBase& p) { p.LogRewardedAdShownEvent(pid, unit, origin); });
}

void AnalyticsManager::LogRewardedAdShowFailedEvent(const std::string& pid, const std::string& unit,
                                                    const std::string& origin, AdFailReason reason) {
  SDKLog::Info("Sending rewarded ad show failed event.");
  Dispatch([&](AnalyticsPlatformBase& p) { p.LogRewardedAdShowFailedEvent(pid, unit, origin, reason); });
}

void AnalyticsManager::LogRewardedAdRewardEarnedEvent(const std::string& pid, const std::string& unit,
                                                      const std::string& origin) {
  SDKLog::Info("Sending rewarded ad reward earned event.");
  Dispatch([&](AnalyticsPlatformBase& p) { p.LogRewardedAdRewardEarnedEvent(pid, unit, origin); });
}

void AnalyticsManager::LogRewardedMissedOpportunityEvent(const std::string& pid, const std::string& unit,
                                                         const std::string& origin) {
  SDKLog::Info("Sending rewarded ad missed opportunity event.");
  Dispatch([&](AnalyticsPlatformBase& p) { p.LogRewardedMissedOpportunityEvent(pid, unit, origin); });
}

// The origin goes to the adapters but is not part of the log line, which has the same form for all
// three ad kinds.
void AnalyticsManager::LogRewardedAdImpressionEvent(const std::string& pid, const std::string& unit,
                                                    const std::string& origin, const AdInfo& info) {
  SDKLog::Info(ImpressionLine("rewarded", unit, info));
  Dispatch([&](AnalyticsPlatformBase& p) { p.LogRewardedAdImpressionEvent(pid, unit, origin, info); });
}

}  // namespace vowline::marketing
