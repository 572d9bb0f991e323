#pragma once
// A smooth path through control points, measured by distance.
//
// The curve is a centripetal Catmull-Rom spline: it passes through every control point, starts
// exactly at the first and ends exactly at the last, and does not loop or overshoot where points are
// unevenly spaced. Each rebuild samples it densely into a table of positions and frames; a table of
// cumulative world-space distances over those samples turns every lookup into a search plus a blend.
//
// Fractions ("percent") are fractions of the path's world-space length, in [0, 1]: 0 is the first
// control point, 1 the last, 0.5 the point halfway along by distance. Travelling equal distances
// therefore covers equal ground on straights and curves alike. Distances are in world units.
//
// Control points live in the object's local space. Queries answer in world space and follow the
// object: a moved, turned or scaled object is seen by the next query without a rebuild. Edits to
// `points` (or `samplesPerSegment`) take effect at Rebuild(), which also raises OnRebuilt so that
// meshes built along the path can follow. A path whose points were never built builds itself on
// its first query.
//
// Travel, Evaluate, EvaluatePosition, CalculateLength and Project allocate nothing.

#include <cstddef>
#include <vector>

#include <boost/describe.hpp>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/component.h"
#include "platform/engine/event.h"

namespace vowline::spline {

struct SplinePoint {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};  // the path's up direction here; tilts the frame for banked roads
  float size = 1.0f;                   // scales what a mesh generator lays across the path here
  friend bool operator==(const SplinePoint&, const SplinePoint&) = default;
};
BOOST_DESCRIBE_STRUCT(SplinePoint, (), (position, normal, size))

// A point on the path with its frame. right, up and forward are orthonormal and `rotation` turns
// +X, +Y and +Z onto them.
struct SplineSample {
  glm::vec3 position{0.0f};
  glm::vec3 forward{0.0f, 0.0f, 1.0f};
  glm::vec3 right{1.0f, 0.0f, 0.0f};
  glm::vec3 up{0.0f, 1.0f, 0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float size = 1.0f;
  double percent = 0.0;
};

class SplinePath : public engine::Component {
 public:
  // Editor fields.
  std::vector<SplinePoint> points;
  int samplesPerSegment = 24;  // table samples between two control points, 2 to 512
  BOOST_DESCRIBE_CLASS(SplinePath, (engine::Component), (points, samplesPerSegment), (), ())

  // Raised after every Rebuild, with the path.
  engine::Event<SplinePath&> OnRebuilt;

  // Re-reads the control points and the transform now. Fewer than two distinct points leave a path
  // of length 0 at the one point (or at the object with none), and a repeated point is skipped;
  // either gives one warning line per rebuild.
  void Rebuild();

  // The fraction reached by going `distance` from `fromPercent`, clamped to [0, 1]. A negative
  // distance goes back towards the start. `moved` receives the distance actually covered, signed
  // like `distance`: it falls short of `distance` only when an end of the path stops it. On a path
  // of length 0 any forward distance reaches 1 and any backward one 0, moving nothing.
  double Travel(double fromPercent, float distance) const;
  double Travel(double fromPercent, float distance, float& moved) const;

  SplineSample Evaluate(double percent) const;
  glm::vec3 EvaluatePosition(double percent) const;
  // Length between two fractions, whichever comes first; the whole path by default.
  float CalculateLength(double fromPercent = 0.0, double toPercent = 1.0) const;
  // The sample nearest to `worldPoint` among those between the two fractions.
  SplineSample Project(const glm::vec3& worldPoint, double fromPercent = 0.0, double toPercent = 1.0) const;

  std::size_t PointCount() const { return points.size(); }
  // A control point as authored, in world space; the object's position when out of range.
  glm::vec3 GetPointPosition(std::size_t index) const;
  // False when the last build found fewer than two distinct control points.
  bool IsValid() const;

 protected:
  void Awake() override;

 private:
  struct Sample {
    glm::vec3 position{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    glm::vec3 right{1.0f, 0.0f, 0.0f};  // world table only
    float size = 1.0f;
    float distance = 0.0f;  // world table only: from the first sample
  };

  struct Knot {
    glm::vec3 position;
    glm::vec3 normal;
    float size;
  };

  // Samples the curve in local space; the first query of a never-built path lands here too.
  void BuildLocal() const;
  // Brings the world table up to date with the transform; cheap when nothing moved.
  void Sync() const;
  void RefreshWorld(const glm::mat4& localToWorld) const;
  std::size_t SegmentAt(float distance) const;
  SplineSample SampleAt(float distance, double percent) const;
  SplineSample FallbackSample(double percent) const;

  // Caches derived from `points` and the transform, refreshed from const queries.
  mutable std::vector<Knot> _knots;
  mutable std::vector<Sample> _local;
  mutable std::vector<Sample> _world;
  mutable glm::mat4 _worldMatrix{1.0f};  // the matrix _world was made with
  mutable float _length = 0.0f;
  mutable bool _built = false;
  mutable bool _worldStale = true;
  mutable bool _valid = false;
};

}  // namespace vowline::spline
