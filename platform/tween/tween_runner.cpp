/*
 * Keeps a pool of records and steps the top-level ones once per frame. Creating a tween takes a
 * free slot, or grows the pool, and appends its index to the active list; Update walks that list,
 * adds the frame's time to the playing records and passes each to Advance once its delay is over.
 * Killing without completion only marks a record dead, so the list keeps its order while callbacks
 * run; Reclaim later compacts it and frees the slots. Releasing a slot changes its generation, so
 * an old handle can't reach the slot's next user.
 */
#include "platform/tween/tween_runner.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/tween/tween_record.h"

namespace vowline::tween {

using detail::kNoIndex;
using detail::kTimeEpsilon;
using detail::Record;
using detail::Status;

TweenRunner::TweenRunner(engine::World& world) : _world(&world) {
  if (world.GetService<TweenRunner>())
    engine::Log::Warning("Tween: a second tween runner replaces the first");
  world.SetService<TweenRunner>(this);
  _hook = world.AddPhaseHook(engine::FramePhase::Tweens, [this] { Update(); });
}

TweenRunner::~TweenRunner() {
  _world->RemovePhaseHook(_hook);
  // A later runner may have taken over the service; clearing it then would cut the world off from
  // that one.
  if (_world->GetService<TweenRunner>() == this) _world->SetService<TweenRunner>(nullptr);
}

Tween TweenRunner::HandleOf(std::uint32_t index) const {
  return Tween(Handle(), {index, _records[index]->generation});
}

// A record that has ended still resolves here until Reclaim frees it, so a non-null result does
// not mean that the tween is running.
Record* TweenRunner::Live(TweenId id) {
  if (id.generation == 0 || id.index >= _records.size()) return nullptr;
  Record* r = _records[id.index].get();
  return r->generation == id.generation && r->status != Status::Free ? r : nullptr;
}

const Record* TweenRunner::Live(TweenId id) const { return const_cast<TweenRunner*>(this)->Live(id); }

bool TweenRunner::IsAlive(std::uint32_t index) const {
  const Record& r = *_records[index];
  if (r.status == Status::Playing) return true;
  return r.status == Status::Nested && _records[r.parent]->status == Status::Playing;
}

std::uint32_t TweenRunner::Allocate() {
  std::uint32_t index;
  if (!_free.empty()) {
    index = _free.back();
    _free.pop_back();
  } else {
    index = static_cast<std::uint32_t>(_records.size());
    _records.push_back(std::make_unique<Record>());
  }
  Record& r = *_records[index];
  r.status = Status::Playing;
  r.createdFrame = engine::Time::frameCount();
  _active.push_back(index);
  return index;
}

Tween TweenRunner::Create(TweenDef def) {
  // A null or destroyed target fails the cast as well. TransformOf later relies on this test for
  // its static_cast, so the two must change together.
  if (detail::DrivesTransform(def.property) &&
      !dynamic_cast<engine::Object*>(engine::HandleTable::Resolve(def.target))) {
    engine::Log::Error(
        "Tween: a transform tween needs a live scene object as its target; the tween does not run");
    return {};
  }
  const std::uint32_t index = Allocate();
  Record& r = *_records[index];
  r.property = def.property;
  r.target = def.target;
  // NaN, infinite and negative lengths become 0, and a zero length gets a perSecond of 0 in place
  // of a division by zero; 0.5 s gives 2.
  r.duration = std::isfinite(def.duration) ? std::max(def.duration, 0.0f) : 0.0f;
  r.perSecond = r.duration > 0.0f ? 1.0 / static_cast<double>(r.duration) : 0.0;
  r.to = def.to;
  r.toRotation = def.toRotation;
  r.axis = std::clamp(def.axis, 0, 2);
  r.hasFixedFrom = def.from.has_value();
  if (r.hasFixedFrom) r.from.x = *def.from;
  r.vibrato = std::max(def.vibrato, 1);
  r.elasticity = std::clamp(def.elasticity, 0.0f, 1.0f);
  r.getFloat = std::move(def.getFloat);
  r.setFloat = std::move(def.setFloat);
  r.getColor = std::move(def.getColor);
  r.setColor = std::move(def.setColor);
  r.onComplete = std::move(def.onComplete);
  return HandleOf(index);
}

Sequence TweenRunner::CreateSequence(engine::HandleId target) {
  const std::uint32_t index = Allocate();
  Record& r = *_records[index];
  r.isSequence = true;
  r.ease = Ease::Linear;
  r.target = target;
  return Sequence(Handle(), {index, r.generation});
}

void TweenRunner::Update() {
  if (_updating) return;  // a callback that steps the world must not run a second pass inside this one
  const std::int64_t frame = engine::Time::frameCount();
  const float gameDelta = engine::Time::deltaTime();
  const float realDelta = engine::Time::unscaledDeltaTime();
  _updating = true;
  // Tweens made by callbacks during the pass are appended and wait for the next frame.
  const std::size_t count = _active.size();
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t index = _active[i];
    Record& r = *_records[index];
    // The list can hold entries that died or became steps since the last reclaim, and ones made
    // earlier in this same frame, which wait for the next.
    if (r.status != Status::Playing || r.createdFrame == frame) continue;
    if (r.TargetGone()) {
      MarkDead(index);
      continue;
    }
    const float delta = r.realTime ? realDelta : gameDelta;
    // While time stands still a started tween holds where it is. One that has not started goes on,
    // so it can take its first step even at a delta of 0.
    if (delta <= 0.0f && r.started) continue;
    r.elapsed += delta;
    // With a delay of 0.5 s, an elapsed time of 0.499995 s already passes; the max below turns the
    // remaining -0.000005 s into 0.
    if (r.elapsed + kTimeEpsilon < r.delay) continue;
    Advance(index, std::max(r.elapsed - r.delay, 0.0), false);
  }
  _updating = false;
  Reclaim();
}

