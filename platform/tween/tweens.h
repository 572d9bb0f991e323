#pragma once
// Making tweens. Each function finds the tween runner through the world of what it animates
// (`tween::Move(transform, to, 0.5f)` uses the runner attached to that transform's world) and
// returns a handle; without a runner it logs an error and returns an inactive handle.
//
// A tween starts from the value its target has when the tween takes its first step (after any
// delay), not when it is made, and ends quietly, without OnComplete, once its target is destroyed.
// Eases default to OutQuad. Colours and floats of anything are tweened through a getter and a
// setter; pass as target the object or component they belong to, so that the tween dies with it.

#include <cstddef>
#include <functional>

#include <boost/describe/enum.hpp>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/tween/tween.h"

namespace vowline::tween {

// What a tween is attached to: an object (a transform stands for its object) or a component.
class Target {
 public:
  Target(engine::Object& object) : _id(object.Handle()), _world(&object.GetWorld()) {}              // NOLINT
  Target(engine::Transform& transform) : Target(transform.GetObject()) {}                           // NOLINT
  Target(engine::Component& component) : _id(component.Handle()), _world(&component.GetWorld()) {}  // NOLINT

  engine::HandleId Id() const { return _id; }
  engine::World& GetWorld() const { return *_world; }

 private:
  engine::HandleId _id;
  engine::World* _world;
};

enum class RotateMode {
  Fast,           // the shortest arc to the end rotation
  FastBeyond360,  // every Euler angle runs from its start to its end value, full turns included
};
BOOST_DESCRIBE_ENUM(RotateMode, Fast, FastBeyond360)

enum class Axis { X, Y, Z };
BOOST_DESCRIBE_ENUM(Axis, X, Y, Z)

using FloatGetter = std::function<float()>;
using FloatSetter = std::function<void(float)>;
using ColorGetter = std::function<engine::Color()>;
using ColorSetter = std::function<void(const engine::Color&)>;

// Transforms.
Tween Move(engine::Transform& transform, const glm::vec3& to, float duration);
Tween MoveLocal(engine::Transform& transform, const glm::vec3& to, float duration);
// One axis of the local position; the other two are left to whoever else moves them.
Tween MoveLocalAxis(engine::Transform& transform, Axis axis, float to, float duration);
inline Tween MoveLocalX(engine::Transform& t, float to, float duration) {
  return MoveLocalAxis(t, Axis::X, to, duration);
}
inline Tween MoveLocalY(engine::Transform& t, float to, float duration) {
  return MoveLocalAxis(t, Axis::Y, to, duration);
}
inline Tween MoveLocalZ(engine::Transform& t, float to, float duration) {
  return MoveLocalAxis(t, Axis::Z, to, duration);
}
Tween Rotate(engine::Transform& transform, const glm::quat& to, float duration);
// Euler angles in degrees, in the engine's order (see transform.h).
Tween Rotate(engine::Transform& transform, const glm::vec3& toEulerDegrees, float duration,
             RotateMode mode = RotateMode::Fast);
Tween RotateLocal(engine::Transform& transform, const glm::quat& to, float duration);
Tween RotateLocal(engine::Transform& transform, const glm::vec3& toEulerDegrees, float duration,
                  RotateMode mode = RotateMode::Fast);
Tween Scale(engine::Transform& transform, const glm::vec3& to, float duration);
Tween Scale(engine::Transform& transform, float uniform, float duration);
// Shakes the local rotation by up to `strengthDegrees` about each axis, `vibrato` oscillations
// over the duration, fading out and ending exactly on the rotation it started from. Elasticity
// 0 swings towards the strength only, 1 as far the other way.
Tween PunchRotation(engine::Transform& transform, const glm::vec3& strengthDegrees, float duration,
                    int vibrato = 10, float elasticity = 1.0f);

// Colours and floats through a getter and a setter.
Tween ColorTo(Target target, ColorGetter get, ColorSetter set, const engine::Color& to, float duration);
// Alpha only; red, green and blue are read back every step and kept.
Tween Fade(Target target, ColorGetter get, ColorSetter set, float alpha, float duration);
Tween To(Target target, FloatGetter get, FloatSetter set, float to, float duration);
Tween To(engine::World& world, FloatGetter get, FloatSetter set, float to, float duration);
// A value from `from` to `to`, handed to `onValue` every step.
Tween Value(Target target, float from, float to, float duration, FloatSetter onValue);
Tween Value(engine::World& world, float from, float to, float duration, FloatSetter onValue);

// Runs `callback` after `seconds`, of real time unless `realTime` is false. Kill() cancels it.
Tween DelayedCall(engine::World& world, float seconds, std::function<void()> callback, bool realTime = true);
// The same, cancelled if `target` is destroyed first.
Tween DelayedCall(Target target, float seconds, std::function<void()> callback, bool realTime = true);

Sequence CreateSequence(engine::World& world);
// A sequence that ends with `target` and is found by KillTweensOf(target).
Sequence CreateSequence(Target target);

// Kills the tweens on `target` (exactly that object or component) and the sequences holding one;
// returns how many. Does nothing when the world has no runner.
std::size_t KillTweensOf(Target target, bool complete = false);
bool IsTweening(Target target);
void KillAll(engine::World& world, bool complete = false);

}  // namespace vowline::tween
