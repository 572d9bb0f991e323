/*
 * Builds seven fixed meshes in code and hands out shared, immutable copies of them by type, by
 * name or by pointer. Each Make function fills its own Builder with vertices and triangles, the
 * round shapes through Lathe, Cap or both, and ends with Finish, which turns the data into a const
 * Mesh. Corner order is settled in Builder::Triangle from the vertex normals, so normals must be
 * right before any triangle is added. The first call to Primitives::Get builds the whole table,
 * and later calls only index it.
 */
#include "platform/engine/render/primitives.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

#include <glm/gtc/constants.hpp>

#include "platform/engine/field_codec.h"

namespace vowline::engine {

namespace {

// Steps around the Y axis, 15 degrees each. Lathe and Cap both use it, so a cap's rim falls
// exactly on the edge of the side it closes.
constexpr int kSegments = 24;
constexpr int kSphereRings = 16;
constexpr int kCapsuleRingsPerCap = 8;
constexpr int kPlaneCells = 10;

struct Builder {
  Mesh mesh;

  std::uint32_t Vertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
    mesh.positions.push_back(p);
    mesh.normals.push_back(n);
    mesh.uvs.push_back(uv);
    return static_cast<std::uint32_t>(mesh.positions.size() - 1);
  }
  // Orders the corners so the triangle's front is the side its vertex normals face.
  void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    // The cross product gives the side the corners face as listed; if it points against the summed
    // normals, two corners are swapped. Callers may therefore list corners in either direction.
    // All three vertices must already be in the mesh, since positions and normals are read here.
    const auto& p = mesh.positions;
    const auto& n = mesh.normals;
    const glm::vec3 face = glm::cross(p[b] - p[a], p[c] - p[a]);
    if (glm::dot(face, n[a] + n[b] + n[c]) < 0.0f) std::swap(b, c);
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
  }
  // The corners must run around the outline, because the split is along the diagonal from a to c.
  void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }
  // Moves the mesh out, so the builder must not be used again afterwards.
  std::shared_ptr<const Mesh> Finish() {
    mesh.RecalculateBounds();
    mesh.revision = 1;
    return std::make_shared<const Mesh>(std::move(mesh));
  }
};

glm::vec3 Around(float angle) { return {std::cos(angle), 0.0f, std::sin(angle)}; }

std::shared_ptr<const Mesh> MakeBox() {
  Builder b;
  // Each face gets four vertices of its own, 24 in all, because a corner shared between faces
  // would need three normals. For axis 0 and sign +1, n is +X, u is half of Y and v half of Z, so
  // i0 is (0.5, -0.5, -0.5). With sign -1 the same corner order faces inwards and Triangle turns
  // it round.
  for (int axis = 0; axis < 3; ++axis) {
    for (float sign : {1.0f, -1.0f}) {
      glm::vec3 n(0.0f);
      n[axis] = sign;
      glm::vec3 u(0.0f), v(0.0f);
      u[(axis + 1) % 3] = 0.5f;
      v[(axis + 2) % 3] = 0.5f;
      const glm::vec3 c = n * 0.5f;
      const auto i0 = b.Vertex(c - u - v, n, {0, 0});
      const auto i1 = b.Vertex(c + u - v, n, {1, 0});
      const auto i2 = b.Vertex(c + u + v, n, {1, 1});
      const auto i3 = b.Vertex(c - u + v, n, {0, 1});
      b.Quad(i0, i1, i2, i3);
    }
  }
  return b.Finish();
}

// Rows of vertices around the Y axis, from the top down, joined band by band; a row of radius 0
// is a pole, where a band has one triangle per segment instead of two.
struct Row {
  float y;
  float radius;
  glm::vec2 normal;  // (outward, up) in the plane of the axis
  float v;
};

