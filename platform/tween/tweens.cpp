/*
 * Turns each kind of animation into a TweenDef and hands it to the runner of the world concerned.
 * The transform functions take world and target from the transform's object, while the others get
 * them from a Target or are given a bare world and run without a target. Nothing is read from the
 * animated object here: the definition holds the end value, and the start is captured when the
 * runner first steps the tween.
 */
#include "platform/tween/tweens.h"

#include <utility>

#include "platform/engine/log.h"
#include "platform/tween/tween_runner.h"

namespace vowline::tween {
namespace {

// Used by the creating calls. Killing and querying look the service up themselves, since without a
// runner there is nothing to kill and no error to report.
TweenRunner* RunnerOf(engine::World& world) {
  TweenRunner* runner = world.GetService<TweenRunner>();
  if (!runner) engine::Log::Error("Tween: no tween runner is attached to this world; the tween does not run");
  return runner;
}

Tween Make(engine::World& world, TweenDef def) {
  TweenRunner* runner = RunnerOf(world);
  return runner ? runner->Create(std::move(def)) : Tween{};
}

Tween MakeTransform(engine::Transform& transform, Property property, float duration, const glm::vec4& to) {
  TweenDef def;
  def.property = property;
  // The object is the target, not the transform: Create requires an engine::Object, and
  // KillTweensOf on the object finds the tween by this id.
  def.target = transform.GetObject().Handle();
  def.duration = duration;
  def.to = to;
  return Make(transform.GetObject().GetWorld(), std::move(def));
}

Tween MakeRotation(engine::Transform& transform, Property property, float duration, const glm::quat& to) {
  TweenDef def;
  def.property = property;
  def.target = transform.GetObject().Handle();
  def.duration = duration;
  def.toRotation = to;
  return Make(transform.GetObject().GetWorld(), std::move(def));
}

}  // namespace

// Steps write a world position between the captured start and the end, so a parent that moves
// meanwhile does not shift the path.
Tween Move(engine::Transform& transform, const glm::vec3& to, float duration) {
  return MakeTransform(transform, Property::Position, duration, glm::vec4(to, 0.0f));
}

Tween MoveLocal(engine::Transform& transform, const glm::vec3& to, float duration) {
  return MakeTransform(transform, Property::LocalPosition, duration, glm::vec4(to, 0.0f));
}

Tween MoveLocalAxis(engine::Transform& transform, Axis axis, float to, float duration) {
  TweenDef def;
  def.property = Property::LocalPositionAxis;
  def.target = transform.GetObject().Handle();
  def.duration = duration;
  def.to.x = to;
  def.axis = static_cast<int>(axis);
  return Make(transform.GetObject().GetWorld(), std::move(def));
}

Tween Rotate(engine::Transform& transform, const glm::quat& to, float duration) {
  return MakeRotation(transform, Property::Rotation, duration, to);
}

Tween Rotate(engine::Transform& transform, const glm::vec3& toEulerDegrees, float duration, RotateMode mode) {
  // From no rotation to 370 degrees about y, Fast turns by 10 degrees, as the quaternion keeps no
  // full turns; the other mode runs through all 370.
  if (mode == RotateMode::Fast)
    return MakeRotation(transform, Property::Rotation, duration, engine::EulerToQuat(toEulerDegrees));
  return MakeTransform(transform, Property::EulerRotation, duration, glm::vec4(toEulerDegrees, 0.0f));
}

Tween RotateLocal(engine::Transform& transform, const glm::quat& to, float duration) {
  return MakeRotation(transform, Property::LocalRotation, duration, to);
}

Tween RotateLocal(engine::Transform& transform, const glm::vec3& toEulerDegrees, float duration,
                  RotateMode mode) {
  if (mode == RotateMode::Fast)
    return MakeRotation(transform, Property::LocalRotation, duration, engine::EulerToQuat(toEulerDegrees));
  return MakeTransform(transform, Property::LocalEulerRotation, duration, glm::vec4(toEulerDegrees, 0.0f));
}

Tween Scale(engine::Transform& transform, const glm::vec3& to, float duration) {
  return MakeTransform(transform, Property::LocalScale, duration, glm::vec4(to, 0.0f));
}

Tween Scale(engine::Transform& transform, float uniform, float duration) {
  return Scale(transform, glm::vec3(uniform), duration);
}

Tween PunchRotation(engine::Transform& transform, const glm::vec3& strengthDegrees, float duration,
                    int vibrato, float elasticity) {
  TweenDef def;
  def.property = Property::PunchLocalRotation;
  def.target = transform.GetObject().Handle();
  def.duration = duration;
  // This is the strength of the swing, not an end value. Create raises a vibrato below 1 to 1 and
  // clamps the elasticity to 0..1.
  def.to = glm::vec4(strengthDegrees, 0.0f);
  def.vibrato = vibrato;
  def.elasticity = elasticity;
  return Make(transform.GetObject().GetWorld(), std::move(def));
}

Tween ColorTo(Target target, ColorGetter get, ColorSetter set, const engine::Color& to, float duration) {
  TweenDef def;
  def.property = Property::Color;
  def.target = target.Id();
  def.duration = duration;
  def.to = {to.r, to.g, to.b, to.a};
  def.getColor = std::move(get);
  def.setColor = std::move(set);
  return Make(target.GetWorld(), std::move(def));
}

Tween Fade(Target target, ColorGetter get, ColorSetter set, float alpha, float duration) {
  TweenDef def;
  def.property = Property::Alpha;
  def.target = target.Id();
  def.duration = duration;
  // Only w is read for Alpha, so the zeros left in the other channels never reach the setter.
  def.to.w = alpha;
  def.getColor = std::move(get);
  def.setColor = std::move(set);
  return Make(target.GetWorld(), std::move(def));
}

namespace {

TweenDef FloatDef(engine::HandleId target, FloatGetter get, FloatSetter set, float to, float duration) {
  TweenDef def;
  def.property = Property::Float;
  def.target = target;
  def.duration = duration;
  def.to.x = to;
  def.getFloat = std::move(get);
  def.setFloat = std::move(set);
  return def;
}

}  // namespace

Tween To(Target target, FloatGetter get, FloatSetter set, float to, float duration) {
  return Make(target.GetWorld(), FloatDef(target.Id(), std::move(get), std::move(set), to, duration));
}

// Without a target, no destroyed object ends this tween, so what the getter and setter refer to
// must stay valid until it ends or is killed.
Tween To(engine::World& world, FloatGetter get, FloatSetter set, float to, float duration) {
  return Make(world, FloatDef({}, std::move(get), std::move(set), to, duration));
}

Tween Value(Target target, float from, float to, float duration, FloatSetter onValue) {
  // The getter stays empty because the fixed start replaces it; a run from 0 to 100 hands onValue
  // 50 at an eased progress of 0.5.
  TweenDef def = FloatDef(target.Id(), {}, std::move(onValue), to, duration);
  def.from = from;
  return Make(target.GetWorld(), std::move(def));
}

Tween Value(engine::World& world, float from, float to, float duration, FloatSetter onValue) {
  TweenDef def = FloatDef({}, {}, std::move(onValue), to, duration);
  def.from = from;
  return Make(world, std::move(def));
}

Tween DelayedCall(engine::World& world, float seconds, std::function<void()> callback, bool realTime) {
  // The property stays None, so steps write no value and the tween is just a clock for onComplete.
  // Even a zero or negative time does not call back at once, as the first step waits for a later
  // frame.
  TweenDef def;
  def.duration = seconds;
  def.onComplete = std::move(callback);
  return Make(world, std::move(def)).SetRealTime(realTime);
}

Tween DelayedCall(Target target, float seconds, std::function<void()> callback, bool realTime) {
  TweenDef def;
  // Update drops the tween when it finds this target gone, without advancing it, so the callback
  // does not run.
  def.target = target.Id();
  def.duration = seconds;
  def.onComplete = std::move(callback);
  return Make(target.GetWorld(), std::move(def)).SetRealTime(realTime);
}

Sequence CreateSequence(engine::World& world) {
  TweenRunner* runner = RunnerOf(world);
  return runner ? runner->CreateSequence() : Sequence{};
}

Sequence CreateSequence(Target target) {
  TweenRunner* runner = RunnerOf(target.GetWorld());
  // The sequence carries the id itself, so it is found by its target even when its steps act on
  // other objects.
  return runner ? runner->CreateSequence(target.Id()) : Sequence{};
}

std::size_t KillTweensOf(Target target, bool complete) {
  TweenRunner* runner = target.GetWorld().GetService<TweenRunner>();
  return runner ? runner->KillTweensOf(target.Id(), complete) : 0;
}

bool IsTweening(Target target) {
  const TweenRunner* runner = target.GetWorld().GetService<TweenRunner>();
  return runner && runner->IsTweening(target.Id());
}

void KillAll(engine::World& world, bool complete) {
  // With complete set, callbacks may run and create new tweens; KillAll leaves those alone.
  if (TweenRunner* runner = world.GetService<TweenRunner>()) runner->KillAll(complete);
}

}  // namespace vowline::tween
