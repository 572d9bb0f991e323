// The attribution adapter over the sandbox's AppsFlyer client, scripted by sandbox settings of each
// test's own: the start and its receiver object, a missing key or client, the events each track
// operation sends, the conversion data read into a record (organic in any letter case), failures,
// the anonymise switch, the user's private data kept out of every log, and the registry entry.

#include "marketing/adapters/appsflyer/appsflyer_app_tracking_platform.h"

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "marketing/adapters/offline/offline_platforms.h"
#include "marketing/core/app_group_manager.h"
#include "marketing/core/app_tracking_manager.h"
#include "marketing/core/data_collection_manager.h"
#include "marketing/core/marketing_platforms.h"
#include "platform/engine/world.h"
#include "platform/services/sandbox_services.h"
#include "tests/marketing/marketing_test.h"
#include "tests/marketing/sandbox_in_world.h"

namespace vowline::marketing {
namespace {

using engine::LogSeverity;

// The fixture runs the adapter against a scripted client and judges it by two records: the layer's
// log, through Logged, and the sandbox's event log, through Calls and SentEvents. StartSandbox,
// then Make or Started, is the usual order. Settings are changed before Make, since the adapter is
// built from them.
class AppsflyerAppTrackingPlatformTest : public testing::MarketingTest {
 protected:
  AppsflyerAppTrackingPlatformTest() {
    RegisterOfflinePlatforms();
    RegisterAppsflyerPlatforms();
    settings.SDKConfigs.AppsflyerDevKey = "test-af-dev-key-3c9d";
    settings.SDKConfigs.AppsflyerAndroidAppID = "com.example.test";
    appGroup = std::make_unique<AppGroupManager>(Host(), settings);
    // The consent manager refers to the group manager, and the adapters refer to the consent
    // manager, so they are built in this order and the members are declared in it, which destroys
    // them in reverse.
    consent = std::make_unique<DataCollectionManager>(Host(), settings, *appGroup);
  }
  void TearDown() override {
    // The manager and the adapter go first because both work with the client. The world then stops
    // offering the clients before the sandbox behind them is destroyed.
    manager.reset();
    platform.reset();
    World().SetService<services::ServiceClients>(nullptr);
    sandbox.reset();
    MarketingTest::TearDown();
  }

  // Starts the sandbox with `appsflyerSettings` as its "appsflyer" member, its clients in the world.
  void StartSandbox(std::string_view appsflyerSettings = "{}") {
    // A test may call this several times. The old adapter, the world's clients and the old sandbox
    // are taken down in the same order as in TearDown, so a reference from an earlier Make or
    // Started is dead after this call.
    platform.reset();
    World().SetService<services::ServiceClients>(nullptr);
    sandbox.reset();
    testing::StartSandboxInWorld(World(), data.Path(),
                                 std::string(R"({"appsflyer": )") + std::string(appsflyerSettings) + "}",
                                 sandbox, clients);
  }
  // The reference stays valid until the next Make or StartSandbox. The adapter is built but not
  // initialised, so a test can still subscribe or check its state first.
  AppsflyerAppTrackingPlatform& Make() {
    platform = std::make_unique<AppsflyerAppTrackingPlatform>(Host(), settings, *consent);
    return *platform;
  }
  // Made and initialised, with the start's conversion data delivered.
  AppsflyerAppTrackingPlatform& Started(bool dataSharable = true) {
    AppsflyerAppTrackingPlatform& p = Make();
    p.Initialize(dataSharable);
    Step(30);
    return p;
  }

