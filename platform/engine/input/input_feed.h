#pragma once
// The one path from a backend's raw reports (a pointer went down, moved, came up; a key changed) to
// the touch list and key state in Input. Every backend, the scripted one included, feeds reports in
// here, so phases, deltas and finger ids come out the same whether a player, a test or a bot is
// behind them.
//
// Per frame, in the Input step:  BeginFrame();  any number of reports;  EndFrame();
//
// - A pointer is named by the backend's own source id (a mouse, a device finger, a script finger).
// - Finger ids are 0..Input::kMaxTouches-1: the one asked for when it is free, else the lowest free
//   one. Reports beyond that many pointers are ignored.
// - A touch reads Began in the frame it went down, Moved in a frame its position changed,
//   Stationary in a frame it did not, Ended or Canceled in the frame it came up, and is gone the frame
//   after. The delta is the movement since the previous frame (zero when it began).
// - Nothing is lost to a slow frame: a press released in the same frame reads Began now and Ended
//   in the next frame; a press of a pointer that ended this frame begins again in the next one; a
//   key pressed and let go within one frame reads down in it and up in the next.
// - Input's pointer state is a mirror of the feed: a backend uses one feed at a time.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include <glm/glm.hpp>

#include "platform/engine/input/input.h"

namespace vowline::engine {

class InputFeed {
 public:
  using SourceId = std::uint64_t;

  void BeginFrame();
  // Publishes this frame's touch list to Input.
  void EndFrame();

  void Press(SourceId source, glm::vec2 position, int preferredFinger = -1);
  void Move(SourceId source, glm::vec2 position);
  void Release(SourceId source) { End(source, std::nullopt, TouchPhase::Ended); }
  void Release(SourceId source, glm::vec2 position) { End(source, position, TouchPhase::Ended); }
  void Cancel(SourceId source) { End(source, std::nullopt, TouchPhase::Canceled); }
  // Focus loss: every pointer is cancelled and every key let go, so nothing stays stuck down.
  void CancelAll();

  void SetKey(Key key, bool down);

  bool IsDown(SourceId source) const;
  // Where a pointer that is down is now; nothing when it is not down.
  std::optional<glm::vec2> PositionOf(SourceId source) const;

  void Reset();

 private:
  struct Contact {
    bool used = false;
    SourceId source = 0;
    int fingerId = 0;
    std::uint64_t arrival = 0;
    glm::vec2 position{0.0f};
    glm::vec2 published{0.0f};  // position in the last published frame
    bool began = false;
    std::optional<TouchPhase> ending;    // Ended or Canceled in this frame
    std::optional<TouchPhase> deferred;  // came up in the frame it began: ends next frame...
    glm::vec2 deferredAt{0.0f};          // ...here
    std::optional<glm::vec2> repress;    // went down again in the frame it ended: begins next frame
  };

  void End(SourceId source, std::optional<glm::vec2> position, TouchPhase phase);
  Contact* Find(SourceId source);
  const Contact* Find(SourceId source) const;
  int FreeFinger(int preferred) const;

  std::array<Contact, Input::kMaxTouches> _contacts{};
  std::uint64_t _nextArrival = 0;
  std::array<bool, static_cast<std::size_t>(Key::Count)> _pendingKeyUp{};
};

}  // namespace vowline::engine
