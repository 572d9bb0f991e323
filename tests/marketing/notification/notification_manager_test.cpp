/*
 * Checks that the notification manager passes work to a local and a remote adapter, and that its
 * switch and period values go through the preference store. The fixture registers two fake
 * adapters by name and puts those names in the settings, from which the manager gets its adapters.
 * Both fakes write to one static call log, so a test can compare the order of calls across the
 * two. A test must call Create before it uses manager or Local(), since the pointer is empty until
 * then.
 */
#include "marketing/notification/notification_manager.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "marketing/core/marketing_platforms.h"
#include "marketing/notification/notification_remote_configs.h"
#include "platform/engine/preferences.h"
#include "tests/marketing/marketing_test.h"

namespace vowline::marketing::testing {
namespace {

using engine::Preferences;

// Notes the calls it gets and answers from fields that a test can set. The inherited constructors
// give it the signature under which the fixture registers it.
class FakeLocalPlatform : public LocalNotificationPlatformBase {
 public:
  using LocalNotificationPlatformBase::LocalNotificationPlatformBase;
  void Initialize(bool) override {
    log.Add("Local.Initialize");
    // Reports the end of initialisation at once, inside the call, so IsInitialized can be true as
    // soon as the manager's Initialize returns.
    InitializeFinished();
  }
  void DataSharableChanged(bool s) override { log.Add("Local.DataSharableChanged:" + std::to_string(s)); }
  void ApplicationFocusChanged(bool) override {}
  void ApplicationPaused(bool p) override { log.Add("Local.ApplicationPaused:" + std::to_string(p)); }
  void Shutdown() override { log.Add("Local.Shutdown"); }
  void RequestPermission(std::function<void(const AuthorizationRequest&)> onComplete) override {
    log.Add("Local.RequestPermission");
    // The callback is kept, not called, so the permission request stays open until the test
    // answers it through pending.
    pending = std::move(onComplete);
  }
  PermissionStatus GetPermissionStatus() override { return status; }
  void SubscribeNotificationChannels(const std::vector<GameNotificationChannel>& c) override {
    // Only the first channel is logged, and at throws on an empty list, so tests have to pass at
    // least one.
    log.Add("Local.Subscribe:" + c.at(0).Id);
  }
  void UnsubscribeNotificationChannels(const std::vector<std::string>& ids) override {
    log.Add("Local.Unsubscribe:" + ids.at(0));
  }
  // The adapter takes a point in time, while the manager is given a delay in seconds. The order
  // differs too: priority comes before data here and after it in the manager's call. The log keeps
  // title, priority and data; the time goes to sentAt.
  int SendNotification(const std::string& title, const std::string&, utilities::DateTime time, int priority,
                       std::optional<int>, bool, const std::string& data, const std::string&,
                       const std::string&, const std::string&) override {
    sentAt = time;
    log.Add("Local.SendNotification:" + title + "," + std::to_string(priority) + "," + data);
    // A fixed id, so a test can tell that the manager returns the adapter's answer and not a
    // number of its own.
    return 17;
  }
  void CancelNotification(int id) override { log.Add("Local.Cancel:" + std::to_string(id)); }
  void CancelAllNotifications() override { log.Add("Local.CancelAll"); }
  void DismissNotification(int id) override { log.Add("Local.Dismiss:" + std::to_string(id)); }
  void DismissAllNotifications() override { log.Add("Local.DismissAll"); }
  void OpenNotificationSettings() override { log.Add("Local.OpenSettings"); }
  std::optional<std::string> GetOpenedNotificationData() override { return opened; }

