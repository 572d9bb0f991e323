/*
 * Checks how the analytics manager fans calls out to its adapters, and how it holds calls back for
 * an adapter that isn't ready yet. The fixture registers a fake adapter under a type name, lists
 * that name twice in the settings and lets the manager build both. Tests then call the manager,
 * and the fakes turn whatever reaches them into lines of text in one static log, which is compared
 * with the expected lines. Readiness is set per adapter, either inside Initialize or by a later
 * InitializeFinished. The tests on stored records rebuild the manager over the same preferences,
 * so adapter ids have to repeat from one manager to the next.
 */
#include "marketing/core/analytics_manager.h"

#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include <sys/wait.h>
#include <unistd.h>

#include "marketing/adapters/offline/dummy_analytics_platform.h"
#include "marketing/core/marketing_platforms.h"
#include "marketing/core/time_manager.h"
#include "platform/engine/preference_store.h"
#include "platform/engine/preferences.h"
#include "tests/marketing/marketing_test.h"

namespace vowline::marketing::testing {
namespace {

// Tries string, then integer, and takes double as what is left; std::get would throw if the
// variant held anything else. Doubles print with six decimals, so 0.5 reads "0.500000", while the
// integer 3 reads "3".
std::string Text(const AnalyticsValue& value) {
  if (const auto* s = std::get_if<std::string>(&value)) return *s;
  if (const auto* i = std::get_if<std::int64_t>(&value)) return std::to_string(*i);
  return std::to_string(std::get<double>(value));
}

// Puts a comma before each pair, so the result can follow an event key directly: "Bought" plus
// item=hat and price=3 gives "Bought,item=hat,price=3". An empty list adds nothing.
std::string Params(const AnalyticsParameters& parameters) {
  std::string text;
  for (const auto& p : parameters) text += "," + p.name + "=" + Text(p.value);
  return text;
}

// Joins the fields with slashes, so a value that lands in its neighbour's field changes the text
// even when the set of values stays the same.
std::string Info(const AdInfo& i) {
  return i.AdUnitID + "/" + i.NetworkName + "/" + i.Placement + "/" + i.CreativeID + "/" +
         std::to_string(i.Revenue) + "/" + std::to_string(static_cast<int>(i.AdType));
}

// Records every call with its adapter's id into one shared log, so the order across adapters shows
// too. It reports readiness from Initialize when `readyAtInitialize` holds, else when a test says so.
class FakeAnalyticsPlatform : public DummyAnalyticsPlatform {
 public:
  FakeAnalyticsPlatform(engine::Component& host, marketing::Settings& settings)
      : DummyAnalyticsPlatform(host, settings) {
    // Takes the id in the constructor, so ids follow creation order: with the counter at 0 the
    // first adapter becomes Fake1 and the second Fake2.
    PlatformID("Fake" + std::to_string(++created));
  }
  void Add(const std::string& call) { log.Add(PlatformID() + "." + call); }

