/*
 * Lets a test watch the bootstrap through one ordered list of strings. RecordingFactory hands out
 * managers wrapped in Recording, which write down their lifecycle calls, while what the managers
 * forward to the recording adapters lands in the same list, so order can be compared across both.
 * The factory takes the journal by reference; the adapters are created by registered name and
 * reach it through static pointers. InstallRecordingAdapters therefore has to run before the
 * adapters are used, and the journal must outlive the factory and its managers.
 */
#pragma once
// Stand-ins for the bootstrap's tests. Every manager is the real class with its lifecycle recorded:
// Recording<AdManager> notes each ManagerBase call as "Ad.Initialize(1)@4" (name, operation, data
// sharing, frame) in one journal shared by all managers, and the factory can move a manager's start
// moment. The analytics, attribution and remote configuration adapters record every call the bootstrap's
// forwarding makes, in order, as "analytics:LogBannerAdShownEvent(pid,unit)" and
// "attribution:TrackBannerImpressionEvent".

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "marketing/core/ad_manager.h"
#include "marketing/core/analytics_manager.h"
#include "marketing/core/app_group_manager.h"
#include "marketing/core/app_tracking_manager.h"
#include "marketing/core/data_collection_manager.h"
#include "marketing/core/marketing_manager_factory.h"
#include "marketing/core/marketing_platforms.h"
#include "marketing/notification/notification_manager.h"
#include "marketing/remoteconfig/remote_config_manager.h"
#include "platform/engine/field_codec.h"
#include "platform/engine/time.h"

namespace vowline::marketing::bootstraptest {

using Journal = std::vector<std::string>;

// The overrides do not call the Manager versions, so a recorded manager skips its real lifecycle
// work, while its other methods stay the real ones. Manager is constructed before the journal
// reference is bound, and virtual calls made inside its constructor do not arrive here.
template <typename Manager>
class Recording : public Manager {
 public:
  template <typename... A>
  Recording(Journal& journal, std::string name, A&&... args)
      : Manager(std::forward<A>(args)...), _journal(journal), _name(std::move(name)) {}

  void Initialize(bool dataSharable, bool isFirstSession, utilities::DateTime firstSessionTime) override {
    Note("Initialize(" + Flag(dataSharable) + ")@" + std::to_string(engine::Time::frameCount()));
    initializedAt = engine::Time::time();
    initializedFirstSession = isFirstSession;
    initializedFirstSessionTime = firstSessionTime;
  }
  void OnDataSharableChanged(bool dataSharable) override { Note("DataSharable(" + Flag(dataSharable) + ")"); }
  void ApplicationPaused(bool pause) override { Note("Paused(" + Flag(pause) + ")"); }
  void ApplicationFocusChanged(bool hasFocus) override { Note("Focus(" + Flag(hasFocus) + ")"); }
  void DrawDebugOverlay() override { Note("Overlay"); }
  void Shutdown() override { Note("Shutdown"); }

  // Stays at -1 until Initialize is called, a value that cannot be mistaken for a start at time 0.
  // A second Initialize overwrites these fields, but the journal keeps both calls.
  double initializedAt = -1.0;
  bool initializedFirstSession = false;
  utilities::DateTime initializedFirstSessionTime;

 private:
  static std::string Flag(bool value) { return value ? "1" : "0"; }
  void Note(const std::string& what) { _journal.push_back(_name + "." + what); }
  Journal& _journal;
  std::string _name;
};

// Replaces a manager's InitializeTime and InitializeDelay together, so a test that wants to move
// one of them must also give the other.
struct Moment {
  ManagerInitializeTime time;
  float delay;
};

// The name passed to Make serves twice: as the prefix of the manager's journal entries and as its
// key in moments. A key that matches no name is silently ignored, so a typo leaves the
// constructor's moment in place.
class RecordingFactory : public MarketingManagerFactory {
 public:
  explicit RecordingFactory(Journal& journal) : _journal(journal) {}

  // Start moments by manager name ("AppGroup", "DataCollection", "Ad", "AppTracking", "Analytics",
  // "RemoteConfig", "Notification"); the others keep the moment their constructor chose.
  std::map<std::string, Moment> moments;
  // Goes up by one per manager made, whatever its type, so a second round of creation shows as a
  // higher count.
  int created = 0;

