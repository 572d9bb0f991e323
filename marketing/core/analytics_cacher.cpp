/*
 * Stands in for an analytics platform by writing down each logged event instead of sending it,
 * then replays the events on a real platform. An event becomes its method name and a JSON array of
 * arguments, held in memory and, when there is a storage ID, also in the preferences, from which
 * the next run's constructor picks it up. The method name links both halves: the logging methods
 * record it and the replay table looks it up, so the two must agree on name and argument order.
 * User properties stay in memory and are replayed after the events.
 */
#include "marketing/core/analytics_cacher.h"

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>

#include "marketing/core/sdk_log.h"
#include "platform/engine/field_codec.h"
#include "platform/engine/preferences.h"

namespace vowline::marketing {

using Json = nlohmann::json;

namespace {

// Part of the keys already stored on devices; with a different prefix, events kept by an earlier
// run would no longer be found.
constexpr std::string_view kKeyPrefix = "MarketingSDK_AnalyticsCache_";

// A parameter value keeps its type: {"i": 3}, {"d": 1.5} or {"s": "text"}.
Json Encode(const AnalyticsValue& value) {
  // The one-letter key carries the type, so a whole double such as 2.0 comes back as a double and
  // not as an integer.
  if (const auto* i = std::get_if<std::int64_t>(&value)) return Json{{"i", *i}};
  if (const auto* d = std::get_if<double>(&value)) return Json{{"d", *d}};
  return Json{{"s", std::get<std::string>(value)}};
}

// An array of [name, value] pairs rather than a JSON object, which keeps the parameters' order and
// any repeated name.
Json Encode(const AnalyticsParameters& parameters) {
  Json list = Json::array();
  for (const AnalyticsParameter& p : parameters) list.push_back(Json::array({p.name, Encode(p.value)}));
  return list;
}

// The key names and the enum's name are the stored format; DecodeAdInfo reads the same keys and
// rejects a record that lacks one.
Json Encode(const AdInfo& info) {
  return Json{{"adUnitID", info.AdUnitID},   {"networkName", info.NetworkName},
              {"placement", info.Placement}, {"creativeID", info.CreativeID},
              {"revenue", info.Revenue},     {"adType", engine::EnumName(info.AdType)}};
}

// Decoding throws on a record of the wrong shape; the replay skips such a record.
AnalyticsValue DecodeValue(const Json& j) {
  // The last case needs no check of its own: without "i" or "d", at("s") throws when that key is
  // missing too.
  if (j.contains("i")) return j.at("i").get<std::int64_t>();
  if (j.contains("d")) return j.at("d").get<double>();
  return j.at("s").get<std::string>();
}

// One malformed pair throws out of the whole list, so an event is replayed with all its parameters
// or not at all.
AnalyticsParameters DecodeParameters(const Json& j) {
  AnalyticsParameters parameters;
  for (const Json& pair : j) parameters.push_back({pair.at(0).get<std::string>(), DecodeValue(pair.at(1))});
  return parameters;
}

// Enums are stored by name, so renumbering the values leaves stored events readable, while
// renaming one makes its old records throw here and be skipped.
template <typename E>
E DecodeEnum(const Json& j) {
  const auto value = engine::EnumFromName<E>(j.get<std::string>());
  if (!value) throw std::invalid_argument("unknown name " + j.dump());
  return *value;
}

AdInfo DecodeAdInfo(const Json& j) {
  return AdInfo(j.at("adUnitID").get<std::string>(), j.at("networkName").get<std::string>(),
                j.at("placement").get<std::string>(), j.at("creativeID").get<std::string>(),
                j.at("revenue").get<double>(), DecodeEnum<AdType>(j.at("adType")));
}

// Throws when the argument is missing or is not a string; the replay loop catches that and drops
// the event.
std::string S(const Json& args, std::size_t i) { return args.at(i).get<std::string>(); }

using Replay = std::function<void(AnalyticsPlatformBase&, const Json&)>;
using P = AnalyticsPlatformBase;

// Two-argument ad calls: (adPlatformID, adUnitID).
template <void (P::*Call)(const std::string&, const std::string&)>
Replay Pair() {
  return [](P& p, const Json& a) { (p.*Call)(S(a, 0), S(a, 1)); };
}

// Built once, on first use. Each key must equal the recorded method name, and each entry must read
// its arguments in the order in which that method stored them. All decoding happens while the
// call's arguments are evaluated, so a bad record throws before the platform is called.
const std::map<std::string, Replay, std::less<>>& Replays() {
  static const std::map<std::string, Replay, std::less<>> table = {
      {"LogGenericEvent", [](P& p, const Json& a) { p.LogGenericEvent(S(a, 0)); }},
      {"LogGenericEventWithParams",
       [](P& p, const Json& a) { p.LogGenericEventWithParams(S(a, 0), DecodeParameters(a.at(1))); }},
      {"LogLevelEvent",
       [](P& p, const Json& a) {
         // Null stands for an absent time or parameter list. An empty list is stored as [] and so
         // still reaches the platform as a pointer to an empty list, not as nullptr.
         std::optional<float> time;
         if (!a.at(3).is_null()) time = a.at(3).get<float>();
         std::optional<AnalyticsParameters> parameters;
         if (!a.at(4).is_null()) parameters = DecodeParameters(a.at(4));
         // The pointer refers to the local list above and is valid only during this call.
         p.LogLevelEvent(a.at(0).get<int>(), S(a, 1), DecodeEnum<LevelStatus>(a.at(2)), time,
                         parameters ? &*parameters : nullptr);
       }},
      {"LogBannerAdLoadRequestedEvent", Pair<&P::LogBannerAdLoadRequestedEvent>()},
      {"LogBannerAdLoadedEvent", Pair<&P::LogBannerAdLoadedEvent>()},
      {"LogBannerAdShownEvent", Pair<&P::LogBannerAdShownEvent>()},
      {"LogBannerAdClickedEvent", Pair<&P::LogBannerAdClickedEvent>()},
      {"LogBannerAdImpressionEvent",
       [](P& p, const Json& a) { p.LogBannerAdImpressionEvent(S(a, 0), S(a, 1), DecodeAdInfo(a.at(2))); }},
      {"LogInterstitialAdLoadRequestedEvent", Pair<&P::LogInterstitialAdLoadRequestedEvent>()},
      {"LogInterstitialAdLoadedEvent", Pair<&P::LogInterstitialAdLoadedEvent>()},
      {"LogInterstitialAdShownEvent", Pair<&P::LogInterstitialAdShownEvent>()},
      {"LogInterstitialAdShowFailedEvent",
       [](P& p, const Json& a) {
         p.LogInterstitialAdShowFailedEvent(S(a, 0), S(a, 1), DecodeEnum<AdFailReason>(a.at(2)));
       }},
      {"LogInterstitialAdClickedEvent", Pair<&P::LogInterstitialAdClickedEvent>()},
      {"LogInterstitialMissedOpportunityEvent", Pair<&P::LogInterstitialMissedOpportunityEvent>()},
      {"LogInterstitialAdImpressionEvent",
       [](P& p, const Json& a) {
         p.LogInterstitialAdImpressionEvent(S(a, 0), S(a, 1), DecodeAdInfo(a.at(2)));
       }},
      {"LogRewardedAdLoadRequestedEvent", Pair<&P::LogRewardedAdLoadRequestedEvent>()},
      {"LogRewardedAdLoadedEvent", Pair<&P::LogRewardedAdLoadedEvent>()},
      {"LogRewardedAdShownEvent",
       [](P& p, const Json& a) { p.LogRewardedAdShownEvent(S(a, 0), S(a, 1), S(a, 2)); }},
      {"LogRewardedAdShowFailedEvent",
       [](P& p, const Json& a) {
         // The origin sits at index 2 in rewarded events, which moves the fail reason to index 3;
         // the interstitial counterpart has it at 2.
         p.LogRewardedAdShowFailedEvent(S(a, 0), S(a, 1), S(a, 2), DecodeEnum<AdFailReason>(a.at(3)));
       }},
      {"LogRewardedAdRewardEarnedEvent",
       [](P& p, const Json& a) { p.LogRewardedAdRewardEarnedEvent(S(a, 0), S(a, 1), S(a, 2)); }},
      {"LogRewardedMissedOpportunityEvent",
       [](P& p, const Json& a) { p.LogRewardedMissedOpportunityEvent(S(a, 0), S(a, 1), S(a, 2)); }},
      {"LogRewardedAdImpressionEvent",
       [](P& p, const Json& a) {
         p.LogRewardedAdImpressionEvent(S(a, 0), S(a, 1), S(a, 2), DecodeAdInfo(a.at(3)));
       }},
  };
  return table;
}

}  // namespace

// Stored events are loaded before anything new can be recorded, so they come first in the replay.
// Loading needs the storage ID, which the initializer list has already set.
AnalyticsCacher::AnalyticsCacher(engine::Component& hostComponent, marketing::Settings& settings,
                                 std::string storageID)
    : AnalyticsPlatformBase(hostComponent, settings), _storageID(std::move(storageID)) {
  PlatformID("AnalyticsCacher");
  Load();
}

// For the ID "main" the count is under MarketingSDK_AnalyticsCache_main_Count and the first record
// under MarketingSDK_AnalyticsCache_main_0.
std::string AnalyticsCacher::CountKey(std::string_view storageID) {
  return std::string(kKeyPrefix) + std::string(storageID) + "_Count";
}

std::string AnalyticsCacher::RecordKey(std::string_view storageID, std::size_t index) {
  return std::string(kKeyPrefix) + std::string(storageID) + "_" + std::to_string(index);
}

// Reads the records at indexes 0 to count - 1, in the order they were logged, until the memory
// limit is reached. Without a storage ID the cache lives in memory only.
void AnalyticsCacher::Load() {
  if (_storageID.empty()) return;
  const int stored = engine::Preferences::GetInt(CountKey(_storageID), 0);
  for (int i = 0; i < stored && _records.size() < MaxRecordCount; ++i) {
    const std::string text =
        engine::Preferences::GetString(RecordKey(_storageID, static_cast<std::size_t>(i)));
    // With exceptions turned off, unparsable text yields a discarded value, which is not an object
    // and so falls into the damaged branch.
    Json record = Json::parse(text, nullptr, false);
    if (record.is_object() && record.value("method", "") != "" && record.contains("arguments") &&
        record["arguments"].is_array()) {
      _records.push_back({record["method"].get<std::string>(), std::move(record["arguments"])});
    } else {
      SDKLog::Warning("Stored analytic event " + std::to_string(i) + " of " + _storageID +
                      " is damaged, skipping it.");
    }
  }
  // Counts the stored slots, not the records accepted. With 5 stored and one damaged, memory holds
  // 4 but _stored is 5: the next record goes to index 5 instead of overwriting index 4, and
  // ClearStored deletes the damaged one as well. A negative count is taken as 0.
  _stored = stored > 0 ? static_cast<std::size_t>(stored) : 0;
}

// Removes only the copies in the preferences; _records is left alone, because the replay reads it
// right after this. With _stored back at 0, later events are stored from index 0 again.
void AnalyticsCacher::ClearStored() {
  if (_storageID.empty() || _stored == 0) return;
  for (std::size_t i = 0; i < _stored; ++i) engine::Preferences::DeleteKey(RecordKey(_storageID, i));
  engine::Preferences::DeleteKey(CountKey(_storageID));
  _stored = 0;
  // Committed now, not at the end of the frame: once the replay has sent them they must not come back.
  engine::Preferences::Save();
}

// Keeps an event in memory and, with a storage ID, in the preferences. At the limit the new event
// is dropped and the older ones stay.
void AnalyticsCacher::Record(std::string_view method, Json arguments) {
  if (_records.size() >= MaxRecordCount) {
    SDKLog::Info("Max record count reached at " + std::to_string(_records.size()) +
                 ", discarding analytic event for method : " + std::string(method));
    return;
  }
  if (!_storageID.empty()) {
    const Json stored{{"method", method}, {"arguments", arguments}};
    engine::Preferences::SetString(RecordKey(_storageID, _stored), stored.dump());
    // The count is raised after the record is written, so it does not cover an index that has not
    // been set. With _stored at 3, the record goes to index 3 and the count becomes 4.
    engine::Preferences::SetInt(CountKey(_storageID), static_cast<int>(++_stored));
  }
  // The arguments are moved only here, after the stored copy above has been made from them.
  _records.push_back({std::string(method), std::move(arguments)});
}

// Replays the events in recorded order. The list in memory is not emptied, so a call for a second
// platform replays the same events there, and they still count towards the limit.
void AnalyticsCacher::ApplyCachedDataToPlatform(AnalyticsPlatformBase& platform) {
  SDKLog::Info("Applying cached data to analytics platform : " + platform.PlatformID() + " with " +
               std::to_string(_records.size()) + " records.");
  // Done before the replay: if the game stops halfway, the remaining events are lost rather than
  // sent twice on the next run.
  ClearStored();
  for (const CacheData& record : _records) {
    const auto replay = Replays().find(record.method);
    // The try is inside the loop, so an unknown method, a bad argument or a standard exception
    // from the platform itself costs only that one event.
    try {
      if (replay == Replays().end()) throw std::invalid_argument("unknown method");
      replay->second(platform, record.arguments);
    } catch (const std::exception& e) {
      SDKLog::Warning("Skipping a cached analytic event for method " + record.method + ": " + e.what());
    }
  }
  for (const auto& [name, value] : _userProperties) platform.SetUserProperty(name, value);
}

// Keeps the latest value per name in the place where the name first appeared, so setting "a", "b"
// and "a" again replays "a" with its new value, then "b".
void AnalyticsCacher::SetUserProperty(const std::string& propertyName, const std::string& value) {
  for (auto& [name, kept] : _userProperties) {
    if (name == propertyName) {
      kept = value;
      return;
    }
  }
  _userProperties.emplace_back(propertyName, value);
}

// __func__ is the bare method name without the class, which is exactly the key in the replay
// table. Renaming a method therefore means changing its key, and events stored under the old name
// would be skipped as unknown.
void AnalyticsCacher::LogGenericEvent(const std::string& key) { Record(__func__, Json::array({key})); }

void AnalyticsCacher::LogGenericEventWithParams(const std::string& key,
                                                const AnalyticsParameters& parameters) {
  Record(__func__, Json::array({key, Encode(parameters)}));
}

void AnalyticsCacher::LogLevelEvent(int levelProgressIndex, const std::string& levelID, LevelStatus status,
                                    std::optional<float> time, const AnalyticsParameters* parameters) {
  Record(__func__,
         Json::array({levelProgressIndex, levelID, engine::EnumName(status),
                      time ? Json(*time) : Json(nullptr), parameters ? Encode(*parameters) : Json()}));
}

// Defines a method and records its name from the same token, so the two cannot drift apart. The
// replay side of these methods is Pair, which reads the same two arguments.
#define VOWLINE_CACHE_PAIR(Method)                                                             \
  void AnalyticsCacher::Method(const std::string& adPlatformID, const std::string& adUnitID) { \
    Record(#Method, Json::array({adPlatformID, adUnitID}));                                    \
  }
VOWLINE_CACHE_PAIR(LogBannerAdLoadRequestedEvent)
VOWLINE_CACHE_PAIR(LogBannerAdLoadedEvent)
VOWLINE_CACHE_PAIR(LogBannerAdShownEvent)
VOWLINE_CACHE_PAIR(LogBannerAdClickedEvent)
VOWLINE_CACHE_PAIR(LogInterstitialAdLoadRequestedEvent)
VOWLINE_CACHE_PAIR(LogInterstitialAdLoadedEvent)
VOWLINE_CACHE_PAIR(LogInterstitialAdShownEvent)
VOWLINE_CACHE_PAIR(LogInterstitialAdClickedEvent)
VOWLINE_CACHE_PAIR(LogInterstitialMissedOpportunityEvent)
VOWLINE_CACHE_PAIR(LogRewardedAdLoadRequestedEvent)
VOWLINE_CACHE_PAIR(LogRewardedAdLoadedEvent)
#undef VOWLINE_CACHE_PAIR

void AnalyticsCacher::LogBannerAdImpressionEvent(const std::string& adPlatformID, const std::string& adUnitID,
                                                 const AdInfo& adInfo) {
  Record(__func__, Json::array({adPlatformID, adUnitID, Encode(adInfo)}));
}

// The reason is stored by name and turned back by DecodeEnum.
void AnalyticsCacher::LogInterstitialAdShowFailedEvent(const std::string& adPlatformID,
                                                       const std::string& adUnitID,
                                                       AdFailReason adFailReason) {
  Record(__func__, Json::array({adPlatformID, adUnitID, engine::EnumName(adFailReason)}));
}

void AnalyticsCacher::LogInterstitialAdImpressionEvent(const std::string& adPlatformID,
                                                       const std::string& adUnitID, const AdInfo& adInfo) {
  Record(__func__, Json::array({adPlatformID, adUnitID, Encode(adInfo)}));
}

void AnalyticsCacher::LogRewardedAdShownEvent(const std::string& adPlatformID, const std::string& adUnitID,
                                              const std::string& origin) {
  Record(__func__, Json::array({adPlatformID, adUnitID, origin}));
}

void AnalyticsCacher::LogRewardedAdShowFailedEvent(const std::string& adPlatformID,
                                                   const std::string& adUnitID, const std::string& origin,
                                                   AdFailReason adFailReason) {
  Record(__func__, Json::array({adPlatformID, adUnitID, origin, engine::EnumName(adFailReason)}));
}

void AnalyticsCacher::LogRewardedAdRewardEarnedEvent(const std::string& adPlatformID,
                                                     const std::string& adUnitID, const std::string& origin) {
  Record(__func__, Json::array({adPlatformID, adUnitID, origin}));
}

void AnalyticsCacher::LogRewardedMissedOpportunityEvent(const std::string& adPlatformID,
                                                        const std::string& adUnitID,
                                                        const std::string& origin) {
  Record(__func__, Json::array({adPlatformID, adUnitID, origin}));
}

// The ad info goes last, at index 3, after the origin; the banner and interstitial impressions
// have no origin and keep it at index 2.
void AnalyticsCacher::LogRewardedAdImpressionEvent(const std::string& adPlatformID,
                                                   const std::string& adUnitID, const std::string& origin,
                                                   const AdInfo& adInfo) {
  Record(__func__, Json::array({adPlatformID, adUnitID, origin, Encode(adInfo)}));
}

}  // namespace vowline::marketing
