#pragma once
// Clock helpers of the marketing layer and the record of when the player last left the game.
//
// The operations are class-level; the component exists only to hear the application pause. It is
// created at application load (CheckAndCreateTimeManager) when the scene has none. Leave times are
// stored only once the layer has activated it, which the bootstrap does after the remote values have
// loaded, so a session that never got that far keeps the previous leave time.
//
// "GameLeaveTime" holds the local time as the decimal text of DateTime::ToBinary: the kind in the top
// two bits and, for a local time, its universal ticks, so the value names the same instant after a
// change of time zone.

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/engine/component.h"
#include "utilities/date_time.h"

namespace vowline::engine {
class World;
}  // namespace vowline::engine

namespace vowline::marketing {

class TimeManager : public engine::Component {
 public:
  static constexpr std::string_view GameLeaveTimeKey = "GameLeaveTime";

  // Creates a scene object "TimeManager" with the component unless one exists, inactive ones included.
  static void CheckAndCreateTimeManager(engine::World& world);

  static void Activate() { _isActivated = true; }
  static bool IsActivated() { return _isActivated; }

  static utilities::DateTime GetSystemTime();
  static utilities::DateTime GetUtcTime();
  // The same date and kind at hours:minutes:seconds, with no fraction of a second. A time of day out
  // of range (25 hours, 60 minutes) is refused with an error line and the input returned unchanged.
  static utilities::DateTime ChangeTime(utilities::DateTime dateTime, int hours, int minutes, int seconds);
  // The marker of "no time yet": 1992-03-09 01:00:00.
  static utilities::DateTime GetUnSetTime();
  static bool IsTimeUnset(utilities::DateTime dateTime);

  // Whole seconds (truncated) from the last leave time to now.
  static std::int64_t GetOfflinePassedSeconds();
  // Whole seconds (truncated) from now to `target`; negative when it has passed.
  static std::int64_t GetSecondsFromCurrentTimeToGivenTime(utilities::DateTime target);
  // The stored leave time; now when none is stored or the stored text does not read back.
  static utilities::DateTime GetGameLastLeaveTime();
  static void SetGameLastLeaveTime();
  static void LeavingApplication();

  // A fixed universal "now" for tests (local time follows it with the device's offset); nullopt
  // goes back to the clock.
  static void SetUtcNowForTests(std::optional<utilities::DateTime> utcNow) { _utcNowForTests = utcNow; }
  static void ResetForTests() {
    _isActivated = false;
    _utcNowForTests.reset();
  }

 protected:
  void OnApplicationPause(bool paused) override;

 private:
  static inline bool _isActivated = false;
  static inline std::optional<utilities::DateTime> _utcNowForTests;
};

}  // namespace vowline::marketing