  std::unique_ptr<AppGroupManager> CreateAppGroupManager(engine::Component& host,
                                                         Settings& settings) override {
    return Make<AppGroupManager>("AppGroup", host, settings);
  }
  std::unique_ptr<DataCollectionManager> CreateDataCollectionManager(engine::Component& host,
                                                                     Settings& settings,
                                                                     AppGroupManager& appGroup) override {
    return Make<DataCollectionManager>("DataCollection", host, settings, appGroup);
  }
  std::unique_ptr<AdManager> CreateAdManager(engine::Component& host, Settings& settings) override {
    return Make<AdManager>("Ad", host, settings);
  }
  std::unique_ptr<AppTrackingManager> CreateAppTrackingManager(engine::Component& host, Settings& settings,
                                                               DataCollectionManager& consent) override {
    return Make<AppTrackingManager>("AppTracking", host, settings, consent);
  }
  std::unique_ptr<AnalyticsManager> CreateAnalyticsManager(engine::Component& host,
                                                           Settings& settings) override {
    return Make<AnalyticsManager>("Analytics", host, settings);
  }
  std::unique_ptr<RemoteConfigManager> CreateRemoteConfigManager(engine::Component& host,
                                                                 Settings& settings) override {
    return Make<RemoteConfigManager>("RemoteConfig", host, settings);
  }
  std::unique_ptr<NotificationManager> CreateNotificationManager(engine::Component& host,
                                                                 Settings& settings) override {
    return Make<NotificationManager>("Notification", host, settings);
  }

 private:
  // The arguments are taken as lvalue references and stay so through Recording's forwarding
  // constructor, so the manager gets the caller's own host, settings and other managers, not
  // copies.
  template <typename Manager, typename... A>
  std::unique_ptr<Manager> Make(const std::string& name, A&... args) {
    ++created;
    auto manager = std::make_unique<Recording<Manager>>(_journal, name, args...);
    // Runs after construction because the constructor sets its own moment, which would overwrite
    // an earlier one. The lookup happens once, here, so entries added to moments after a manager
    // was created do not affect it.
    if (const auto it = moments.find(name); it != moments.end()) {
      manager->InitializeTime = it->second.time;
      manager->InitializeDelay = it->second.delay;
    }
    // Converts to a pointer to Manager, so the object is later deleted through that type, which
    // requires a virtual destructor there.
    return manager;
  }
  Journal& _journal;
};

// Tries the string, then the integer, and takes what is left as a double; std::get would throw for
// another alternative. An integer 3 gives 3, while a double 3 gives 3.000000, so the text also
// shows which type was sent.
inline std::string Text(const AnalyticsValue& value) {
  if (const auto* s = std::get_if<std::string>(&value)) return *s;
  if (const auto* i = std::get_if<std::int64_t>(&value)) return std::to_string(*i);
  return std::to_string(std::get<double>(value));
}

// The data-sharing permission an adapter was given, as "sharing:<adapter> <call>(0|1)".
inline void Sharing(Journal* journal, const std::string& call, bool dataSharable) {
  // Gives, for example, sharing:analytics Changed(1). The prefix differs from analytics: and
  // attribution:, so a filter on those two, like the fixture's AdapterCalls, leaves the permission
  // entries out.
  if (journal) journal->push_back("sharing:" + call + (dataSharable ? "(1)" : "(0)"));
}

// Records into the journal given to Install; registered under kName.
class RecordingAnalyticsPlatform : public AnalyticsPlatformBase {
 public:
  static constexpr const char* kName = "bootstraptest::RecordingAnalyticsPlatform";
  // Static because the adapter is constructed from the host and settings alone, with no place to
  // pass a journal. All instances share it. It has to be set back to null before the journal dies,
  // as the fixture's destructor does.
  static inline Journal* journal = nullptr;

  RecordingAnalyticsPlatform(engine::Component& host, marketing::Settings& settings)
      : AnalyticsPlatformBase(host, settings) {
    IsInitialized = true;  // user properties reach ready adapters only
  }

