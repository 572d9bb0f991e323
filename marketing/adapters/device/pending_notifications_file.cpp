/*
 * Saves the adapter's pending notifications to a binary file and restores them. Serialize flattens
 * each notification into a plain record, encodes the list and writes it atomically; Deserialize
 * decodes the bytes and rebuilds notifications through the platform. Decoding is all or nothing:
 * one bad field rejects the whole file, which is then moved aside if possible. The encoder, the
 * decoder and kSmallestRecord describe the same layout and must change together.
 */
#include "marketing/adapters/device/pending_notifications_file.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "marketing/core/sdk_log.h"
#include "platform/engine/file_util.h"

namespace vowline::marketing {

namespace {

class Writer {
 public:
  void U8(std::uint8_t v) { bytes.push_back(static_cast<char>(v)); }
  void Bool(bool v) { U8(v ? 1 : 0); }
  void I32(std::int32_t v) { Fixed(static_cast<std::uint32_t>(v), 4); }
  void I64(std::int64_t v) { Fixed(static_cast<std::uint64_t>(v), 8); }
  void String(const std::string& s) {
    auto length = static_cast<std::uint32_t>(s.size());
    // The length goes out seven bits at a time, lowest first, with the high bit set while more
    // follow: 300 is written as AC 02.
    while (length >= 0x80) {
      U8(static_cast<std::uint8_t>(length | 0x80));
      length >>= 7;
    }
    U8(static_cast<std::uint8_t>(length));
    bytes += s;
  }
  std::string bytes;

 private:
  void Fixed(std::uint64_t v, int width) {
    // Lowest byte first, whatever the machine's own order: the 4-byte value 258 becomes 02 01 00
    // 00, and -1 becomes four FF bytes.
    for (int i = 0; i < width; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i)));
  }
};

struct Damaged : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Reader {
 public:
  explicit Reader(std::string_view bytes) : _bytes(bytes) {}
  std::size_t Remaining() const { return _bytes.size() - _at; }
  std::uint8_t U8() {
    Need(1, "a byte");
    return static_cast<std::uint8_t>(_bytes[_at++]);
  }
  bool Bool() {
    const std::uint8_t v = U8();
    if (v > 1) throw Damaged("a flag byte of " + std::to_string(v) + " at offset " + std::to_string(_at - 1));
    return v == 1;
  }
  std::int32_t I32() { return static_cast<std::int32_t>(Fixed(4)); }
  std::int64_t I64() { return static_cast<std::int64_t>(Fixed(8)); }
  std::string String() {
    std::uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
      // A 32-bit length needs at most five groups, at shifts 0 to 28. The limit stops a run of
      // continuation bytes from shifting past the width of the integer.
      if (shift > 28) throw Damaged("a string length of more than five bytes");
      const std::uint8_t part = U8();
      length |= static_cast<std::uint32_t>(part & 0x7F) << shift;
      if ((part & 0x80) == 0) break;
    }
    // Checked before the copy, because substr would quietly return a shorter string and _at would
    // then pass the end.
    Need(length, "a string of " + std::to_string(length) + " bytes");
    std::string s(_bytes.substr(_at, length));
    _at += length;
    return s;
  }

 private:
  std::uint64_t Fixed(int width) {
    Need(static_cast<std::size_t>(width), "a number");
    std::uint64_t v = 0;
    for (int i = 0; i < width; ++i)
      v |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(_bytes[_at + i])) << (8 * i);
    _at += static_cast<std::size_t>(width);
    return v;
  }
  void Need(std::size_t count, const std::string& what) {
    // Comparing with what remains, rather than adding count to _at, can't overflow. Each read
    // calls this before moving _at, so Remaining never wraps below zero.
    if (count > Remaining())
      throw Damaged("the file ends inside " + what + " at offset " + std::to_string(_at));
  }
  std::string_view _bytes;
  std::size_t _at = 0;
};

// The fewest bytes one record can take: two flags, five empty strings, the ticks, the priority and
// the delayed flag (a version 0 record has one string less).
constexpr std::size_t kSmallestRecord = 2 + 5 + 8 + 4 + 1;

}  // namespace

std::string EncodePendingNotifications(const std::vector<StoredNotification>& notifications) {
  Writer w;
  // The version comes first because the decoder needs it to know the layout of the records. A
  // changed layout needs a new number, or old files would be misread.
  w.U8(kPendingNotificationsVersion);
  w.I32(static_cast<std::int32_t>(notifications.size()));
  for (const StoredNotification& n : notifications) {
    w.Bool(n.id.has_value());
    if (n.id) w.I32(*n.id);
    w.String(n.title);
    w.String(n.body);
    w.String(n.subtitle);
    w.String(n.group);
    w.String(n.data);
    w.Bool(n.badge.has_value());
    if (n.badge) w.I32(*n.badge);
    w.I64(n.deliveryTicks);
    w.I32(n.priority);
    w.Bool(n.delayed);
  }
  // A member of a local object isn't moved implicitly on return, so without std::move the whole
  // buffer would be copied.
  return std::move(w.bytes);
}