  // One JSON object per line. A file that does not exist reads as no events, because the first
  // getline fails.
  std::vector<nlohmann::json> Events() const {
    std::vector<nlohmann::json> lines;
    std::ifstream in(data.Path() / services::sandbox::kSandboxEventLogFile);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
  }
  // The raw text, including the result lines that Calls leaves out, for searches that must cover
  // everything the sandbox wrote.
  std::string EventText() const {
    std::ifstream in(data.Path() / services::sandbox::kSandboxEventLogFile);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // The appsflyer calls of the log, without their results, as "Op" or "Op args".
  std::vector<std::string> Calls() const {
    std::vector<std::string> calls;
    for (const nlohmann::json& line : Events()) {
      // The line is const here, so [] cannot add a missing member: every line has to carry
      // "service", and every call line "op" and "args".
      if (line["service"] != "appsflyer" || line.contains("result")) continue;
      const std::string op = line["op"];
      // dump() writes no spaces and sorts the members by name, so the expected strings list appId
      // before callbackObject before devKey, whatever order the adapter passed them in. A call
      // with no arguments is its bare name, as "StartSDK".
      calls.push_back(line["args"].empty() ? op : op + " " + line["args"].dump());
    }
    return calls;
  }
  std::vector<std::string> SentEvents() const {
    std::vector<std::string> sent;
    for (const std::string& call : Calls()) {
      if (call.starts_with("SendEvent")) sent.push_back(call);
    }
    return sent;
  }
  // A line of the layer's log, by message and caller tag.
  bool Logged(LogSeverity severity, std::string_view message, std::string_view tag) const {
    // The layer writes a line as the message, " | " and the calling method's name, so a match also
    // pins down which method logged it.
    return log.Contains(severity, std::string(message) + " | " + std::string(tag));
  }

  std::unique_ptr<AppGroupManager> appGroup;
  std::unique_ptr<DataCollectionManager> consent;
  std::unique_ptr<services::SandboxServices> sandbox;
  services::ServiceClients clients;
  std::unique_ptr<AppsflyerAppTrackingPlatform> platform;
  std::unique_ptr<AppTrackingManager> manager;
};

TEST_F(AppsflyerAppTrackingPlatformTest, TheStartHandsTheClientTheKeysAndTheReceiverAndIsReady) {
  StartSandbox();
  // Set before Make because the adapter takes its debug flag from the log level when it is built:
  // AppsflyerIsDebug is already true before Initialize.
  settings.LogLevel = LogLevel::Debug;
  AppsflyerAppTrackingPlatform& p = Make();
  EXPECT_TRUE(p.AppsflyerIsDebug);
  int finished = 0;
  // Subscribed before Initialize, so a finish reported inside the call is counted as well.
  p.OnInitializeFinished.Subscribe([&] { ++finished; });
  p.Initialize(false);
  Step();

  EXPECT_TRUE(p.IsInitialized);
  EXPECT_EQ(finished, 1);
  // The receiver is expected as the first child of the host object. With no children the pointer
  // stays null and the assertion below stops the test, instead of front() being called on an empty
  // list.
  engine::Object* receiver = Host().GetObject().GetTransform().Children().empty()
                                 ? nullptr
                                 : &Host().GetObject().GetTransform().Children().front()->GetObject();
  ASSERT_NE(receiver, nullptr);
  // This name has to equal the callbackObject given to InitSDK, since the client finds its
  // receiver by name.
  EXPECT_EQ(receiver->Name(), "AppsflyerConversionEventHandler");
  EXPECT_NE(receiver->GetComponent<AppsflyerConversionEventHandler>(), nullptr);
  // Not sharable: anonymous before the start.
  EXPECT_EQ(
      Calls(),
      (std::vector<std::string>{
          R"(InitSDK {"appId":"com.example.test","callbackObject":"AppsflyerConversionEventHandler","devKey":"***"})",
          R"(SetIsDebug {"isDebug":true})", R"(AnonymizeUser {"anonymize":true})", "StartSDK"}));
  EXPECT_TRUE(Logged(LogSeverity::Info, "Appsflyer game object created under MarketingSDK game object.",
                     "Initialize"));
  EXPECT_TRUE(Logged(LogSeverity::Info, "Appsflyer, app tracking initialized.", "Initialize"));

  p.DataSharableChanged(true);
  p.SetCustomerUserId("player-7");
  Step();
  // The start made calls 0 to 3, so the permission is call 4 and the user id call 5. The flag is
  // inverted on the way: sharable true is sent as anonymize false.
  EXPECT_EQ(Calls().at(4), R"(AnonymizeUser {"anonymize":false})");
  EXPECT_EQ(Calls().at(5), R"(SetCustomerUserId {"userId":"player-7"})");
}

// Each case takes away one thing the start needs. The adapter then has to warn once, stay
// uninitialised and ignore the track calls made afterwards.
TEST_F(AppsflyerAppTrackingPlatformTest, WithoutAKeyOrAClientItNeverStartsAndSendsNothing) {
  struct Case {
    const char* name;
    const char* devKey;
    const char* appId;
    bool client;
    const char* warning;
  };
  const Case cases[] = {
      {"no dev key", "", "com.example.test", true,
       "Appsflyer, Appsflyer Dev Key not set canceling initialization."},
      {"no app id", "dev-key", "", true, "Appsflyer, Appsflyer App Id not set canceling initialization."},
      {"no client", "dev-key", "com.example.test", false,
       "Appsflyer, no Appsflyer client available canceling initialization."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartSandbox();
    // The sandbox keeps running and only the world's access to its clients is withdrawn.
    if (!c.client) World().SetService<services::ServiceClients>(nullptr);
    // The fixture's log spans all the cases, so it is cleared to let the count below see this case
    // alone.
    log.Clear();
    settings.SDKConfigs.AppsflyerDevKey = c.devKey;
    settings.SDKConfigs.AppsflyerAndroidAppID = c.appId;
    AppsflyerAppTrackingPlatform& p = Make();
    p.Initialize(true);
    p.TrackInterstitialImpressionEvent();
    p.TrackEvent("custom");
    // Leaves time for a delayed start or a queued event to show itself.
    Step(30);
    EXPECT_FALSE(p.IsInitialized);
    // The single warning comes from Initialize: the two track calls before the client is ready add
    // none.
    EXPECT_EQ(log.Count(LogSeverity::Warning), 1u);
    EXPECT_TRUE(Logged(LogSeverity::Warning, c.warning, "Initialize"));
    EXPECT_TRUE(Calls().empty());
    // The receiver object is not created when the start is cancelled, so nothing is left under the
    // host.
    EXPECT_TRUE(Host().GetObject().GetTransform().Children().empty());
  }
}

// The table runs twice, first on an adapter that was only made and then on a started one. The
// operation's own line is logged in both runs, while the event is sent only in the second.
TEST_F(AppsflyerAppTrackingPlatformTest, EachTrackOperationLogsItsLineAndSendsItsTokenOnceReady) {
  struct Case {
    std::function<void(AppsflyerAppTrackingPlatform&)> track;
    const char* line;
    const char* tag;
    const char* token;  // null: nothing is sent
  };
  const Case cases[] = {
      {[](auto& p) { p.TrackInterstitialClickEvent(); }, "Appsflyer, Tracking interstitial click event.",
       "TrackInterstitialClickEvent", "tw_inter_click"},
      {[](auto& p) { p.TrackInterstitialImpressionEvent(); },
       "Appsflyer, Tracking interstitial impression event.", "TrackInterstitialImpressionEvent",
       "tw_inter_imp"},
      {[](auto& p) { p.TrackInterstitialMissedOpportunityEvent(); },
       "Appsflyer, Tracking interstitial missed opportunity event.",
       "TrackInterstitialMissedOpportunityEvent", "tw_inter_miss_opp"},
      {[](auto& p) { p.TrackRewardedImpressionEvent(); }, "Appsflyer, Tracking rewarded impression event.",
       "TrackRewardedImpressionEvent", "tw_rew_imp"},
      {[](auto& p) { p.TrackRewardedMissedOpportunityEvent(); },
       "Appsflyer, Tracking rewarded missed opportunity event.", "TrackRewardedMissedOpportunityEvent",
       "tw_rew_miss_opp"},
      {[](auto& p) { p.TrackBannerImpressionEvent(); }, "Appsflyer, not track banner impression event.",
       "TrackBannerImpressionEvent", nullptr},
      {[](auto& p) { p.TrackRevenueEvent("Applovin MAX", 0.02, "net", "unit", "place", "Banner"); }, nullptr,
       nullptr, nullptr},
      {[](auto& p) { p.UpdateConversionValue(12); },
       "Appsflyer, Appsflyer updates Conversion Value by itself", "UpdateConversionValue", nullptr},
  };
  for (const bool ready : {false, true}) {
    StartSandbox();
    // Both branches return the same fixture member. The adapter is shared by all the cases of a
    // run, which is why each case measures from its own count of sent events.
    AppsflyerAppTrackingPlatform& p = ready ? Started() : Make();
    for (const Case& c : cases) {
      // Names the case by its token, else by its log line, else as "revenue", the one case that
      // has neither.
      SCOPED_TRACE(std::string(c.token ? c.token : c.line ? c.line : "revenue") + (ready ? " ready" : ""));
      log.Clear();
      const std::size_t before = SentEvents().size();
      c.track(p);
      Step();
      const std::vector<std::string> sent = SentEvents();
      if (c.line) {
        EXPECT_TRUE(Logged(LogSeverity::Info, c.line, c.tag));
      }
      if (ready && c.token) {
        ASSERT_EQ(sent.size(), before + 1);
        EXPECT_EQ(sent.back(), R"(SendEvent {"eventName":")" + std::string(c.token) +
                                   R"(","eventValues":{"af_quantity":"1"}})");
        EXPECT_TRUE(Logged(LogSeverity::Info,
                           "Appsflyer, track event with token '" + std::string(c.token) + "' sent.",
                           "TrackEvent"));
        // Two lines exactly: the operation's own and the "sent" line that TrackEvent adds.
        EXPECT_EQ(log.Lines().size(), 2u);
      } else {
        EXPECT_EQ(sent.size(), before);
        // Without a send only the operation's own line may appear, and the revenue operation logs
        // nothing at all. An unready adapter does not warn about the event it drops.
        EXPECT_EQ(log.Lines().size(), c.line ? 1u : 0u);
      }
    }
    // Only the five tokenised operations ever send, and only once ready.
    EXPECT_EQ(SentEvents().size(), ready ? 5u : 0u);
  }
  // The banner has a token even though its track operation sends nothing.
  EXPECT_EQ(platform->BannerImpressionEventToken, "tw_banner_imp");
}

// Organic needs a string af_status that equals "organic" as a whole, ignoring case. "Non-organic"
// contains the word and is still false, and so are a missing member, a null and a boolean.
TEST_F(AppsflyerAppTrackingPlatformTest, ConversionDataBecomesTheRecordAndOrganicIsReadInAnyLetterCase) {
  struct Case {
    const char* conversionData;
    bool organic;
  };
  const Case cases[] = {
      {R"({"media_source": "net"})", false},      {R"({"af_status": "Organic"})", true},
      {R"({"af_status": "ORGANIC"})", true},      {R"({"af_status": "organic"})", true},
      {R"({"af_status": "Non-organic"})", false}, {R"({"af_status": null})", false},
      {R"({"af_status": true})", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.conversionData);
    // The row is spliced in as an object, not as quoted text: the first case gives
    // "conversionData": {"media_source": "net"}.
    StartSandbox(std::string(R"({"appsflyerId": "af-install-5511", "conversionData": )") + c.conversionData +
                 "}");
    AppsflyerAppTrackingPlatform& p = Make();
    EXPECT_FALSE(p.AppTrackingConversionData().has_value());  // none before the first callback
    p.Initialize(true);
    Step(30);
    const auto record = p.AppTrackingConversionData();
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->IsOrganic, c.organic);
    // The id comes from the client, not from the conversion data. The record's name is the
    // adapter's own and is the same in every case.
    EXPECT_EQ(record->Id, "af-install-5511");
    EXPECT_EQ(record->Name, "appsflyer");
  }

