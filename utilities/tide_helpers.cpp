/*
 * Provides range mapping, random draws, vector and angle conversions, a segment crossing test and
 * wireframe shapes for debugging. The maths functions work from their arguments alone, while the
 * random ones draw from the engine's generator and the shapes look up the world's line list and
 * main camera. The Debug and Gizmo drawing functions differ only in how they make a Pen: Debug
 * takes colour and duration from the caller, Gizmo uses white with zero duration. Circles and
 * arrows then run through the same helpers, which turn them into single lines on that Pen.
 */
#include "utilities/tide_helpers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/camera.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/render/render_scene.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "utilities/debug_lines.h"

namespace vowline::utilities::TideHelpers {

namespace Math {

// The result is not clamped, so values outside the original range extrapolate: mapping 0..10 to
// 100..200 takes 5 to 150 and 15 to 250. The two original bounds must differ, since their
// difference is the divisor.
float ReMap(float value, float originalMin, float originalMax, float newMin, float newMax) {
  return (value - originalMin) / (originalMax - originalMin) * (newMax - newMin) + newMin;
}

}  // namespace Math

namespace Random {

glm::vec2 OnUnitCircle() {
  const float a = engine::Random::Range(0.0f, 2.0f * std::numbers::pi_v<float>);
  const glm::vec2 p(std::cos(a), std::sin(a));
  // Cosine and sine are rounded, so dividing by the length brings the point back to unit length as
  // closely as float allows.
  return p / glm::length(p);
}

int Sign() { return engine::Random::Range(0, 2) == 0 ? -1 : 1; }

bool Bool() { return engine::Random::Range(0, 2) == 1; }

// Marsaglia's polar method: points are drawn in a square until one falls inside the unit circle,
// then scaled into a normal deviate. With u = v = 0.5, s is 0.5 and the deviate about 0.83, so
// mean 10 and sigma 2 give about 11.67. The second deviate, which v would yield, is discarded.
float GetGaussianDistributedRandom(float mean, float sigma) {
  float u = 0.0f;
  float s = 0.0f;
  // s = 0 (both draws exactly zero) would take the log of zero; it is drawn again like s >= 1.
  do {
    u = engine::Random::Range(-1.0f, 1.0f);
    const float v = engine::Random::Range(-1.0f, 1.0f);
    s = u * u + v * v;
  } while (s >= 1.0f || s == 0.0f);
  return u * std::sqrt(-2.0f * std::log(s) / s) * sigma + mean;
}

// A seventh of the range as sigma puts each bound 3.5 sigmas from the mean; rarer draws land
// exactly on a bound. Swapped bounds also work: the negative sigma only mirrors a symmetric curve,
// and the clamp gets its limits in order, as std::clamp requires.
float GetGaussianDistributedRange(float min, float max) {
  const float deviate = GetGaussianDistributedRandom((min + max) * 0.5f, (max - min) / 7.0f);
  return std::clamp(deviate, std::min(min, max), std::max(min, max));
}

}  // namespace Random

namespace Vector {

// Vectors no longer than 1e-5 become zero instead of being divided by a vanishing length, so
// callers must expect a zero result as well as a unit one.
glm::vec3 Normalised(const glm::vec3& v) {
  const float length = glm::length(v);
  return length > 1e-5f ? v / length : glm::vec3(0.0f);
}

float DistanceXY(const glm::vec3& a, const glm::vec3& b) {
  return glm::length(glm::vec2(a.x - b.x, a.y - b.y));
}

float DistanceXZ(const glm::vec3& a, const glm::vec3& b) {
  return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

glm::vec3 AngleToDirectionXY(float radians) {
  return Normalised({std::cos(radians), std::sin(radians), 0.0f});
}

glm::vec3 AngleToDirectionXZ(float radians) {
  return Normalised({std::cos(radians), 0.0f, std::sin(radians)});
}

// Angles come back within -pi to pi, so a direction built from 3*pi/2 returns as about -pi/2.
float DirectionXYToAngle(const glm::vec3& direction) { return std::atan2(direction.y, direction.x); }

float DirectionXZToAngle(const glm::vec3& direction) { return std::atan2(direction.z, direction.x); }

glm::vec3 RotatePointAroundPivot(const glm::vec3& point, const glm::vec3& pivot, const glm::quat& rotation) {
  return pivot + rotation * (point - pivot);
}

glm::vec3 RotatePointAroundPivot(const glm::vec3& point, const glm::vec3& pivot,
                                 const glm::vec3& eulerDegrees) {
  return RotatePointAroundPivot(point, pivot, engine::EulerToQuat(eulerDegrees));
}

// One full figure takes factor from 0 to 1, with y oscillating twice for each x cycle. The path
// crosses the origin at 0, 0.5 and 1; at 0.125 it is at about (0.71 * shapeSize.x, -shapeSize.y).
glm::vec2 SampleFromEightShape(const glm::vec2& shapeSize, float factor) {
  constexpr float pi = std::numbers::pi_v<float>;
  return {shapeSize.x * std::sin(2.0f * pi * factor), -shapeSize.y * std::sin(4.0f * pi * factor)};
}

}  // namespace Vector

namespace Physics {

// Tests the segments as seen along the y axis; their heights need not match, and the hit takes its
// y from segment a. From (0,1,0)-(4,3,0) and (1,0,-1)-(1,0,1), d is 8, t 0.25 and u 0.5, giving
// (1,1.5,0). Touching endpoints count as hits.
bool LineLineIntersection(const glm::vec3& a1, const glm::vec3& a2, const glm::vec3& b1, const glm::vec3& b2,
                          glm::vec3& hitPosition) {
  hitPosition = glm::vec3(0.0f);
  const glm::vec3 dA = a2 - a1;
  const glm::vec3 dB = b2 - b1;
  const float d = dA.x * dB.z - dA.z * dB.x;
  // Zero means parallel in XZ or a segment with no XZ extent; overlapping collinear segments
  // therefore report no hit.
  if (d == 0.0f) return false;
  const float t = ((b1.x - a1.x) * dB.z - (b1.z - a1.z) * dB.x) / d;
  const float u = (dA.z * (b1.x - a1.x) - dA.x * (b1.z - a1.z)) / d;
  if (t < 0.0f || t > 1.0f || u < 0.0f || u > 1.0f) return false;
  hitPosition = a1 + dA * t;
  return true;
}

}  // namespace Physics

namespace {

constexpr const char* kArrowError = "Gizmo Helper DrawArrow : Tip size can't be smaller than length!";

// Where one drawing call puts its lines. Without a line list every shape is skipped whole, so a
// world without a debug view pays nothing but the look-up.
struct Pen {
  DebugLines* lines;
  engine::Color color;
  float duration;