  PermissionStatus status = PermissionStatus::NotDetermined;
  std::function<void(const AuthorizationRequest&)> pending;
  utilities::DateTime sentAt;
  std::optional<std::string> opened;
  // Static because the manager gets its adapters by class name and the test never holds them at
  // creation; the remote fake writes here as well. It outlives each test, so the fixture empties
  // it.
  static inline CallLog log;
};

// Its Initialize never calls InitializeFinished, which keeps the remote side started but not
// initialised.
class FakeRemotePlatform : public RemoteNotificationPlatformBase {
 public:
  using RemoteNotificationPlatformBase::RemoteNotificationPlatformBase;
  void Initialize(bool) override { FakeLocalPlatform::log.Add("Remote.Initialize"); }
  void DataSharableChanged(bool s) override {
    FakeLocalPlatform::log.Add("Remote.DataSharableChanged:" + std::to_string(s));
  }
  void Shutdown() override { FakeLocalPlatform::log.Add("Remote.Shutdown"); }
  void OnAuthorized() override { FakeLocalPlatform::log.Add("Remote.OnAuthorized"); }
  void OnUnauthorized() override {}
  void SubscribeNotificationChannels(const std::vector<GameNotificationChannel>& c) override {
    FakeLocalPlatform::log.Add("Remote.Subscribe:" + c.at(0).Id);
  }
  void UnsubscribeNotificationChannels(const std::vector<std::string>&) override {}
};

class NotificationManagerTest : public MarketingTest {
 protected:
  // Runs before each test but does not build the manager, so a test can still store preferences or
  // change settings that the manager reads when it is created.
  NotificationManagerTest() {
    using Args = utilities::ConstructorArgs<engine::Component&, marketing::Settings&, bool>;
    // The name must match the one put in the settings below, and Args must match the constructor
    // the fakes inherit.
    MarketingPlatforms().RegisterClass<FakeLocalPlatform, LocalNotificationPlatformBase>(
        "test::FakeLocalPlatform", Args{});
    MarketingPlatforms().RegisterClass<FakeRemotePlatform, RemoteNotificationPlatformBase>(
        "test::FakeRemotePlatform", Args{});
    FakeLocalPlatform::log = {};
    NotificationRemoteConfigs::ResetForTests();
    settings.LocalNotificationPlatformTypeName = "test::FakeLocalPlatform";
    settings.RemoteNotificationPlatformTypeName = "test::FakeRemotePlatform";
  }
  // The remote configs are static, so values set by a test would otherwise carry over into
  // whichever test runs next.
  ~NotificationManagerTest() override { NotificationRemoteConfigs::ResetForTests(); }
  void Create() {
    // On a second call the new manager is built first and the old one is destroyed by the
    // assignment. The log is emptied after both, so neither leaves entries in it.
    manager = std::make_unique<NotificationManager>(Host(), settings);
    FakeLocalPlatform::log = {};
  }
  // Unchecked: needs a manager from Create and the fake's name in the settings.
  FakeLocalPlatform& Local() { return static_cast<FakeLocalPlatform&>(*manager->LocalPlatform()); }