  // The payload, member by member; an empty or absent member reads as "".
  StartSandbox(R"({"conversionData": {"af_status": "Non-organic", "media_source": "adnet",
      "campaign": "spring", "adset": "", "adgroup_id": 42, "is_first_launch": true}})");
  AppsflyerAppTrackingPlatform& p = Started();
  const auto record = p.AppTrackingConversionData();
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(record->NetworkName, "adnet");
  EXPECT_EQ(record->CampaignName, "spring");
  EXPECT_EQ(record->AdSetName, "");
  // adgroup_id arrives as the number 42 and is turned into text, so a member that is not a string
  // still fills its field.
  EXPECT_EQ(record->AdName, "42");
  EXPECT_FALSE(record->IsOrganic);
  // Asking for the record asks the client to deliver the data again, to the receiver by its name.
  Step(30);
  EXPECT_EQ(Calls().back(), R"(GetConversionData {"objectName":"AppsflyerConversionEventHandler"})");
}

TEST_F(AppsflyerAppTrackingPlatformTest, FailuresWarnAndKeepTheLastGoodRecord) {
  StartSandbox(R"({"conversionError": "no network", "appOpenAttributionError": "timed out"})");
  AppsflyerAppTrackingPlatform& p = Started();
  // Conversion data failed from the first start, so there is no earlier record to fall back on and
  // the result stays empty.
  EXPECT_FALSE(p.AppTrackingConversionData().has_value());
  // The " | " at the end of the expected text shows that the error closes the message and the
  // caller's name follows directly.
  EXPECT_TRUE(log.Contains(LogSeverity::Warning, "Appsflyer conversion data error : no network | "));
  EXPECT_TRUE(log.Contains(LogSeverity::Warning, "Appsflyer attribution data error : timed out | "));

  // This call destroys the adapter behind p, so the second half works on a new reference, q. Only
  // the attribution data is scripted here, yet a record is expected too: the sandbox delivers
  // conversion data without being given any.
  StartSandbox(R"({"appOpenAttribution": {"deep_link_value": "level-7"}})");
  AppsflyerAppTrackingPlatform& q = Started();
  EXPECT_TRUE(log.Contains(LogSeverity::Info,
                           "Appsflyer attribution data received successfully.\nattributionData : "
                           R"({"deep_link_value":"***"})"));
  EXPECT_TRUE(q.AppTrackingConversionData().has_value());
}

