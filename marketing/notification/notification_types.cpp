/*
 * Builds a fully specified notification channel, copying its vibration pattern step by step into
 * 32-bit values.
 */
#include "marketing/notification/notification_types.h"

namespace vowline::marketing {

GameNotificationChannel::GameNotificationChannel(
    std::string id, std::string name, std::string description, NotificationStyle style, bool showsBadge,
    bool showLights, bool vibrates, bool highPriority, PrivacyMode privacy,
    const std::optional<std::vector<std::int64_t>>& vibrationPattern)
    : Id(std::move(id)),
      Name(std::move(name)),
      Description(std::move(description)),
      ShowsBadge(showsBadge),
      ShowLights(showLights),
      Vibrates(vibrates),
      HighPriority(highPriority),
      Style(style),
      Privacy(privacy) {
  // The vector is created before the loop, so a pattern that is present but empty stays present
  // and empty instead of turning absent.
  if (vibrationPattern) {
    VibrationPattern.emplace();
    for (const std::int64_t step : *vibrationPattern)
      VibrationPattern->push_back(static_cast<std::int32_t>(step));
  }
}

}  // namespace vowline::marketing