std::optional<std::vector<StoredNotification>> DecodePendingNotifications(std::string_view bytes,
                                                                          std::string& error) {
  // Damage found at any depth of reading ends here as none plus a reason in error; error is left
  // untouched on success.
  try {
    Reader r(bytes);
    const std::uint8_t version = r.U8();
    if (version > kPendingNotificationsVersion)
      throw Damaged("an unknown version " + std::to_string(version));
    const std::int32_t count = r.I32();
    const std::size_t smallest = kSmallestRecord - (version == 0 ? 1 : 0);
    // Bounds the count before reserve, so a damaged number can't ask for huge memory. With 45
    // bytes left and 20 per record, a count of 2 passes and 3 is refused.
    if (count < 0 || static_cast<std::size_t>(count) > r.Remaining() / smallest)
      throw Damaged("a count of " + std::to_string(count) + " that the file cannot hold");
    std::vector<StoredNotification> notifications;
    notifications.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
      StoredNotification n;
      if (r.Bool()) n.id = r.I32();
      n.title = r.String();
      n.body = r.String();
      n.subtitle = r.String();
      n.group = r.String();
      // Version 0 files have no data string; reading one there would consume the badge flag and
      // shift everything after it.
      if (version != 0) n.data = r.String();
      if (r.Bool()) n.badge = r.I32();
      n.deliveryTicks = r.I64();
      if (n.deliveryTicks < 0 || n.deliveryTicks > utilities::DateTime::kMaxTicks)
        throw Damaged("a delivery time outside the calendar");
      n.priority = r.I32();
      n.delayed = r.Bool();
      notifications.push_back(std::move(n));
    }
    // Leftover bytes mean the count and the records disagree, so the list is refused even though
    // each record could be read.
    if (r.Remaining() != 0) throw Damaged(std::to_string(r.Remaining()) + " bytes after the last record");
    return notifications;
  } catch (const Damaged& damaged) {
    error = damaged.what();
    return std::nullopt;
  }
}

PendingNotification::PendingNotification(std::shared_ptr<IGameNotification> notification)
    : Notification(std::move(notification)) {
  // Tests the member, since the parameter has already been moved from. Serialize relies on this
  // check when it dereferences Notification.
  if (!Notification) throw std::invalid_argument("notification");
}

void DefaultSerializer::Serialize(const std::vector<PendingNotification>& notifications) {
  std::vector<StoredNotification> records;
  for (const PendingNotification& pending : notifications) {
    const IGameNotification& n = *pending.Notification;
    const std::optional<utilities::DateTime> delivery = n.DeliveryTime();
    // The format has no way to mark a missing delivery time, so such a notification is left out.
    // AndroidGameNotification always gives one.
    if (!delivery) continue;
    records.push_back(StoredNotification{n.Id(), n.Title().value_or(""), n.Body().value_or(""),
                                         n.Subtitle().value_or(""), n.Group().value_or(""),
                                         n.Data().value_or(""), n.BadgeNumber(), delivery->Ticks(),
                                         n.Priority(), n.Delayed()});
  }
  std::string error;
  std::error_code ec;
  // A bare file name has an empty parent path; the error code overload keeps that, or a folder
  // that can't be made, from throwing.
  std::filesystem::create_directories(filename.parent_path(), ec);
  if (!engine::WriteFileAtomically(filename, EncodePendingNotifications(records), error))
    SDKLog::Error("Could not write " + filename.filename().string() + ": " + error, "Serialize");
}

std::optional<std::vector<std::unique_ptr<IGameNotification>>> DefaultSerializer::Deserialize(
    IGameNotificationsPlatform& platform) {
  std::error_code ec;
  // A missing file gives none without a warning, whereas a valid file with a count of 0 gives an
  // empty list.
  if (!std::filesystem::exists(filename, ec)) return std::nullopt;
  std::ifstream in(filename, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  std::string error;
  std::optional<std::vector<StoredNotification>> records =
      in ? DecodePendingNotifications(bytes.str(), error) : std::nullopt;
  // The stream fails here when the file couldn't be opened. An empty file opens well and is
  // instead refused by the decoder for lacking its version byte.
  if (!in) error = "it cannot be read";
  if (!records) {
    // Windows commonly refuses to rename a file that is still open, so the stream is closed before
    // the move.
    in.close();
    const std::optional<std::filesystem::path> aside = notifications::MoveFileAside(filename);
    SDKLog::Warning(
        filename.filename().string() + " is damaged (" + error + "); " +
            (aside ? "moved it aside as " + aside->filename().string() : std::string("could not move it")) +
            " and started with no pending notifications.",
        "Deserialize");
    return std::nullopt;
  }
  std::vector<std::unique_ptr<IGameNotification>> result;
  for (StoredNotification& record : *records) {
    std::unique_ptr<IGameNotification> n = platform.CreateNotification();
    // Without a saved id the notification keeps none, and scheduling it lets the service choose
    // one.
    if (record.id) n->Id(record.id);
    n->Title(std::move(record.title));
    n->Body(std::move(record.body));
    n->Subtitle(std::move(record.subtitle));
    // Replaces the default channel that CreateNotification has just filled in, even when the saved
    // group is empty.
    n->Group(std::move(record.group));
    n->Data(std::move(record.data));
    if (record.badge) n->BadgeNumber(record.badge);
    // The file holds bare ticks without a time zone, so the saved clock reading is kept even if
    // the device's zone has changed since.
    n->DeliveryTime(utilities::DateTime(record.deliveryTicks, utilities::DateTimeKind::Local));
    n->Priority(record.priority);
    n->Delayed(record.delayed);
    result.push_back(std::move(n));
  }
  return result;
}

}  // namespace vowline::marketing