// The install id, the conversion data and the attribution data are the user's: the log lines and
// the sandbox log show which members came, never their values.
TEST_F(AppsflyerAppTrackingPlatformTest, TheUsersDataNeverReachesALogInTheClear) {
  StartSandbox(R"({"appsflyerId": "af-install-8842", "conversionData": {"af_status": "Non-organic",
      "media_source": "net-c3", "campaign": "camp-c3", "adgroup_id": "", "advertising_id": "gaid-c3"},
      "appOpenAttribution": {"link": "link-c3"}})");
  AppsflyerAppTrackingPlatform& p = Started();
  // The caller gets the real id. Masking applies to what is logged, not to what the adapter
  // returns.
  EXPECT_EQ(p.AppTrackingUserId(), "af-install-8842");
  // Called for its side effects: it logs the record and asks the client for the data again. The
  // steps that follow let the second delivery reach the logs before they are searched.
  static_cast<void>(p.AppTrackingConversionData());
  Step(30);

  std::string console;
  for (const engine::LogLine& line : log.Lines()) console += line.message + "\n";
  const std::string events = EventText();
  // The dev key set in the constructor is searched for as well, next to the values scripted above.
  for (const char* value : {"af-install-8842", "net-c3", "camp-c3", "gaid-c3", "link-c3", "Non-organic",
                            "test-af-dev-key-3c9d"}) {
    EXPECT_EQ(console.find(value), std::string::npos) << value << " in the console";
    EXPECT_EQ(events.find(value), std::string::npos) << value << " in the sandbox log";
  }
  // Every member name stays readable, in sorted order. The empty adgroup_id is shown as "", so a
  // reader can tell a member that came empty from one that was hidden.
  EXPECT_NE(console.find("Appsflyer conversion data received successfully.\nconversionData : "
                         R"({"adgroup_id":"","advertising_id":"***","af_status":"***","campaign":"***",)"
                         R"("media_source":"***"})"),
            std::string::npos)
      << console;
  // The record follows the same rule: IsOrganic is masked although it is only a flag, and the
  // fixed name "appsflyer" is the one value left in the clear.
  EXPECT_NE(console.find(R"(_appTrackingConversionData : {"AdName":"","AdSetName":"","CampaignName":"***",)"
                         R"("Id":"***","IsOrganic":"***","Name":"appsflyer","NetworkName":"***"})"),
            std::string::npos)
      << console;
}

