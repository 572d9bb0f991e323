#pragma once
// Handles to running tweens and sequences.
//
// A handle is a small value (the runner's engine handle plus a pool slot and its generation). It is
// safe to keep after the tween has ended, or after the runner is gone: IsActive() turns false and
// every other call does nothing. Setters chain:
//
//   tween::Move(transform, to, 0.5f).SetEase(Ease::InSine).SetDelay(0.2f).OnComplete([this] { ... });
//
// Set timing (delay, loops) before the tween's first frame; a tween placed in a sequence keeps the
// timing it had when it was added. Callbacks may kill or create tweens, including their own.

#include <cstdint>
#include <functional>
#include <utility>

#include <boost/describe/enum.hpp>

#include "platform/engine/handle.h"
#include "platform/tween/ease.h"

namespace vowline::tween {

class TweenRunner;
namespace detail {
struct Record;
}

enum class LoopType {
  Restart,  // every loop starts again from the start value
  Yoyo,     // odd loops play back from the end value to the start value
};
BOOST_DESCRIBE_ENUM(LoopType, Restart, Yoyo)

struct TweenId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0 never names a tween
  friend bool operator==(TweenId, TweenId) = default;
};

class Tween {
 public:
  Tween() = default;
  Tween(engine::HandleId runner, TweenId id) : _runner(runner), _id(id) {}

  // True from creation until the tween completes or is killed (a tween inside a sequence: while the
  // sequence is).
  bool IsActive() const;
  // Without `complete` the tweened values stay where they are and OnComplete does not run; with it
  // they jump to their end values and OnComplete runs once. A tween inside a sequence is killed
  // with its sequence only. An infinitely looping tween completes at the end of its current loop.
  void Kill(bool complete = false) const;

  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);
  // -1 loops forever; 0 counts as 1.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // Real time ignores the time scale; game time (the default) stops when it is 0. A step of a
  // sequence runs on its sequence's clock.
  Tween& SetRealTime(bool realTime = true);
  Tween& OnUpdate(std::function<void()> callback);
  Tween& OnComplete(std::function<void()> callback);

  // One loop without the delay (a sequence: its timeline); 0 once the tween has ended.
  float Duration() const;
  // Loops finished so far.
  int CompletedLoops() const;

  TweenId Id() const { return _id; }
  friend bool operator==(const Tween& a, const Tween& b) { return a._runner == b._runner && a._id == b._id; }

 protected:
  friend class Sequence;
  TweenRunner* Runner() const;
  // The record while it has not been reclaimed, and while the tween has not ended, for setters.
  detail::Record* Find() const;
  detail::Record* Settable() const;

  engine::HandleId _runner{};
  TweenId _id{};
};

// A timeline of tweens played as one: Append puts a step after everything so far, Join starts a
// step together with the previous one, Insert places it at a time. The sequence loops as a whole
// and its steps keep the start values they took the first time through, so a Restart loop begins
// from exactly the pose the first loop began from. Steps are added before the sequence's first
// frame; sequences do not nest. A sequence's ease bends its whole timeline and is Linear unless set.
class Sequence : public Tween {
 public:
  Sequence() = default;
  Sequence(engine::HandleId runner, TweenId id) : Tween(runner, id) {}

  Sequence& Append(const Tween& step);
  Sequence& Join(const Tween& step);
  Sequence& Insert(float atSeconds, const Tween& step);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(float atSeconds, std::function<void()> callback);

  Sequence& SetEase(Ease ease) { return Chain(Tween::SetEase(ease)); }
  Sequence& SetDelay(float seconds) { return Chain(Tween::SetDelay(seconds)); }
  Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) {
    return Chain(Tween::SetLoops(loops, type));
  }
  Sequence& SetRealTime(bool realTime = true) { return Chain(Tween::SetRealTime(realTime)); }
  Sequence& OnUpdate(std::function<void()> callback) { return Chain(Tween::OnUpdate(std::move(callback))); }
  Sequence& OnComplete(std::function<void()> callback) {
    return Chain(Tween::OnComplete(std::move(callback)));
  }

 private:
  Sequence& Chain(Tween&) { return *this; }
  Sequence& Add(int placement, float at, const Tween& step);
};

}  // namespace vowline::tween
