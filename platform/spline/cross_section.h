#pragma once
// Cross-sections: 2D profiles that a path mesh sweeps along a path, and the road profile the road
// pieces use.
//
// A profile is an open polyline in the path's frame, x to the right and y up. Each edge between two
// consecutive points becomes a strip with its own vertices (so kerb corners stay sharp). A strip
// faces the edge's direction turned a quarter turn from +x towards +y: list the points from left to
// right for a surface seen from above.

#include <span>
#include <vector>

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include "platform/engine/mesh.h"

namespace vowline::spline {

struct SectionPoint {
  glm::vec2 position{0.0f};
  float u = 0.0f;  // texture coordinate across the path
  friend bool operator==(const SectionPoint&, const SectionPoint&) = default;
};
BOOST_DESCRIBE_STRUCT(SectionPoint, (), (position, u))

// A flat strip `width` wide centred on the path, with an optional kerb on each side: `kerbWidth`
// wide and `kerbHeight` high, outside the strip. u runs 0 to 1 across the full width.
std::vector<SectionPoint> MakeRoadSection(float width, float kerbWidth = 0.0f, float kerbHeight = 0.0f);

// The profile swept straight along +Z from z = 0 to `length` in `segments` steps, into `out`
// (cleared first, storage kept). v is the distance along, in the same units as `length`. Edges
// shorter than 1e-6 are left out.
void ExtrudeSection(std::span<const SectionPoint> section, float length, int segments, engine::Mesh& out);

}  // namespace vowline::spline
