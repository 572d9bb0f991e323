/*
 * Drives the device notification adapter on fixed local times in March 2024 and compares the three
 * places a notification can be: the adapter's PendingNotifications, the service's scheduled list,
 * and notifications.bin in the test's data folder. Start builds the adapter on a clock that reads
 * `now`, Send hands it a notification, ApplicationPaused plays leaving and returning to the game,
 * and Step runs frames. Time stands still unless a test assigns `now`, which it must do before the
 * Step or pause that should see the change. Tests that start the adapter several times share one
 * data folder, so they cancel or delete what the previous start left there.
 */
#include "marketing/adapters/device/device_local_notification_platform.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "marketing/core/marketing_settings.h"
#include "platform/engine/alloc_stats.h"
#include "platform/engine/application.h"
#include "platform/engine/time.h"
#include "platform/notifications/notification_banner.h"
#include "tests/marketing/marketing_test.h"

namespace vowline::marketing::testing {
namespace {

using utilities::DateTime;
namespace fs = std::filesystem;

constexpr std::int64_t kSecond = DateTime::kTicksPerSecond;
constexpr std::int64_t kHour = 3600 * kSecond;

// The civil time is kept as it stands and only its kind is set to Local, so no time zone of the
// machine shifts the expected ticks. The arguments must form a real date, since the result of
// FromCivil is used unchecked.
DateTime At(int day, int hour, int minute = 0, int second = 0) {
  return DateTime(DateTime::FromCivil(2024, 3, day, hour, minute, second)->Ticks(),
                  utilities::DateTimeKind::Local);
}

// A local adapter on a device service in the test's data folder, with a clock the test moves.
class DevicePlatformTest : public MarketingTest {
 protected:
  // Noon on the 5th lies outside the quiet period, and times on the 6th are in the future.
  DevicePlatformTest() { now = At(5, 12); }

  DeviceLocalNotificationPlatform& Start(OperatingMode mode, bool enabled = true) {
    settings.notificationMode = static_cast<std::int32_t>(mode);
    platform = std::make_unique<DeviceLocalNotificationPlatform>(Host(), settings, enabled);
    // The lambda reads `now` afresh on each call, so assigning the member moves the adapter's
    // time. It is set before Initialize so that start-up does not run on the real clock.
    platform->Clock = [this] { return now; };
    platform->Initialize(true);
    return *platform;
  }
  void Restart(OperatingMode mode, bool enabled = true) {
    // The old adapter has to be gone before the next one is built. Assigning over it in Start
    // would build the new one first, with both alive on the same data folder.
    platform.reset();
    Start(mode, enabled);
  }

