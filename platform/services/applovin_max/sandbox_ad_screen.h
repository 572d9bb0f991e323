#pragma once
// The sandbox's own full-screen ad, for runs in a window: a dark panel over the game with the ad's
// name, a countdown of the seconds the ad wants watching and a close button. The sandbox's MAX client
// opens it at "displayed" and reports "hidden" when the user closes it; a rewarded ad closed before
// the countdown ends has not earned its reward. The countdown runs on real time, so it does not stop
// while the game is paused.
//
// The screen builds its own interface objects (no template), on a root canvas drawn above the game's.

#include <functional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"

namespace vowline::engine {
class World;
}

namespace vowline::services::applovin {

class SandboxAdScreen : public engine::Component {
 public:
  using ClosedCallback = std::function<void(bool watchedToEnd)>;
  static constexpr int kSortOrder = 1000;

  // A new, hidden screen titled `title` at the root of `world`.
  static SandboxAdScreen& Create(engine::World& world, const std::string& title);

  // Shows the screen for an ad that wants `seconds` of watching; `closed` runs once, when the user
  // closes it. A second Open while open replaces the callback and restarts the countdown.
  void Open(double seconds, ClosedCallback closed);
  bool IsOpen() const { return _open; }
  double SecondsLeft() const { return _secondsLeft; }
  // What the close button does: hides the screen and reports whether the countdown had ended.
  void Close();
  // Drops the callback without calling it (its client is going away).
  void Forget() { _closed = {}; }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void ShowCountdown();

  engine::Ref<engine::Text> _countdown;
  engine::Ref<engine::Button> _closeButton;
  ClosedCallback _closed;
  double _secondsLeft = 0.0;
  bool _open = false;
};

}  // namespace vowline::services::applovin
