// Playback: how a tween's time becomes values, and how a sequence walks its timeline.
//
// A single tween is stateless apart from its start values: its value at a time follows from the
// loop that time falls in. A sequence is a playhead that moves in passes, one per loop; a pass
// plays each step it crosses, in timeline order going forwards and in reverse order going
// backwards (the second half of a yoyo), so that of two steps on the same value the later one
// wins going forwards and the earlier one going backwards. A Restart loop first rewinds every step
// to its start value, last step first, which puts the whole pose back where the first loop began.

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/tween/tween_record.h"
#include "platform/tween/tween_runner.h"

namespace vowline::tween {

using detail::kTimeEpsilon;
using detail::Record;
using detail::Status;
using detail::Step;

namespace {

bool IsOdd(double loop) { return (static_cast<std::int64_t>(loop) & 1) != 0; }

// Eased progress of a single tween `time` seconds after its delay, before the end of its last loop.
float Progress(const Record& r, double time) {
  if (r.duration <= 0.0f) return 0.0f;
  const double cycles = time * r.perSecond;
  double loop = std::max(std::floor(cycles + kTimeEpsilon * r.perSecond), 0.0);
  if (r.Finite() && loop >= r.loops) loop = r.loops - 1;
  float fraction = static_cast<float>(std::clamp(cycles - loop, 0.0, 1.0));
  if (r.loopType == LoopType::Yoyo && IsOdd(loop)) fraction = 1.0f - fraction;
  return Evaluate(r.ease, fraction);
}

// Eased progress at the end of the last loop, or of the loop under way for an endless tween: the
// end value, or the start value after an odd yoyo loop.
float EndProgress(const Record& r, double time) {
  if (r.loopType != LoopType::Yoyo || r.duration <= 0.0f) return 1.0f;
  const double loop = r.Finite() ? r.loops - 1 : std::floor((time + kTimeEpsilon) / r.duration);
  return IsOdd(loop) ? 0.0f : 1.0f;
}

}  // namespace

void TweenRunner::Advance(std::uint32_t index, double time, bool finish) {
  if (_records[index]->isSequence) {
    AdvanceSequence(index, time, finish);
  } else {
    AdvanceLeaf(index, time, finish);
  }
}

void TweenRunner::AdvanceLeaf(std::uint32_t index, double time, bool finish) {
  Record& r = *_records[index];
  if (!r.started) {
    r.started = true;
    detail::CaptureStart(r);
  }
  const bool finished =
      finish || (r.Finite() && time + kTimeEpsilon >= static_cast<double>(r.duration) * r.loops);
  detail::Apply(r, finished ? EndProgress(r, time) : Progress(r, time));
  if (!RunUpdateCallback(index)) return;
  if (finished) Complete(index);
}

void TweenRunner::AdvanceSequence(std::uint32_t index, double time, bool finish) {
  Record& s = *_records[index];
  if (!s.started) s.started = true;
  const double d = s.duration;
  std::int64_t loop = s.loop;
  double local = d;
  bool finished = true;
  if (d > kTimeEpsilon) {
    const auto reached = static_cast<std::int64_t>(std::floor((time + kTimeEpsilon) / d));
    if (finish) {
      loop = s.Finite() ? s.loops - 1 : std::max(s.loop, reached);
    } else if (s.Finite() && reached >= s.loops) {
      loop = s.loops - 1;
    } else {
      loop = reached;
      local = std::clamp(time - static_cast<double>(loop) * d, 0.0, d);
      finished = false;
    }
  }
  while (s.loop < loop) {
    if (!PlayPass(index, s.backward ? 0.0 : d)) return;
    // A there-and-back pair of yoyo passes, or any Restart pass, ends where it began: skip them.
    const std::int64_t remaining = loop - s.loop;
    if (remaining > 2) s.loop += (remaining - 1) / 2 * 2;
    ++s.loop;
    if (s.loopType == LoopType::Restart) {
      if (!Rewind(index)) return;
      s.backward = false;
    } else {
      s.backward = s.loop % 2 != 0;
    }
    for (Step& step : s.steps) step.passDone = false;
  }
  double position = s.backward ? 0.0 : d;
  if (!finished) {
    const float fraction = static_cast<float>(local / d);
    position = static_cast<double>(Evaluate(s.ease, s.backward ? 1.0f - fraction : fraction)) * d;
  }
  if (!PlayPass(index, position)) return;
  if (!RunUpdateCallback(index)) return;
  if (finished) Complete(index);
}

bool TweenRunner::PlayPass(std::uint32_t sequence, double position) {
  Record& s = *_records[sequence];
  const std::size_t count = s.steps.size();
  if (!s.backward) {
    for (std::size_t i = 0; i < count; ++i) {
      const Step& step = s.steps[i];
      if (step.start > position + kTimeEpsilon) break;
      if (step.passDone) continue;
      const double local = position - step.start;
      const bool done = local + kTimeEpsilon >= step.span;
      if (!RenderStep(sequence, i, done ? step.span : std::max(local, 0.0), done, true)) return false;
    }
  } else {
    for (std::size_t i = count; i-- > 0;) {
      const Step& step = s.steps[i];
      if (step.passDone || step.start + step.span < position - kTimeEpsilon) continue;
      const double local = position - step.start;
      const bool done = local <= kTimeEpsilon;
      if (!RenderStep(sequence, i, done ? 0.0 : std::min(local, step.span), done, false)) return false;
    }
  }
  s.position = position;
  return true;
}

bool TweenRunner::RenderStep(std::uint32_t sequence, std::size_t stepIndex, double local, bool done,
                             bool forward) {
  // Steps cannot be added once the sequence plays, so the step list stays put through callbacks.
  Step& step = _records[sequence]->steps[stepIndex];
  Record& r = *_records[step.index];
  if (r.TargetGone()) {
    // The animation has lost one of its parts; the sequence ends as a single tween would.
    MarkDead(sequence);
    return false;
  }
  if (!r.started) {
    r.started = true;
    detail::CaptureStart(r);
  }
  float progress = 0.0f;
  if (done) {
    progress = forward ? EndProgress(r, step.span) : 0.0f;
  } else {
    progress = Progress(r, local);
  }
  detail::Apply(r, progress);
  if (r.onUpdate && !r.inUpdateCallback) {
    r.inUpdateCallback = true;
    r.onUpdate();
    r.inUpdateCallback = false;
  }
  if (_records[sequence]->status != Status::Playing) return false;
  if (!done) return true;
  step.passDone = true;
  if (forward && r.onComplete) {
    r.inCompleteCallback = true;
    r.onComplete();
    r.inCompleteCallback = false;
    if (_records[sequence]->status != Status::Playing) return false;
  }
  return true;
}

bool TweenRunner::Rewind(std::uint32_t sequence) {
  Record& s = *_records[sequence];
  for (std::size_t i = s.steps.size(); i-- > 0;) {
    Record& r = *_records[s.steps[i].index];
    if (!r.started) continue;
    if (r.TargetGone()) {
      MarkDead(sequence);
      return false;
    }
    detail::Apply(r, 0.0f);
    if (s.status != Status::Playing) return false;
  }
  s.position = 0.0;
  return true;
}

bool TweenRunner::RunUpdateCallback(std::uint32_t index) {
  Record& r = *_records[index];
  if (r.status != Status::Playing) return false;
  // Not again while it runs: a tween that completes itself from OnUpdate must not recurse.
  if (r.onUpdate && !r.inUpdateCallback) {
    r.inUpdateCallback = true;
    r.onUpdate();
    r.inUpdateCallback = false;
  }
  return r.status == Status::Playing;
}

void TweenRunner::Complete(std::uint32_t index) {
  Record& r = *_records[index];
  if (r.status != Status::Playing) return;
  MarkDead(index);
  if (!r.onComplete) return;
  // Moved out: the callback may reuse or reset this record's handle, and it runs once only.
  std::function<void()> callback = std::move(r.onComplete);
  r.onComplete = nullptr;
  callback();
}

}  // namespace vowline::tween
