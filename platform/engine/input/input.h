#pragma once
// What the player does with the device this frame: touches, keys and the raw axes, plus the screen
// they happen on. Backends fill it in the Input step of each frame (world.h); everything else reads
// it. Positions are in pixels with the origin at the bottom-left corner of the screen.
//
// The touch list is the only pointer state. A desktop mouse arrives as touch 0 (the backend turns
// the left button into a touch), and the mouse-button reads below are derived from the first entry
// of the list, so code written against either reads the same thing on every platform.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include <boost/describe/enum.hpp>
#include <glm/glm.hpp>

namespace vowline::engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
BOOST_DESCRIBE_ENUM(TouchPhase, Began, Moved, Stationary, Ended, Canceled)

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
  K,
  L,
  Count
};
BOOST_DESCRIBE_ENUM(Key, None, Space, Return, Escape, Backspace, Tab, Left, Right, Up, Down, A, D, S, W, F1,
                    F2, F3, P, R, K, L, Count)

class Input {
 public:
  static constexpr std::size_t kMaxTouches = 10;

  // Touches in order of arrival: the finger that has been down longest is at index 0.
  static std::size_t touchCount() { return _touchCount; }
  static const Touch& GetTouch(std::size_t index) { return _touches[index < _touchCount ? index : 0]; }
  static std::span<const Touch> touches() { return {_touches.data(), _touchCount}; }

  // Button 0 is the first touch: down in the frame it began, held while it is neither ended nor
  // cancelled, up in the frame it ended or was cancelled. Other buttons never read as pressed.
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  // The first touch's position (z = 0); with no touch, where the last first touch was.
  static glm::vec3 mousePosition() { return {_mousePosition, 0.0f}; }

  static bool GetKey(Key key) { return _keys[Index(key)]; }
  static bool GetKeyDown(Key key) { return _keys[Index(key)] && !_previousKeys[Index(key)]; }
  static bool GetKeyUp(Key key) { return !_keys[Index(key)] && _previousKeys[Index(key)]; }
  // "Horizontal" (left/right arrows, A/D) and "Vertical" (down/up arrows, S/W): -1, 0 or 1; any other
  // name reads 0.
  static float GetAxisRaw(std::string_view axis);

  // ---- for backends (InputFeed in input_feed.h does all of this for them) ----
  // Starts a frame: remembers the previous key state, drops touches that ended or were cancelled
  // last frame and marks the rest stationary, so a backend that reports nothing new this frame
  // still leaves a consistent list.
  static void BeginFrame();
  static void SetTouches(std::span<const Touch> touches);
  static void SetKey(Key key, bool down) { _keys[Index(key)] = down; }
  static void Reset();

 private:
  static constexpr std::size_t Index(Key key) { return static_cast<std::size_t>(key); }
  static inline std::array<Touch, kMaxTouches> _touches{};
  static inline std::size_t _touchCount = 0;
  static inline glm::vec2 _mousePosition{0.0f};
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
  // Dots per inch; the backend's reading, or kFallbackDpi when the display reports none or one no
  // real screen has (inch-based thresholds would otherwise be infinite or meaningless).
  static float dpi() { return _dpi; }
  static SafeArea safeArea() {
    return _safeArea.width > 0 ? _safeArea : SafeArea{0, 0, float(_width), float(_height)};
  }
  static constexpr float kFallbackDpi = 160.0f;
  static constexpr float kMinPlausibleDpi = 50.0f;
  static constexpr float kMaxPlausibleDpi = 1200.0f;
  static bool IsPlausibleDpi(float dpi) { return dpi >= kMinPlausibleDpi && dpi <= kMaxPlausibleDpi; }

  static void Set(int width, int height, float dpi);
  static void SetSafeArea(SafeArea area) { _safeArea = area; }

 private:
  static inline int _width = 720;
  static inline int _height = 1280;
  static inline float _dpi = kFallbackDpi;
  static inline SafeArea _safeArea{};
};

}  // namespace vowline::engine
