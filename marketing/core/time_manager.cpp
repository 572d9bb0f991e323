/*
 * Tells the time, does whole-second arithmetic between times, and keeps the last leave time in the
 * preference store. GetUtcTime and GetSystemTime are the sources of now, and one fixed test time
 * steers both. A pause runs LeavingApplication, which saves the local time; a later session reads
 * it back, and GetOfflinePassedSeconds subtracts it from now.
 */
#include "marketing/core/time_manager.h"

#include <charconv>
#include <string>
#include <system_error>

#include "marketing/core/sdk_log.h"
#include "platform/engine/object.h"
#include "platform/engine/preferences.h"
#include "platform/engine/world.h"

namespace vowline::marketing {

using utilities::DateTime;
using utilities::DateTimeKind;

namespace {

// The instant in universal ticks, so that times of different kinds compare correctly.
std::int64_t UniversalTicks(DateTime dateTime) {
  // Ticks of other kinds are used as they stand. With an offset of two hours, 10:00 local becomes
  // 08:00.
  return dateTime.Kind() == DateTimeKind::Local ? dateTime.Ticks() - DateTime::LocalUtcOffsetTicks()
                                                : dateTime.Ticks();
}

std::int64_t WholeSecondsBetween(DateTime from, DateTime to) {
  // Subtracting before dividing keeps the fractions: from 10.9 s to 12.1 s is 1 whole second, not
  // 2.
  return (UniversalTicks(to) - UniversalTicks(from)) / DateTime::kTicksPerSecond;
}

}  // namespace

void TimeManager::CheckAndCreateTimeManager(engine::World& world) {
  if (world.FindObjectOfType<TimeManager>(true)) return;
  world.CreateObject("TimeManager").AddComponent<TimeManager>();
}

DateTime TimeManager::GetUtcTime() { return _utcNowForTests ? *_utcNowForTests : DateTime::UtcNow(); }

DateTime TimeManager::GetSystemTime() {
  if (!_utcNowForTests) return DateTime::Now();
  return DateTime(_utcNowForTests->Ticks() + DateTime::LocalUtcOffsetTicks(), DateTimeKind::Local);
}

DateTime TimeManager::ChangeTime(DateTime dateTime, int hours, int minutes, int seconds) {
  if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59) {
    SDKLog::Error(std::to_string(hours) + ":" + std::to_string(minutes) + ":" + std::to_string(seconds) +
                  " is not a time of day; the time is kept.");
    return dateTime;
  }
  const std::int64_t dayStart = dateTime.Ticks() - dateTime.Ticks() % DateTime::kTicksPerDay;
  // The range check above keeps this below one day (23:59:59 is 86399 s), so the date cannot move.
  const std::int64_t timeOfDay = (hours * 3'600LL + minutes * 60LL + seconds) * DateTime::kTicksPerSecond;
  return DateTime(dayStart + timeOfDay, dateTime.Kind());
}

DateTime TimeManager::GetUnSetTime() { return *DateTime::FromCivil(1992, 3, 9, 1, 0, 0); }

bool TimeManager::IsTimeUnset(DateTime dateTime) { return dateTime.Ticks() == GetUnSetTime().Ticks(); }

std::int64_t TimeManager::GetOfflinePassedSeconds() {
  return WholeSecondsBetween(GetGameLastLeaveTime(), GetSystemTime());
}

std::int64_t TimeManager::GetSecondsFromCurrentTimeToGivenTime(DateTime target) {
  return WholeSecondsBetween(GetSystemTime(), target);
}

DateTime TimeManager::GetGameLastLeaveTime() {
  const std::string stored = engine::Preferences::GetString(GameLeaveTimeKey);
  if (stored.empty()) return GetSystemTime();
  std::int64_t binary = 0;
  const char* end = stored.data() + stored.size();
  const auto [at, error] = std::from_chars(stored.data(), end, binary);
  // Digits followed by other text are refused too. Falling back to now makes the offline time zero
  // instead of a made-up span.
  if (error != std::errc() || at != end) return GetSystemTime();
  const auto leaveTime = DateTime::FromBinary(binary);
  return leaveTime ? *leaveTime : GetSystemTime();
}

void TimeManager::SetGameLastLeaveTime() {
  engine::Preferences::SetString(GameLeaveTimeKey, std::to_string(GetSystemTime().ToBinary()));
}

void TimeManager::LeavingApplication() { SetGameLastLeaveTime(); }

void TimeManager::OnApplicationPause(bool paused) {
  // Resuming must not save, or it would overwrite the leave time before the time away is measured.
  if (paused && _isActivated) LeavingApplication();
}

}  // namespace vowline::marketing
