#pragma once
// "notifications.bin": the local adapter's pending notifications between runs, written whole each
// time (little-endian; strings as a 7-bit-encoded UTF-8 byte count and the bytes; bools one byte):
//
//   version uint8 (2), count int32, then per record: hasId bool, [id int32], title, body, subtitle,
//   group, data (absent in version 0 files), hasBadge bool, [badge int32], deliveryTicks int64
//   (local, no kind bits), priority int32, delayed bool
//
// Reading checks every count and length against what is left of the file, so a truncated or
// damaged file is reported, never read past its end.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "marketing/adapters/device/game_notification.h"

namespace vowline::marketing {

struct StoredNotification {
  std::optional<std::int32_t> id;
  std::string title, body, subtitle, group, data;
  std::optional<std::int32_t> badge;
  std::int64_t deliveryTicks = 0;
  std::int32_t priority = 0;
  bool delayed = false;

  friend bool operator==(const StoredNotification&, const StoredNotification&) = default;
};

inline constexpr std::uint8_t kPendingNotificationsVersion = 2;

std::string EncodePendingNotifications(const std::vector<StoredNotification>& notifications);
// None with `error` filled when the bytes are not a whole file of version 0 to 2.
std::optional<std::vector<StoredNotification>> DecodePendingNotifications(std::string_view bytes,
                                                                          std::string& error);

// A notification waiting in the adapter's list, with whether it comes back after clearing.
class PendingNotification {
 public:
  // Throws std::invalid_argument naming "notification" for none.
  explicit PendingNotification(std::shared_ptr<IGameNotification> notification);
  bool Reschedule = false;
  std::shared_ptr<IGameNotification> Notification;
};

class IPendingNotificationsSerializer {
 public:
  virtual ~IPendingNotificationsSerializer() = default;
  virtual void Serialize(const std::vector<PendingNotification>& notifications) = 0;
  // None when there is nothing to read.
  virtual std::optional<std::vector<std::unique_ptr<IGameNotification>>> Deserialize(
      IGameNotificationsPlatform& platform) = 0;
};

class DefaultSerializer : public IPendingNotificationsSerializer {
 public:
  static constexpr std::uint8_t Version = kPendingNotificationsVersion;
  explicit DefaultSerializer(std::filesystem::path filename) : filename(std::move(filename)) {}

  // Through a temporary file and a rename; a notification without a delivery time is skipped.
  void Serialize(const std::vector<PendingNotification>& notifications) override;
  // A damaged file is moved aside with one warning and reads as none.
  std::optional<std::vector<std::unique_ptr<IGameNotification>>> Deserialize(
      IGameNotificationsPlatform& platform) override;

  const std::filesystem::path filename;
};

}  // namespace vowline::marketing
