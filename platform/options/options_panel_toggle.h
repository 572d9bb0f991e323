#pragma once
// Opens and closes an options panel from the device: a key on desktops (F1) and, for touch devices, a
// tap with three fingers at once. Call Poll once per frame after input was read (the immediate-mode
// layer does, in the render phase); extra calls in the same frame do nothing.
//
// The tap counts when, from the first finger down to the last finger up, exactly `fingers` fingers
// were down together, it took at most `maxTapSeconds` of real time (game time stops while the panel
// is open), no finger travelled more than `maxTravelInches` and none was cancelled. Anything else is
// some other gesture and is left alone.

#include <array>
#include <cstdint>

#include "platform/engine/input/input.h"

namespace vowline::options {

class OptionsPanel;

struct PanelToggleSettings {
  engine::Key key = engine::Key::F1;  // None: no key
  int fingers = 3;                    // 0: no tap
  float maxTapSeconds = 0.5f;
  float maxTravelInches = 0.2f;
};

class OptionsPanelToggle {
 public:
  explicit OptionsPanelToggle(OptionsPanel& panel, PanelToggleSettings settings = {});

  // True when it toggled the panel this frame.
  bool Poll();

 private:
  bool TapCompleted();

  OptionsPanel& _panel;
  PanelToggleSettings _settings;
  std::int64_t _lastFrame = -1;
  bool _tracking = false;
  bool _spoiled = false;
  double _startTime = 0.0;
  int _mostFingers = 0;
  std::array<float, engine::Input::kMaxTouches> _travel{};  // by finger id
};

}  // namespace vowline::options
