// Every operation of the analytics contract through each of the three adapters, row by row: the event
// names, parameter names and values the sandbox's Firebase, Facebook and GameAnalytics clients
// receive, in the order they receive them.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/marketing/adapters/analytics/analytics_adapter_fixture.h"

namespace vowline::marketing::testing {
namespace {

using P = AnalyticsPlatformBase;

// args holds the name and nothing else. The rows compare whole calls, so this expects a call with
// no "parameters" key at all, which is a different value from a call with an empty or null list.
Json Bare(std::string_view op, std::string_view name) { return Json{{"op", op}, {"args", {{"name", name}}}}; }
// The rows give the parameters in the order the adapter adds them: a level event's own first, then
// the caller's extras, as in the skip row, where Coins and Theme follow LevelTime.
Json FirebaseEvent(std::string_view name, Json parameters) {
  return Json{{"op", "LogEvent"}, {"args", {{"name", name}, {"parameters", std::move(parameters)}}}};
}
// Unlike Firebase's bare call, this one still carries valueToSum and parameters, both null. They
// have to be written out, because a missing key and a null value do not compare equal.
Json FacebookBare(std::string_view name) {
  return Json{{"op", "LogAppEvent"},
              {"args", {{"name", name}, {"valueToSum", nullptr}, {"parameters", nullptr}}}};
}
// The client receives a dictionary: its names come in their sorted order.
Json FacebookEvent(std::string_view name, Json parameters) {
  return Json{{"op", "LogAppEvent"},
              {"args", {{"name", name}, {"valueToSum", nullptr}, {"parameters", std::move(parameters)}}}};
}
// The placement is fixed to unit-7, the id Rows() passes to every ad call, so a row with another
// unit would need a parameter for it. sdk is left to the row because two values are expected
// there: MAX where the call has no origin, Shop where it passes one.
Json AdEvent(std::string_view action, std::string_view type, std::string_view sdk,
             Json noAdReason = nullptr) {
  Json args{{"action", action}, {"adType", type}, {"adSdkName", sdk}, {"adPlacement", "unit-7"}};
  // The key is added only when a reason is given. A client call that carried noAdReason where the
  // row names none would therefore fail the comparison.
  if (!noAdReason.is_null()) args["noAdReason"] = noAdReason;
  return Json{{"op", "NewAdEvent"}, {"args", std::move(args)}};
}
// Only the id is expected, so whatever a row wants to see of the event's values has to be part of
// the id, joined by colons as in Result:3:1.5:x.
Json Design(std::string_view id) { return Json{{"op", "NewDesignEvent"}, {"args", {{"eventId", id}}}}; }
// progression is the level's progress index as text, not its id: the success row passes index 4
// and id "12 ManPlaying" and expects "4".
Json Progression(std::string_view status, std::string_view progression) {
  return Json{{"op", "NewProgressionEvent"}, {"args", {{"status", status}, {"progression", progression}}}};
}

// One call and all that each client must receive because of it. The three lists are compared whole
// and in order, so an extra call fails a row as surely as a missing one, and an empty list means
// that the client must receive nothing.
struct Row {
  const char* name;
  // Takes the base class, so the same call can be made on each adapter in turn. It runs after
  // Rows() has returned, so the locals it needs must be captured by value.
  std::function<void(AnalyticsPlatformBase&)> call;
  std::vector<Json> firebase;
  std::vector<Json> facebook;
  std::vector<Json> gameAnalytics;
};

// Shared by the three impression rows. Network, placement and revenue come back in the expected
// parameters; the unit id, creative and Banner type do not, which is why one object also serves
// the interstitial and rewarded rows.
const AdInfo& Impression() {
  static const AdInfo info("unit-7", "NetworkA", "MenuSpot", "creative-1", 0.25, AdType::Banner);
  return info;
}

// A level's status is expected in three forms: Firebase gets its name, Facebook a number (Fail 0,
// Success 1, Start 2, Skip 3), GameAnalytics one of Start, Complete, Fail or Undefined. Where
// GameAnalytics gets Undefined, for a skipped level or a missed opportunity, a design event that
// names what happened must follow. A missing level time is expected as 0.0.
std::vector<Row> Rows() {
  const std::string pid = "MAX";
  const std::string unit = "unit-7";
  const std::string origin = "Shop";
  // The two names sort on either side of the level event's own, so the skip row tells the two
  // orders apart: Firebase has both at the end, Facebook has Coins first and Theme last. The row's
  // lambda passes the address of its own copy.
  const AnalyticsParameters extra{{"Coins", std::int64_t{40}}, {"Theme", std::string("Beach")}};
  // Level times and revenue are values a binary float holds exactly, such as 31.5 and 0.25, so a
  // float time widens to the same double the row spells; 0.1f would not equal 0.1. The show-failed
  // rows also pin GameAnalytics' reasons: NotReady becomes NoFill, DisplayFailed becomes
  // InternalError, Unknown and Offline keep their names.
  return {
      {"level start without a time",
       [](P& p) { p.LogLevelEvent(3, "12", LevelStatus::Start, std::nullopt, nullptr); },
       {FirebaseEvent(
           "LevelEvent",
           {{"LevelProgressIndex", 3}, {"LevelID", "12"}, {"LevelStatus", "Start"}, {"LevelTime", 0.0}})},
       {FacebookEvent(
           "LevelEvent",
           {{"LevelID", "12"}, {"LevelProgressIndex", 3}, {"LevelStatus", 2}, {"LevelTime", 0.0}})},
       {Progression("Start", "3")}},
      {"level success",
       [](P& p) { p.LogLevelEvent(4, "12 ManPlaying", LevelStatus::Success, 31.5f, nullptr); },
       {FirebaseEvent("LevelEvent", {{"LevelProgressIndex", 4},
                                     {"LevelID", "12 ManPlaying"},
                                     {"LevelStatus", "Success"},
                                     {"LevelTime", 31.5}})},
       {FacebookEvent("LevelEvent", {{"LevelID", "12 ManPlaying"},
                                     {"LevelProgressIndex", 4},
                                     {"LevelStatus", 1},
                                     {"LevelTime", 31.5}})},
       {Progression("Complete", "4")}},
      {"level fail",
       [](P& p) { p.LogLevelEvent(4, "12", LevelStatus::Fail, 2.25f, nullptr); },
       {FirebaseEvent(
           "LevelEvent",
           {{"LevelProgressIndex", 4}, {"LevelID", "12"}, {"LevelStatus", "Fail"}, {"LevelTime", 2.25}})},
       {FacebookEvent(
           "LevelEvent",
           {{"LevelID", "12"}, {"LevelProgressIndex", 4}, {"LevelStatus", 0}, {"LevelTime", 2.25}})},
       {Progression("Fail", "4")}},
      {"level skip with extra parameters",
       [extra](P& p) { p.LogLevelEvent(5, "7", LevelStatus::Skip, 1.5f, &extra); },
       {FirebaseEvent("LevelEvent", {{"LevelProgressIndex", 5},
                                     {"LevelID", "7"},
                                     {"LevelStatus", "Skip"},
                                     {"LevelTime", 1.5},
                                     {"Coins", 40},
                                     {"Theme", "Beach"}})},
       {FacebookEvent("LevelEvent", {{"Coins", 40},
                                     {"LevelID", "7"},
                                     {"LevelProgressIndex", 5},
                                     {"LevelStatus", 3},
                                     {"LevelTime", 1.5},
                                     {"Theme", "Beach"}})},
       {Progression("Undefined", "5"), Design("LevelEvent:5:7:Undefined:1.5")}},
      {"banner load requested",
       [=](P& p) { p.LogBannerAdLoadRequestedEvent(pid, unit); },
       {Bare("LogEvent", "BannerAdLoadRequested")},
       {FacebookBare("BannerAdLoadRequested")},
       {AdEvent("Request", "Banner", "MAX")}},
      {"banner loaded",
       [=](P& p) { p.LogBannerAdLoadedEvent(pid, unit); },
       {Bare("LogEvent", "BannerAdLoaded")},
       {FacebookBare("BannerAdLoaded")},
       {AdEvent("Loaded", "Banner", "MAX")}},
      {"banner shown",
       [=](P& p) { p.LogBannerAdShownEvent(pid, unit); },
       {Bare("LogEvent", "BannerAdShown")},
       {FacebookBare("BannerAdShown")},
       {AdEvent("Show", "Banner", "MAX")}},
      {"banner clicked",
       [=](P& p) { p.LogBannerAdClickedEvent(pid, unit); },
       {Bare("LogEvent", "BannerAdClicked")},
       {FacebookBare("BannerAdClicked")},
       {AdEvent("Clicked", "Banner", "MAX")}},
      {"banner impression",
       [=](P& p) { p.LogBannerAdImpressionEvent(pid, unit, Impression()); },
       {FirebaseEvent("BannerAdImpression",
                      {{"Network", "NetworkA"}, {"Placement", "MenuSpot"}, {"Revenue", 0.25}})},
       {FacebookEvent("BannerAdImpression",
                      {{"Network", "NetworkA"}, {"Placement", "MenuSpot"}, {"Revenue", 0.25}})},
       {}},
      {"interstitial load requested",
       [=](P& p) { p.LogInterstitialAdLoadRequestedEvent(pid, unit); },
       {Bare("LogEvent", "InterstitialAdLoadRequested")},
       {FacebookBare("InterstitialAdLoadRequested")},
       {AdEvent("Request", "Interstitial", "MAX")}},
      {"interstitial loaded",
       [=](P& p) { p.LogInterstitialAdLoadedEvent(pid, unit); },
       {Bare("LogEvent", "InterstitialAdLoaded")},
       {FacebookBare("InterstitialAdLoaded")},
       {AdEvent("Loaded", "Interstitial", "MAX")}},
      {"interstitial shown",
       [=](P& p) { p.LogInterstitialAdShownEvent(pid, unit); },
       {Bare("LogEvent", "InterstitialAdShown")},
       {FacebookBare("InterstitialAdShown")},
       {AdEvent("Show", "Interstitial", "MAX")}},
      {"interstitial clicked",
       [=](P& p) { p.LogInterstitialAdClickedEvent(pid, unit); },
       {Bare("LogEvent", "InterstitialAdClicked")},
       {FacebookBare("InterstitialAdClicked")},
       {AdEvent("Clicked", "Interstitial", "MAX")}},
      {"interstitial show failed, not ready",
       [=](P& p) { p.LogInterstitialAdShowFailedEvent(pid, unit, AdFailReason::NotReady); },
       {FirebaseEvent("InterstitialAdShowFailed", {{"AdFailReason", "NotReady"}})},
       {FacebookEvent("InterstitialAdShowFailed", {{"AdFailReason", "NotReady"}})},
       {AdEvent("FailedShow", "Interstitial", "MAX", "NoFill")}},
      {"interstitial show failed, unknown",
       [=](P& p) { p.LogInterstitialAdShowFailedEvent(pid, unit, AdFailReason::Unknown); },
       {FirebaseEvent("InterstitialAdShowFailed", {{"AdFailReason", "Unknown"}})},
       {FacebookEvent("InterstitialAdShowFailed", {{"AdFailReason", "Unknown"}})},
       {AdEvent("FailedShow", "Interstitial", "MAX", "Unknown")}},
      {"interstitial missed opportunity",
       [=](P& p) { p.LogInterstitialMissedOpportunityEvent(pid, unit); },
       {Bare("LogEvent", "InterstitialMissedOpportunity")},
       {FacebookBare("InterstitialMissedOpportunity")},
       {AdEvent("Undefined", "Interstitial", "MAX"), Design("InterstitialMissedOpportunity")}},
      {"interstitial impression",
       [=](P& p) { p.LogInterstitialAdImpressionEvent(pid, unit, Impression()); },
       {FirebaseEvent("InterstitialAdImpression",
                      {{"Network", "NetworkA"}, {"Placement", "MenuSpot"}, {"Revenue", 0.25}})},
       {FacebookEvent("InterstitialAdImpression",
                      {{"Network", "NetworkA"}, {"Placement", "MenuSpot"}, {"Revenue", 0.25}})},
       {}},
      {"rewarded load requested",
       [=](P& p) { p.LogRewardedAdLoadRequestedEvent(pid, unit); },
       {Bare("LogEvent", "RewardedAdLoadRequested")},
       {FacebookBare("RewardedAdLoadRequested")},
       {AdEvent("Request", "RewardedVideo", "MAX")}},
      {"rewarded loaded",
       [=](P& p) { p.LogRewardedAdLoadedEvent(pid, unit); },
       {Bare("LogEvent", "RewardedAdLoaded")},
       {FacebookBare("RewardedAdLoaded")},
       {AdEvent("Loaded", "RewardedVideo", "MAX")}},
      {"rewarded shown from the shop",
       [=](P& p) { p.LogRewardedAdShownEvent(pid, unit, origin); },
       {FirebaseEvent("RewardedAdShown", {{"AdOrigin", "Shop"}})},
       {FacebookEvent("RewardedAdShown", {{"AdOrigin", "Shop"}})},
       {AdEvent("Show", "RewardedVideo", "Shop")}},
      {"rewarded show failed, display failed",
       [=](P& p) { p.LogRewardedAdShowFailedEvent(pid, unit, origin, AdFailReason::DisplayFailed); },
       {FirebaseEvent("RewardedAdShowFailed", {{"AdOrigin", "Shop"}, {"AdFailReason", "DisplayFailed"}})},
       {FacebookEvent("RewardedAdShowFailed", {{"AdFailReason", "DisplayFailed"}, {"AdOrigin", "Shop"}})},
       {AdEvent("FailedShow", "RewardedVideo", "Shop", "InternalError")}},
      {"rewarded show failed, offline",
       [=](P& p) { p.LogRewardedAdShowFailedEvent(pid, unit, origin, AdFailReason::Offline); },
       {FirebaseEvent("RewardedAdShowFailed", {{"AdOrigin", "Shop"}, {"AdFailReason", "Offline"}})},
       {FacebookEvent("RewardedAdShowFailed", {{"AdFailReason", "Offline"}, {"AdOrigin", "Shop"}})},
       {AdEvent("FailedShow", "RewardedVideo", "Shop", "Offline")}},
      {"rewarded reward earned",
       [=](P& p) { p.LogRewardedAdRewardEarnedEvent(pid, unit, origin); },
       {FirebaseEvent("RewardedAdRewardEarned", {{"AdOrigin", "Shop"}})},
       {FacebookEvent("RewardedAdRewardEarned", {{"AdOrigin", "Shop"}})},
       {AdEvent("RewardReceived", "RewardedVideo", "Shop")}},
      {"rewarded missed opportunity",
       [=](P& p) { p.LogRewardedMissedOpportunityEvent(pid, unit, origin); },
       {FirebaseEvent("RewardedMissedOpportunity", {{"AdOrigin", "Shop"}})},
       {FacebookEvent("RewardedMissedOpportunity", {{"AdOrigin", "Shop"}})},
       {AdEvent("Undefined", "RewardedVideo", "Shop"), Design("RewardedMissedOpportunity")}},
      {"rewarded impression",
       [=](P& p) { p.LogRewardedAdImpressionEvent(pid, unit, origin, Impression()); },
       {FirebaseEvent(
           "RewardedAdImpression",
           {{"AdOrigin", "Shop"}, {"Network", "NetworkA"}, {"Placement", "MenuSpot"}, {"Revenue", 0.25}})},
       {FacebookEvent(
           "RewardedAdImpression",
           {{"AdOrigin", "Shop"}, {"Network", "NetworkA"}, {"Placement", "MenuSpot"}, {"Revenue", 0.25}})},
       {}},
      {"generic event",
       [](P& p) { p.LogGenericEvent("UserAcceptedConsent"); },
       {Bare("LogEvent", "UserAcceptedConsent")},
       {FacebookBare("UserAcceptedConsent")},
       {Design("UserAcceptedConsent")}},
      {"generic event with parameters",
       [](P& p) {
         // The names are not in sorted order, so each client's handling shows: Firebase keeps b,
         // a, c, Facebook gets a, b, c, and GameAnalytics gets the values alone, in the order
         // given, joined to the event name.
         p.LogGenericEventWithParams("Result", {{"b", std::int64_t{3}}, {"a", 1.5}, {"c", std::string("x")}});
       },
       {FirebaseEvent("Result", {{"b", 3}, {"a", 1.5}, {"c", "x"}})},
       {FacebookEvent("Result", {{"a", 1.5}, {"b", 3}, {"c", "x"}})},
       {Design("Result:3:1.5:x")}},
  };
}

// All rows run on one set of adapters and one growing log, so each row looks only at what was
// added after its own start. A mismatch in one row does not stop the later ones; the trace names
// the row.
TEST_F(AnalyticsAdapterTest, EveryOperationReachesEachClientAsItsTableSays) {
  StartSandbox();
  StartAll();
  ASSERT_TRUE(AllReady());
  for (const Row& row : Rows()) {
    SCOPED_TRACE(row.name);
    // The log already holds the calls of earlier rows and whatever the start sent. With 7 calls
    // logged before the row, the comparison begins at index 7.
    const std::size_t firebaseFrom = Calls("firebaseAnalytics").size();
    const std::size_t facebookFrom = Calls("facebook").size();
    const std::size_t gameAnalyticsFrom = Calls("gameAnalytics").size();
    // All three adapters are called before the one frame below. That mixes nothing up, as each
    // client's calls are read back by its own service name.
    for (AnalyticsPlatformBase* p : Adapters()) row.call(*p);
    Step();  // the log is written once a frame
    EXPECT_EQ(CallsFrom("firebaseAnalytics", firebaseFrom), row.firebase);
    EXPECT_EQ(CallsFrom("facebook", facebookFrom), row.facebook);
    EXPECT_EQ(CallsFrom("gameAnalytics", gameAnalyticsFrom), row.gameAnalytics);
  }
}

// The same level event twice over kept parameter slots: the second call's values, never the first's.
TEST_F(AnalyticsAdapterTest, AKeptParameterListCarriesEachCallsOwnValues) {
  StartSandbox();
  StartAll();
  for (AnalyticsPlatformBase* p : Adapters()) p->LogLevelEvent(1, "1", LevelStatus::Start, 0.0f, nullptr);
  // The three passes send four parameters, then five, then four again. If the third call reused
  // the list without cutting it back, Coins from the second would still be in it, and the
  // whole-list comparisons below would fail.
  const AnalyticsParameters extra{{"Coins", std::int64_t{5}}};
  for (AnalyticsPlatformBase* p : Adapters()) p->LogLevelEvent(2, "2", LevelStatus::Fail, 4.5f, &extra);
  for (AnalyticsPlatformBase* p : Adapters()) p->LogLevelEvent(3, "3", LevelStatus::Success, 6.5f, nullptr);
  Step();
  const auto firebaseCalls = Calls("firebaseAnalytics");
  // The last call logged is the third pass's. The size check stops the test before back() if the
  // passes did not all arrive.
  ASSERT_GE(firebaseCalls.size(), 3u);
  EXPECT_EQ(
      firebaseCalls.back()["args"]["parameters"],
      (Json{{"LevelProgressIndex", 3}, {"LevelID", "3"}, {"LevelStatus", "Success"}, {"LevelTime", 6.5}}));
  const auto facebookCalls = Calls("facebook");
  ASSERT_GE(facebookCalls.size(), 3u);
  EXPECT_EQ(facebookCalls.back()["args"]["parameters"],
            (Json{{"LevelID", "3"}, {"LevelProgressIndex", 3}, {"LevelStatus", 1}, {"LevelTime", 6.5}}));
  // A level that succeeds expects a progression event alone, so that event is the last call, with
  // no design event after it.
  EXPECT_EQ(Calls("gameAnalytics").back(), Progression("Complete", "3"));
}

// The Facebook client takes a dictionary: of two parameters with one name the first is sent, in a
// generic event and among a level event's own.
TEST_F(AnalyticsAdapterTest, FacebookKeepsTheFirstOfRepeatedParameterNames) {
  StartSandbox();
  StartAll();
  facebook->LogGenericEventWithParams("Result",
                                      {{"a", std::int64_t{3}}, {"b", 1.5}, {"a", std::string("x")}});
  // LevelID repeats a name the adapter adds itself. The adapter's own parameters come before the
  // extras, so "9" is kept and "ignored" is dropped, while Coins, which repeats nothing, still
  // goes out.
  const AnalyticsParameters extra{{"LevelID", std::string("ignored")}, {"Coins", std::int64_t{2}}};
  facebook->LogLevelEvent(2, "9", LevelStatus::Success, 3.5f, &extra);
  Step();
  const auto calls = Calls("facebook");
  ASSERT_GE(calls.size(), 2u);
  // Counted from the end, because calls made during the start may stand ahead of these two.
  EXPECT_EQ(calls[calls.size() - 2], FacebookEvent("Result", {{"a", 3}, {"b", 1.5}}));
  EXPECT_EQ(calls.back(), FacebookEvent("LevelEvent", {{"Coins", 2},
                                                       {"LevelID", "9"},
                                                       {"LevelProgressIndex", 2},
                                                       {"LevelStatus", 1},
                                                       {"LevelTime", 3.5}}));
}

// An empty list does not turn into a bare event: no client gets anything, and each adapter logs a
// line under its own name.
TEST_F(AnalyticsAdapterTest, AParameteredCallWithoutParametersSendsNothing) {
  StartSandbox();
  StartAll();
  const std::size_t firebaseFrom = Calls("firebaseAnalytics").size();
  const std::size_t facebookFrom = Calls("facebook").size();
  const std::size_t gameAnalyticsFrom = Calls("gameAnalytics").size();
  for (AnalyticsPlatformBase* p : Adapters()) p->LogGenericEventWithParams("Result", {});
  // The frame is needed although nothing is expected: the log is written once a frame, so a call
  // sent by mistake might not show in it before this.
  Step();
  EXPECT_TRUE(CallsFrom("firebaseAnalytics", firebaseFrom).empty());
  EXPECT_TRUE(CallsFrom("facebook", facebookFrom).empty());
  EXPECT_TRUE(CallsFrom("gameAnalytics", gameAnalyticsFrom).empty());
  for (const char* line :
       {"Firebase, no parameters found to send with event, use LogGenericEvent instead.",
        "Facebook, no parameters found to send with event, use LogGenericEvent instead.",
        "GameAnalytics, no parameters found to send with event, use LogGenericEvent instead."}) {
    EXPECT_TRUE(log.Contains(line)) << line;
  }
}

}  // namespace
}  // namespace vowline::marketing::testing
