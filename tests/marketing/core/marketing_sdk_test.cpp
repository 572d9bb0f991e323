/*
 * Follows the bootstrap component from creation to destruction, with managers that record their
 * calls in a journal. Adding the component sets up the first session values and creates the
 * managers; the next frame starts it, and from there each manager initialises at its own moment:
 * after a delay, once the network is reachable, or on the first consent result. Pause, focus,
 * overlay, data sharing and shutdown go to all managers in one fixed order. The tests also cover a
 * second bootstrap, missing settings, unreadable stored values and the info dialog.
 */
#include "marketing/core/marketing_sdk.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "marketing/core/data_collection_manager.h"
#include "marketing/core/info_dialog_panel.h"
#include "marketing/core/marketing_types.h"
#include "platform/engine/application.h"
#include "platform/engine/engine_types.h"
#include "platform/engine/preferences.h"
#include "platform/engine/resources.h"
#include "platform/engine/template.h"
#include "platform/engine/time.h"
#include "platform/engine/ui/text.h"
#include "tests/marketing/core/bootstrap_fixture.h"

namespace vowline::marketing::bootstraptest {
namespace {

using engine::Preferences;

// The order in which the bootstrap passes calls on to its managers. Several tests compare it
// exactly, so a new or moved manager has to be entered here as well.
const std::vector<std::string> kFanOutOrder = {
    "AppGroup", "Ad", "Analytics", "RemoteConfig", "Notification", "DataCollection", "AppTracking"};

// Builds the journal expected when one call reaches every manager: "Paused(1)" gives
// "AppGroup.Paused(1)", "Ad.Paused(1)" and so on in that order.
std::vector<std::string> InOrder(const std::string& operation) {
  std::vector<std::string> out;
  for (const auto& name : kFanOutOrder) out.push_back(name + "." + operation);
  return out;
}

// A negative delay counts frames and a positive one seconds. The bootstrap starts in frame 1, so
// -3 leads to frame 4, and -2.6 rounds to 3 frames and also gives frame 4, while 0 starts in frame
// 1 itself. The number after @ in an entry is the frame.
TEST_F(BootstrapTest, EachManagerStartsAtItsOwnMoment) {
  factory.moments = {{"AppGroup", {ManagerInitializeTime::SDKInitialize, 0.0f}},
                     {"Ad", {ManagerInitializeTime::SDKInitialize, -3.0f}},
                     {"AppTracking", {ManagerInitializeTime::SDKInitialize, -2.6f}},  // rounds to 3 frames
                     {"RemoteConfig", {ManagerInitializeTime::SDKInitialize, 1.0f}}};
  MarketingSDK& sdk = AddBootstrap();
  EXPECT_TRUE(Entries("").empty()) << "a manager was initialised before the bootstrap started";

  Step();  // frame 1: the bootstrap starts
  const double started = engine::Time::time();
  EXPECT_EQ(Entries("AppGroup.Initialize"), std::vector<std::string>{"AppGroup.Initialize(1)@1"});
  // Now in frame 3, one frame before the ad manager is due. DataCollection has no entry in the
  // moments above and started in frame 2.
  Step(2);
  EXPECT_TRUE(Entries("Ad.Initialize").empty());
  EXPECT_EQ(Entries("DataCollection.Initialize"), std::vector<std::string>{"DataCollection.Initialize(1)@2"});
  Step();
  EXPECT_EQ(Entries("Ad.Initialize"), std::vector<std::string>{"Ad.Initialize(1)@4"});
  EXPECT_EQ(Entries("AppTracking.Initialize"), std::vector<std::string>{"AppTracking.Initialize(1)@4"});

  // A negative initializedAt means not yet started. The loop also stops at 3 s of engine time, so
  // a manager that never starts fails the checks below and does not hang the test.
  auto& remote = static_cast<Recording<RemoteConfigManager>&>(*sdk.RemoteConfigManagerInstance());
  while (remote.initializedAt < 0.0 && engine::Time::time() < 3.0) Step();
  // The start may not come before the full second, apart from floating point error, and must come
  // less than one frame after it.
  EXPECT_GE(remote.initializedAt - started, 1.0 - 1e-9);
  EXPECT_LT(remote.initializedAt - started, 1.0 + kStep);

  Step(120);
  EXPECT_TRUE(Entries("Analytics.Initialize").empty()) << "started before any consent result";
  EXPECT_TRUE(Entries("Notification.Initialize").empty());
  for (const auto& name : kFanOutOrder) {
    EXPECT_LE(Entries(name + ".Initialize").size(), 1u) << name << " initialised twice";
  }
}

// The stored flag marks an earlier session, so the first value handed over is 0, followed by the
// stored time and experiment id. Nothing is sent while the component is being added; it happens in
// the first frame, ahead of any manager's entry.
TEST_F(BootstrapTest, StartHandsTheRemoteAdapterTheUserPropertiesBeforeAnyManagerStarts) {
  Preferences::SetInt(MarketingSDK::FirstSessionFlagKey, 1);
  Preferences::SetString(MarketingSDK::FirstSessionTimeKey, "2301020304");
  Preferences::SetString(MarketingSDK::LastExperimentIDKey, "exp7");
  AddBootstrap();
  EXPECT_TRUE(journal.empty());
  Step();
  // Reading the front of an empty journal would be undefined, so this check has to end the test
  // first.
  ASSERT_FALSE(journal.empty());
  EXPECT_EQ(journal.front(), "remote:SetUserProperties(0,2301020304,exp7)");
  EXPECT_TRUE(Logged("[Tidewell-INFO] [Fr:1] Started Marketing SDK initialization. | Start"));
}

// A waiting manager is told the sharing state first and initialised directly afterwards, before
// the next manager in the order hears anything. Analytics and Notification therefore begin with
// the consent result already known.
TEST_F(BootstrapTest, TheFirstConsentResultStartsTheConsentManagersAndLaterOnesOnlyPassDataSharingOn) {
  MarketingSDK& sdk = AddBootstrap();
  Step(10);
  journal.clear();
  DataCollectionManager& consent = *sdk.DataCollectionManagerInstance();
  consent.OnConsentCheckFinished.Raise();
  const std::string frame = "@" + std::to_string(engine::Time::frameCount());
  EXPECT_EQ(journal, (Journal{"AppGroup.DataSharable(1)", "Ad.DataSharable(1)", "Analytics.DataSharable(1)",
                              "Analytics.Initialize(1)" + frame, "RemoteConfig.DataSharable(1)",
                              "Notification.DataSharable(1)", "Notification.Initialize(1)" + frame,
                              "DataCollection.DataSharable(1)", "AppTracking.DataSharable(1)"}));
  EXPECT_TRUE(Logged("] GDPR consent check procedure completed with result None. | "));
  EXPECT_TRUE(Logged("] After GDPR, data sharing status : True. | "));

  // The user rejects later, where the GDPR applies: every manager hears it, none starts again.
  consent.GDPRComplianceResult(GDPRComplianceResult::Applies);
  // A rejection blocks sharing only where a known result says that the GDPR applies, so the
  // result, its ready flag and the status are all set before the event is raised again.
  consent.complianceResultReady = true;
  consent.ConsentStatus(ConsentStatus::Rejected);
  journal.clear();
  consent.OnConsentCheckFinished.Raise();
  EXPECT_EQ(journal, InOrder("DataSharable(0)"));
  EXPECT_TRUE(Logged("] GDPR consent check procedure completed with result Rejected. | "));
  EXPECT_TRUE(Logged("] After GDPR, data sharing status : False. | "));
}

// Only the manager bound to the network is held back. The bootstrap starts in frame 1, so checks a
// second apart fall near frames 1, 61 and 121, and the next comes after frame 180; that makes
// three messages.
TEST_F(BootstrapTest, AManagerWaitingForTheNetworkStartsOnceItIsReachable) {
  factory.moments = {{"AppGroup", {ManagerInitializeTime::InternetConnected, 0.0f}}};
  engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  AddBootstrap();
  Step(3 * 60);
  EXPECT_TRUE(Entries("AppGroup.Initialize").empty());
  EXPECT_TRUE(Logged("] Started checking internet connection. | "));
  std::size_t rechecks = 0;
  for (const auto& line : log.Lines())
    rechecks +=
        line.message.find("] No internet connection found rechecking in 1 sec. | ") != std::string::npos;
  EXPECT_EQ(rechecks, 3u) << "once at start and once a second";

  engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
  // Regained network is noticed at the next check and not at once, so a full second is allowed for
  // it.
  Step(60);
  EXPECT_EQ(Entries("AppGroup.Initialize").size(), 1u);
  EXPECT_TRUE(Logged("] Internet connection exists. | "));
  EXPECT_EQ(Entries("Ad.Initialize").size(), 1u) << "the network held up another start moment";
}

TEST_F(BootstrapTest, PauseFocusOverlayAndShutdownReachEveryManagerInOneOrder) {
  MarketingSDK& sdk = AddBootstrap();
  // Each handler notes the journal's size at the moment it runs. "before 0" therefore proves that
  // it ran before any manager had recorded the pause or the focus change.
  std::vector<std::string> pre;
  const auto pauseToken = MarketingSDK::OnApplicationPrePause.Subscribe([&](bool paused) {
    pre.push_back("PrePause(" + std::to_string(paused) + ") before " + std::to_string(journal.size()));
  });
  const auto focusToken = MarketingSDK::OnApplicationPreFocus.Subscribe([&](bool focused) {
    pre.push_back("PreFocus(" + std::to_string(focused) + ") before " + std::to_string(journal.size()));
  });
  Step(5);
  journal.clear();
  World().SendApplicationPause(true);
  EXPECT_EQ(journal, InOrder("Paused(1)"));
  journal.clear();
  World().SendApplicationFocus(false);
  EXPECT_EQ(journal, InOrder("Focus(0)"));
  EXPECT_EQ(pre, (std::vector<std::string>{"PrePause(1) before 0", "PreFocus(0) before 0"}));
  // These events are static and the handlers capture local variables, so a handler left subscribed
  // would use dead references in a later test.
  MarketingSDK::OnApplicationPrePause.Unsubscribe(pauseToken);
  MarketingSDK::OnApplicationPreFocus.Unsubscribe(focusToken);

  journal.clear();
  // One frame gives exactly one overlay call per manager.
  Step();
  EXPECT_EQ(journal, InOrder("Overlay"));

  EXPECT_EQ(MarketingSDK::Instance(), &sdk);
  EXPECT_EQ(MarketingSDK::Ads(), sdk.AdManagerInstance());
  journal.clear();
  // Destroying the object shuts the managers down within this call, in the same order as the other
  // calls, and clears the static accessors, so callers must expect null from them afterwards.
  World().DestroyImmediate(sdk.GetObject());
  EXPECT_EQ(journal, InOrder("Shutdown"));
  EXPECT_EQ(MarketingSDK::Instance(), nullptr);
  EXPECT_EQ(MarketingSDK::Ads(), nullptr);
  EXPECT_EQ(MarketingSDK::Native(), nullptr);
}

// The duplicate is detected while AddComponent runs, before it creates managers of its own: the
// factory count stays at the first bootstrap's seven, and the static accessors still lead to the
// first.
TEST_F(BootstrapTest, ASecondBootstrapDestroysItselfAndTheFirstKeepsRunning) {
  MarketingSDK& first = AddBootstrap();
  // The newcomer is gone by the time AddComponent returns, so only its object is kept.
  engine::Object& secondObject = World().CreateObject("Another");
  secondObject.AddComponent<MarketingSDK>();
  EXPECT_EQ(secondObject.GetComponent<MarketingSDK>(), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogSeverity::Error,
                           "[Tidewell-ERROR] [Fr:0] Can only have one Marketing SDK component at a time! "
                           "Destroying second instance! | Awake"));
  EXPECT_EQ(factory.created, 7) << "the second bootstrap made managers";
  EXPECT_EQ(MarketingSDK::Instance(), &first);
  EXPECT_EQ(MarketingSDK::Ads(), first.AdManagerInstance());
  Step(5);
  EXPECT_EQ(Entries("Ad.Initialize").size(), 1u);
}

// Cached settings are dropped and the content root points to an empty directory, so loading finds
// nothing. The component still exists, but it makes no managers, does not register itself as the
// instance and passes no pause on. Ninety frames show that the error is not repeated.
TEST_F(BootstrapTest, WithoutSettingsTheLayerStaysInertAfterOneConsoleError) {
  vowline::testing::TempDir emptyContent;
  Settings::ResetForTests();
  engine::Resources::SetContentRoot(emptyContent.Path());
  MarketingSDK& sdk = AddBootstrap();
  Step(90);
  // The content root is global, so it is put back before the temporary directory disappears at the
  // end of the test.
  engine::Resources::SetContentRoot(engine::Resources::DefaultContentRoot());

  EXPECT_EQ(log.Count(engine::LogSeverity::Error), 1u);
  EXPECT_TRUE(
      log.Contains(engine::LogSeverity::Error,
                   "Could not find Marketing Settings file in Resources folder. You can use top bar menu to "
                   "create one. Aborting Marketing SDK initialization!"));
  EXPECT_EQ(factory.created, 0);
  EXPECT_TRUE(sdk.AllManagers().empty());
  EXPECT_EQ(MarketingSDK::Ads(), nullptr);
  EXPECT_EQ(MarketingSDK::RemoteConfig(), nullptr);
  EXPECT_EQ(MarketingSDK::Instance(), nullptr);
  EXPECT_TRUE(journal.empty());
  World().SendApplicationPause(true);
  EXPECT_TRUE(journal.empty());
}

// The first session is recorded as soon as the component is added, before any frame. The fixture's
// time appears twice in the preferences: as the compact number 2412201148, for 2024-12-20 11:48,
// and as a full tick count.
TEST_F(BootstrapTest, AFirstSessionIsRecordedOnceAndReportedToTheManagers) {
  MarketingSDK& sdk = AddBootstrap();
  EXPECT_TRUE(sdk.IsFirstSession);
  EXPECT_EQ(Preferences::GetInt(MarketingSDK::FirstSessionFlagKey), 1);
  EXPECT_EQ(Preferences::GetString(MarketingSDK::FirstSessionTimeKey), "2412201148");
  EXPECT_EQ(Preferences::GetString(MarketingSDK::FirstSessionDateTimeKey), std::to_string(kNow.Ticks()));
  EXPECT_EQ(sdk.FirstSessionDateTime(), kNow);
  EXPECT_TRUE(Logged("[Tidewell-INFO] [Fr:0] Marketing SDK created with Version 4.0.0. | Awake"));
  Step(5);
  const auto& ad = static_cast<Recording<AdManager>&>(*sdk.AdManagerInstance());
  EXPECT_TRUE(ad.initializedFirstSession);
  EXPECT_EQ(ad.initializedFirstSessionTime, kNow);

  // Only one bootstrap may exist, so the first has to go before the next is added. The clock is
  // then moved on, so that matching times can only have come from the preferences.
  World().DestroyImmediate(sdk.GetObject());
  TimeManager::SetUtcNowForTests(
      *utilities::DateTime::FromCivil(2025, 1, 2, 3, 4, 0, utilities::DateTimeKind::Utc));
  MarketingSDK& next = AddBootstrap();
  EXPECT_FALSE(next.IsFirstSession);
  EXPECT_EQ(next.FirstSessionTime(), 2412201148);
  EXPECT_EQ(next.FirstSessionDateTime(), kNow);
}

// Inner spaces, a hex prefix, words and numbers too large to hold make the compact time read as 0.
// "-5" is a valid number and is returned as it stands, but as a tick count it lies before the
// calendar begins, so the date reads as now.
TEST_F(BootstrapTest, UnreadableFirstSessionValuesReadAsZeroAndNow) {
  Preferences::SetInt(MarketingSDK::FirstSessionFlagKey, 1);
  MarketingSDK& sdk = AddBootstrap();
  EXPECT_FALSE(sdk.IsFirstSession);
  for (const char* stored : {"", "soon", "24122011 48", "0x10", "99999999999999999999", "-5"}) {
    SCOPED_TRACE(stored);
    Preferences::SetString(MarketingSDK::FirstSessionTimeKey, stored);
    Preferences::SetString(MarketingSDK::FirstSessionDateTimeKey, stored);
    EXPECT_EQ(sdk.FirstSessionTime(), std::string(stored) == "-5" ? -5 : 0);
    EXPECT_EQ(sdk.FirstSessionDateTime(), kNow) << "a tick count outside the calendar reads as now too";
  }
  Preferences::DeleteKey(MarketingSDK::FirstSessionTimeKey);
  Preferences::DeleteKey(MarketingSDK::FirstSessionDateTimeKey);
  EXPECT_EQ(sdk.FirstSessionTime(), 0);
  EXPECT_EQ(sdk.FirstSessionDateTime(), kNow);
}

// The fields are joined as two digits each, so 2031-01-02 03:04 becomes 3101020304, which no
// longer fits in 32 bits. Leading zeros vanish: the year 2000 contributes nothing, and 2000-02-29
// 23:59 gives 2292359. The 30 seconds passed in are dropped.
TEST(CompactTimeNumber, IsYearMonthDayHourMinute) {
  const struct {
    int year, month, day, hour, minute;
    std::int64_t number;
  } cases[] = {{2024, 12, 20, 11, 48, 2412201148},
               {2031, 1, 2, 3, 4, 3101020304},
               {2000, 2, 29, 23, 59, 2292359},
               {2099, 12, 31, 0, 0, 9912310000}};
  for (const auto& c : cases) {
    const auto dateTime = *utilities::DateTime::FromCivil(c.year, c.month, c.day, c.hour, c.minute, 30);
    EXPECT_EQ(MarketingSDK::CompactTimeNumber(dateTime), c.number)
        << c.year << "-" << c.month << "-" << c.day;
  }
}

// The settings are changed before the bootstrap is added because it builds and places the dialog
// from them. The message goes in through the ad manager, so the test covers the whole way from a
// manager's event to the text on screen.
TEST_F(BootstrapTest, TheInfoDialogShowsTheManagersMessages) {
  engine::RegisterEngineTypes();
  RegisterMarketingTypes();
  marketing::Settings* live = MarketingSDK::Settings();
  live->InfoDialogVerticalPosition = 0.25f;
  live->InfoDialogPanelTemplate = {"Marketing/InfoDialogPanel",
                                   engine::Resources::LoadTemplate("Marketing/InfoDialogPanel")};
  ASSERT_TRUE(live->InfoDialogPanelTemplate);
  MarketingSDK& sdk = AddBootstrap();
  Step();
  InfoDialogPanel* dialog = sdk.InfoDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->IsInitialized());
  EXPECT_FLOAT_EQ(dialog->GetObject().GetComponent<engine::RectTransform>()->anchorMin.y, 0.25f);

  Step(5);  // the managers due at start have started and listen to their own messages
  sdk.AdManagerInstance()->ShowUserMessage("No ads available yet");
  EXPECT_EQ(dialog->infoText->text, "No ads available yet");
  // A message sent to an uninitialised dialog is refused with an error, so a clean count also
  // confirms the order of the startup.
  EXPECT_EQ(log.Count(engine::LogSeverity::Error), 0u);
}

}  // namespace
}  // namespace vowline::marketing::bootstraptest