  void Initialize(bool dataSharable) override { Sharing(journal, "analytics Initialize", dataSharable); }
  void DataSharableChanged(bool dataSharable) override {
    Sharing(journal, "analytics Changed", dataSharable);
  }
  void SetUserProperty(const std::string& name, const std::string& value) override {
    Note("SetUserProperty(" + name + "," + value + ")");
  }
  void LogGenericEvent(const std::string& key) override { Note("LogGenericEvent(" + key + ")"); }
  void LogGenericEventWithParams(const std::string& key, const AnalyticsParameters& parameters) override {
    // Parameters are appended in the order given, so that order is part of the expected text: key
    // k with an integer n of 3 gives LogGenericEventWithParams(k,n=3), and an empty list gives
    // LogGenericEventWithParams(k).
    std::string call = "LogGenericEventWithParams(" + key;
    for (const auto& p : parameters) call += "," + p.name + "=" + Text(p.value);
    Note(call + ")");
  }
  // The arguments are dropped, so the journal shows that a level event was sent and when, but not
  // which level or status.
  void LogLevelEvent(int, const std::string&, LevelStatus, std::optional<float>,
                     const AnalyticsParameters*) override {
    Note("LogLevelEvent");
  }
  void LogBannerAdLoadRequestedEvent(const std::string& p, const std::string& u) override {
    Note("LogBannerAdLoadRequestedEvent(" + p + "," + u + ")");
  }
  void LogBannerAdLoadedEvent(const std::string& p, const std::string& u) override {
    Note("LogBannerAdLoadedEvent(" + p + "," + u + ")");
  }
  void LogBannerAdShownEvent(const std::string& p, const std::string& u) override {
    Note("LogBannerAdShownEvent(" + p + "," + u + ")");
  }
  void LogBannerAdClickedEvent(const std::string& p, const std::string& u) override {
    Note("LogBannerAdClickedEvent(" + p + "," + u + ")");
  }
  // Of the AdInfo just the network name is kept, here and in the interstitial and rewarded
  // versions. Two impressions that differ in other fields give the same entry.
  void LogBannerAdImpressionEvent(const std::string& p, const std::string& u, const AdInfo& i) override {
    Note("LogBannerAdImpressionEvent(" + p + "," + u + "," + i.NetworkName + ")");
  }
  void LogInterstitialAdLoadRequestedEvent(const std::string& p, const std::string& u) override {
    Note("LogInterstitialAdLoadRequestedEvent(" + p + "," + u + ")");
  }
  void LogInterstitialAdLoadedEvent(const std::string& p, const std::string& u) override {
    Note("LogInterstitialAdLoadedEvent(" + p + "," + u + ")");
  }
  void LogInterstitialAdShownEvent(const std::string& p, const std::string& u) override {
    Note("LogInterstitialAdShownEvent(" + p + "," + u + ")");
  }
  void LogInterstitialAdShowFailedEvent(const std::string& p, const std::string& u, AdFailReason r) override {
    // EnumName's result is turned into a std::string so that it can be joined with +. The entry
    // carries that text, not a number.
    Note("LogInterstitialAdShowFailedEvent(" + p + "," + u + "," + std::string(engine::EnumName(r)) + ")");
  }
  void LogInterstitialAdClickedEvent(const std::string& p, const std::string& u) override {
    Note("LogInterstitialAdClickedEvent(" + p + "," + u + ")");
  }
  void LogInterstitialMissedOpportunityEvent(const std::string& p, const std::string& u) override {
    Note("LogInterstitialMissedOpportunityEvent(" + p + "," + u + ")");
  }
  void LogInterstitialAdImpressionEvent(const std::string& p, const std::string& u,
                                        const AdInfo& i) override {
    Note("LogInterstitialAdImpressionEvent(" + p + "," + u + "," + i.NetworkName + ")");
  }
  void LogRewardedAdLoadRequestedEvent(const std::string& p, const std::string& u) override {
    Note("LogRewardedAdLoadRequestedEvent(" + p + "," + u + ")");
  }
  void LogRewardedAdLoadedEvent(const std::string& p, const std::string& u) override {
    Note("LogRewardedAdLoadedEvent(" + p + "," + u + ")");
  }
  // Rewarded calls carry one more string than the banner and interstitial ones. It is written
  // third, ahead of any failure reason or network name.
  void LogRewardedAdShownEvent(const std::string& p, const std::string& u, const std::string& o) override {
    Note("LogRewardedAdShownEvent(" + p + "," + u + "," + o + ")");
  }
  void LogRewardedAdShowFailedEvent(const std::string& p, const std::string& u, const std::string& o,
                                    AdFailReason r) override {
    Note("LogRewardedAdShowFailedEvent(" + p + "," + u + "," + o + "," + std::string(engine::EnumName(r)) +
         ")");
  }
  void LogRewardedAdRewardEarnedEvent(const std::string& p, const std::string& u,
                                      const std::string& o) override {
    Note("LogRewardedAdRewardEarnedEvent(" + p + "," + u + "," + o + ")");
  }
  void LogRewardedMissedOpportunityEvent(const std::string& p, const std::string& u,
                                         const std::string& o) override {
    Note("LogRewardedMissedOpportunityEvent(" + p + "," + u + "," + o + ")");
  }
  void LogRewardedAdImpressionEvent(const std::string& p, const std::string& u, const std::string& o,
                                    const AdInfo& i) override {
    Note("LogRewardedAdImpressionEvent(" + p + "," + u + "," + o + "," + i.NetworkName + ")");
  }

 private:
  static void Note(const std::string& call) {
    // With no journal installed the call is dropped, so an adapter still alive after the pointer
    // was cleared does no harm.
    if (journal) journal->push_back("analytics:" + call);
  }
};

class RecordingAppTrackingPlatform : public AppTrackingPlatformBase {
 public:
  static constexpr const char* kName = "bootstraptest::RecordingAppTrackingPlatform";
  static inline Journal* journal = nullptr;

  RecordingAppTrackingPlatform(engine::Component& host, marketing::Settings& settings,
                               marketing::DataCollectionManager& consent)
      : AppTrackingPlatformBase(host, settings, consent) {}