void Lathe(Builder& b, const Row* rows, int count) {
  // Indices are offset by what the builder already holds, so a lathe can be added to a mesh with
  // other parts.
  const std::uint32_t first = static_cast<std::uint32_t>(b.mesh.positions.size());
  const int stride = kSegments + 1;
  for (int r = 0; r < count; ++r) {
    // The last column repeats the first one's position with u = 1 instead of 0. Sharing one vertex
    // there would squeeze the whole texture backwards into the final segment.
    for (int s = 0; s <= kSegments; ++s) {
      const float u = float(s) / kSegments;
      const glm::vec3 dir = Around(u * glm::two_pi<float>());
      const glm::vec3 n = glm::normalize(dir * rows[r].normal.x + glm::vec3(0, rows[r].normal.y, 0));
      b.Vertex(dir * rows[r].radius + glm::vec3(0, rows[r].y, 0), n, {u, rows[r].v});
    }
  }
  for (int r = 0; r + 1 < count; ++r) {
    for (int s = 0; s < kSegments; ++s) {
      const auto a = first + std::uint32_t(r * stride + s);
      const auto c = first + std::uint32_t((r + 1) * stride + s);
      // The test is exact, so a pole row must carry a literal 0. A tiny radius left by rounding
      // would take the Quad branch and add a sliver triangle per segment.
      if (rows[r].radius == 0.0f) {
        b.Triangle(a, c, c + 1);
      } else if (rows[r + 1].radius == 0.0f) {
        b.Triangle(a, c, a + 1);
      } else {
        b.Quad(a, c, c + 1, a + 1);
      }
    }
  }
}

// A flat disc with its own rim vertices, since the side's vertices at the same places have outward
// normals. The facing value, +1 or -1, sets the normal and through it the winding. Texture
// coordinates cut a circle of radius 0.5 out of the middle of the texture.
void Cap(Builder& b, float y, float radius, float facing) {
  const glm::vec3 n(0, facing, 0);
  const auto center = b.Vertex({0, y, 0}, n, {0.5f, 0.5f});
  for (int s = 0; s <= kSegments; ++s) {
    const glm::vec3 dir = Around(float(s) / kSegments * glm::two_pi<float>());
    b.Vertex(dir * radius + glm::vec3(0, y, 0), n, {0.5f + dir.x * 0.5f, 0.5f + dir.z * 0.5f});
  }
  for (int s = 0; s < kSegments; ++s) b.Triangle(center, center + 1 + s, center + 2 + s);
}

std::shared_ptr<const Mesh> MakeSphere() {
  std::array<Row, kSphereRings + 1> rows{};
  for (int r = 0; r <= kSphereRings; ++r) {
    const float theta = float(r) / kSphereRings * glm::pi<float>();
    // The sine of a float pi is not exactly 0, so both poles are set by hand for Lathe's test. In
    // between, r = 4 gives theta = 45 degrees, with y and radius both about 0.354 and v = 0.75.
    const float radius = r == 0 || r == kSphereRings ? 0.0f : std::sin(theta) * 0.5f;
    rows[r] = {
        std::cos(theta) * 0.5f, radius, {std::sin(theta), std::cos(theta)}, 1.0f - float(r) / kSphereRings};
  }
  Builder b;
  Lathe(b, rows.data(), int(rows.size()));
  return b.Finish();
}

std::shared_ptr<const Mesh> MakeCapsule() {
  constexpr int h = kCapsuleRingsPerCap;
  std::array<Row, 2 * h + 2> rows{};
  for (int r = 0; r <= h; ++r) {
    const float theta = float(r) / h * glm::half_pi<float>();
    const float radius = r == 0 ? 0.0f : std::sin(theta) * 0.5f;
    const glm::vec2 n{std::sin(theta), std::cos(theta)};
    rows[r] = {0.5f + std::cos(theta) * 0.5f, radius, n, 0.0f};
    // The lower cap mirrors the upper one and is filled from the other end, keeping rows in
    // top-down order. At r = 8 the two equators land in rows 8 and 9, at y = 0.5 and -0.5, and the
    // band Lathe puts between them is the straight side.
    rows[2 * h + 1 - r] = {-0.5f - std::cos(theta) * 0.5f, radius, {n.x, -n.y}, 0.0f};
  }
  // The texture follows height rather than arc length: y = 0.5 gives v = 0.75.
  for (Row& row : rows) row.v = (row.y + 1.0f) * 0.5f;
  Builder b;
  Lathe(b, rows.data(), int(rows.size()));
  return b.Finish();
}

std::shared_ptr<const Mesh> MakeCylinder() {
  const std::array<Row, 2> rows{Row{1.0f, 0.5f, {1, 0}, 1.0f}, Row{-1.0f, 0.5f, {1, 0}, 0.0f}};
  Builder b;
  Lathe(b, rows.data(), 2);
  Cap(b, 1.0f, 0.5f, 1.0f);
  Cap(b, -1.0f, 0.5f, -1.0f);
  return b.Finish();
}

