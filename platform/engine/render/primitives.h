#pragma once
// The built-in meshes, made once and shared. Sizes follow the colliders' defaults so a primitive and
// the collider of the same name line up:
//   Box       1 x 1 x 1, centred                         12 triangles
//   Sphere    diameter 1, centred                        720 triangles
//   Cylinder  diameter 1, height 2 along Y, centred      96 triangles
//   Capsule   diameter 1, height 2 along Y, centred      768 triangles
//   Cone      base diameter 1 at y = -0.5, tip at +0.5   48 triangles
//   Plane     10 x 10 on XZ facing +Y, 10 x 10 cells     200 triangles
//   Quad      1 x 1 on XY facing -Z (towards a camera looking down +Z), the sprite and particle quad
// Texture coordinates put (0, 0) at the bottom-left of each face.

#include <memory>
#include <optional>
#include <string_view>

#include <boost/describe/enum.hpp>

#include "platform/engine/mesh.h"

namespace vowline::engine {

enum class PrimitiveType { Box, Sphere, Cylinder, Capsule, Cone, Plane, Quad };
BOOST_DESCRIBE_ENUM(PrimitiveType, Box, Sphere, Cylinder, Capsule, Cone, Plane, Quad)

class Primitives {
 public:
  static const std::shared_ptr<const Mesh>& Box() { return Get(PrimitiveType::Box); }
  static const std::shared_ptr<const Mesh>& Sphere() { return Get(PrimitiveType::Sphere); }
  static const std::shared_ptr<const Mesh>& Cylinder() { return Get(PrimitiveType::Cylinder); }
  static const std::shared_ptr<const Mesh>& Capsule() { return Get(PrimitiveType::Capsule); }
  static const std::shared_ptr<const Mesh>& Cone() { return Get(PrimitiveType::Cone); }
  static const std::shared_ptr<const Mesh>& Plane() { return Get(PrimitiveType::Plane); }
  static const std::shared_ptr<const Mesh>& Quad() { return Get(PrimitiveType::Quad); }

  static const std::shared_ptr<const Mesh>& Get(PrimitiveType type);
  // "Box", "Sphere", ... as in PrimitiveType; null for any other name.
  static std::shared_ptr<const Mesh> FromName(std::string_view name);
  // Which primitive a mesh is, if it is one.
  static std::optional<PrimitiveType> TypeOf(const Mesh* mesh);
};

}  // namespace vowline::engine
