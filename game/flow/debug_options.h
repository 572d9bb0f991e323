#pragma once
// The options testers get in the in-game options panel: the notification schedule window. Each option
// reads and writes the marketing settings' notificationPeriodTime straight through, with nothing kept
// here, so an edit is what the notification layer reads next, and it lands in the preference store
// as every write of those settings does. The one container, Current(), is made on first use and
// registered with the panel before the first scene loads (the composition root).

#include <string>

#include "platform/options/option_container.h"

namespace vowline::game {

class DebugOptions : public options::OptionContainer {
 public:
  static constexpr const char* kCategory = "Notifications";

  static DebugOptions& Current();

  DebugOptions();

  static std::string NotificationStartTime();
  static void NotificationStartTime(const std::string& value);
  static std::string NotificationEndTime();
  static void NotificationEndTime(const std::string& value);
  static float NotificationAddTime();
  static void NotificationAddTime(float value);
  static int MaxDelayedNotificationCount();
  static void MaxDelayedNotificationCount(int value);
};

}  // namespace vowline::game