std::shared_ptr<const Mesh> MakeCone() {
  Builder b;
  // The side's normal leans up by the slope: radius 0.5 over height 1.
  const glm::vec2 slope = glm::normalize(glm::vec2(1.0f, 0.5f));
  // Segments share no vertices, so the tip is repeated 24 times, each with the normal of its
  // segment's middle. A single shared tip could hold only one normal and would shade wrongly all
  // round. The base corners use the normals at their own angles, so neighbouring segments still
  // meet smoothly.
  for (int s = 0; s < kSegments; ++s) {
    const float u0 = float(s) / kSegments, u1 = float(s + 1) / kSegments, um = (u0 + u1) * 0.5f;
    auto normal = [&](float u) {
      return glm::normalize(Around(u * glm::two_pi<float>()) * slope.x + glm::vec3(0, slope.y, 0));
    };
    const auto tip = b.Vertex({0, 0.5f, 0}, normal(um), {um, 1});
    const auto a =
        b.Vertex(Around(u0 * glm::two_pi<float>()) * 0.5f + glm::vec3(0, -0.5f, 0), normal(u0), {u0, 0});
    const auto c =
        b.Vertex(Around(u1 * glm::two_pi<float>()) * 0.5f + glm::vec3(0, -0.5f, 0), normal(u1), {u1, 0});
    b.Triangle(tip, a, c);
  }
  Cap(b, -0.5f, 0.5f, -1.0f);
  return b.Finish();
}

std::shared_ptr<const Mesh> MakePlane() {
  Builder b;
  const glm::vec3 up(0, 1, 0);
  for (int z = 0; z <= kPlaneCells; ++z) {
    for (int x = 0; x <= kPlaneCells; ++x) {
      const glm::vec2 uv{float(x) / kPlaneCells, float(z) / kPlaneCells};
      // Maps 0..1 to -5..5, so x = 0 lies at -5 and x = 10 at +5.
      b.Vertex({uv.x * 10.0f - 5.0f, 0.0f, uv.y * 10.0f - 5.0f}, up, uv);
    }
  }
  const std::uint32_t stride = kPlaneCells + 1;
  for (std::uint32_t z = 0; z < kPlaneCells; ++z) {
    for (std::uint32_t x = 0; x < kPlaneCells; ++x) {
      const std::uint32_t a = z * stride + x;
      // Listed this way the corners face down; Triangle swaps them to match the upward normals.
      b.Quad(a, a + 1, a + 1 + stride, a + stride);
    }
  }
  return b.Finish();
}

std::shared_ptr<const Mesh> MakeQuad() {
  Builder b;
  const glm::vec3 n(0, 0, -1);
  const auto i0 = b.Vertex({-0.5f, -0.5f, 0}, n, {0, 0});
  const auto i1 = b.Vertex({0.5f, -0.5f, 0}, n, {1, 0});
  const auto i2 = b.Vertex({0.5f, 0.5f, 0}, n, {1, 1});
  const auto i3 = b.Vertex({-0.5f, 0.5f, 0}, n, {0, 1});
  b.Quad(i0, i1, i2, i3);
  return b.Finish();
}

}  // namespace

const std::shared_ptr<const Mesh>& Primitives::Get(PrimitiveType type) {
  // Entries must stand in the order of PrimitiveType, because the enum value is the index.
  // Initialisation of a function-local static runs once even when several threads call at the same
  // time.
  static const std::array<std::shared_ptr<const Mesh>, 7> meshes{
      MakeBox(), MakeSphere(), MakeCylinder(), MakeCapsule(), MakeCone(), MakePlane(), MakeQuad()};
  const auto index = static_cast<std::size_t>(type);
  // A value outside the enum yields the box instead of reading past the table.
  return meshes[index < meshes.size() ? index : 0];
}

std::shared_ptr<const Mesh> Primitives::FromName(std::string_view name) {
  const auto type = EnumFromName<PrimitiveType>(name);
  return type ? Get(*type) : nullptr;
}

std::optional<PrimitiveType> Primitives::TypeOf(const Mesh* mesh) {
  if (!mesh) return std::nullopt;
  for (std::size_t i = 0; i < EnumCount<PrimitiveType>(); ++i) {
    const auto type = static_cast<PrimitiveType>(i);
    // Compares identity, not content, so a copy of a primitive is not recognised.
    if (Get(type).get() == mesh) return type;
  }
  return std::nullopt;
}

}  // namespace vowline::engine