  std::string AppTrackingUserId() const override { return "user"; }
  std::optional<marketing::AppTrackingConversionData> AppTrackingConversionData() const override {
    // An empty optional stands for an adapter without conversion data, so callers take their
    // no-data path.
    return std::nullopt;
  }
  void Initialize(bool dataSharable) override { Sharing(journal, "attribution Initialize", dataSharable); }
  void DataSharableChanged(bool dataSharable) override {
    Sharing(journal, "attribution Changed", dataSharable);
  }
  // Leaves no entry, so a test cannot see from the journal whether a customer id was set.
  void SetCustomerUserId(const std::string&) override {}
  void TrackInterstitialClickEvent() override { Note("TrackInterstitialClickEvent"); }
  void TrackInterstitialImpressionEvent() override { Note("TrackInterstitialImpressionEvent"); }
  void TrackInterstitialMissedOpportunityEvent() override { Note("TrackInterstitialMissedOpportunityEvent"); }
  void TrackRewardedImpressionEvent() override { Note("TrackRewardedImpressionEvent"); }
  void TrackRewardedMissedOpportunityEvent() override { Note("TrackRewardedMissedOpportunityEvent"); }
  void TrackBannerImpressionEvent() override { Note("TrackBannerImpressionEvent"); }
  void TrackEvent(const std::string& key) override { Note("TrackEvent(" + key + ")"); }
  void TrackRevenueEvent(const std::string& pid, double revenue, const std::string& network,
                         const std::string& unit, const std::string& placement,
                         const std::string& adType) override {
    // The revenue is written with six decimals: 0.01 reads 0.010000, and 0.0000004 reads 0.000000.
    // Expected strings must be written the same way.
    Note("TrackRevenueEvent(" + pid + "," + std::to_string(revenue) + "," + network + "," + unit + "," +
         placement + "," + adType + ")");
  }
  // Not recorded. On iOS the real tracking manager sends a conversion value ahead of a counted
  // impression, and an entry for it would put an extra line between the forwarded calls on that
  // platform alone.
  void UpdateConversionValue(int) override {}

 private:
  static void Note(const std::string& call) {
    if (journal) journal->push_back("attribution:" + call);
  }
};

class RecordingRemoteConfigPlatform : public RemoteConfigPlatformBase {
 public:
  static constexpr const char* kName = "bootstraptest::RecordingRemoteConfigPlatform";
  static inline Journal* journal = nullptr;

  RecordingRemoteConfigPlatform(engine::Component& host, marketing::Settings& settings)
      : RemoteConfigPlatformBase(host, settings) {}

  void SetUserProperties(bool isFirstSession, std::int64_t firstSessionTime,
                         const std::string& lastExperimentID) override {
    if (journal) {
      // std::to_string promotes the bool to int, so the flag reads 1 or 0. First session true,
      // time 500 and id x give remote:SetUserProperties(1,500,x); an empty id leaves nothing after
      // the last comma.
      journal->push_back("remote:SetUserProperties(" + std::to_string(isFirstSession) + "," +
                         std::to_string(firstSessionTime) + "," + lastExperimentID + ")");
    }
  }
  void Initialize(bool dataSharable) override { Sharing(journal, "remote Initialize", dataSharable); }
  void DataSharableChanged(bool dataSharable) override { Sharing(journal, "remote Changed", dataSharable); }
};

// Registers the recording adapters (again is harmless) and points them at `journal`.
inline void InstallRecordingAdapters(Journal& journal) {
  // Registering does not select an adapter: the settings must also name it, and using kName in
  // both places keeps the two equal. The argument lists must match the adapters' constructors, and
  // the attribution one takes the consent manager as well.
  MarketingPlatforms().RegisterClass<RecordingRemoteConfigPlatform, RemoteConfigPlatformBase>(
      RecordingRemoteConfigPlatform::kName, utilities::ConstructorArgs<engine::Component&, Settings&>{});
  RecordingRemoteConfigPlatform::journal = &journal;
  MarketingPlatforms().RegisterClass<RecordingAnalyticsPlatform, AnalyticsPlatformBase>(
      RecordingAnalyticsPlatform::kName, utilities::ConstructorArgs<engine::Component&, Settings&>{});
  MarketingPlatforms().RegisterClass<RecordingAppTrackingPlatform, AppTrackingPlatformBase>(
      RecordingAppTrackingPlatform::kName,
      utilities::ConstructorArgs<engine::Component&, Settings&, DataCollectionManager&>{});
  // The last install wins. Because the pointers are static, adapters that already exist switch to
  // the new journal too.
  RecordingAnalyticsPlatform::journal = &journal;
  RecordingAppTrackingPlatform::journal = &journal;
}

}  // namespace vowline::marketing::bootstraptest
