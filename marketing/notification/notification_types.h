#pragma once
// The records the notification manager and its adapters exchange, and the operating-mode flags.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/enum.hpp>

#include "utilities/date_time.h"

namespace vowline::marketing {

// Flags. Queue: notifications with a delivery time wait in a pending list and are scheduled with
// the device only when the application goes to the background. ClearOnForegrounding: coming back
// cancels every scheduled notification. RescheduleAfterClearing: the cleared ones marked for it are
// scheduled again.
enum class OperatingMode : std::int32_t {
  NoQueue = 0,
  Queue = 1,
  ClearOnForegrounding = 2,
  QueueAndClear = 3,
  RescheduleAfterClearing = 4,
  QueueClearAndReschedule = 7
};
BOOST_DESCRIBE_ENUM(OperatingMode, NoQueue, Queue, ClearOnForegrounding, QueueAndClear,
                    RescheduleAfterClearing, QueueClearAndReschedule)

enum class PermissionStatus : std::int32_t { NotDetermined = 0, Denied = 1, Authorized = 2 };
BOOST_DESCRIBE_ENUM(PermissionStatus, NotDetermined, Denied, Authorized)

// One notification as listeners of the manager receive it; immutable once built.
struct NotificationInfo {
  NotificationInfo(bool reschedule, std::optional<std::int32_t> id, std::string title, std::string body,
                   std::string subtitle, std::string data, std::string group,
                   std::optional<std::int32_t> badgeNumber, bool shouldAutoCancel,
                   std::optional<utilities::DateTime> deliveryTime, bool scheduled, std::string smallIcon,
                   std::string largeIcon)
      : Reschedule(reschedule),
        Id(id),
        Title(std::move(title)),
        Body(std::move(body)),
        Subtitle(std::move(subtitle)),
        Data(std::move(data)),
        Group(std::move(group)),
        BadgeNumber(badgeNumber),
        ShouldAutoCancel(shouldAutoCancel),
        DeliveryTime(deliveryTime),
        Scheduled(scheduled),
        SmallIcon(std::move(smallIcon)),
        LargeIcon(std::move(largeIcon)) {}

  const bool Reschedule;
  const std::optional<std::int32_t> Id;
  const std::string Title, Body, Subtitle, Data, Group;
  const std::optional<std::int32_t> BadgeNumber;
  const bool ShouldAutoCancel;
  const std::optional<utilities::DateTime> DeliveryTime;  // local time
  const bool Scheduled;
  const std::string SmallIcon, LargeIcon;
};

// A channel notifications are posted on, with the device's importance and lock-screen levels.
struct GameNotificationChannel {
  enum class NotificationStyle : std::int32_t { None = 0, NoSound = 2, Default = 3, Popup = 4 };
  enum class PrivacyMode : std::int32_t { Secret = -1, Private = 0, Public = 1 };

  GameNotificationChannel(std::string id, std::string name, std::string description)
      : Id(std::move(id)), Name(std::move(name)), Description(std::move(description)) {}
  // The pattern is narrowed to 32-bit values; an absent pattern stays absent.
  GameNotificationChannel(std::string id, std::string name, std::string description, NotificationStyle style,
                          bool showsBadge, bool showLights, bool vibrates, bool highPriority,
                          PrivacyMode privacy,
                          const std::optional<std::vector<std::int64_t>>& vibrationPattern);

  std::string Id, Name, Description;
  bool ShowsBadge = true;
  bool ShowLights = false;
  bool Vibrates = true;
  bool HighPriority = false;
  NotificationStyle Style = NotificationStyle::Popup;
  PrivacyMode Privacy = PrivacyMode::Public;
  std::optional<std::vector<std::int32_t>> VibrationPattern;
};

// The outcome of a permission request.
struct AuthorizationRequest {
  bool IsFinished = false;
  bool Granted = false;
  std::string Error;
  std::string DeviceToken;
};

}  // namespace vowline::marketing
