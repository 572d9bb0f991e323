/*
 * Schedules, queues, saves and restores the application's local notifications. SendNotification
 * builds a notification and passes it to CheckAndScheduleNotification, which either schedules it
 * with Platform at once or leaves it waiting in PendingNotifications. Pausing runs CheckAndSave,
 * which in Queue mode schedules what waited and then saves the list; resuming runs
 * OnForegrounding, which empties the list and refills it from the saved data. In between,
 * UpdateRoutine delivers what has come due and drops expired entries. Initialize must run first,
 * and since cancelling and raising events can change PendingNotifications, pointers into it are
 * short-lived.
 */
#include "marketing/adapters/device/device_local_notification_platform.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <limits>

#include "marketing/core/marketing_platforms.h"
#include "marketing/core/marketing_settings.h"
#include "marketing/core/sdk_log.h"
#include "marketing/notification/notification_period_time.h"
#include "platform/engine/application.h"
#include "platform/engine/world.h"
#include "platform/notifications/notification_banner.h"
#include "utilities/invariant_time.h"

namespace vowline::marketing {

using utilities::DateTime;

namespace {

constexpr const char* kMustInitialize = "Must call Initialize() first.";

std::string TimeText(const std::optional<DateTime>& time) {
  return time ? utilities::invariant_time::FormatInvariant(time->Ticks()) : std::string();
}

std::string IdText(const std::optional<std::int32_t>& id) { return id ? std::to_string(*id) : std::string(); }

const char* BoolText(bool value) { return value ? "True" : "False"; }

// The 32-bit FNV-1a hash of a text.
std::uint32_t Hash32(std::string_view text) {
  std::uint32_t hash = 2'166'136'261u;
  for (char c : text) {
    // Without the cast, a byte above 127 would be sign-extended where char is signed and would
    // flip the upper 24 bits of the hash as well.
    hash ^= static_cast<std::uint8_t>(c);
    hash *= 16'777'619u;
  }
  return hash;
}

bool SameId(const std::optional<std::int32_t>& a, const std::optional<std::int32_t>& b) { return a == b; }

}  // namespace

DeviceLocalNotificationPlatform::DeviceLocalNotificationPlatform(engine::Component& hostComponent,
                                                                 marketing::Settings& settings,
                                                                 bool isEnabled)
    : LocalNotificationPlatformBase(hostComponent, settings, isEnabled) {
  PlatformID("DeviceLocalNotifications");
}

DeviceLocalNotificationPlatform::~DeviceLocalNotificationPlatform() {
  *_alive = false;
  // Removes the subscriptions that hold this pointer while the members they need still exist.
  Shutdown();
}

OperatingMode DeviceLocalNotificationPlatform::Mode() const {
  return static_cast<OperatingMode>(Settings->notificationMode);
}

bool DeviceLocalNotificationPlatform::HasMode(OperatingMode flag) const {
  return (Settings->notificationMode & static_cast<std::int32_t>(flag)) != 0;
}

bool DeviceLocalNotificationPlatform::AutoBadging() const { return Settings->autoBadging; }

// False before Initialize, with a warning that names the operation, and false without a word once
// Shutdown has released Platform.
bool DeviceLocalNotificationPlatform::Ready(const char* operation) const {
  if (IsInitialized && Platform) return true;
  if (!IsInitialized) SDKLog::Warning(kMustInitialize, operation);
  return false;
}

void DeviceLocalNotificationPlatform::Initialize(bool) {
  SDKLog::Info("Initializing local notification platform.", "Initialize");
  // A service that is already set is kept, as is a serializer further down, so a later Initialize
  // goes on using the same ones.
  if (!Service)
    Service =
        std::make_shared<notifications::LocalNotificationService>(engine::Application::persistentDataPath());
  Platform = std::make_unique<AndroidNotificationsPlatform>(*Service);
  Platform->DefaultChannelId = Settings->defaultNotificationChannelId;
  SubscribeNotificationChannels({GameNotificationChannel(Settings->defaultNotificationChannelId,
                                                         Settings->defaultNotificationChannelName,
                                                         Settings->defaultNotificationChannelDescription)});
  PendingNotifications.clear();
  _receivedToken = Platform->NotificationReceived.Subscribe(
      this, &DeviceLocalNotificationPlatform::Platform_NotificationReceived);
  _bannerToken = Service->OnNotificationReceived.Subscribe(
      [this](int, const std::string&, const notifications::NotificationRecord& record) {
        ShowBanner(record);
      },
      this);
  // Has to come before OnForegrounding: the DismissAllNotifications and
  // CheckAndScheduleNotification calls made there refuse to work while IsInitialized is false.
  InitializeFinished();
  // OnForegrounding uses Serializer without a test, so it must be set by then.
  if (!Serializer)
    Serializer =
        std::make_unique<DefaultSerializer>(engine::Application::persistentDataPath() / DefaultFilename);
  OnForegrounding();
  _updateRoutine = HostComponent->StartRoutine(UpdateRoutine(_alive));
  SDKLog::Info("Local notification platform initialized.", "Initialize");
}

void DeviceLocalNotificationPlatform::ApplicationPaused(bool pause) {
  if (!IsInitialized) return;
  inForeground = !pause;
  if (!pause) {
    OnForegrounding();
    return;
  }
  // In Queue mode a pause is when waiting notifications are handed to the platform, so that they
  // can appear while the application is away.
  if (Platform) Platform->OnBackground();
  CheckAndSave();
}

// The first test makes a repeated call do nothing, such as the destructor's after an explicit one.
// Both subscriptions are removed before Platform is released; the empty Platform then ends
// UpdateRoutine and makes Ready answer false.
void DeviceLocalNotificationPlatform::Shutdown() {
  if (!Platform) return;
  Platform->NotificationReceived.Unsubscribe(_receivedToken);
  if (Service) Service->OnNotificationReceived.Unsubscribe(_bannerToken);
  Platform->Dispose();
  Platform.reset();
  inForeground = false;
}

void DeviceLocalNotificationPlatform::OnIsEnabledChanged(bool isEnabled) {
  LocalNotificationPlatformBase::OnIsEnabledChanged(isEnabled);
  if (isEnabled) {
    if (IsInitialized && Platform) {
      // Saving must come first: OnForegrounding empties PendingNotifications and refills it from
      // what was saved, so unsaved entries would be lost.
      CheckAndSave();
      OnForegrounding();
    }
  } else if (Ready("OnIsEnabledChanged")) {
    // Unlike CancelAllNotifications, this leaves PendingNotifications alone; while notifications
    // are disabled, CheckAndSave can keep entries that were never scheduled.
    Platform->CancelAllScheduledNotifications();
    Platform->DismissAllDisplayedNotifications();
    SDKLog::Info("Canceled scheduled and dismissed displayed notifications because notification is disabled.",
                 "OnIsEnabledChanged");
  }
  SDKLog::Info(std::string("Changed notification IsEnabled to \"") + BoolText(isEnabled) + "\".",
               "OnIsEnabledChanged");
}

void DeviceLocalNotificationPlatform::RequestPermission(
    std::function<void(const AuthorizationRequest&)> onComplete) {
  SDKLog::Info("Notification permission requesting...", "RequestPermission");
  // Permission counts as granted without asking the user, and onComplete runs before this method
  // returns, so a caller must have its state ready before the call.
  const AuthorizationRequest request{true, true, "", ""};
  // The token never reaches the log in the clear; this device has none to give anyway.
  SDKLog::Info(std::string("Notification permission request completed.\n ") + "IsFinished: " +
                   BoolText(request.IsFinished) + "\n" + "Granted: " + BoolText(request.Granted) + "\n" +
                   "Error: " + request.Error + "\nDeviceToken: " + (request.DeviceToken.empty() ? "" : "***"),
               "RequestPermission");
  if (onComplete) onComplete(request);
}

void DeviceLocalNotificationPlatform::SubscribeNotificationChannels(
    const std::vector<GameNotificationChannel>& channels) {
  if (!Service) return;
  for (const GameNotificationChannel& c : channels) {
    notifications::Channel channel;
    channel.id = c.Id;
    channel.name = c.Name;
    channel.description = c.Description;
    channel.importance = static_cast<int>(c.Style);
    channel.canBypassDnd = c.HighPriority;
    channel.canShowBadge = c.ShowsBadge;
    channel.enableLights = c.ShowLights;
    channel.enableVibration = c.Vibrates;
    channel.lockScreenVisibility = static_cast<int>(c.Privacy);
    // Without a pattern the channel keeps its own default.
    if (c.VibrationPattern)
      channel.vibrationPattern =
          std::vector<std::int64_t>(c.VibrationPattern->begin(), c.VibrationPattern->end());
    Service->RegisterChannel(channel);
    SDKLog::Info("Subscribed notification channel with \"" + c.Id + "\" id.",
                 "SubscribeNotificationChannels");
  }
}

void DeviceLocalNotificationPlatform::UnsubscribeNotificationChannels(
    const std::vector<std::string>& channelIds) {
  if (!Service) return;
  for (const std::string& id : channelIds) {
    Service->DeleteChannel(id);
    SDKLog::Info("Unsubscribed notification channel with \"" + id + "\" id.",
                 "UnsubscribeNotificationChannels");
  }
}

// Returns the notification's id, or -1 when the platform is not ready or the notification has no
// id. Ids from NewQueuedId are never negative, so they cannot be mistaken for that answer.
int DeviceLocalNotificationPlatform::SendNotification(const std::string& title, const std::string& body,
                                                      DateTime deliveryTime, int priority,
                                                      std::optional<int> badgeNumber, bool reschedule,
                                                      const std::string& data, const std::string& channelId,
                                                      const std::string& smallIcon,
                                                      const std::string& largeIcon) {
  if (!Ready("SendNotification")) return -1;
  std::shared_ptr<IGameNotification> notification = Platform->CreateNotification();
  notification->Title(title);
  notification->Body(body);
  notification->Data(data);
  notification->Group(channelId.empty() ? Settings->defaultNotificationChannelId : channelId);
  notification->DeliveryTime(deliveryTime);
  notification->SmallIcon(smallIcon.empty() ? "icon_small" : smallIcon);
  notification->LargeIcon(largeIcon.empty() ? "icon_large" : largeIcon);
  // Stays unset when the caller gives no number, which is what lets CheckAndSave do the numbering
  // itself.
  if (badgeNumber) notification->BadgeNumber(*badgeNumber);
  notification->Priority(priority);
  SDKLog::Info("Created notification with \"" + IdText(notification->Id()) +
                   "\" id. Delivery time: " + TimeText(notification->DeliveryTime()),
               "SendNotification");
  // The pointer leads into the PendingNotifications vector, so it is used at once and not kept:
  // the next insertion or removal may invalidate it.
  if (PendingNotification* pending = CheckAndScheduleNotification(notification))
    pending->Reschedule = reschedule;
  return notification->Id() ? *notification->Id() : -1;
}

std::int32_t DeviceLocalNotificationPlatform::NewQueuedId() const {
  const utilities::invariant_time::Civil c = utilities::invariant_time::ToCivil(Clock().Ticks());
  char text[96];
  // The text is the clock cut to the microsecond: 1,234,567 sub-second ticks of 100 ns become
  // 123456. Calls within one microsecond therefore produce the same text and the same hash.
  std::snprintf(text, sizeof text, "%02d%02d%02d%02d%02d%02d%06lld", c.year % 100, c.month, c.day, c.hour,
                c.minute, c.second, static_cast<long long>(c.subSecondTicks / 10));
  auto id = static_cast<std::int32_t>(Hash32(text));
  // The lowest 32-bit value has no positive counterpart and std::abs of it is undefined, so it
  // becomes 0 first. Ids thus lie between 0 and the 32-bit maximum.
  if (id == std::numeric_limits<std::int32_t>::min()) id = 0;
  id = std::abs(id);
  // Two notifications queued in the same tick hash alike; the later one takes the next free id.
  auto taken = [this](std::int32_t candidate) {
    return std::any_of(
        PendingNotifications.begin(), PendingNotifications.end(),
        [candidate](const PendingNotification& p) { return p.Notification->Id() == candidate; });
  };
  while (taken(id)) id = id == std::numeric_limits<std::int32_t>::max() ? 0 : id + 1;
  return id;
}

PendingNotification* DeviceLocalNotificationPlatform::CheckAndScheduleNotification(
    std::shared_ptr<IGameNotification> notification) {
  if (!IsInitialized) {
    SDKLog::Warning(kMustInitialize, "CheckAndScheduleNotification");
    return nullptr;
  }
  if (!notification || !Platform) return nullptr;
  // Scheduling at once needs notifications enabled and either a mode without Queue or no delivery
  // time. A timed notification in Queue mode waits for CheckAndSave, and one sent while disabled
  // is not scheduled either; both get an id here, so the caller can still cancel them.
  if (IsEnabled && (!HasMode(OperatingMode::Queue) || !notification->DeliveryTime())) {
    ScheduleNotification(*notification, true);
  } else if (!notification->Id()) {
    notification->Id(NewQueuedId());
  }
  PendingNotifications.emplace_back(notification);
  SDKLog::Info("Added notification with " + IdText(notification->Id()) + " id to PendingNotifications. " +
                   "PendingNotifications count: " + std::to_string(PendingNotifications.size()) + ". " +
                   "Delivery time: " + TimeText(notification->DeliveryTime()),
               "CheckAndScheduleNotification");
  return &PendingNotifications.back();
}

void DeviceLocalNotificationPlatform::ScheduleNotification(IGameNotification& notification,
                                                           bool checkRestrictTime) {
  if (checkRestrictTime && !CheckRestrictTime(notification)) return;
  try {
    // A failure in the platform ends here as an error in the log. The caller is not told, and the
    // success line below is not written.
    Platform->ScheduleNotification(&notification);
  } catch (const std::exception& error) {
    SDKLog::Error(error.what(), "ScheduleNotification");
    return;
  }
  SDKLog::Info("Scheduled notification with \"" + IdText(notification.Id()) + "\" id.\n" +
                   "Delivery time: " + TimeText(notification.DeliveryTime()) + "\n" +
                   "Delayed: " + BoolText(notification.Delayed()),
               "ScheduleNotification");
}

// Returns true when the notification may go ahead, perhaps with a later delivery time, and false
// when it was dropped. A drop or an eviction goes through CancelNotification, which can erase from
// PendingNotifications, so callers must not hold iterators or references into the list across this
// call.
bool DeviceLocalNotificationPlatform::CheckRestrictTime(IGameNotification& notification) {
  const std::optional<DateTime> delivery = notification.DeliveryTime();
  if (!delivery) return true;
  NotificationPeriodTime period(Settings->notificationPeriodTime);
  NotificationPeriodTime::TimeSpan remaining{};
  if (!period.IsInsideRestrictTime(*delivery, remaining)) return true;
  auto skip = [&](const std::string& because) {
    if (notification.Id()) CancelNotification(*notification.Id());
    SDKLog::Info("Skipped notification with \"" + IdText(notification.Id()) + "\" id because " + because,
                 "CheckRestrictTime");
    return false;
  };
  // A negative priority marks a notification that may not be postponed, so inside the restricted
  // time it is dropped.
  if (notification.Priority() < 0) return skip("this notification is not deferrable.");
  const PendingNotification* lowest = nullptr;
  int lowestPriority = 100'000;
  int delayedCount = 0;
  for (const PendingNotification& pending : PendingNotifications) {
    if (pending.Notification->Priority() < lowestPriority) {
      lowestPriority = pending.Notification->Priority();
      lowest = &pending;
    }
    if (pending.Notification->Delayed()) ++delayedCount;
  }
  if (delayedCount >= period.MaxQueueCount()) {
    // Suppose the limit is 2 and the delayed entries have priorities 1 and 3. A new notification
    // of priority 1 is dropped, since a tie favours the list; one of priority 2 cancels the entry
    // of priority 1 and goes ahead. When CheckAndSave calls, the notification is in the list
    // itself, so being the lowest there means being dropped.
    if (lowestPriority >= notification.Priority()) return skip("max queue count has been reached.");
    if (lowest != nullptr) {
      // Copied before the cancellation, which erases the entry that lowest points to.
      const std::optional<std::int32_t> removedId = lowest->Notification->Id();
      if (removedId) CancelNotification(*removedId);
      SDKLog::Info("Removed notification with \"" + IdText(removedId) + "\" id " +
                       "from PendingNotifications because higher priority notification " + "with \"" +
                       IdText(notification.Id()) + "\" id is sent.",
                   "CheckRestrictTime");
    }
  }
  // All three parts are tick counts. With delivery at 23:00, 9 hours remaining and 7 random
  // minutes, the new time is 08:07 on the next day.
  notification.DeliveryTime(
      DateTime(delivery->Ticks() + remaining.count() + period.GetAddRandomMinutes().count(),
               utilities::DateTimeKind::Local));
  notification.Delayed(true);
  return true;
}

void DeviceLocalNotificationPlatform::CancelNotification(int notificationId) {
  if (!Ready("CancelNotification")) return;
  Platform->CancelNotification(notificationId);
  // Entries without an id never match here, and an id that is not in the list has still been
  // passed to the platform. The erase invalidates references to the entries from that position on.
  auto found =
      std::find_if(PendingNotifications.begin(), PendingNotifications.end(),
                   [&](const PendingNotification& p) { return p.Notification->Id() == notificationId; });
  if (found != PendingNotifications.end()) PendingNotifications.erase(found);
  SDKLog::Info("Canceled notification with \"" + std::to_string(notificationId) + "\" id.",
               "CancelNotification");
}

void DeviceLocalNotificationPlatform::CancelAllNotifications() {
  if (!Ready("CancelAllNotifications")) return;
  Platform->CancelAllScheduledNotifications();
  PendingNotifications.clear();
  SDKLog::Info("Canceled all notifications.", "CancelAllNotifications");
}

void DeviceLocalNotificationPlatform::DismissNotification(int notificationId) {
  if (!Ready("DismissNotification")) return;
  Platform->DismissNotification(notificationId);
  SDKLog::Info("Dismissed notification with \"" + std::to_string(notificationId) + "\" id.",
               "DismissNotification");
}

void DeviceLocalNotificationPlatform::DismissAllNotifications() {
  if (!Ready("DismissAllNotifications")) return;
  Platform->DismissAllDisplayedNotifications();
  SDKLog::Info("Dismissed all notifications.", "DismissAllNotifications");
}

void DeviceLocalNotificationPlatform::OpenNotificationSettings() {
  if (!Ready("OpenNotificationSettings")) return;
  Platform->OpenNotificationSettings();
}

std::optional<NotificationInfo> DeviceLocalNotificationPlatform::GetLastNotification() {
  if (!Ready("GetLastNotification")) return std::nullopt;
  std::unique_ptr<IGameNotification> last = Platform->GetLastNotification();
  if (!last) return std::nullopt;
  return ToInfo(*last, nullptr);
}

std::optional<std::string> DeviceLocalNotificationPlatform::GetOpenedNotificationData() {
  std::optional<NotificationInfo> last = GetLastNotification();
  if (!last) return std::nullopt;
  // An empty string means a notification without data; nullopt means that there was no
  // notification or that the platform is not ready.
  return last->Data;
}

void DeviceLocalNotificationPlatform::OnForegrounding() {
  SDKLog::Info("OnForegrounding PendingNotification Count: " + std::to_string(PendingNotifications.size()),
               "OnForegrounding");
  // The saved list replaces this one, so only entries that CheckAndSave kept come back.
  PendingNotifications.clear();
  DismissAllNotifications();
  Platform->OnForeground();
  std::optional<std::vector<std::unique_ptr<IGameNotification>>> read = Serializer->Deserialize(*Platform);
  const std::int64_t now = Clock().Ticks();
  // Entries without a delivery time, or already due, are not restored. The clock is read once, so
  // all of them are measured against the same moment.
  auto later = [now](const IGameNotification& n) {
    return n.DeliveryTime() && n.DeliveryTime()->Ticks() > now;
  };
  if (HasMode(OperatingMode::ClearOnForegrounding)) {
    Platform->CancelAllScheduledNotifications();
    SDKLog::Info("Canceled all scheduled notifications.", "OnForegrounding");
    if (!read || !HasMode(OperatingMode::RescheduleAfterClearing)) return;
    NotificationPeriodTime period(Settings->notificationPeriodTime);
    for (std::unique_ptr<IGameNotification>& owned : *read) {
      std::shared_ptr<IGameNotification> n = std::move(owned);
      if (!later(*n)) continue;
      const std::string lines =
          "Delivery time: " + TimeText(n->DeliveryTime()) + "\n" + "Delayed: " + BoolText(n->Delayed());
      // A notification that was postponed earlier is not scheduled again when the present moment,
      // not its delivery time, lies in the period's extra hours.
      if (n->Delayed() && period.IsInsideAddMaxHours(DateTime(now, utilities::DateTimeKind::Local))) {
        SDKLog::Info("Canceled notification with \"" + IdText(n->Id()) + "\" id.\n" +
                         "Because the delivery time: " + TimeText(n->DeliveryTime()) + " between " +
                         "NotificationEndTime and NotificationAddTime.",
                     "OnForegrounding");
      } else if (IsEnabled) {
        // In this mode CheckAndSave saves only entries marked Reschedule, so without the mark this
        // one would be gone after the next pause and resume.
        if (PendingNotification* pending = CheckAndScheduleNotification(n)) pending->Reschedule = true;
        SDKLog::Info("Rescheduled notification with \"" + IdText(n->Id()) + "\" id.\n" + lines,
                     "OnForegrounding");
      } else {
        // While disabled, the entry goes straight into the list without being scheduled; the mark
        // lets CheckAndSave save it again.
        PendingNotifications.emplace_back(n).Reschedule = true;
        SDKLog::Info(
            "Added notification with \"" + IdText(n->Id()) + "\" id to PendingNotifications.\n" + lines,
            "OnForegrounding");
      }
    }
    return;
  }
  if (!read) return;
  // This mode has cancelled nothing, so the notifications are only listed again and not scheduled
  // a second time.
  for (std::unique_ptr<IGameNotification>& owned : *read) {
    if (later(*owned))
      PendingNotifications.emplace_back(std::shared_ptr<IGameNotification>(std::move(owned)));
  }
}

void DeviceLocalNotificationPlatform::CheckAndSave() {
  const std::int64_t now = Clock().Ticks();
  if (HasMode(OperatingMode::Queue)) {
    // Walking from the end means that an erase shifts only entries already visited. Unscheduled
    // entries due sooner than MinimumNotificationTicks are dropped, overdue ones included, since
    // their difference is negative.
    for (std::size_t i = PendingNotifications.size(); i-- > 0;) {
      const IGameNotification& n = *PendingNotifications[i].Notification;
      if (!n.Scheduled() && n.DeliveryTime() && n.DeliveryTime()->Ticks() - now < MinimumNotificationTicks)
        PendingNotifications.erase(PendingNotifications.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // The check may cancel entries (its own or a lower one), so walk a copy of the list.
    const std::vector<PendingNotification> snapshot = PendingNotifications;
    // The result is not needed: the snapshot shares its notification objects with the list, so a
    // new delivery time shows there too, and a rejected entry with an id has been cancelled.
    for (std::size_t i = snapshot.size(); i-- > 0;) CheckRestrictTime(*snapshot[i].Notification);
    // A single badge set by a caller, even 0, turns automatic numbering off for the whole list.
    const bool anyBadge =
        std::any_of(PendingNotifications.begin(), PendingNotifications.end(),
                    [](const PendingNotification& p) { return p.Notification->BadgeNumber(); });
    const bool numbered = !anyBadge && AutoBadging();
    if (numbered) {
      std::stable_sort(PendingNotifications.begin(), PendingNotifications.end(),
                       [](const PendingNotification& a, const PendingNotification& b) {
                         const auto ta = a.Notification->DeliveryTime(), tb = b.Notification->DeliveryTime();
                         // Entries without a time sort last, and two of them count as equal, as
                         // the sort's strict ordering requires.
                         if (!ta || !tb) return ta.has_value() && !tb.has_value();
                         return ta->Ticks() < tb->Ticks();
                       });
      // Numbers follow delivery order: unscheduled entries for 10:00, 11:00 and 12:00 get 1, 2 and
      // 3. Entries already scheduled or without a time are passed over and use up no number.
      int badge = 1;
      for (PendingNotification& p : PendingNotifications) {
        if (p.Notification->DeliveryTime() && !p.Notification->Scheduled())
          p.Notification->BadgeNumber(badge++);
      }
    }
    if (IsEnabled) {
      for (std::size_t i = PendingNotifications.size(); i-- > 0;) {
        IGameNotification& n = *PendingNotifications[i].Notification;
        if (!n.Scheduled()) ScheduleNotification(n, false);
      }
    }
    if (numbered) {
      for (PendingNotification& p : PendingNotifications) {
        // Numbering ran only because no entry had a badge, so this removes no caller's value. Left
        // in place, the numbers would look like callers' badges on the next pass and switch
        // numbering off.
        if (p.Notification->DeliveryTime()) p.Notification->BadgeNumber(std::nullopt);
      }
    }
  }
  std::vector<PendingNotification> toSave;
  for (const PendingNotification& p : PendingNotifications) {
    const IGameNotification& n = *p.Notification;
    // With ClearOnForegrounding an entry is saved only if rescheduling is on, the entry is marked
    // for it and it has a delivery time, because resuming cancels everything and schedules from
    // the saved list. In both modes it must also be scheduled already, unless notifications are
    // disabled: then nothing could be scheduled, and waiting entries are kept.
    const bool kept = HasMode(OperatingMode::ClearOnForegrounding)
                          ? HasMode(OperatingMode::RescheduleAfterClearing) && p.Reschedule &&
                                (n.Scheduled() || !IsEnabled) && n.DeliveryTime()
                          : n.Scheduled() || !IsEnabled;
    if (kept) toSave.push_back(p);
  }
  Serializer->Serialize(toSave);
  SDKLog::Info(std::to_string(toSave.size()) + " notification(s) saved to disk.", "CheckAndSave");
}

engine::Routine DeviceLocalNotificationPlatform::UpdateRoutine(std::weak_ptr<bool> alive) {
  while (true) {
    co_await engine::NextFrame{};
    // The weak pointer is tested first, because once the adapter is destroyed Platform itself may
    // not be read.
    if (alive.expired() || !Platform) co_return;
    // The device shows what has come due; while we run, that reaches us as a delivery. The clock is
    // read only when there is something to compare with it, as reading the local time allocates.
    if (!Service->Scheduled().empty()) Service->Deliver(Clock().Ticks());
    // Delivery runs listeners, which may shut the platform down or destroy the adapter, so both
    // conditions are tested again.
    if (alive.expired() || !Platform) co_return;
    if (PendingNotifications.empty() || !HasMode(OperatingMode::Queue)) continue;
    const std::int64_t now = Clock().Ticks();
    for (std::size_t i = PendingNotifications.size(); i-- > 0;) {
      // Listeners called below may have removed further entries, which can leave the index beyond
      // the end.
      if (i >= PendingNotifications.size()) continue;
      const std::optional<DateTime> delivery = PendingNotifications[i].Notification->DeliveryTime();
      if (!delivery || delivery->Ticks() >= now) continue;
      // Copied because the erase destroys the entry. Erasing before the events are raised means
      // that listeners see a list without it and may change that list themselves.
      const PendingNotification expired = PendingNotifications[i];
      PendingNotifications.erase(PendingNotifications.begin() + static_cast<std::ptrdiff_t>(i));
      SDKLog::Info("Removed notification with " + IdText(expired.Notification->Id()) +
                       " id from PendingNotifications.",
                   "UpdateRoutine");
      LocalNotificationExpired.Raise(expired);
      OnLocalNotificationExpired().Raise(ToInfo(*expired.Notification, &expired));
    }
  }
}

void DeviceLocalNotificationPlatform::Platform_NotificationReceived(IGameNotification& delivered) {
  if (!inForeground) return;
  auto found = std::find_if(
      PendingNotifications.begin(), PendingNotifications.end(),
      [&](const PendingNotification& p) { return SameId(p.Notification->Id(), delivered.Id()); });
  if (found != PendingNotifications.end()) {
    // Listeners may cancel or add notifications, which would invalidate the iterator, so they get
    // a copy. Afterwards the entry is looked up again by its notification object, and erased only
    // if it is still there.
    const PendingNotification pending = *found;
    LocalNotificationDelivered.Raise(pending);
    OnLocalNotificationDelivered().Raise(ToInfo(*pending.Notification, &pending));
    auto again =
        std::find_if(PendingNotifications.begin(), PendingNotifications.end(),
                     [&](const PendingNotification& p) { return p.Notification == pending.Notification; });
    if (again != PendingNotifications.end()) PendingNotifications.erase(again);
  }
  SDKLog::Info("Received notification with \"" + IdText(delivered.Id()) + "\" id.", "NotificationReceived");
}

void DeviceLocalNotificationPlatform::ShowBanner(const notifications::NotificationRecord& record) {
  // Only a world drawn in a window has the banner service; headless runs show nothing.
  if (auto* banners = HostComponent->GetWorld().GetService<notifications::NotificationBanners>())
    banners->Show(record);
}

// Absent texts become empty strings, while id, badge number and delivery time are passed on as
// they are. Reschedule is known only to a pending entry, so without one it is false.
NotificationInfo DeviceLocalNotificationPlatform::ToInfo(const IGameNotification& n,
                                                         const PendingNotification* pending) const {
  return NotificationInfo(pending != nullptr && pending->Reschedule, n.Id(), n.Title().value_or(""),
                          n.Body().value_or(""), n.Subtitle().value_or(""), n.Data().value_or(""),
                          n.Group().value_or(""), n.BadgeNumber(), n.ShouldAutoCancel(), n.DeliveryTime(),
                          n.Scheduled(), n.SmallIcon().value_or(""), n.LargeIcon().value_or(""));
}

void RegisterDeviceNotificationPlatforms() {
  // The argument types must match the constructor's parameters: host component, settings and the
  // enabled flag.
  MarketingPlatforms().RegisterClass<DeviceLocalNotificationPlatform, LocalNotificationPlatformBase>(
      DeviceLocalNotificationPlatform::kTypeName,
      utilities::ConstructorArgs<engine::Component&, Settings&, bool>{});
}

}  // namespace vowline::marketing