// Needs no world or client, since the function is called on the class and depends only on its
// text.
TEST(AppsflyerMaskedCallbackText, MasksEveryValueAndLeavesEmptyOnesVisible) {
  // Masking works on the top-level members: a nested object becomes one "***" as a whole, and a
  // number is hidden like a string, while null and "" stay. Text that is not a JSON object, be it
  // an array or no JSON at all, is replaced entirely, except that empty text stays empty.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"a": "x", "b": "", "c": null, "d": 3, "e": {"f": "g"}})",
       R"({"a":"***","b":"","c":null,"d":"***","e":"***"})"},
      {"not json", "***"},
      {"", ""},
      {"[1, 2]", "***"},
  };
  for (const auto& [text, masked] : cases) {
    EXPECT_EQ(AppsflyerAppTrackingPlatform::MaskedCallbackText(text), masked) << text;
  }
}

// Through the manager, on the name the sandbox settings give: a start that may not share data sends
// the user anonymous, and a later permission reaches the client.
TEST_F(AppsflyerAppTrackingPlatformTest, TheManagerMakesItFromItsTypeNameAndHandsOnThePermission) {
  StartSandbox();
  // Set before the manager is built, because its constructor makes the platform from this name.
  // The fixture's constructor has already registered the adapter under it.
  settings.AppTrackingPlatformTypeName = AppsflyerAppTrackingPlatform::kTypeName;
  manager = std::make_unique<AppTrackingManager>(Host(), settings, *consent);
  ASSERT_NE(dynamic_cast<AppsflyerAppTrackingPlatform*>(manager->Platform()), nullptr);
  manager->Initialize(false, false, utilities::DateTime::UtcNow());
  // No step runs between the start, the permission and the event, so the client has to receive
  // them in the order they were made.
  manager->DataSharableChanged(true);
  manager->TrackInterstitialImpressionEvent();
  Step();
  const std::vector<std::string> calls = Calls();
  // Six calls are expected, so the last three are 3 to 5: StartSDK, the lifted anonymity and the
  // event. Call 2 is the anonymity set ahead of StartSDK, so the client never starts with the user
  // identifiable.
  const std::vector<std::string> tail(calls.end() - 3, calls.end());
  EXPECT_EQ(calls.at(2), R"(AnonymizeUser {"anonymize":true})");
  EXPECT_EQ(tail, (std::vector<std::string>{
                      "StartSDK", R"(AnonymizeUser {"anonymize":false})",
                      R"(SendEvent {"eventName":"tw_inter_imp","eventValues":{"af_quantity":"1"}})"}));
}

// Every event the game sends through this adapter is one the service takes.
TEST_F(AppsflyerAppTrackingPlatformTest, TheGamesOwnEventsPassTheServicesChecks) {
  StartSandbox();
  AppsflyerAppTrackingPlatform& p = Started();
  // Lines from the start are dropped, so the warning count covers only the events sent below.
  log.Clear();
  for (const std::string& token : {p.InterstitialClickEventToken, p.InterstitialImpressionEventToken,
                                   p.InterstitialMissedOpportunityEventToken, p.RewardedImpressionEventToken,
                                   p.RewardedMissedOpportunityEventToken, p.BannerImpressionEventToken}) {
    // Sent through TrackEvent directly, which takes any token. That way the banner token is
    // checked too, although the banner's own operation never sends it: six events here against
    // five in the track operations test.
    p.TrackEvent(token);
  }
  Step();
  EXPECT_EQ(SentEvents().size(), 6u);
  EXPECT_EQ(log.Count(LogSeverity::Warning), 0u);
  // Searched in the raw text because Calls skips the result lines, where an answer from the client
  // would stand.
  EXPECT_EQ(EventText().find("refused"), std::string::npos);
}

}  // namespace
}  // namespace vowline::marketing