  std::unique_ptr<NotificationManager> manager;
};

TEST_F(NotificationManagerTest, InitializeStartsBothAdaptersAndAnAuthorisedPermissionReachesTheRemoteOne) {
  Create();
  EXPECT_EQ(manager->InitializeTime, ManagerInitializeTime::ConsentResult);
  std::vector<PermissionStatus> changes;
  // Subscribed before Initialize, so a change raised during it would also be caught and would
  // break the one-entry check at the end.
  manager->OnPermissionChanged.Subscribe([&](PermissionStatus s) { changes.push_back(s); });
  manager->Initialize(true, false, {});
  // The order is part of the check: both adapters are started before permission is asked for.
  EXPECT_EQ(FakeLocalPlatform::log.calls,
            (std::vector<std::string>{"Local.Initialize", "Remote.Initialize", "Local.RequestPermission"}));
  EXPECT_TRUE(manager->IsInitialized());
  // The two flags are separate: the local adapter has reported that it finished, the remote one
  // has not.
  EXPECT_FALSE(manager->IsRemoteInitialized());

  // Set before the callback runs, so the adapter's status already agrees with the answer when the
  // manager handles it.
  Local().status = PermissionStatus::Authorized;
  Local().pending(AuthorizationRequest{true, true, "", ""});
  EXPECT_TRUE(manager->RemotePlatform()->IsAuthorized);
  EXPECT_EQ(changes, std::vector<PermissionStatus>{PermissionStatus::Authorized});
}

TEST_F(NotificationManagerTest, CallsPassThroughToTheLocalAdapterAndChannelsToBoth) {
  Create();
  // Initialize is not called in this test, so the calls logged below get through without it.
  manager->ApplicationPaused(true);
  manager->DataSharableChanged(false);  // neither adapter initialised: nothing
  manager->SubscribeNotificationChannels({GameNotificationChannel("ch", "Channel", "d")});
  manager->UnsubscribeNotificationChannels({"ch"});
  // Taken before the call, so the manager's own reading of the clock cannot be earlier and the gap
  // is at least the full 3600 seconds. The upper bound allows a minute for a slow run.
  const utilities::DateTime before = utilities::DateTime::Now();
  EXPECT_EQ(manager->SendNotification("Hi", "Body", 3600.0, "payload", 2, std::nullopt, false, "ch", "", ""),
            17);
  const std::int64_t hour = 3600 * utilities::DateTime::kTicksPerSecond;
  EXPECT_GE(Local().sentAt.Ticks() - before.Ticks(), hour);
  EXPECT_LT(Local().sentAt.Ticks() - before.Ticks(), hour + 60 * utilities::DateTime::kTicksPerSecond);
  manager->CancelNotification(3);
  manager->CancelAllNotification();
  manager->DismissNotification(4);
  manager->DismissAllNotifications();
  manager->OpenNotificationSettings();
  EXPECT_FALSE(manager->IsAppOpenedUsingNotification());
  // What counts is that the optional now holds a value; until this line it held none, and the
  // check above was false.
  Local().opened = "";
  EXPECT_TRUE(manager->IsAppOpenedUsingNotification());
  manager->Shutdown();
  // The whole list is compared, so an extra call fails as well as a missing one.
  // DataSharableChanged must not appear. The remote fake does not log unsubscribing, so only the
  // local entry for it can be seen.
  EXPECT_EQ(
      FakeLocalPlatform::log.calls,
      (std::vector<std::string>{"Local.ApplicationPaused:1", "Local.Subscribe:ch", "Remote.Subscribe:ch",
                                "Local.Unsubscribe:ch", "Local.SendNotification:Hi,2,payload",
                                "Local.Cancel:3", "Local.CancelAll", "Local.Dismiss:4", "Local.DismissAll",
                                "Local.OpenSettings", "Local.Shutdown", "Remote.Shutdown"}));
}

TEST_F(NotificationManagerTest, TheSwitchIsStoredAndANewManagerStartsWithIt) {
  Create();
  // Nothing has been stored yet, so this is the default: on.
  EXPECT_TRUE(manager->IsEnabled());
  EXPECT_TRUE(Local().IsEnabled);
  // One call has to do two things: write 0 to the preference store and pass the new state on to
  // the adapters.
  manager->IsEnabled(false);
  EXPECT_EQ(Preferences::GetInt(NotificationManager::IsEnabledPrefsKey), 0);
  EXPECT_FALSE(manager->RemotePlatform()->IsEnabled);
  // Only the manager is replaced; the preference store keeps its 0, and the new manager must hand
  // that state to its new adapters.
  Create();
  EXPECT_FALSE(manager->IsEnabled());
  EXPECT_FALSE(Local().IsEnabled);
}

TEST_F(NotificationManagerTest, RemoteValuesLandInTheSettingsAndThePreferenceStore) {
  // Has to come before Create, because the manager picks up stored values while it is being built.
  Preferences::SetInt(NotificationPeriodTime::kMaxQueueCountKey, 5);  // a stored value wins over the editor's
  Create();
  EXPECT_EQ(NotificationRemoteConfigs::MaxDelayedNotificationCount, 5);
  // Assigning the static fields plays the part of fetched values. They take effect only through
  // SetRemoteValues, which copies them to the settings and the store.
  NotificationRemoteConfigs::NotificationEndTime = "2300";
  NotificationRemoteConfigs::NotificationAddTime = 1.5f;
  manager->SetRemoteValues();
  EXPECT_EQ(settings.notificationPeriodTime.endHour, "2300");
  EXPECT_EQ(Preferences::GetString(NotificationPeriodTime::kEndHourKey), "2300");
  // 1.5 has an exact binary form, so comparing floats with == is sound here; a value such as 0.1
  // would need more care.
  EXPECT_EQ(Preferences::GetFloat(NotificationPeriodTime::kAddMaxHoursKey), 1.5f);
  // The start hour was not assigned above, so changing the end hour must leave it as it was.
  EXPECT_EQ(manager->PeriodTime().StartHour(), "0800");
}

}  // namespace
}  // namespace vowline::marketing::testing
