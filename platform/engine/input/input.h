#pragma once
// What the player does with the device this frame: touches, keys and the raw axes, plus the screen
// they happen on. Backends fill it in the Input step of each frame (world.h); everything else reads
// it. Positions are in pixels with the origin at the bottom-left corner of the screen.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include <glm/glm.hpp>

namespace vowline::engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  glm::vec2 position{0.0f};
  glm::vec2 deltaPosition{0.0f};  // since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

// Keys the game and its tools use; backends map their own key codes onto these.
enum class Key : std::uint8_t {
  None,
  Space,
  Return,
  Escape,
  Backspace,
  Tab,
  Left,
  Right,
  Up,
  Down,
  A,
  D,
  S,
  W,
  F1,
  F2,
  F3,
  P,
  R,
  Count
};

class Input {
 public:
  static constexpr std::size_t kMaxTouches = 10;

  static std::size_t touchCount() { return _touchCount; }
  static const Touch& GetTouch(std::size_t index) { return _touches[index < _touchCount ? index : 0]; }
  static std::span<const Touch> touches() { return {_touches.data(), _touchCount}; }

  static bool GetKey(Key key) { return _keys[Index(key)]; }
  static bool GetKeyDown(Key key) { return _keys[Index(key)] && !_previousKeys[Index(key)]; }
  static bool GetKeyUp(Key key) { return !_keys[Index(key)] && _previousKeys[Index(key)]; }
  // "Horizontal" (left/right arrows, A/D) and "Vertical" (down/up arrows, S/W): -1, 0 or 1; any other
  // name reads 0.
  static float GetAxisRaw(std::string_view axis);

  // ---- for backends ----
  // Starts a frame: remembers the previous key state and clears touches that ended last frame.
  static void BeginFrame();
  static void SetTouches(std::span<const Touch> touches);
  static void SetKey(Key key, bool down) { _keys[Index(key)] = down; }
  static void Reset();

 private:
  static constexpr std::size_t Index(Key key) { return static_cast<std::size_t>(key); }
  static inline std::array<Touch, kMaxTouches> _touches{};
  static inline std::size_t _touchCount = 0;
  static inline std::array<bool, static_cast<std::size_t>(Key::Count)> _keys{};
  static inline std::array<bool, static_cast<std::size_t>(Key::Count)> _previousKeys{};
};

struct SafeArea {
  float x = 0.0f;  // pixels from the left
  float y = 0.0f;  // pixels from the bottom
  float width = 0.0f;
  float height = 0.0f;
};

class Screen {
 public:
  static int width() { return _width; }
  static int height() { return _height; }
  // Dots per inch; the backend's reading, or kFallbackDpi when the display reports none.
  static float dpi() { return _dpi; }
  static SafeArea safeArea() {
    return _safeArea.width > 0 ? _safeArea : SafeArea{0, 0, float(_width), float(_height)};
  }
  static constexpr float kFallbackDpi = 160.0f;

  static void Set(int width, int height, float dpi);
  static void SetSafeArea(SafeArea area) { _safeArea = area; }

 private:
  static inline int _width = 720;
  static inline int _height = 1280;
  static inline float _dpi = kFallbackDpi;
  static inline SafeArea _safeArea{};
};

}  // namespace vowline::engine
