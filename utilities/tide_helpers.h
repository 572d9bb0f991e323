#pragma once
// Small stateless helpers, grouped by topic:
//
//   Math        ReMap
//   Random      points on the unit circle, signs, coin flips, normal deviates; every draw goes
//               through engine::Random, so a seeded run repeats
//   Vector      planar distances and angles, rotation about a pivot, the figure-eight path
//   Physics     segment intersection in the ground (XZ) plane
//   Debug       lines in the running game's debug view, with a colour and a duration in game time
//   Gizmo       the same shapes as one-frame white lines, for tools that redraw every frame
//   Reflection  classes by full name (class_registry.h)
//
// Angles are in radians unless a name says degrees. "Normalised" turns a vector too short to have a
// direction into zero rather than into NaNs. Debug and Gizmo draw into the world's DebugLines
// (debug_lines.h) and draw nothing in a world without one.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/bounds.h"
#include "platform/engine/color.h"
#include "utilities/class_registry.h"

namespace vowline::engine {
class World;
}

namespace vowline::utilities::TideHelpers {

namespace Math {
// Maps `value` from one range onto another, without clamping.
float ReMap(float value, float originalMin, float originalMax, float newMin, float newMax);
}  // namespace Math

namespace Random {
glm::vec2 OnUnitCircle();
int Sign();  // +1 or -1
bool Bool();
// A normal deviate by the polar method.
float GetGaussianDistributedRandom(float mean, float sigma);
// A normal deviate centred in the range with a seventh of it as sigma, clamped to the range.
float GetGaussianDistributedRange(float min, float max);
}  // namespace Random

namespace Vector {
float DistanceXY(const glm::vec3& a, const glm::vec3& b);
float DistanceXZ(const glm::vec3& a, const glm::vec3& b);
glm::vec3 AngleToDirectionXY(float radians);
glm::vec3 AngleToDirectionXZ(float radians);
float DirectionXYToAngle(const glm::vec3& direction);
float DirectionXZToAngle(const glm::vec3& direction);
glm::vec3 RotatePointAroundPivot(const glm::vec3& point, const glm::vec3& pivot, const glm::quat& rotation);
// Euler angles in degrees, in the engine's order (engine::EulerToQuat).
glm::vec3 RotatePointAroundPivot(const glm::vec3& point, const glm::vec3& pivot,
                                 const glm::vec3& eulerDegrees);
// One loop of a figure-eight per unit of `factor`, `shapeSize` wide and high on each side of zero.
glm::vec2 SampleFromEightShape(const glm::vec2& shapeSize, float factor);
// Zero for a vector shorter than 1e-5.
glm::vec3 Normalised(const glm::vec3& v);
}  // namespace Vector

namespace Physics {
// Whether segments a1-a2 and b1-b2 meet in the XZ plane (end points included); the hit takes its y
// along a1-a2. `hitPosition` is zero when they do not meet, parallel segments included.
bool LineLineIntersection(const glm::vec3& a1, const glm::vec3& a2, const glm::vec3& b1, const glm::vec3& b2,
                          glm::vec3& hitPosition);
}  // namespace Physics

namespace Debug {
// `segmentCount` straight segments in the plane through `center` perpendicular to `normal`;
// nothing when it is zero or less.
void DrawCircle(engine::World& world, const glm::vec3& center, const glm::vec3& normal, float radius,
                int segmentCount, const engine::Color& color = engine::Color::White(), float duration = 0.0f);
// A triangle pointing along `direction`, `length` long, its base `width` wide across the main
// camera's view; nothing without a main camera.
void DrawArrowTip(engine::World& world, const glm::vec3& bottomPoint, const glm::vec3& direction, float width,
                  float length, const engine::Color& color = engine::Color::White(), float duration = 0.0f);
// A shaft from `pivot` with a tip of `tipSize`, `length` long in all; a length shorter than the tip
// is an error and draws nothing.
void DrawArrow(engine::World& world, const glm::vec3& pivot, const glm::vec3& direction, float length,
               float tipSize, const engine::Color& color = engine::Color::White(), float duration = 0.0f);
// The twelve edges of the box.
void DrawBounds(engine::World& world, const engine::Bounds& bounds,
                const engine::Color& color = engine::Color::White(), float duration = 0.0f);
}  // namespace Debug

namespace Gizmo {
void DrawCircle(engine::World& world, const glm::vec3& center, const glm::vec3& normal, float radius,
                int segmentCount);
void DrawArrowTip(engine::World& world, const glm::vec3& bottomPoint, const glm::vec3& direction, float width,
                  float length);
void DrawArrow(engine::World& world, const glm::vec3& pivot, const glm::vec3& direction, float length,
               float tipSize);
// Labels belong to the editor's scene view, which this engine does not have: these do nothing.
inline void DrawText(engine::World&, const glm::vec3&, std::string_view) {}
inline void DrawText(engine::World&, const glm::vec3&, std::string_view, const engine::Color&) {}
inline void DrawText(engine::World&, const glm::vec3&, std::string_view, const engine::Color&,
                     int /*fontSize*/) {}
}  // namespace Gizmo

namespace Reflection {
// The registered classes deriving from any of `Bases`; a class under two of them is listed twice.
template <typename... Bases>
std::vector<std::string> GetInheritedClassTypes(const ClassRegistry& classes) {
  return classes.GetInheritedClassTypes<Bases...>();
}
// A new `Base` from the class named `typeFullName`, else `fallbackTypeFullName` (empty for none);
// null when neither is registered. The same rule as every creation from a name in the settings.
template <typename Base, typename... A>
std::unique_ptr<Base> CreateInstanceFromTypeName(const ClassRegistry& classes, std::string_view typeFullName,
                                                 std::string_view fallbackTypeFullName, A&&... args) {
  return classes.CreateInstanceFromTypeName<Base>(typeFullName, fallbackTypeFullName,
                                                  std::forward<A>(args)...);
}
}  // namespace Reflection

}  // namespace vowline::utilities::TideHelpers
