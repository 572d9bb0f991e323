/*
 * Turns a key press or a multi-finger tap into one toggle of the panel. Poll uses the frame number
 * to drop repeat calls, then reads the key and TapCompleted. The tap's state lives in the members
 * across frames: it opens with the first finger down and is judged once no finger is held.
 */
#include "platform/options/options_panel_toggle.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/engine/time.h"
#include "platform/options/options_panel.h"

namespace vowline::options {

namespace {

bool IsOver(engine::TouchPhase phase) {
  return phase == engine::TouchPhase::Ended || phase == engine::TouchPhase::Canceled;
}

}  // namespace

OptionsPanelToggle::OptionsPanelToggle(OptionsPanel& panel, PanelToggleSettings settings)
    : _panel(panel), _settings(settings) {}

bool OptionsPanelToggle::Poll() {
  const std::int64_t frame = engine::Time::frameCount();
  if (frame == _lastFrame) return false;
  _lastFrame = frame;
  // Both are read every frame so the tap's state stays current even when the key fires.
  const bool key = _settings.key != engine::Key::None && engine::Input::GetKeyDown(_settings.key);
  const bool tap = TapCompleted();
  if (!key && !tap) return false;
  _panel.Toggle();
  return true;
}

bool OptionsPanelToggle::TapCompleted() {
  if (_settings.fingers <= 0) return false;
  const auto touches = engine::Input::touches();
  const double now = engine::Time::unscaledTime();
  int held = 0;
  for (const engine::Touch& touch : touches) {
    if (touch.phase == engine::TouchPhase::Began && !_tracking) {
      _tracking = true;
      // Later fingers join the gesture already tracked, so this reset happens once per gesture.
      _spoiled = false;
      _startTime = now;
      _mostFingers = 0;
      _travel.fill(0.0f);
    }
    if (!_tracking) continue;
    const auto finger = static_cast<std::size_t>(touch.fingerId);
    if (finger < _travel.size()) {
      // A finger lifted and put down again may get the same id, so its travel restarts.
      if (touch.phase == engine::TouchPhase::Began) _travel[finger] = 0.0f;
      _travel[finger] += glm::length(touch.deltaPosition);
      // At 160 dpi, 0.2 inches allows 32 units of travel.
      if (_travel[finger] > _settings.maxTravelInches * engine::Screen::dpi()) _spoiled = true;
    }
    if (touch.phase == engine::TouchPhase::Canceled) _spoiled = true;
    if (!IsOver(touch.phase)) ++held;
  }
  if (!_tracking) return false;
  // As fingers lift one by one held falls 3, 2, 1, 0, while the maximum stays 3.
  _mostFingers = std::max(_mostFingers, held);
  if (now - _startTime > _settings.maxTapSeconds) _spoiled = true;
  if (held > 0) return false;
  _tracking = false;
  return !_spoiled && _mostFingers == _settings.fingers;
}

}  // namespace vowline::options
