/*
 * Implements the tween handle: each call resolves the runner, then looks up the record by slot and
 * generation, and does nothing when either is gone. Setters write straight into the record that
 * playback reads, so a change shows at the next advance. Timing that a sequence has already built
 * into its timeline is refused with a warning.
 */
#include "platform/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/log.h"
#include "platform/tween/tween_record.h"
#include "platform/tween/tween_runner.h"

namespace vowline::tween {

using detail::Record;
using detail::Status;

// The cast is unchecked, so _runner must hold the handle of a TweenRunner.
TweenRunner* Tween::Runner() const {
  return static_cast<TweenRunner*>(engine::HandleTable::Resolve(_runner));
}

bool Tween::IsActive() const {
  TweenRunner* runner = Runner();
  return runner && runner->Live(_id) && runner->IsAlive(_id.index);
}

void Tween::Kill(bool complete) const {
  TweenRunner* runner = Runner();
  const Record* r = runner ? runner->Live(_id) : nullptr;
  if (!r) return;
  if (r->status == Status::Nested) {
    engine::Log::Warning("Tween: a step of a sequence is killed with its sequence, not on its own");
    return;
  }
  runner->Kill(_id.index, complete);
}

Record* Tween::Find() const {
  TweenRunner* runner = Runner();
  return runner ? runner->Live(_id) : nullptr;
}

Record* Tween::Settable() const {
  Record* r = Find();
  return r && (r->status == Status::Playing || r->status == Status::Nested) ? r : nullptr;
}

Tween& Tween::SetEase(Ease ease) {
  if (Record* r = Settable()) r->ease = ease;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  Record* r = Settable();
  if (!r) return *this;
  // AddStep has already folded the delay into the step's start, so a later change would not move
  // it.
  if (r->status == Status::Nested || r->started) {
    engine::Log::Warning("Tween: the delay cannot change once the tween has started or joined a sequence");
    return *this;
  }
  r->delay = std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f;
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  Record* r = Settable();
  if (!r) return *this;
  // The step's span was computed from its loops when it was added.
  if (r->status == Status::Nested) {
    engine::Log::Warning("Tween: the loops of a step cannot change once it is in a sequence");
    return *this;
  }
  // Any negative count means endless: -5 is stored as -1, and 0 as 1.
  r->loops = loops < 0 ? -1 : std::max(loops, 1);
  r->loopType = type;
  return *this;
}

Tween& Tween::SetRealTime(bool realTime) {
  if (Record* r = Settable()) r->realTime = realTime;
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
  Record* r = Settable();
  if (!r) return *this;
  // Assigning here would destroy the function object that is still executing.
  if (r->inUpdateCallback) {
    engine::Log::Warning("Tween: OnUpdate cannot be replaced from inside itself");
    return *this;
  }
  r->onUpdate = std::move(callback);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  Record* r = Settable();
  if (!r) return *this;
  // RenderStep sets this flag around a step's callback, which it calls in place; Complete moves
  // the callback out first instead.
  if (r->inCompleteCallback) {
    engine::Log::Warning("Tween: OnComplete cannot be replaced from inside itself");
    return *this;
  }
  r->onComplete = std::move(callback);
  return *this;
}

float Tween::Duration() const {
  const Record* r = Find();
  return r && r->status != Status::Dead ? r->duration : 0.0f;
}

int Tween::CompletedLoops() const {
  const Record* r = Find();
  if (!r || !r->started || r->status != Status::Playing) return 0;
  if (r->isSequence) return static_cast<int>(r->loop);
  if (r->duration <= 0.0f) return 0;
  // Single tweens keep no loop counter, so it is derived from time. With duration 0.5, delay 0.2
  // and elapsed 1.3, 1.1 / 0.5 floors to 2. The epsilon keeps rounding just short of a boundary
  // from losing a loop.
  const double time = std::max(r->elapsed - r->delay, 0.0) + detail::kTimeEpsilon;
  const auto loops = static_cast<int>(std::floor(time / r->duration));
  return r->Finite() ? std::min(loops, r->loops) : loops;
}

}  // namespace vowline::tween
