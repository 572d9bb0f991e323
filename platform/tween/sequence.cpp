// Building sequences: the Sequence handle's step functions and the runner's side of them.

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/log.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_record.h"
#include "platform/tween/tween_runner.h"

namespace vowline::tween {

using detail::Record;
using detail::Status;

namespace {

// Negative, infinite and NaN times all become 0, so one bad argument cannot spoil a sequence's
// duration.
float Seconds(float s) { return std::isfinite(s) ? std::max(s, 0.0f) : 0.0f; }

}  // namespace

Sequence& Sequence::Add(int placement, float at, const Tween& step) {
  TweenRunner* runner = Runner();
  if (!runner || step._id.generation == 0) return *this;  // a tween that failed to start has said why
  // A step's id is only a slot and a generation, so in another runner it could name an unrelated
  // tween.
  if (!(step._runner == _runner)) {
    engine::Log::Warning("Tween: a sequence takes steps from its own world's runner only");
    return *this;
  }
  runner->AddStep(_id, static_cast<TweenRunner::Placement>(placement), at, step._id);
  return *this;
}

Sequence& Sequence::Append(const Tween& step) {
  return Add(static_cast<int>(TweenRunner::Placement::Append), 0.0f, step);
}

Sequence& Sequence::Join(const Tween& step) {
  return Add(static_cast<int>(TweenRunner::Placement::Join), 0.0f, step);
}

Sequence& Sequence::Insert(float atSeconds, const Tween& step) {
  return Add(static_cast<int>(TweenRunner::Placement::At), atSeconds, step);
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (TweenRunner* runner = Runner()) runner->AddInterval(_id, seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  if (TweenRunner* runner = Runner())
    runner->AddCallback(_id, TweenRunner::Placement::Append, 0.0f, std::move(callback));
  return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
  if (TweenRunner* runner = Runner())
    runner->AddCallback(_id, TweenRunner::Placement::At, atSeconds, std::move(callback));
  return *this;
}

namespace {

// The sequence record when steps may still be added to it.
Record* Editable(Record* s) {
  // An ended sequence is refused silently; only one that is already playing gets the warning
  // below.
  if (!s || !s->isSequence || s->status != Status::Playing) return nullptr;
  if (s->started) {
    engine::Log::Warning("Tween: steps can only be added to a sequence before it starts playing");
    return nullptr;
  }
  return s;
}

}  // namespace

void TweenRunner::AddStep(TweenId sequence, Placement placement, float at, TweenId stepId) {
  Record* s = Editable(Live(sequence));
  if (!s) return;
  Record* r = Live(stepId);
  if (!r || r->status != Status::Playing || stepId == sequence) {
    engine::Log::Warning("Tween: only a tween that is running on its own can become a step of a sequence");
    return;
  }
  if (r->isSequence) {
    engine::Log::Warning("Tween: sequences do not nest");
    return;
  }
  // A started tween has already captured its start values, while a step must take them when the
  // sequence first reaches it.
  if (r->started) {
    engine::Log::Warning("Tween: a tween that has already started cannot become a step of a sequence");
    return;
  }
  // An endless tween holds -1 loops, which would make the span computed below negative.
  if (!r->Finite()) {
    engine::Log::Warning("Tween: an endless step would never let its sequence end; it plays one loop");
    r->loops = 1;
  }
  double where = 0.0;
  switch (placement) {
    case Placement::Append:
      where = s->duration;
      break;
    case Placement::Join:
      where = s->lastStart;
      break;
    case Placement::At:
      where = Seconds(at);
      break;
  }
  // The step's own delay moves its start but not `where`. Appending a 1 s tween with a 0.5 s delay
  // to a 2 s sequence gives where 2, start 2.5, span 1 and a new duration of 3.5; a following Join
  // is placed at 2, not 2.5.
  const detail::Step step{stepId.index, where + r->delay, static_cast<double>(r->duration) * r->loops};
  // Sorted by start; a step starting with earlier ones goes after them so that it wins going forwards.
  auto it = std::upper_bound(s->steps.begin(), s->steps.end(), step.start,
                             [](double start, const detail::Step& other) { return start < other.start; });
  s->steps.insert(it, step);
  s->lastStart = where;
  // An inserted or joined step may end before the current end, so the timeline only ever grows.
  s->duration = std::max(s->duration, static_cast<float>(step.start + step.span));
  // From here the step's timing is fixed and it cannot be added a second time, since AddStep
  // accepts only tweens that are still Playing.
  r->status = Status::Nested;
  r->parent = sequence.index;
  _reclaimPending = true;  // the step leaves the list of top-level tweens
}

void TweenRunner::AddCallback(TweenId sequence, Placement placement, float at,
                              std::function<void()> callback) {
  // Checked before Create, so that a refused callback does not leave a stray tween that would run
  // on its own.
  if (!Editable(Live(sequence))) return;
  TweenDef def;
  def.onComplete = std::move(callback);
  // The callback becomes the onComplete of an otherwise default tween. RenderStep runs that when a
  // pass finishes the step going forwards, so it fires again on each Restart loop played but not
  // on the backward half of a yoyo.
  const Tween call = Create(std::move(def));
  AddStep(sequence, placement, at, call.Id());
}

void TweenRunner::AddInterval(TweenId sequence, float seconds) {
  // Only the end moves; lastStart stays. After a step at 0 lasting 2 s and a 1 s interval, Append
  // places at 3 while Join still places at 0.
  if (Record* s = Editable(Live(sequence))) s->duration += Seconds(seconds);
}

}  // namespace vowline::tween