  // Gives the id of the notification, or -1 when the adapter skipped it.
  int Send(DateTime when, int priority = 0, bool reschedule = false,
           std::optional<int> badge = std::nullopt) {
    return platform->SendNotification("Title", "Body", when, priority, badge, reschedule, "payload", "", "",
                                      "");
  }
  // The list belongs to the adapter's service, so a reference taken before Restart must not be
  // used after it.
  const std::vector<notifications::DeviceNotification>& Scheduled() { return platform->Service->Scheduled(); }
  // Points into the service's list, or is null when the id is not scheduled. Use it before the
  // next send, pause or cancel changes the list.
  const notifications::DeviceNotification* ScheduledWith(int id) {
    for (const auto& n : Scheduled())
      if (n.id == id) return &n;
    return nullptr;
  }
  // Only call this once a pause has written the file. A missing file reads as zero bytes, which
  // the decoder refuses, and the test then fails here.
  std::vector<StoredNotification> Stored() {
    std::ifstream in(data.Path() / "notifications.bin", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    auto records = DecodePendingNotifications(bytes, error);
    // ASSERT_TRUE needs a function returning void, so this records the failure and the caller goes
    // on with an empty list.
    EXPECT_TRUE(records) << error;
    return records.value_or(std::vector<StoredNotification>{});
  }

  // Declared before the adapter so that it outlives it, because the adapter's clock reads this
  // member.
  DateTime now;
  std::unique_ptr<DeviceLocalNotificationPlatform> platform;
};

// Each of the three calls logs one warning and does nothing else, so not even an empty
// notifications file appears.
TEST_F(DevicePlatformTest, BeforeInitializeEveryCallWarnsAndSendingGivesMinusOne) {
  DeviceLocalNotificationPlatform idle(Host(), settings, true);
  EXPECT_EQ(idle.SendNotification("t", "b", At(6, 12), 0, std::nullopt, false, "", "", "", ""), -1);
  idle.CancelNotification(3);
  idle.DismissAllNotifications();
  EXPECT_EQ(log.Count(engine::LogSeverity::Warning), 3u);
  EXPECT_TRUE(log.Contains("Must call Initialize() first."));
  EXPECT_FALSE(fs::exists(data.Path() / "notifications.bin"));
}

TEST_F(DevicePlatformTest, WithoutQueueSendingSchedulesAtOnceAndPauseSavesIt) {
  Start(OperatingMode::NoQueue);
  const int id = Send(At(6, 12));
  ASSERT_GT(id, 0);
  const auto* scheduled = ScheduledWith(id);
  ASSERT_NE(scheduled, nullptr);
  // Send passes only empty strings after the payload, so the channel and the icon are filled in
  // below the test.
  EXPECT_EQ(scheduled->channel, "game_channel0");
  EXPECT_EQ(scheduled->record.smallIcon, "icon_small");
  platform->ApplicationPaused(true);
  const auto stored = Stored();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].id, id);
  EXPECT_EQ(stored[0].data, "payload");
  EXPECT_EQ(stored[0].deliveryTicks, At(6, 12).Ticks());
}

// In queue mode the id is given out at send time while the service stays empty. The pause then has
// to schedule under that same id, or a caller holding it could no longer cancel the notification.
TEST_F(DevicePlatformTest, QueueWaitsForThePauseAndSchedulesUnderTheQueuedId) {
  Start(OperatingMode::Queue);
  const int id = Send(At(6, 12));
  // A second one in the same tick hashes alike; it still gets an id of its own.
  const int twin = Send(At(6, 13));
  // Zero is accepted as an id here; only a negative value means nothing was queued.
  EXPECT_GE(id, 0);
  EXPECT_GE(twin, 0);
  EXPECT_NE(id, twin);
  EXPECT_TRUE(Scheduled().empty());
  platform->ApplicationPaused(true);
  EXPECT_NE(ScheduledWith(id), nullptr);
  EXPECT_NE(ScheduledWith(twin), nullptr);
  EXPECT_EQ(Stored().size(), 2u);
}

// The limit is exact to the tick: one tick less than two seconds is dropped, exactly two seconds
// is kept.
TEST_F(DevicePlatformTest, PauseDropsWhatIsDueInUnderTwoSeconds) {
  const struct {
    std::int64_t dueIn;
    bool kept;
  } cases[] = {{1 * kSecond, false}, {2 * kSecond - 1, false}, {2 * kSecond, true}, {5 * kSecond, true}};
  for (const auto& c : cases) {
    Restart(OperatingMode::Queue);
    // Clears what the previous case saved in the shared folder, which would otherwise upset the
    // counts below.
    platform->CancelAllNotifications();
    const int id = Send(DateTime(now.Ticks() + c.dueIn, utilities::DateTimeKind::Local));
    platform->ApplicationPaused(true);
    EXPECT_EQ(ScheduledWith(id) != nullptr, c.kept) << c.dueIn;
    // With nothing left to save the pause still has to write a valid file holding no records,
    // since Stored fails on a missing one.
    EXPECT_EQ(Stored().size(), c.kept ? 1u : 0u) << c.dueIn;
    platform->ApplicationPaused(false);
  }
}

// 03:00 falls in the quiet period that ends at 08:00. Priority 0 may be deferred, so it moves to
// 08:00 plus a random spread of up to two hours; priority -1 may not, so it is skipped with -1.
TEST_F(DevicePlatformTest, QuietPeriodMovesDeferrableNotificationsAndSkipsTheRest) {
  Start(OperatingMode::NoQueue);
  const int moved = Send(At(6, 3), 0);
  const int skipped = Send(At(6, 3), -1);
  const auto* scheduled = ScheduledWith(moved);
  ASSERT_NE(scheduled, nullptr);
  // Both bounds are inclusive because the spread can be zero or the full two hours.
  EXPECT_GE(scheduled->record.fireTimeTicks, At(6, 8).Ticks());
  EXPECT_LE(scheduled->record.fireTimeTicks, At(6, 10).Ticks());
  EXPECT_TRUE(platform->PendingNotifications.front().Notification->Delayed());
  EXPECT_EQ(skipped, -1);
  EXPECT_EQ(Scheduled().size(), 1u);
  EXPECT_TRUE(log.Contains("id because this notification is not deferrable."));
}

// Three delayed notifications fill the queue. A fourth of the same priority 1 is turned away,
// while one of priority 2 pushes out a waiting one and keeps the number at three.
TEST_F(DevicePlatformTest, FullDelayedQueueSkipsEqualPriorityAndEvictsForHigher) {
  const struct {
    int priority;
    bool sentIsScheduled;
    std::size_t waiting;
    const char* line;
    // A skipped one without an id still waits in the list, unscheduled, so it is never saved.
  } cases[] = {{1, false, 4, "max queue count has been reached."},
               {2, true, 3, "from PendingNotifications because"}};
  for (const auto& c : cases) {
    Restart(OperatingMode::NoQueue);
    platform->CancelAllNotifications();
    std::vector<int> waiting;
    // 02:00, 03:00 and 04:00 are all inside the quiet period, so each of these becomes a delayed
    // notification.
    for (int i = 0; i < 3; ++i) waiting.push_back(Send(At(6, 2 + i), 1));
    // Lines from filling the queue must not satisfy the check on the sent one.
    log.Clear();
    const int sent = Send(At(6, 4, 30), c.priority);
    EXPECT_EQ(ScheduledWith(sent) != nullptr, c.sentIsScheduled) << c.priority;
    EXPECT_EQ(platform->PendingNotifications.size(), c.waiting) << c.priority;
    EXPECT_TRUE(log.Contains(c.line)) << c.priority;
    // The first of the equal lowest gives way.
    EXPECT_EQ(ScheduledWith(waiting[0]) != nullptr, !c.sentIsScheduled) << c.priority;
    EXPECT_NE(ScheduledWith(waiting[1]), nullptr);
  }
}

// Sent as 18:00, 09:00 the next day and 13:00, they must be numbered 2, 3 and 1. The numbers go
// only to the scheduled records; kept in the pending list or the file, they would be wrong as soon
// as an earlier notification was delivered or cancelled.
TEST_F(DevicePlatformTest, AutoBadgingNumbersInDeliveryOrderAndStoresWithoutBadges) {
  Start(OperatingMode::Queue);
  const int evening = Send(At(5, 18));
  const int morning = Send(At(6, 9));
  const int noon = Send(At(5, 13));
  platform->ApplicationPaused(true);
  EXPECT_EQ(ScheduledWith(noon)->record.number, 1);
  EXPECT_EQ(ScheduledWith(evening)->record.number, 2);
  EXPECT_EQ(ScheduledWith(morning)->record.number, 3);
  for (const auto& p : platform->PendingNotifications) EXPECT_FALSE(p.Notification->BadgeNumber());
  for (const auto& s : Stored()) EXPECT_FALSE(s.badge);
}

// In this mode the reschedule flag makes no difference: returning to the game empties both lists.
// The second pause then shows that nothing from the first one is saved again.
TEST_F(DevicePlatformTest, ClearOnForegroundingWithoutRescheduleLeavesNothing) {
  Start(OperatingMode::QueueAndClear);
  Send(At(6, 12), 0, true);
  platform->ApplicationPaused(true);
  EXPECT_EQ(Scheduled().size(), 1u);
  platform->ApplicationPaused(false);
  EXPECT_TRUE(Scheduled().empty());
  EXPECT_TRUE(platform->PendingNotifications.empty());
  platform->ApplicationPaused(true);
  EXPECT_TRUE(Stored().empty());
}

TEST_F(DevicePlatformTest, RescheduleAfterClearingBringsBackOnlyTheMarkedOnes) {
  Start(OperatingMode::QueueClearAndReschedule);
  const int kept = Send(At(6, 12), 0, true);
  Send(At(6, 13), 0, false);
  platform->ApplicationPaused(true);
  EXPECT_EQ(Scheduled().size(), 2u);
  // Both were scheduled, but only the one marked for rescheduling goes into the file.
  EXPECT_EQ(Stored().size(), 1u);
  platform->ApplicationPaused(false);
  // The return clears the service and refills the pending list from the file, so the kept one
  // waits unscheduled until the next pause schedules it under its old id.
  EXPECT_TRUE(Scheduled().empty());
  ASSERT_EQ(platform->PendingNotifications.size(), 1u);
  EXPECT_EQ(platform->PendingNotifications[0].Notification->Id(), kept);
  EXPECT_TRUE(platform->PendingNotifications[0].Reschedule);
  platform->ApplicationPaused(true);
  EXPECT_NE(ScheduledWith(kept), nullptr);
  EXPECT_EQ(Stored().size(), 1u);
}

TEST_F(DevicePlatformTest, StoredDelayedNotificationReadBackInsideTheSpreadIsDropped) {
  Start(OperatingMode::QueueClearAndReschedule);
  Send(At(6, 3), 0, true);  // moved to 08:00-10:00 on the 6th and marked delayed
  platform->ApplicationPaused(true);
  ASSERT_EQ(Stored().size(), 1u);
  ASSERT_TRUE(Stored()[0].delayed);
  // 08:00:00 is the first instant of the spread, and its ends count as inside. The moved time lies
  // at or after this moment, so the notification is dropped for being read back in the spread and
  // not for being late.
  now = At(6, 8, 0, 0);
  platform->ApplicationPaused(false);
  EXPECT_TRUE(platform->PendingNotifications.empty());
  EXPECT_TRUE(log.Contains("between NotificationEndTime and NotificationAddTime."));
}

// In queue mode nothing is scheduled before a pause, so a notification whose time passes while the
// game runs is reported as expired and removed. The first Step, with ten seconds still to go, must
// report nothing.
TEST_F(DevicePlatformTest, PendingNotificationThatPassesExpiresNextFrame) {
  Start(OperatingMode::Queue);
  std::vector<std::optional<std::int32_t>> expired;
  platform->OnLocalNotificationExpired().Subscribe(
      [&](const NotificationInfo& info) { expired.push_back(info.Id); });
  const int id = Send(DateTime(now.Ticks() + 10 * kSecond, utilities::DateTimeKind::Local));
  Step();
  EXPECT_TRUE(expired.empty());
  now = DateTime(now.Ticks() + 11 * kSecond, utilities::DateTimeKind::Local);
  Step();
  ASSERT_EQ(expired.size(), 1u);
  EXPECT_EQ(expired[0], id);
  EXPECT_TRUE(platform->PendingNotifications.empty());
}

// The service displays the notification in both passes. With the game in the background the
// adapter neither reports it nor takes it off the pending list.
TEST_F(DevicePlatformTest, DeliveryIsReportedOnlyInTheForeground) {
  for (bool foreground : {true, false}) {
    Restart(OperatingMode::NoQueue);
    platform->CancelAllNotifications();
    int delivered = 0;
    platform->OnLocalNotificationDelivered().Subscribe([&](const NotificationInfo& info) {
      EXPECT_EQ(info.Data, "payload");
      ++delivered;
    });
    Send(DateTime(now.Ticks() + kHour, utilities::DateTimeKind::Local));
    // Set directly and not through ApplicationPaused, so that no saving or scheduling mixes into
    // the check.
    platform->inForeground = foreground;
    // Exactly the delivery time already counts as due. `now` carries over between passes: the
    // first goes from 12:00 to 13:00, the second from 13:00 to 14:00.
    now = DateTime(now.Ticks() + kHour, utilities::DateTimeKind::Local);
    Step();
    EXPECT_EQ(delivered, foreground ? 1 : 0) << foreground;
    EXPECT_EQ(platform->PendingNotifications.empty(), foreground) << foreground;
    EXPECT_EQ(platform->Service->Displayed().size(), 1u);
  }
}

TEST_F(DevicePlatformTest, InAWindowADueNotificationShowsAsABannerUntilItsRealTimeIsUpOrTheNextReplacesIt) {
  // Banners appear only because this object exists; the next test leaves it out and finds none.
  notifications::NotificationBanners banners(World());
  Start(OperatingMode::NoQueue);
  // Counts from `now` at the moment of the call, not from the start of the test. With T as the
  // start, the first two are due at T+10 and T+20; once `now` is T+10, in(30) below means T+40,
  // and the later moves go to T+30 and T+60.
  const auto in = [&](int seconds) {
    return DateTime(now.Ticks() + seconds * kSecond, utilities::DateTimeKind::Local);
  };
  platform->SendNotification("Lives refilled", "Come back and play", in(10), 0, std::nullopt, false, "", "",
                             "", "");
  platform->SendNotification("Daily gift", "Your gift is waiting", in(20), 0, std::nullopt, false, "", "", "",
                             "");
  Step();
  EXPECT_EQ(banners.Banner(), nullptr);

  now = in(10);
  Step();
  notifications::NotificationBanner* banner = banners.Banner();
  ASSERT_NE(banner, nullptr);
  EXPECT_TRUE(banner->IsShown());
  EXPECT_TRUE(banner->GetObject().ActiveSelf());
  EXPECT_EQ(banner->Title(), "Lives refilled");
  EXPECT_EQ(banner->Text(), "Come back and play");

  // Real time, not game time: a paused game still sees the banner go. Neither showing nor counting
  // down allocates once the banner's objects have had their first frame.
  engine::Time::SetTimeScale(0.0f);
  Step();
  const auto before = engine::HeapAllocationCount();
  // At sixty frames a second four seconds are 240 frames. The showing frame, the one after it and
  // these 179 make 181, so the banner is still up; the next 61 bring it to 242 and it goes.
  Step(3 * 60 - 1);
  EXPECT_EQ(engine::HeapAllocationCount() - before, 0u);
  EXPECT_TRUE(banner->IsShown());
  Step(60 + 1);
  EXPECT_FALSE(banner->IsShown());
  EXPECT_FALSE(banner->GetObject().ActiveSelf());
  const auto idle = engine::HeapAllocationCount();
  Step(60);
  EXPECT_EQ(engine::HeapAllocationCount() - idle, 0u);
  // The scale is global to the engine, so it is put back for the frames that follow.
  engine::Time::SetTimeScale(1.0f);

  // A second notification while one is up takes its place and gets its own four seconds.
  platform->SendNotification("Spin ready", "A free spin is yours", in(30), 0, std::nullopt, false, "", "", "",
                             "");
  now = in(20);
  Step();
  // Leaves Daily gift about two seconds of its time when the next one arrives.
  Step(2 * 60);
  ASSERT_EQ(banner->Title(), "Daily gift");
  now = in(30);
  Step();
  // The same banner object is reused with new text.
  EXPECT_EQ(banners.Banner(), banner);
  EXPECT_EQ(banner->Title(), "Spin ready");
  EXPECT_EQ(banner->Text(), "A free spin is yours");
  // Had the countdown gone on from Daily gift, more than 300 frames would have passed by now and
  // the banner would be gone.
  Step(3 * 60);
  EXPECT_TRUE(banner->IsShown());
  Step(60 + 1);
  EXPECT_FALSE(banner->IsShown());
  // `banners` is a local and would be destroyed before the fixture's adapter, so the adapter goes
  // first.
  platform.reset();
}

TEST_F(DevicePlatformTest, WithoutAWindowADueNotificationBuildsNoBanner) {
  Start(OperatingMode::NoQueue);
  Send(DateTime(now.Ticks() + kSecond * 5, utilities::DateTimeKind::Local));
  now = DateTime(now.Ticks() + kSecond * 5, utilities::DateTimeKind::Local);
  Step();
  EXPECT_EQ(platform->Service->Displayed().size(), 1u);
  EXPECT_EQ(World().FindObjectOfType<notifications::NotificationBanner>(true), nullptr);
}

TEST_F(DevicePlatformTest, ANotificationMarkedAsOpeningIsTheOpenedDataOfTheNextStart) {
  Start(OperatingMode::NoQueue);
  const int id = Send(At(6, 12));
  EXPECT_FALSE(platform->GetOpenedNotificationData());
  // MarkOpening works on the data folder alone, as when the game is not running, so the adapter is
  // dropped before it.
  platform.reset();
  std::string error;
  ASSERT_TRUE(notifications::LocalNotificationService::MarkOpening(data.Path(), id, error)) << error;
  Start(OperatingMode::NoQueue);
  EXPECT_EQ(platform->GetOpenedNotificationData(), "payload");
  // The mark serves one start only; the start after that finds no opened notification.
  platform.reset();
  Start(OperatingMode::NoQueue);
  EXPECT_FALSE(platform->GetOpenedNotificationData());
}

TEST_F(DevicePlatformTest, DamagedFileIsMovedAsideWithOneLineAndTheStartIsClean) {
  // A fixed seed gives the same noise on each run, so a failure can be repeated.
  std::mt19937 random(7);
  const std::string whole = [] {
    StoredNotification n;
    n.id = 5;
    n.title = "Come back";
    n.deliveryTicks = At(6, 12).Ticks();
    return EncodePendingNotifications({n, n});
  }();
  std::vector<std::string> damaged;
  for (std::size_t length : {std::size_t{0}, std::size_t{3}, whole.size() / 2, whole.size() - 1})
    damaged.push_back(whole.substr(0, length));
  std::string noise(64, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  // A version the decoder knows lets the noise get past the first byte and into the count and the
  // records.
  noise[0] = 2;
  damaged.push_back(noise);
  for (const std::string& bytes : damaged) {
    platform.reset();
    // Also removes the copy moved aside in the previous round, so each start has to produce the
    // name ending in damaged-1 again.
    for (const auto& entry : fs::directory_iterator(data.Path()))
      if (entry.path().filename().string().starts_with("notifications.bin")) fs::remove(entry.path());
    // The temporary stream closes at the end of this statement, so the file is complete before
    // Start reads it.
    std::ofstream(data.Path() / "notifications.bin", std::ios::binary) << bytes;
    log.Clear();
    Start(OperatingMode::QueueClearAndReschedule);
    EXPECT_TRUE(platform->PendingNotifications.empty()) << bytes.size();
    EXPECT_EQ(log.Count(engine::LogSeverity::Warning), 1u) << bytes.size();
    EXPECT_TRUE(log.Contains("notifications.bin is damaged")) << bytes.size();
    EXPECT_FALSE(fs::exists(data.Path() / "notifications.bin")) << bytes.size();
    EXPECT_TRUE(fs::exists(data.Path() / "notifications.bin.damaged-1")) << bytes.size();
  }
}

}  // namespace
}  // namespace vowline::marketing::testing
