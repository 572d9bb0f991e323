#pragma once
// The device's local notification service: channels, notifications scheduled for a local time,
// the ones already shown, and the notification whose tap opened the application.
//
// Everything is kept in "device-notifications.json" in the data folder, so a scheduled notification
// outlives the process the way it does on a phone. The frame loop calls Deliver with the current
// local time; every scheduled notification whose time has come moves to the displayed list and is
// announced through OnNotificationReceived (the game only hears of it while it runs).
//
// A user or a test plays "the player tapped a notification" by marking one with MarkOpening: the
// next service made on that folder reports it through GetLastNotificationIntent and forgets the mark.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/event.h"

namespace vowline::notifications {

struct Channel {
  std::string id, name, description;
  int importance = 4;
  bool canBypassDnd = false;
  bool canShowBadge = true;
  bool enableLights = false;
  bool enableVibration = true;
  int lockScreenVisibility = 1;
  std::optional<std::vector<std::int64_t>> vibrationPattern;
};

// What the device shows. The fire time is local, in 100-nanosecond ticks since 0001-01-01.
struct NotificationRecord {
  std::string title, text, smallIcon, largeIcon;
  std::int64_t fireTimeTicks = 0;
  int number = -1;  // -1: no badge number
  bool autoCancel = true;
  std::string intentData;
};

struct DeviceNotification {
  int id = 0;
  std::string channel;
  NotificationRecord record;
};

// Renames a damaged `file` to the first free "<name>.damaged-N" beside it and returns the new path,
// or none when it could not be moved (it is then left where it was).
std::optional<std::filesystem::path> MoveFileAside(const std::filesystem::path& file);

class LocalNotificationService {
 public:
  static constexpr const char* kFileName = "device-notifications.json";

  // Reads the folder's file; a missing file is an empty device, a damaged one is moved aside with
  // one warning and the device starts empty.
  explicit LocalNotificationService(std::filesystem::path folder);

  engine::Event<int, const std::string&, const NotificationRecord&> OnNotificationReceived;

  void RegisterChannel(const Channel& channel);
  void DeleteChannel(const std::string& channelId);
  // Schedules under a new id and returns it.
  int SendNotification(const NotificationRecord& record, const std::string& channel);
  // Schedules under `id`, replacing a scheduled or displayed notification of that id.
  void SendNotification(const NotificationRecord& record, const std::string& channel, int id);
  void CancelScheduledNotification(int id);
  void CancelDisplayedNotification(int id);
  void CancelAllScheduledNotifications();
  void CancelAllDisplayedNotifications();
  // The notification whose tap opened the application, or none.
  const std::optional<DeviceNotification>& GetLastNotificationIntent() const { return _opened; }
  void OpenNotificationSettings() { ++_settingsOpened; }
  int SettingsOpenedCount() const { return _settingsOpened; }

  // Shows every scheduled notification due at `nowTicks` (local), earliest first.
  void Deliver(std::int64_t nowTicks);

  const std::vector<Channel>& Channels() const { return _channels; }
  const std::vector<DeviceNotification>& Scheduled() const { return _scheduled; }
  const std::vector<DeviceNotification>& Displayed() const { return _displayed; }
  const std::filesystem::path& File() const { return _file; }

  // Marks the scheduled or displayed notification `id` in `folder` as the one that opens the next
  // start. False with `error` filled when the file cannot be read or holds no such notification.
  static bool MarkOpening(const std::filesystem::path& folder, int id, std::string& error);

 private:
  void Load();
  void Save();
  void RemoveById(std::vector<DeviceNotification>& list, int id);

  std::filesystem::path _file;
  std::vector<Channel> _channels;
  std::vector<DeviceNotification> _scheduled;
  std::vector<DeviceNotification> _displayed;
  std::optional<DeviceNotification> _opened;
  int _nextId = 1;
  int _settingsOpened = 0;
};

}  // namespace vowline::notifications