  void Initialize(bool) override {
    Add("Initialize");
    // Runs after the call is logged, so anything the manager sends in answer to readiness shows up
    // behind the "Initialize" line.
    if (readyAtInitialize) InitializeFinished();
  }
  void DataSharableChanged(bool sharable) override {
    Add(std::string("DataSharableChanged:") + (sharable ? "1" : "0"));
  }
  void SetUserProperty(const std::string& name, const std::string& value) override {
    Add("SetUserProperty:" + name + "=" + value);
  }
  void LogGenericEvent(const std::string& key) override { Add("LogGenericEvent:" + key); }
  void LogGenericEventWithParams(const std::string& key, const AnalyticsParameters& parameters) override {
    Add("LogGenericEventWithParams:" + key + Params(parameters));
  }
  // Keeps apart cases that are easily merged: an absent time reads "none" while zero reads
  // "0.000000", and a null parameter pointer reads "null" while an empty list reads "[]". A time
  // of 12.5 with stars=7 ends in "12.500000,[,stars=7]", the inner comma coming from Params.
  void LogLevelEvent(int index, const std::string& id, LevelStatus status, std::optional<float> time,
                     const AnalyticsParameters* parameters) override {
    Add("LogLevelEvent:" + std::to_string(index) + "," + id + "," + std::to_string(static_cast<int>(status)) +
        "," + (time ? std::to_string(*time) : "none") + "," +
        (parameters ? "[" + Params(*parameters) + "]" : "null"));
  }
// The # operator turns the method's name into the logged text, so the line can't drift from the
// override it stands in. With `override`, a name or signature that the base class lacks fails to
// compile.
#define FAKE_PAIR(Method)                                                 \
  void Method(const std::string& pid, const std::string& unit) override { \
    Add(#Method ":" + pid + "," + unit);                                  \
  }
  FAKE_PAIR(LogBannerAdLoadRequestedEvent)
  FAKE_PAIR(LogBannerAdLoadedEvent)
  FAKE_PAIR(LogBannerAdShownEvent)
  FAKE_PAIR(LogBannerAdClickedEvent)
  FAKE_PAIR(LogInterstitialAdLoadRequestedEvent)
  FAKE_PAIR(LogInterstitialAdLoadedEvent)
  FAKE_PAIR(LogInterstitialAdShownEvent)
  FAKE_PAIR(LogInterstitialAdClickedEvent)
  FAKE_PAIR(LogInterstitialMissedOpportunityEvent)
  FAKE_PAIR(LogRewardedAdLoadRequestedEvent)
  FAKE_PAIR(LogRewardedAdLoadedEvent)
#undef FAKE_PAIR
#define FAKE_ORIGIN(Method)                                                                          \
  void Method(const std::string& pid, const std::string& unit, const std::string& origin) override { \
    Add(#Method ":" + pid + "," + unit + "," + origin);                                              \
  }
  FAKE_ORIGIN(LogRewardedAdShownEvent)
  FAKE_ORIGIN(LogRewardedAdRewardEarnedEvent)
  FAKE_ORIGIN(LogRewardedMissedOpportunityEvent)
#undef FAKE_ORIGIN
  void LogBannerAdImpressionEvent(const std::string& pid, const std::string& unit, const AdInfo& i) override {
    Add("LogBannerAdImpressionEvent:" + pid + "," + unit + "," + Info(i));
  }
  void LogInterstitialAdImpressionEvent(const std::string& pid, const std::string& unit,
                                        const AdInfo& i) override {
    Add("LogInterstitialAdImpressionEvent:" + pid + "," + unit + "," + Info(i));
  }
  void LogInterstitialAdShowFailedEvent(const std::string& pid, const std::string& unit,
                                        AdFailReason r) override {
    Add("LogInterstitialAdShowFailedEvent:" + pid + "," + unit + "," + std::to_string(static_cast<int>(r)));
  }
  void LogRewardedAdShowFailedEvent(const std::string& pid, const std::string& unit,
                                    const std::string& origin, AdFailReason r) override {
    Add("LogRewardedAdShowFailedEvent:" + pid + "," + unit + "," + origin + "," +
        std::to_string(static_cast<int>(r)));
  }
  void LogRewardedAdImpressionEvent(const std::string& pid, const std::string& unit,
                                    const std::string& origin, const AdInfo& i) override {
    Add("LogRewardedAdImpressionEvent:" + pid + "," + unit + "," + origin + "," + Info(i));
  }

  // Read only inside Initialize, so setting it afterwards has no effect; from then on a test calls
  // InitializeFinished itself.
  bool readyAtInitialize = false;
  // Static because the manager creates the adapters and both must write to one sequence. It also
  // outlives them, so Make has to clear it. Inside the tests a bare `log` is a different object,
  // the fixture's captured log messages, which is why this one is always written with its class
  // name there.
  static inline CallLog log;
  static inline int created = 0;
};

// The calls of one adapter, without its id.
std::vector<std::string> CallsOf(const std::string& id) {
  std::vector<std::string> calls;
  for (const std::string& call : FakeAnalyticsPlatform::log.calls) {
    // The dot is part of the prefix, so "Fake1" would not match a line of "Fake10". The extra 1 in
    // substr removes that dot.
    if (call.starts_with(id + ".")) calls.push_back(call.substr(id.size() + 1));
  }
  return calls;
}

class AnalyticsManagerTest : public MarketingTest {
 protected:
  AnalyticsManagerTest() {
    // Has to come before Make, since the manager looks the type name up while it is being
    // constructed.
    MarketingPlatforms().RegisterClass<FakeAnalyticsPlatform, AnalyticsPlatformBase>(
        "test::FakeAnalyticsPlatform",
        utilities::ConstructorArgs<engine::Component&, marketing::Settings&>{});
    // The same name twice yields two separate adapters, which lets one be ready while the other
    // still waits.
    settings.AnalyticsPlatformTypeName = {"test::FakeAnalyticsPlatform", "test::FakeAnalyticsPlatform"};
    Make();
  }
  // A manager as a new start of the game makes it (ids Fake1, Fake2 again).
  void Make() {
    // The old manager goes first, so two never exist side by side. The counter must be back at 0
    // before construction because the fakes take their ids there, and stored records are keyed by
    // id: an adapter named Fake3 would not find those of Fake1. Clearing the call log last leaves
    // only calls made to the new manager's adapters.
    manager.reset();
    FakeAnalyticsPlatform::created = 0;
    manager = std::make_unique<AnalyticsManager>(Host(), settings);
    FakeAnalyticsPlatform::log = {};
  }
  FakeAnalyticsPlatform& Platform(int index) {
    // The downcast holds because both configured names create this fake. Use only index 0 or 1,
    // and don't keep the reference across Make, which destroys the adapter behind it.
    return static_cast<FakeAnalyticsPlatform&>(*manager->Platform(index));
  }
  // Call it after Make and before Initialize: the flags live on the adapters, and each new manager
  // starts with fresh ones whose flag is false.
  void ReadyAtInitialize(bool first, bool second) {
    Platform(0).readyAtInitialize = first;
    Platform(1).readyAtInitialize = second;
  }

  // One call of every cached operation, with values that show a lost or swapped argument.
  void LogEveryOperation() {
    const AdInfo banner("b1", "NetA", "home", "cr1", 0.25, AdType::Banner);
    const AdInfo interstitial("i1", "NetB", "end", "cr2", 1.5, AdType::Interstitial);
    const AdInfo rewarded("r1", "NetC", "shop", "cr3", 2.75, AdType::Rewarded);
    manager->LogGenericEvent("Opened");
    // Covers the three value kinds a parameter can hold: string, integer and double.
    manager->LogGenericEventWithParams("Bought", "item", std::string("hat"), "price", std::int64_t{3}, "rate",
                                       0.5, "gift", std::string("no"));
    // The three level calls differ in their optional parts: no time and null parameters, then a
    // time with one parameter, then a time with a list that exists but is empty. A record that
    // confused null with empty would replay differently from the direct call.
    manager->LogLevelEvent(4, "5 Normal", LevelStatus::Start, std::nullopt, nullptr);
    manager->LogLevelEvent(4, "5 Normal", LevelStatus::Fail, 12.5f, "stars", std::int64_t{7});
    const AnalyticsParameters none;
    manager->LogLevelEvent(4, "5 Normal", LevelStatus::Skip, 1.0f, &none);
    manager->LogBannerAdLoadRequestedEvent("Max", "b1");
    manager->LogBannerAdLoadedEvent("Max", "b1");
    manager->LogBannerAdShownEvent("Max", "b1");
    manager->LogBannerAdClickedEvent("Max", "b1");
    manager->LogBannerAdImpressionEvent("Max", "b1", banner);
    manager->LogInterstitialAdLoadRequestedEvent("Max", "i1");
    manager->LogInterstitialAdLoadedEvent("Max", "i1");
    manager->LogInterstitialAdShownEvent("Max", "i1");
    manager->LogInterstitialAdShowFailedEvent("Max", "i1", AdFailReason::DisplayFailed);
    manager->LogInterstitialAdClickedEvent("Max", "i1");
    manager->LogInterstitialMissedOpportunityEvent("Max", "i1");
    manager->LogInterstitialAdImpressionEvent("Max", "i1", interstitial);
    manager->LogRewardedAdLoadRequestedEvent("Max", "r1");
    manager->LogRewardedAdLoadedEvent("Max", "r1");
    manager->LogRewardedAdShownEvent("Max", "r1", "Shop");
    manager->LogRewardedAdShowFailedEvent("Max", "r1", "Shop", AdFailReason::Offline);
    manager->LogRewardedAdRewardEarnedEvent("Max", "r1", "Shop");
    manager->LogRewardedMissedOpportunityEvent("Max", "r1", "Shop");
    manager->LogRewardedAdImpressionEvent("Max", "r1", "Shop", rewarded);
  }
  // Counts the calls in LogEveryOperation, not distinct methods: 2 generic, 3 level, 5 banner, 7
  // interstitial and 7 rewarded make 24. Change it together with that method, as the record count
  // and the direct call count are both checked against it.
  static constexpr std::size_t kOperations = 24;

  std::unique_ptr<AnalyticsManager> manager;
};

TEST_F(AnalyticsManagerTest, OneAdapterPerNameInSettingsOrder) {
  EXPECT_EQ(manager->PlatformCount(), 2);
  EXPECT_EQ(manager->GetPlatformID(0), "Fake1");
  EXPECT_EQ(manager->GetPlatformID(1), "Fake2");
  // Indexes past either end give an empty id or a false status instead of failing.
  EXPECT_EQ(manager->GetPlatformID(2), std::nullopt);
  EXPECT_EQ(manager->GetPlatformID(-1), std::nullopt);
  EXPECT_FALSE(manager->GetPlatformInitializeStatus(2));
  EXPECT_EQ(manager->InitializeTime, ManagerInitializeTime::ConsentResult);
  EXPECT_EQ(manager->InitializeDelay, 0.0f);
  EXPECT_TRUE(
      log.Contains("Creating analytics platform with name test::FakeAnalyticsPlatform. | AnalyticsManager"));
}

TEST_F(AnalyticsManagerTest, ReadyAdaptersGetEveryCallDirectlyInSettingsOrder) {
  ReadyAtInitialize(true, true);
  // The second argument marks a first session. It is false here, so no FirstSession event or start
  // time appears among the expected calls.
  manager->Initialize(true, false, {});
  manager->DataSharableChanged(false);
  manager->LogGenericEvent("Opened");
  manager->LogGenericEventWithParams("Bought", "item", std::string("hat"), "price", std::int64_t{3}, "gift",
                                     std::string("no"));
  manager->LogLevelEvent(4, "5 Normal", LevelStatus::Success, std::nullopt, nullptr);
  manager->LogBannerAdShownEvent("Max", "b1");

  const std::vector<std::string> expected{
      "Fake1.Initialize", "Fake2.Initialize", "Fake1.DataSharableChanged:0", "Fake2.DataSharableChanged:0",
      "Fake1.LogGenericEvent:Opened", "Fake2.LogGenericEvent:Opened",
      "Fake1.LogGenericEventWithParams:Bought,item=hat,price=3,gift=no",
      "Fake2.LogGenericEventWithParams:Bought,item=hat,price=3,gift=no",
      // An absent time reaches the adapters as 0.
      "Fake1.LogLevelEvent:4,5 Normal,1,0.000000,null", "Fake2.LogLevelEvent:4,5 Normal,1,0.000000,null",
      "Fake1.LogBannerAdShownEvent:Max,b1", "Fake2.LogBannerAdShownEvent:Max,b1"};
  EXPECT_EQ(FakeAnalyticsPlatform::log.calls, expected);
  // Even with nothing recorded the adapter passes through the replay step, which then reports 0
  // records.
  EXPECT_TRUE(log.Contains("Applying cached data to analytics platform : Fake1 with 0 records."));
  EXPECT_TRUE(
      log.Contains("Sending generic parametered log event with key 'Bought' | LogGenericEventWithParams"));
  // The cacher is gone once its adapter is ready, so a non-null Cacher means the adapter is still
  // recording.
  EXPECT_EQ(manager->Cacher(0), nullptr);
}

// Everything logged before an adapter is ready reaches it once at its readiness, in order, and
// before its first-session events; a ready adapter is not held back by one that is not.
TEST_F(AnalyticsManagerTest, CallsBeforeReadinessAreReplayedInOrderThenTheFirstSessionEvents) {
  // Pins the clock because the first-session property contains the time. It is written as two
  // digits each of year, month, day and hour, so 2024-12-20 11:48 becomes "24122011" and the
  // minutes drop out.
  TimeManager::SetUtcNowForTests(
      *utilities::DateTime::FromCivil(2024, 12, 20, 11, 48, 0, utilities::DateTimeKind::Utc));
  manager->LogLevelEvent(1, "1", LevelStatus::Start, 0.0f, nullptr);
  manager->LogGenericEvent("ConsentPanelShown");
  manager->Initialize(true, true, {});
  // Initialize by itself neither replays nor drops records: both earlier calls are still held
  // while the adapter isn't ready.
  EXPECT_EQ(manager->Cacher(0)->RecordCount(), 2u);
  // The second adapter finishes first, on purpose. "Later" then goes straight to Fake2, after its
  // first-session events, but becomes the third record of Fake1 and so comes before the
  // first-session events there.
  Platform(1).InitializeFinished();
  manager->LogGenericEvent("Later");
  Platform(0).InitializeFinished();
  // Gives the real clock back once both adapters are ready, so that the pinned time doesn't leak
  // into other tests.
  TimeManager::SetUtcNowForTests(std::nullopt);

  const std::vector<std::string> expected{"Fake1.Initialize",
                                          "Fake2.Initialize",
                                          "Fake2.LogLevelEvent:1,1,2,0.000000,null",
                                          "Fake2.LogGenericEvent:ConsentPanelShown",
                                          "Fake2.LogGenericEvent:FirstSession",
                                          "Fake2.SetUserProperty:FirstSessionStartTime=24122011",
                                          "Fake2.LogGenericEvent:Later",
                                          "Fake1.LogLevelEvent:1,1,2,0.000000,null",
                                          "Fake1.LogGenericEvent:ConsentPanelShown",
                                          "Fake1.LogGenericEvent:Later",
                                          "Fake1.LogGenericEvent:FirstSession",
                                          "Fake1.SetUserProperty:FirstSessionStartTime=24122011"};
  EXPECT_EQ(FakeAnalyticsPlatform::log.calls, expected);
  EXPECT_TRUE(log.Contains(
      "Applying cached data to analytics platform : Fake1 with 3 records. | ApplyCachedDataToPlatform"));
  EXPECT_EQ(manager->Cacher(0), nullptr);
  EXPECT_EQ(manager->Cacher(1), nullptr);
}

// Every operation survives its record: a replayed call reads exactly as the direct one, and the
// records are copies, so the caller's values may change or go before the replay.
TEST_F(AnalyticsManagerTest, AReplayedCallEqualsTheDirectCallForEveryOperation) {
  // Fake1 receives the calls directly and serves as the reference; Fake2 records the same calls
  // and gets them at its readiness.
  ReadyAtInitialize(true, false);
  manager->Initialize(true, false, {});
  {
    AnalyticsParameters parameters{{"a", std::int64_t{1}}, {"b", std::string("two")}};
    manager->LogGenericEventWithParams("Kept", parameters);
    // Changes and then empties the caller's list after the call. A record that only pointed at it
    // would replay 99 or nothing, while the last check of this test expects a=1.
    parameters[0].value = std::int64_t{99};
    parameters.clear();
  }
  LogEveryOperation();
  EXPECT_EQ(manager->Cacher(1)->RecordCount(), kOperations + 1);
  Platform(1).InitializeFinished();

  std::vector<std::string> direct = CallsOf("Fake1");
  direct.erase(direct.begin());  // Initialize
  // Without this count, a call that the manager lost for both adapters would still leave the two
  // lists equal.
  EXPECT_EQ(direct.size(), kOperations + 1);
  std::vector<std::string> replayed = CallsOf("Fake2");
  replayed.erase(replayed.begin());
  EXPECT_EQ(replayed, direct);
  EXPECT_EQ(replayed.front(), "LogGenericEventWithParams:Kept,a=1,b=two");
}

// One adapter never becomes ready: it holds 8192 records and drops the rest, one line each, while
// the ready one gets every call.
TEST_F(AnalyticsManagerTest, ANeverReadyAdapterStopsRecordingAt8192) {
  ReadyAtInitialize(true, false);
  manager->Initialize(true, false, {});
  // Three more than the limit: Fake1 gets 8195 calls besides Initialize, while Fake2 keeps 8192
  // records and discards 3.
  for (int i = 0; i < 8195; ++i) manager->LogGenericEvent("E");
  EXPECT_EQ(CallsOf("Fake1").size(), 1u + 8195u);
  EXPECT_EQ(CallsOf("Fake2").size(), 1u);
  EXPECT_EQ(manager->Cacher(1)->RecordCount(), 8192u);
  int discarded = 0;
  for (const auto& line : log.Lines()) {
    // The comparison adds 1 for a matching line and 0 otherwise, so the sum is the number of
    // discarded calls reported.
    discarded += line.message.find(
                     "Max record count reached at 8192, discarding analytic event for method : "
                     "LogGenericEvent") != std::string::npos;
  }
  EXPECT_EQ(discarded, 3);
}

// User properties are no records (they neither count nor persist); the latest value of each one set
// before readiness is applied at readiness.
TEST_F(AnalyticsManagerTest, UserPropertiesBeforeReadinessKeepTheirLatestValue) {
  manager->SetUserProperty("Cohort", "B");
  manager->SetUserProperty("Level", "3");
  manager->SetUserProperty("Cohort", "C");
  // The two spaces before the bar are part of the text being matched.
  EXPECT_TRUE(log.Contains("Setting user property with name-value 'Cohort' : 'C'  | SetUserProperty"));
  EXPECT_EQ(manager->Cacher(0)->RecordCount(), 0u);
  EXPECT_TRUE(FakeAnalyticsPlatform::log.calls.empty());
  manager->Initialize(true, false, {});
  Platform(1).InitializeFinished();
  manager->SetUserProperty("Cohort", "D");
  // Cohort arrives once, as C, and still ahead of Level although it was set again after it. D then
  // goes straight through to the ready Fake2. Fake1 never becomes ready, so none of these
  // properties reach it.
  const std::vector<std::string> expected{"Fake1.Initialize", "Fake2.Initialize",
                                          "Fake2.SetUserProperty:Cohort=C", "Fake2.SetUserProperty:Level=3",
                                          "Fake2.SetUserProperty:Cohort=D"};
  EXPECT_EQ(FakeAnalyticsPlatform::log.calls, expected);
  EXPECT_TRUE(manager->GetPlatformInitializeStatus(1));
  EXPECT_FALSE(manager->GetPlatformInitializeStatus(0));
}

// Records outlive the manager that made them: the next start replays them once, and the one after
// finds none. The preference store keeps no user property.
TEST_F(AnalyticsManagerTest, RecordsCarryOverToTheNextStartAndAreSentOnce) {
  manager->LogGenericEvent("Before");
  manager->SetUserProperty("Cohort", "B");
  Step();
  Make();
  // One record rather than two, since the user property set beside it is not carried over.
  EXPECT_EQ(manager->Cacher(0)->RecordCount(), 1u);
  manager->LogGenericEvent("Now");
  ReadyAtInitialize(true, true);
  manager->Initialize(true, false, {});
  // Stored records come before those logged by the new manager, so the order of events holds
  // across the restart.
  EXPECT_EQ(CallsOf("Fake1"),
            (std::vector<std::string>{"Initialize", "LogGenericEvent:Before", "LogGenericEvent:Now"}));
  // Replay removes the stored count as well, which is what keeps the following start from sending
  // the same events again.
  EXPECT_FALSE(engine::Preferences::HasKey(AnalyticsCacher::CountKey("Fake1")));
  Step();
  Make();
  EXPECT_EQ(manager->Cacher(0)->RecordCount(), 0u);
  EXPECT_EQ(manager->Cacher(1)->RecordCount(), 0u);
}

// A damaged stored record is skipped with a warning; the others still replay.
TEST_F(AnalyticsManagerTest, ADamagedStoredRecordIsSkipped) {
  manager->LogGenericEvent("First");
  manager->LogGenericEvent("Second");
  // Replaces the oldest record of Fake1, index 0, with JSON that breaks off after a key. No frame
  // has to end first, because the next manager reads through the same installed preferences.
  engine::Preferences::SetString(AnalyticsCacher::RecordKey("Fake1", 0), "{\"method\":");
  Make();
  // Already 1 before Initialize: the damaged record is dropped while the manager loads its
  // records, not during replay.
  EXPECT_EQ(manager->Cacher(0)->RecordCount(), 1u);
  EXPECT_TRUE(log.Contains("Stored analytic event 0 of Fake1 is damaged, skipping it."));
  ReadyAtInitialize(true, true);
  manager->Initialize(true, false, {});
  EXPECT_EQ(CallsOf("Fake1"), (std::vector<std::string>{"Initialize", "LogGenericEvent:Second"}));
}

// A game killed between logging and readiness loses nothing: the next start sends exactly the events
// of the killed one, once.
TEST_F(AnalyticsManagerTest, EventsLoggedBeforeAKillAreSentOnceAtTheNextStart) {
  // A file of its own, which the child and the parent each open after the fork. It is the only way
  // events pass from one to the other, as the child's manager and call log are copies in its own
  // memory.
  const std::filesystem::path file = data.Path() / "prefs.db";
  const pid_t child = ::fork();
  ASSERT_NE(child, -1);
  // The child must not return into the test framework, or the remaining tests would run twice.
  // SIGKILL ends it with no destructors and no flushing, as a real kill would; the _exit behind it
  // is reached only if the signal fails to end the process.
  if (child == 0) {
    auto store = engine::PreferenceStore::Open(file);
    engine::Preferences::Install(store.get());
    // Rebuilds the manager after the child's store is installed, so it starts out on that store
    // and not on the fixture's.
    Make();
    manager->LogLevelEvent(1, "1", LevelStatus::Start, 0.0f, nullptr);
    manager->LogGenericEventWithParams("ConsentPanelShown", "ConsentRequirmentReason",
                                       std::string("UserCountryObligation"));
    // Has to come before the kill, because nothing later in the child gets a chance to save the
    // records.
    Step();                                // the frame ends: its changes are committed
    manager->Initialize(true, false, {});  // consent known, neither adapter ready yet
    ::raise(SIGKILL);
    ::_exit(3);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Tells the intended kill from a crash or the fallback exit code 3; in those cases the child may
  // not have logged everything and the checks below would mean little.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

  auto store = engine::PreferenceStore::Open(file);
  engine::Preferences::Install(store.get());
  Make();
  ReadyAtInitialize(true, true);
  manager->Initialize(true, false, {});
  // Both adapters expect the same list, since each keeps its own records, and the ids Fake1 and
  // Fake2 come out alike in both processes.
  const std::vector<std::string> expected{
      "Initialize", "LogLevelEvent:1,1,2,0.000000,null",
      "LogGenericEventWithParams:ConsentPanelShown,ConsentRequirmentReason=UserCountryObligation"};
  EXPECT_EQ(CallsOf("Fake1"), expected);
  EXPECT_EQ(CallsOf("Fake2"), expected);
  // The manager goes while its store still exists. The store is then closed explicitly, because
  // plain assignment would open the file a second time before releasing the first handle.
  manager.reset();
  store.reset();

  store = engine::PreferenceStore::Open(file);
  engine::Preferences::Install(store.get());
  Make();
  EXPECT_EQ(manager->Cacher(0)->RecordCount(), 0u);
  // Puts the fixture's preferences back before the local store is destroyed at the end of the
  // test; Install was given a raw pointer that would otherwise be left dangling.
  manager.reset();
  engine::Preferences::Install(preferences.get());
}
}  // namespace
}  // namespace vowline::marketing::testing
