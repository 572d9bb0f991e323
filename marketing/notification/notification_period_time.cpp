/*
 * Answers whether a notification time falls in the quiet hours, how long until they end, and how
 * far delayed ones may be spread over the hours after them. EndHour opens the quiet period and
 * StartHour closes it, both as HHmm text that ReadQuietHours parses afresh for each question. The
 * four values live in _fields and in the preference store: setters write both, and getters let a
 * stored value replace the field.
 */
#include "marketing/notification/notification_period_time.h"

#include <cctype>
#include <cmath>

#include "marketing/core/marketing_settings.h"
#include "marketing/core/sdk_log.h"
#include "platform/engine/preferences.h"
#include "platform/engine/random.h"

namespace vowline::marketing {

using engine::Preferences;
using utilities::DateTime;

namespace {

constexpr std::int64_t kTicksPerMinute = 60 * DateTime::kTicksPerSecond;

// The last pair of hours warned about, so a bad pair read every frame gives one line.
std::string& LastWarnedPair() {
  static std::string pair;
  return pair;
}

// Whole seconds in `hours`, truncated towards zero; a value that is no number counts as none.
std::int64_t WholeSeconds(float hours) {
  const double seconds = static_cast<double>(hours) * 3'600.0;
  if (!std::isfinite(seconds)) return 0;
  constexpr double kLimit = 1e12;  // far past the calendar's end, still inside 64-bit ticks
  // The clamp comes first because casting a double outside the 64-bit range is undefined. 1.5
  // hours gives 5400 and -0.0001 gives 0.
  return static_cast<std::int64_t>(std::trunc(std::fmax(-kLimit, std::fmin(kLimit, seconds))));
}

std::int64_t DayStart(const DateTime& time) {
  return time.Ticks() / DateTime::kTicksPerDay * DateTime::kTicksPerDay;
}

}  // namespace

// Exactly four digits must remain after trimming: " 0830 " gives 8 * 60 + 30 = 510, while "830",
// "8:30" and "2400" give none.
std::optional<int> NotificationPeriodTime::ParseHourText(const std::string& text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && std::isspace(static_cast<unsigned char>(text[first]))) ++first;
  while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1]))) --last;
  if (last - first != 4) return std::nullopt;
  int digits[4];
  for (std::size_t i = 0; i < 4; ++i) {
    const char c = text[first + i];
    if (c < '0' || c > '9') return std::nullopt;
    digits[i] = c - '0';
  }
  const int hours = digits[0] * 10 + digits[1];
  const int minutes = digits[2] * 10 + digits[3];
  if (hours > 23 || minutes > 59) return std::nullopt;
  return hours * 60 + minutes;
}

NotificationPeriodTime::QuietHours NotificationPeriodTime::ReadQuietHours() const {
  const std::string end = EndHour();
  const std::string start = StartHour();
  const auto endMinute = ParseHourText(end);
  const auto startMinute = ParseHourText(start);
  if (endMinute && startMinute) return {*endMinute, *startMinute};
  // One bad text discards the good one as well, so a configured hour is not paired with a default.
  const std::string pair = end + "-" + start;
  if (LastWarnedPair() != pair) {
    LastWarnedPair() = pair;
    SDKLog::Warning("Notification quiet hours \"" + end + "\" to \"" + start +
                        "\" are not HHmm times of day; using " + kDefaultEndHour + " to " +
                        kDefaultStartHour + ".",
                    "NotificationPeriodTime");
  }
  // Read without a check, so both default texts must stay valid HHmm.
  return {*ParseHourText(kDefaultEndHour), *ParseHourText(kDefaultStartHour)};
}

