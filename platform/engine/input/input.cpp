/*
 * Derives mouse-button and axis reads from the shared static touch list and key table, and carries
 * both from one frame to the next. BeginFrame ages the old state first; SetTouches then replaces
 * the list, and the reads use whatever is stored at that moment.
 */
#include "platform/engine/input/input.h"

#include <algorithm>

namespace vowline::engine {

namespace {

bool IsOver(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }

}  // namespace

bool Input::GetMouseButtonDown(int button) {
  return button == 0 && _touchCount > 0 && _touches[0].phase == TouchPhase::Began;
}

bool Input::GetMouseButton(int button) {
  return button == 0 && _touchCount > 0 && !IsOver(_touches[0].phase);
}

bool Input::GetMouseButtonUp(int button) {
  return button == 0 && _touchCount > 0 && IsOver(_touches[0].phase);
}

float Input::GetAxisRaw(std::string_view axis) {
  auto pair = [](bool negative, bool positive) {
    // Opposite keys held together cancel out: 1 - 1 = 0.
    return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f);
  };
  if (axis == "Horizontal") {
    return pair(GetKey(Key::Left) || GetKey(Key::A), GetKey(Key::Right) || GetKey(Key::D));
  }
  if (axis == "Vertical") return pair(GetKey(Key::Down) || GetKey(Key::S), GetKey(Key::Up) || GetKey(Key::W));
  return 0.0f;
}

void Input::BeginFrame() {
  // Has to happen before this frame's SetKey calls, because GetKeyDown and GetKeyUp compare the
  // two tables.
  _previousKeys = _keys;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < _touchCount; ++i) {
    if (IsOver(_touches[i].phase)) continue;
    // Compacts in place and keeps the order. kept never passes i, so no unread entry is
    // overwritten: Ended, Moved, Began leaves the last two at 0 and 1.
    Touch& touch = _touches[kept++];
    touch = _touches[i];
    touch.phase = TouchPhase::Stationary;
    touch.deltaPosition = glm::vec2(0.0f);
  }
  _touchCount = kept;
}

void Input::SetTouches(std::span<const Touch> touches) {
  _touchCount = std::min(touches.size(), kMaxTouches);
  std::copy_n(touches.begin(), _touchCount, _touches.begin());
  if (_touchCount > 0) _mousePosition = _touches[0].position;
}

void Input::Reset() {
  _touchCount = 0;
  _mousePosition = glm::vec2(0.0f);
  _keys.fill(false);
  _previousKeys.fill(false);
}

void Screen::Set(int width, int height, float dpi) {
  _width = std::max(1, width);
  _height = std::max(1, height);
  // A NaN fails both range comparisons, so it takes the fallback too.
  _dpi = IsPlausibleDpi(dpi) ? dpi : kFallbackDpi;
}

}  // namespace vowline::engine
