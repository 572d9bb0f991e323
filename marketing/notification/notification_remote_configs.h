#pragma once
// The notifications' remotely tunable values: the quiet period as remote configuration may change
// it. Their defaults are the settings' period values (a stored value winning over the editor's),
// taken when the notification manager first uses the holder; RegisterNotificationRemoteConfigs
// registers the class as a remote configuration definition class.

#include <string>

#include <boost/describe/class.hpp>

namespace vowline::marketing {

class NotificationPeriodTime;

struct NotificationRemoteConfigs {
  static inline std::string NotificationEndTime = "0100";
  static inline std::string NotificationStartTime = "0800";
  static inline float NotificationAddTime = 2.0f;
  static inline int MaxDelayedNotificationCount = 3;

  // Takes the defaults from `period` the first time only, so values written in by remote
  // configuration are never overwritten.
  static void TakeDefaultsOnce(const NotificationPeriodTime& period);
  // Forgets that the defaults were taken (tests, and a fresh session in one process).
  static void ResetForTests();
};
BOOST_DESCRIBE_STRUCT(NotificationRemoteConfigs, (),
                      (NotificationEndTime, NotificationStartTime, NotificationAddTime,
                       MaxDelayedNotificationCount))

void RegisterNotificationRemoteConfigs();

}  // namespace vowline::marketing