// Both ends are inside. With quiet hours 2200 to 0800, 07:00 gives true with 1 hour left, 23:30
// true with 8.5 hours, and 12:00 false with 20 hours. remainingTime is set on false too, and is
// negative after a period within one day (1300 to 1500 at 16:00 gives -1 hour), so test the result
// first.
bool NotificationPeriodTime::IsInsideRestrictTime(DateTime deliveryTime, TimeSpan& remainingTime) const {
  remainingTime = TimeSpan::zero();
  const QuietHours hours = ReadQuietHours();
  const std::int64_t day = DayStart(deliveryTime);
  const std::int64_t quietStart = day + hours.endMinute * kTicksPerMinute;
  std::int64_t quietEnd = day + hours.startMinute * kTicksPerMinute;
  const std::int64_t at = deliveryTime.Ticks();
  if (quietStart > quietEnd) {
    // Over midnight: up to this morning's end the time belongs to the period begun yesterday evening.
    if (at <= quietEnd) {
      remainingTime = TimeSpan(quietEnd - at);
      return true;
    }
    // Past this morning's end, the period that matters starts this evening and ends tomorrow.
    quietEnd += DateTime::kTicksPerDay;
  }
  remainingTime = TimeSpan(quietEnd - at);
  return quietStart <= at && at <= quietEnd;
}

bool NotificationPeriodTime::IsInsideAddMaxHours(DateTime now) const {
  const QuietHours hours = ReadQuietHours();
  const std::int64_t allowedFrom = DayStart(now) + hours.startMinute * kTicksPerMinute;
  // With a start of 0800 and 1.5 hours the window is 08:00 to 09:30, ends included; negative hours
  // leave it empty.
  const std::int64_t allowedUntil = allowedFrom + WholeSeconds(AddMaxHours()) * DateTime::kTicksPerSecond;
  return allowedFrom <= now.Ticks() && now.Ticks() <= allowedUntil;
}

NotificationPeriodTime::TimeSpan NotificationPeriodTime::GetAddRandomMinutes() const {
  const float maxSeconds = static_cast<float>(WholeSeconds(AddMaxHours()));
  // Drawn in seconds and cut to a whole one: 1.5 hours gives a draw between 0 and 5400 seconds.
  const float drawn = engine::Random::Range(0.0f, maxSeconds);
  return std::chrono::duration_cast<TimeSpan>(
      std::chrono::seconds(static_cast<std::int64_t>(std::trunc(static_cast<double>(drawn)))));
}

std::string NotificationPeriodTime::EndHour() const {
  // A stored value wins and is copied into the field, so the last one read stays if the key is
  // later removed.
  if (Preferences::HasKey(kEndHourKey)) _fields->endHour = Preferences::GetString(kEndHourKey);
  return _fields->endHour;
}

void NotificationPeriodTime::EndHour(const std::string& value) {
  _fields->endHour = value;
  // The store has to be written as well, or the next read would bring the old stored value back.
  Preferences::SetString(kEndHourKey, value);
}

std::string NotificationPeriodTime::StartHour() const {
  if (Preferences::HasKey(kStartHourKey)) _fields->startHour = Preferences::GetString(kStartHourKey);
  return _fields->startHour;
}

void NotificationPeriodTime::StartHour(const std::string& value) {
  _fields->startHour = value;
  Preferences::SetString(kStartHourKey, value);
}

float NotificationPeriodTime::AddMaxHours() const {
  if (Preferences::HasKey(kAddMaxHoursKey)) _fields->addMaxHours = Preferences::GetFloat(kAddMaxHoursKey);
  return _fields->addMaxHours;
}

void NotificationPeriodTime::AddMaxHours(float value) {
  _fields->addMaxHours = value;
  Preferences::SetFloat(kAddMaxHoursKey, value);
}

int NotificationPeriodTime::MaxQueueCount() const {
  if (Preferences::HasKey(kMaxQueueCountKey)) _fields->maxQueueCount = Preferences::GetInt(kMaxQueueCountKey);
  return _fields->maxQueueCount;
}

void NotificationPeriodTime::MaxQueueCount(int value) {
  // There is no range check: zero or a negative count is stored as given.
  _fields->maxQueueCount = value;
  Preferences::SetInt(kMaxQueueCountKey, value);
}

}  // namespace vowline::marketing
