/*
 * Pins the notifications file down to single bytes, so that a change to the encoder or decoder
 * that would break files already saved on a device shows here. Records must come back equal,
 * version 0 files must still load without their data field, and damaged input must be refused with
 * a reason in `error`.
 */
#include "marketing/adapters/device/pending_notifications_file.h"

#include <gtest/gtest.h>

namespace vowline::marketing {
namespace {

StoredNotification Sample() {
  StoredNotification n;
  n.id = 42;
  n.title = "Jour de f\xc3\xaate";
  n.body = std::string(200, 'b');  // a length that takes two bytes
  n.group = "game_channel0";
  n.data = "level=3";
  n.badge = 7;
  n.deliveryTicks = 638'456'789'012'345'678;
  n.priority = -3;
  n.delayed = true;
  return n;
}

TEST(PendingNotificationsFileTest, RoundTripsByteForByte) {
  StoredNotification bare;
  bare.deliveryTicks = 1;
  const std::vector<StoredNotification> records{Sample(), bare};
  const std::string bytes = EncodePendingNotifications(records);
  EXPECT_EQ(bytes[0], 2);
  EXPECT_EQ(bytes.substr(1, 4), std::string("\x02\x00\x00\x00", 4));
  // Flag 1 says an id follows: 42 as four bytes, low byte first.
  EXPECT_EQ(bytes.substr(5, 5), std::string("\x01\x2a\x00\x00\x00", 5));
  // The length 13 counts bytes, not letters; the accented one takes two.
  EXPECT_EQ(bytes.substr(10, 14), std::string("\x0dJour de f\xc3\xaate", 14));
  // 200 is 72 + 1 * 128: the low seven bits with the continuation bit give c8, then 01.
  EXPECT_EQ(bytes.substr(24, 2), std::string("\xc8\x01", 2));
  std::string error;
  EXPECT_EQ(DecodePendingNotifications(bytes, error), records) << error;
}

TEST(PendingNotificationsFileTest, VersionZeroRecordsHaveNoData) {
  std::string bytes = EncodePendingNotifications({Sample()});
  bytes[0] = 0;
  const std::string data = "\x07level=3";
  bytes.erase(bytes.find(data), data.size());
  std::string error;
  const auto records = DecodePendingNotifications(bytes, error);
  ASSERT_TRUE(records) << error;
  StoredNotification expected = Sample();
  expected.data.clear();
  EXPECT_EQ(*records, std::vector<StoredNotification>{expected});
}

TEST(PendingNotificationsFileTest, EveryTruncationAndBadCountIsRefused) {
  const std::string whole = EncodePendingNotifications({Sample(), Sample()});
  std::string error;
  for (std::size_t length = 0; length < whole.size(); ++length)
    EXPECT_FALSE(DecodePendingNotifications(whole.substr(0, length), error)) << length;
  // Flag 0 in the fifth case means no id, so the ff bytes are read as the title's length, which
  // never ends.
  const struct {
    std::string bytes;
    const char* why;
  } cases[] = {
      {std::string("\x02\xff\xff\xff\x7f", 5), "cannot hold"},
      {std::string("\x02\xff\xff\xff\xff", 5), "cannot hold"},
      {std::string("\x03\x00\x00\x00\x00", 5), "unknown version"},
      {whole + "x", "after the last record"},
      {std::string("\x02\x01\x00\x00\x00\x00\xff\xff\xff\xff\xff", 11) + std::string(20, '\0'),
       "more than five bytes"},
      {std::string("\x02\x01\x00\x00\x00\x02", 6) + std::string(20, '\0'), "flag byte"},
  };
  for (const auto& c : cases) {
    // Text left by an earlier case must not satisfy the search.
    error.clear();
    EXPECT_FALSE(DecodePendingNotifications(c.bytes, error)) << c.why;
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace vowline::marketing
