/*
 * Checks the built-in primitive meshes against a table of expected triangle counts and bounds,
 * then checks that they are shared and can be found by name. One loop fetches the mesh for each
 * table row and walks its index list three at a time, testing which way every triangle faces. A
 * change to a primitive's size or tessellation needs a matching change in its row.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "platform/engine/field_codec.h"
#include "platform/engine/render/primitives.h"

namespace vowline::engine {
namespace {

struct Shape {
  PrimitiveType type;
  std::size_t triangles;
  glm::vec3 min;
  glm::vec3 max;
  bool closed;  // a closed convex solid: every face looks away from the centre
};

const Shape kShapes[] = {
    {PrimitiveType::Box, 12, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    {PrimitiveType::Sphere, 720, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    {PrimitiveType::Cylinder, 96, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}, true},
    {PrimitiveType::Capsule, 768, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}, true},
    {PrimitiveType::Cone, 48, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    {PrimitiveType::Plane, 200, {-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}, false},
    {PrimitiveType::Quad, 2, {-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, false},
};

bool Near(const glm::vec3& a, const glm::vec3& b) {
  // Every component must differ by less than 1e-4. A NaN fails too, because the comparison is then
  // false.
  return glm::all(glm::lessThan(glm::abs(a - b), glm::vec3(1e-4f)));
}

TEST(Primitives, SizesTriangleCountsAndOutwardFaces) {
  for (const Shape& s : kShapes) {
    const std::string name(EnumName(s.type));
    SCOPED_TRACE(name);
    const auto& mesh = Primitives::Get(s.type);
    // Fatal, because the lines below dereference the mesh.
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->Problem(), "");
    EXPECT_EQ(mesh->TriangleCount(), s.triangles);
    EXPECT_TRUE(Near(mesh->bounds.Min(), s.min));
    EXPECT_TRUE(Near(mesh->bounds.Max(), s.max));
    EXPECT_EQ(mesh->normals.size(), mesh->VertexCount());
    EXPECT_EQ(mesh->uvs.size(), mesh->VertexCount());
    for (const glm::vec3& n : mesh->normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
    for (std::size_t i = 0; i < mesh->indices.size(); i += 3) {
      const glm::vec3 a = mesh->positions[mesh->indices[i]];
      const glm::vec3 b = mesh->positions[mesh->indices[i + 1]];
      const glm::vec3 c = mesh->positions[mesh->indices[i + 2]];
      // The length of this cross product is twice the triangle's area, so the next check rejects
      // areas of about 5e-8 or less.
      const glm::vec3 front = glm::cross(b - a, c - a);
      ASSERT_GT(glm::length(front), 1e-7f) << "degenerate triangle " << i / 3;
      // The front side agrees with the vertex normals, and a solid's faces look outwards.
      const glm::vec3 n = mesh->normals[mesh->indices[i]];
      EXPECT_GT(glm::dot(front, n), 0.0f) << "triangle " << i / 3;
      if (s.closed) {
        // The solids are centred on the origin, so a triangle's centroid is also the direction
        // outwards from the centre. The plane would fail here: its centroids lie in y = 0, at
        // right angles to its normal, and the dot product is 0.
        EXPECT_GT(glm::dot(front, (a + b + c) / 3.0f), 0.0f) << "triangle " << i / 3;
      }
    }
  }
}

TEST(Primitives, AreSharedAndNamed) {
  EXPECT_EQ(Primitives::Box(), Primitives::Get(PrimitiveType::Box));
  EXPECT_EQ(Primitives::FromName("Capsule"), Primitives::Capsule());
  EXPECT_EQ(Primitives::FromName("Torus"), nullptr);
  EXPECT_EQ(Primitives::TypeOf(Primitives::Cone().get()), PrimitiveType::Cone);
  // A mesh that did not come from Primitives gives an empty optional, not some default type.
  Mesh other;
  EXPECT_FALSE(Primitives::TypeOf(&other).has_value());
  // The plane faces up and the quad faces a camera looking down +Z.
  EXPECT_EQ(Primitives::Plane()->normals.front(), glm::vec3(0, 1, 0));
  EXPECT_EQ(Primitives::Quad()->normals.front(), glm::vec3(0, 0, -1));
}

}  // namespace
}  // namespace vowline::engine