void TweenRunner::Kill(std::uint32_t index, bool complete) {
  Record& r = *_records[index];
  if (r.status != Status::Playing) return;
  if (!complete || r.TargetGone()) {
    MarkDead(index);
    return;
  }
  Advance(index, std::max(r.elapsed - r.delay, 0.0), true);
}

void TweenRunner::MarkDead(std::uint32_t index) {
  _reclaimPending = true;
  Record& r = *_records[index];
  r.status = Status::Dead;
  for (const detail::Step& step : r.steps) _records[step.index]->status = Status::Dead;
}

void TweenRunner::Release(std::uint32_t index) {
  Record& r = *_records[index];
  for (const detail::Step& step : r.steps) Release(step.index);
  std::uint32_t generation = r.generation + 1;
  // 0 marks the null handle, so the count wraps from its largest value to 1.
  if (generation == 0) generation = 1;
  std::vector<detail::Step> steps = std::move(r.steps);
  steps.clear();  // keeps its capacity for the next sequence in this slot
  r = Record{};
  r.steps = std::move(steps);
  r.generation = generation;
  _free.push_back(index);
}

void TweenRunner::Reclaim() {
  if (!_reclaimPending) return;
  _reclaimPending = false;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < _active.size(); ++i) {
    const std::uint32_t index = _active[i];
    const Record& r = *_records[index];
    if (r.status == Status::Playing) {
      _active[kept++] = index;
    } else if (r.status == Status::Dead && r.parent == kNoIndex) {
      // This releases the steps too. A step with an entry further on in the list then reads Free
      // and is dropped without a second release.
      Release(index);
    }
    // Steps now belong to their sequence, which releases them with itself.
  }
  _active.resize(kept);
}

std::size_t TweenRunner::KillTweensOf(engine::HandleId target, bool complete) {
  // Tweens without a target hold the null id, which a null argument would otherwise match.
  if (target.generation == 0) return 0;
  std::size_t killed = 0;
  // Completing a tween can run callbacks that create more; those lie past this count and are
  // spared. The loop uses indices because an append may move the list's storage.
  const std::size_t count = _active.size();
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t index = _active[i];
    const Record& r = *_records[index];
    if (r.status != Status::Playing) continue;
    bool matches = r.target == target;
    for (std::size_t s = 0; !matches && s < r.steps.size(); ++s)
      matches = _records[r.steps[s].index]->target == target;
    if (!matches) continue;
    Kill(index, complete);
    ++killed;
  }
  return killed;
}

void TweenRunner::KillAll(bool complete) {
  const std::size_t count = _active.size();
  for (std::size_t i = 0; i < count; ++i) Kill(_active[i], complete);
}

bool TweenRunner::IsTweening(engine::HandleId target) const {
  if (target.generation == 0) return false;
  for (const std::uint32_t index : _active) {
    const Record& r = *_records[index];
    if (r.status != Status::Playing) continue;
    if (r.target == target) return true;
    for (const detail::Step& step : r.steps) {
      if (_records[step.index]->target == target) return true;
    }
  }
  return false;
}

std::size_t TweenRunner::ActiveCount() const {
  return static_cast<std::size_t>(std::count_if(_active.begin(), _active.end(), [this](std::uint32_t index) {
    return _records[index]->status == Status::Playing;
  }));
}

}  // namespace vowline::tween
