#pragma once
// The device's vibration patterns behind one global switch. A device backend installs the player
// that drives the motor; without one (desktop, headless) a pattern is only written to the log. Plays
// are counted either way, so tests and run reports can see what the game asked for.

#include <cstddef>
#include <functional>

#include <boost/describe/enum.hpp>

namespace vowline::haptics {

enum class HapticPattern { Success, Failure };
BOOST_DESCRIBE_ENUM(HapticPattern, Success, Failure)

class Haptics {
 public:
  // While off, the patterns are dropped: not played, not logged, not counted.
  static void SetEnabled(bool enabled) { _enabled = enabled; }
  static bool IsEnabled() { return _enabled; }

  static void PlaySuccess() { Play(HapticPattern::Success); }
  static void PlayFailure() { Play(HapticPattern::Failure); }
  static void Play(HapticPattern pattern);

  using Player = std::function<void(HapticPattern)>;
  // Pass an empty player to go back to logging only.
  static void SetPlayer(Player player);

  // Patterns played (switch on) since start or the last reset.
  static std::size_t PlayCount(HapticPattern pattern);
  // Switch on, counts at zero, no player.
  static void ResetForTests();

 private:
  static inline bool _enabled = true;
};

}  // namespace vowline::haptics
