#include "platform/engine/input/input.h"

#include <algorithm>

namespace vowline::engine {

float Input::GetAxisRaw(std::string_view axis) {
  auto pair = [](bool negative, bool positive) {
    return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f);
  };
  if (axis == "Horizontal") {
    return pair(GetKey(Key::Left) || GetKey(Key::A), GetKey(Key::Right) || GetKey(Key::D));
  }
  if (axis == "Vertical") return pair(GetKey(Key::Down) || GetKey(Key::S), GetKey(Key::Up) || GetKey(Key::W));
  return 0.0f;
}

void Input::BeginFrame() { _previousKeys = _keys; }

void Input::SetTouches(std::span<const Touch> touches) {
  _touchCount = std::min(touches.size(), kMaxTouches);
  std::copy_n(touches.begin(), _touchCount, _touches.begin());
}

void Input::Reset() {
  _touchCount = 0;
  _keys.fill(false);
  _previousKeys.fill(false);
}

void Screen::Set(int width, int height, float dpi) {
  _width = std::max(1, width);
  _height = std::max(1, height);
  _dpi = dpi > 0.0f ? dpi : kFallbackDpi;
}

}  // namespace vowline::engine
