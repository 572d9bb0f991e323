// Reading start values from and writing tweened values to what a tween drives.

#include <cmath>
#include <numbers>

#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/tween/tween_record.h"

namespace vowline::tween::detail {
namespace {

// Looks the object up on each call, as it may be destroyed while the tween lives; callers do
// nothing on null. The static_cast holds because Create accepts a transform property only with an
// engine::Object as its target.
engine::Transform* TransformOf(const Record& r) {
  auto* object = static_cast<engine::Object*>(engine::HandleTable::Resolve(r.target));
  return object ? &object->GetTransform() : nullptr;
}

glm::vec4 ToVec(const engine::Color& c) { return {c.r, c.g, c.b, c.a}; }

// Progress outside 0 to 1 is held at the nearer end, unlike the glm::mix values in Apply, which
// run on past it.
glm::quat Slerp(const glm::quat& from, const glm::quat& to, float e) {
  // The ends are set exactly so that a finished or rewound rotation is bit-for-bit where it began.
  if (e <= 0.0f) return from;
  if (e >= 1.0f) return to;
  return glm::slerp(from, to, e);
}

// One oscillation per 1 / vibrato of the progress, fading linearly to nothing at the end; the
// swings to the far side are scaled by the elasticity.
float PunchWave(float s, int vibrato, float elasticity) {
  // Past 1 the fade factor would turn negative and the shake would start up again.
  if (s <= 0.0f || s >= 1.0f) return 0.0f;
  // At 10 oscillations, s = 0.025 gives 1 * 0.975 = 0.975 and s = 0.075 gives -1 * 0.925 = -0.925;
  // an elasticity of 0.5 halves the latter to -0.4625.
  const float wave =
      std::sin(2.0f * std::numbers::pi_v<float> * static_cast<float>(vibrato) * s) * (1.0f - s);
  return wave < 0.0f ? wave * elasticity : wave;
}

}  // namespace

void CaptureStart(Record& r) {
  switch (r.property) {
    case Property::None:
      return;
    case Property::Color:
    case Property::Alpha:
      if (r.getColor) r.from = ToVec(r.getColor());
      return;
    case Property::Float:
      // Create has already put a fixed start in from.x, so it must not be overwritten here.
      if (!r.hasFixedFrom) r.from.x = r.getFloat ? r.getFloat() : 0.0f;
      return;
    default:
      break;
  }
  engine::Transform* t = TransformOf(r);
  if (!t) return;
  switch (r.property) {
    case Property::Position:
      r.from = glm::vec4(t->Position(), 0.0f);
      break;
    case Property::LocalPosition:
      r.from = glm::vec4(t->LocalPosition(), 0.0f);
      break;
    case Property::LocalPositionAxis:
      // Create clamps the axis to 0..2, which keeps this index in range.
      r.from.x = t->LocalPosition()[r.axis];
      break;
    case Property::Rotation:
      r.fromRotation = t->Rotation();
      break;
    case Property::LocalRotation:
    case Property::PunchLocalRotation:
      r.fromRotation = t->LocalRotation();
      break;
    case Property::EulerRotation:
      r.from = glm::vec4(t->EulerAngles(), 0.0f);
      break;
    case Property::LocalEulerRotation:
      r.from = glm::vec4(t->LocalEulerAngles(), 0.0f);
      break;
    case Property::LocalScale:
      r.from = glm::vec4(t->LocalScale(), 0.0f);
      break;
    default:
      break;
  }
}

void Apply(Record& r, float e) {
  switch (r.property) {
    case Property::None:
      return;
    case Property::Color:
      if (r.setColor) {
        const glm::vec4 c = glm::mix(r.from, r.to, e);
        r.setColor(engine::Color{c.r, c.g, c.b, c.a});
      }
      return;
    case Property::Alpha:
      if (r.getColor && r.setColor) {
        engine::Color c = r.getColor();
        c.a = r.from.w + (r.to.w - r.from.w) * e;
        r.setColor(c);
      }
      return;
    case Property::Float:
      if (r.setFloat) r.setFloat(r.from.x + (r.to.x - r.from.x) * e);
      return;
    default:
      break;
  }
  engine::Transform* t = TransformOf(r);
  if (!t) return;
  switch (r.property) {
    case Property::Position:
      t->SetPosition(glm::vec3(glm::mix(r.from, r.to, e)));
      break;
    case Property::LocalPosition:
      t->SetLocalPosition(glm::vec3(glm::mix(r.from, r.to, e)));
      break;
    case Property::LocalPositionAxis: {
      // Read afresh each step, not taken from the start, so that changes made to the other two
      // axes in the meantime survive.
      glm::vec3 p = t->LocalPosition();
      p[r.axis] = r.from.x + (r.to.x - r.from.x) * e;
      t->SetLocalPosition(p);
      break;
    }
    case Property::Rotation:
      t->SetRotation(Slerp(r.fromRotation, r.toRotation, e));
      break;
    case Property::LocalRotation:
      t->SetLocalRotation(Slerp(r.fromRotation, r.toRotation, e));
      break;
    case Property::EulerRotation:
      // From 0 to 720 degrees, half way is 360: two full turns, which a slerp between the same two
      // orientations would lose.
      t->SetEulerAngles(glm::vec3(glm::mix(r.from, r.to, e)));
      break;
    case Property::LocalEulerRotation:
      t->SetLocalEulerAngles(glm::vec3(glm::mix(r.from, r.to, e)));
      break;
    case Property::LocalScale:
      t->SetLocalScale(glm::vec3(glm::mix(r.from, r.to, e)));
      break;
    case Property::PunchLocalRotation: {
      // The progress is already eased, so an ease that is not linear spaces the swings unevenly
      // over time.
      const float wave = PunchWave(e, r.vibrato, r.elasticity);
      // The offset is multiplied on the right, so it turns about the axes of the start rotation; a
      // strength of 10 degrees and a wave of 0.975 give 9.75. At a wave of 0 the start is written
      // back as it was, free of rounding.
      t->SetLocalRotation(wave == 0.0f ? r.fromRotation
                                       : r.fromRotation * engine::EulerToQuat(glm::vec3(r.to) * wave));
      break;
    }
    default:
      break;
  }
}

}  // namespace vowline::tween::detail