  explicit operator bool() const { return lines != nullptr; }
  // Dereferences the list unchecked, so each shape tests the pen before its first line.
  void Line(const glm::vec3& a, const glm::vec3& b) const { lines->Add(a, b, color, duration); }
};

Pen DebugPen(engine::World& world, const engine::Color& color, float duration) {
  return {DebugLines::Of(world), color, duration};
}

Pen GizmoPen(engine::World& world) { return {DebugLines::Of(world), engine::Color::White(), 0.0f}; }

void Circle(const Pen& pen, const glm::vec3& center, const glm::vec3& normal, float radius,
            int segmentCount) {
  if (!pen || segmentCount <= 0) return;
  // Only the normal's direction decides the reference axis, so a normal of any length gives the
  // circle of its unit normal.
  const glm::vec3 up(0.0f, 1.0f, 0.0f);
  // Within about 18 degrees of vertical, the cross product with up would shrink towards zero and
  // leave the circle's plane poorly defined, so the x axis takes over.
  const glm::vec3 reference =
      std::abs(glm::dot(Vector::Normalised(normal), up)) >= 0.95f ? glm::vec3(1.0f, 0.0f, 0.0f) : up;
  const glm::vec3 a = Vector::Normalised(glm::cross(normal, reference));
  const glm::vec3 b = Vector::Normalised(glm::cross(normal, a));
  // This is the point at theta 0, so the last segment, ending at a full turn, closes the ring.
  // Four segments visit b, a, -b, -a and b again.
  glm::vec3 previous = center + b * radius;
  for (int i = 1; i <= segmentCount; ++i) {
    const float theta =
        static_cast<float>(i) / static_cast<float>(segmentCount) * 2.0f * std::numbers::pi_v<float>;
    const glm::vec3 next = center + (a * std::sin(theta) + b * std::cos(theta)) * radius;
    pen.Line(previous, next);
    previous = next;
  }
}

engine::Camera* MainCamera(engine::World& world) {
  auto* scene = world.GetService<engine::RenderScene>();
  return scene ? scene->MainCamera() : nullptr;
}

void ArrowTip(const Pen& pen, engine::World& world, const glm::vec3& bottomPoint, const glm::vec3& direction,
              float width, float length) {
  if (!pen) return;
  const engine::Camera* camera = MainCamera(world);
  if (!camera) return;
  const glm::vec3 tip = bottomPoint + direction * length;
  // Perpendicular to both the arrow and the view direction, so the flat triangle shows its width
  // to the camera. An arrow pointing straight along the view gets a zero side and collapses to a
  // line.
  const glm::vec3 side =
      Vector::Normalised(glm::cross(direction, camera->GetTransform().Forward())) * (width * 0.5f);
  const glm::vec3 left = bottomPoint - side;
  const glm::vec3 right = bottomPoint + side;
  pen.Line(left, tip);
  pen.Line(tip, right);
  pen.Line(right, left);
}

void Arrow(const Pen& pen, engine::World& world, const glm::vec3& pivot, const glm::vec3& direction,
           float length, float tipSize) {
  // Checked before the pen, so the error is logged even in a world that draws nothing. Equal sizes
  // pass and leave a shaft of no length.
  if (length < tipSize) {
    engine::Log::Error(kArrowError);
    return;
  }
  if (!pen) return;
  const glm::vec3 unit = Vector::Normalised(direction);
  // The tip is part of the total length: length 5 with tip size 1 gives a shaft of 4 and a tip
  // ending at 5.
  const glm::vec3 tipBottom = pivot + unit * (length - tipSize);
  pen.Line(pivot, tipBottom);
  ArrowTip(pen, world, tipBottom, unit, tipSize, tipSize);
}

}  // namespace

namespace Debug {

void DrawCircle(engine::World& world, const glm::vec3& center, const glm::vec3& normal, float radius,
                int segmentCount, const engine::Color& color, float duration) {
  Circle(DebugPen(world, color, duration), center, normal, radius, segmentCount);
}

void DrawArrowTip(engine::World& world, const glm::vec3& bottomPoint, const glm::vec3& direction, float width,
                  float length, const engine::Color& color, float duration) {
  ArrowTip(DebugPen(world, color, duration), world, bottomPoint, direction, width, length);
}

void DrawArrow(engine::World& world, const glm::vec3& pivot, const glm::vec3& direction, float length,
               float tipSize, const engine::Color& color, float duration) {
  Arrow(DebugPen(world, color, duration), world, pivot, direction, length, tipSize);
}

void DrawBounds(engine::World& world, const engine::Bounds& bounds, const engine::Color& color,
                float duration) {
  const Pen pen = DebugPen(world, color, duration);
  if (!pen) return;
  const glm::vec3 lo = bounds.Min();
  const glm::vec3 hi = bounds.Max();
  // Corner k has x from bit 0, y from bit 1 and z from bit 2; an edge joins corners one bit apart.
  const auto corner = [&](int k) {
    return glm::vec3(k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z);
  };
  for (int k = 0; k < 8; ++k) {
    for (int bit = 1; bit < 8; bit <<= 1) {
      // Drawing only from the corner whose bit is clear gives each of the 12 edges once: corner 0
      // starts three, corner 7 none.
      if (!(k & bit)) pen.Line(corner(k), corner(k | bit));
    }
  }
}

}  // namespace Debug

namespace Gizmo {

void DrawCircle(engine::World& world, const glm::vec3& center, const glm::vec3& normal, float radius,
                int segmentCount) {
  Circle(GizmoPen(world), center, normal, radius, segmentCount);
}

void DrawArrowTip(engine::World& world, const glm::vec3& bottomPoint, const glm::vec3& direction, float width,
                  float length) {
  ArrowTip(GizmoPen(world), world, bottomPoint, direction, width, length);
}

void DrawArrow(engine::World& world, const glm::vec3& pivot, const glm::vec3& direction, float length,
               float tipSize) {
  Arrow(GizmoPen(world), world, pivot, direction, length, tipSize);
}

}  // namespace Gizmo

}  // namespace vowline::utilities::TideHelpers
