/*
 * Checks the mesh that a SplineMesh lays along a SplinePath against vertex counts, bounds, normals
 * and UVs worked out by hand. Road supplies a straight path ten units long, while Swept and
 * Repeated make the two kinds of channel: a cross-section drawn along the path, and a source mesh
 * copied along it. GetMesh builds when the mesh is dirty and otherwise returns what it has; a
 * frame step builds a dirty mesh too. Editing a path's points has no effect on the mesh until the
 * path's Rebuild marks it dirty. The tests after the straight ones cover curves, placement, reuse
 * of builds, warnings and templates.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/epsilon.hpp>

#include "platform/engine/template.h"
#include "platform/engine/world.h"
#include "platform/spline/spline.h"
#include "tests/support/test_world.h"

namespace vowline::spline {
namespace {

// Compares axis by axis, so each coordinate may be off by up to eps. A NaN in either vector fails
// the check.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, eps)))
      << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y << ", " << b.z << ")";
}

// A flat tile 2 wide and `length` long from z = 0, facing up, with UVs 0..1 both ways.
engine::Asset<engine::Mesh> Tile(float length, bool withNormals = true) {
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->positions = {{-1, 0, 0}, {1, 0, 0}, {-1, 0, length}, {1, 0, length}};
  mesh->uvs = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  // The index order makes both faces point up. For the first triangle, the edges (0, 0, length)
  // and (2, 0, 0) have the cross product (0, 2 * length, 0).
  mesh->indices = {0, 2, 1, 1, 2, 3};
  // Without this the normals stay empty, which is how a test asks the build to derive them from
  // the faces.
  if (withNormals) mesh->normals.assign(4, glm::vec3(0, 1, 0));
  return {"Tile", mesh};
}

// Takes the direction from the index order, so a triangle wound the other way gives the opposite
// normal. A triangle without area gives NaN, which ExpectNear reports as a failure.
glm::vec3 FaceNormal(const engine::Mesh& m, std::size_t triangle) {
  const glm::vec3 a = m.positions[m.indices[triangle * 3]];
  const glm::vec3 b = m.positions[m.indices[triangle * 3 + 1]];
  const glm::vec3 c = m.positions[m.indices[triangle * 3 + 2]];
  return glm::normalize(glm::cross(b - a, c - a));
}

class SplineMeshes : public testing::WorldTest {
 protected:
  // Ten units straight along +Z, with a mesh component on the same object.
  SplineMesh& Road(std::vector<SplineMeshChannel> channels) {
    engine::Object& o = World().CreateObject("Road");
    // Each call makes a new object, so `path` refers to the path of the latest Road only.
    path = &o.AddComponent<SplinePath>();
    path->points = {{{0, 0, 0}}, {{0, 0, 10}}};
    path->Rebuild();
    SplineMesh& mesh = o.AddComponent<SplineMesh>();
    mesh.channels = std::move(channels);
    // Marks the mesh by hand after the channels are assigned, so the next GetMesh or frame builds
    // from them.
    mesh.MarkDirty();
    return mesh;
  }
  // A channel whose single definition has a section and no source mesh.
  static SplineMeshChannel Swept(std::vector<SectionPoint> section, UVOverride uv = UVOverride::None) {
    SplineMeshChannel channel;
    channel.meshes.push_back({});
    channel.meshes[0].section = std::move(section);
    channel.uvOverride = uv;
    return channel;
  }
  // A channel whose single definition has a source mesh and no section. A count of 0 asks for as
  // many copies as fit, and spacing is the gap between neighbouring copies.
  static SplineMeshChannel Repeated(engine::Asset<engine::Mesh> source, int count, float spacing) {
    SplineMeshChannel channel;
    channel.meshes.push_back({});
    channel.meshes[0].mesh = std::move(source);
    channel.count = count;
    channel.spacing = spacing;
    return channel;
  }
  // Owned by the world through its object, not by the fixture.
  SplinePath* path = nullptr;
};

TEST_F(SplineMeshes, SweptRoadOnAStraightPath) {
  struct Case {
    const char* name;
    std::vector<SectionPoint> section;
    // The number of strips across the section: one for the bare road, seven once kerbs are added.
    std::size_t edges;
    glm::vec3 min, max;
  };
  const Case cases[] = {
      {"flat", MakeRoadSection(4.0f), 1, {-2, 0, 0}, {2, 0, 10}},
      {"kerbs", MakeRoadSection(4.0f, 0.5f, 0.2f), 7, {-2.5f, 0, 0}, {2.5f, 0.2f, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SplineMesh& road = Road({Swept(c.section)});
    const engine::Mesh& m = road.GetMesh();
    EXPECT_TRUE(m.Problem().empty()) << m.Problem();
    // 10 units at 0.5 between rings: 21 rings, each edge a strip with its own two vertices a ring.
    EXPECT_EQ(m.VertexCount(), c.edges * 21 * 2);
    // The 21 rings leave 20 gaps, and every strip has two triangles in each: 40 for the flat road,
    // 280 with kerbs.
    EXPECT_EQ(m.TriangleCount(), c.edges * 20 * 2);
    ExpectNear(m.bounds.Min(), c.min);
    ExpectNear(m.bounds.Max(), c.max);
    ASSERT_EQ(m.subMeshes.size(), 1u);
    // A single channel gives a single submesh, which has to cover the whole index list.
    EXPECT_EQ(m.subMeshes[0], (engine::SubMesh{0, static_cast<std::uint32_t>(m.indices.size())}));
    EXPECT_TRUE(m.colors.empty()) << "no source had colours";
    for (std::size_t t = 0; t < m.TriangleCount(); ++t) {
      ExpectNear(FaceNormal(m, t), m.normals[m.indices[t * 3]], 1e-3f);  // normals agree with winding
    }
    if (c.edges == 1) {
      for (const glm::vec3& n : m.normals) ExpectNear(n, {0, 1, 0});  // a road seen from above
    }
    // u runs 0 to 1 across the full width, kerbs included.
    const SectionPoint& roadLeft = c.section[c.section.size() / 2 - 1];
    // The chosen point is the last one left of the middle. On the flat road that is the edge
    // itself, at u 0; with kerbs the full width is 4 + 2 * 0.5 = 5, so the road starts at 0.5 / 5
    // = 0.1.
    EXPECT_NEAR(roadLeft.u, c.edges == 1 ? 0.0f : 0.5f / 5.0f, 1e-6f);
    EXPECT_EQ(c.section.front().u, 0.0f);
    EXPECT_EQ(c.section.back().u, 1.0f);
  }
  // Kerbs face outwards on both sides.
  const std::vector<SectionPoint> kerbs = MakeRoadSection(4.0f, 0.5f, 0.2f);
  engine::Mesh straight;
  ExtrudeSection(kerbs, 1.0f, 1, straight);
  // The first vertex belongs to the leftmost strip and the last to the rightmost, so their normals
  // point to -X and +X.
  EXPECT_EQ(straight.normals.front(), glm::vec3(-1, 0, 0));
  EXPECT_EQ(straight.normals.back(), glm::vec3(1, 0, 0));
}

TEST_F(SplineMeshes, UVOverridesWriteTheDistanceAlong) {
  struct Case {
    UVOverride mode;
    glm::vec2 atEnd;  // the right-hand vertex of the last ring
  };
  // A swept section's own v is the distance along; its u comes from the section.
  for (const Case c : {Case{UVOverride::None, {1, 10}}, Case{UVOverride::StretchU, {1, 10}},
                       Case{UVOverride::StretchV, {1, 1}}, Case{UVOverride::TileU, {10, 10}},
                       Case{UVOverride::TileV, {1, 10}}}) {
    SCOPED_TRACE(std::string(engine::EnumName(c.mode)));
    SplineMeshChannel channel = Swept(MakeRoadSection(4.0f), c.mode);
    channel.uvScale = {1.0f, 0.5f};
    channel.uvOffset = {0.0f, 0.25f};
    // The component belongs to the world, so the reference stays valid after this statement.
    const engine::Mesh& m = Road({channel}).GetMesh();
    // Scale is applied before offset. With no override the v of 10 becomes 10 * 0.5 + 0.25 = 5.25;
    // with StretchV the v of 1 becomes 0.75.
    const glm::vec2 expected = c.atEnd * channel.uvScale + channel.uvOffset;
    EXPECT_NEAR(m.uvs.back().x, expected.x, 1e-5f);
    EXPECT_NEAR(m.uvs.back().y, expected.y, 1e-5f);
    EXPECT_NEAR(m.uvs.front().y, 0.25f, 1e-5f) << "the stretch starts at 0 before the offset";
  }
}

TEST_F(SplineMeshes, RepeatedMeshesFillThePath) {
  struct Case {
    const char* name;
    int count;
    float spacing;
    int copies;
  };
  // Tiles 2 long on a 10 long path.
  const Case cases[] = {
      {"as many as fit", 0, 0.0f, 5},
      {"three stretched", 3, 0.0f, 3},
      {"as many as fit with gaps", 0, 1.0f, 4},  // (10 + 1) / (2 + 1) rounds to 4
      {"one", 1, 5.0f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const engine::Mesh& m = Road({Repeated(Tile(2.0f), c.count, c.spacing)}).GetMesh();
    // Each copy brings its own four vertices, so neighbouring tiles share none. The vertex indices
    // used below rely on that.
    ASSERT_EQ(m.VertexCount(), static_cast<std::size_t>(c.copies) * 4);
    EXPECT_EQ(m.TriangleCount(), static_cast<std::size_t>(c.copies) * 2);
    ExpectNear(m.bounds.Min(), {-1, 0, 0});
    ExpectNear(m.bounds.Max(), {1, 0, 10});
    // Takes the gaps off the path and splits the rest evenly. Four copies with gaps of 1 get (10 -
    // 3) / 4 = 1.75 each; a single copy has no gap, so its spacing of 5 is ignored and it
    // stretches to 10.
    const float slot = (10.0f - c.spacing * static_cast<float>(c.copies - 1)) / static_cast<float>(c.copies);
    EXPECT_NEAR(m.positions[2].z, slot, 1e-4f) << "copies stretch to fill the path";
    // Vertex 4 opens the second copy, at 1.75 + 1 = 2.75 in the case with gaps. With one copy
    // there is no such vertex.
    if (c.copies > 1) {
      EXPECT_NEAR(m.positions[4].z, slot + c.spacing, 1e-4f);
    }
    for (std::size_t t = 0; t < m.TriangleCount(); ++t) ExpectNear(FaceNormal(m, t), {0, 1, 0});
  }

  // Mirrored copies keep facing up; a source without normals gets them from its faces.
  SplineMeshChannel mirrored = Repeated(Tile(2.0f, false), 0, 0.0f);
  // Mirroring one axis reverses the winding of a triangle, so the laid triangles need their index
  // order swapped for the faces to keep pointing up.
  mirrored.meshes[0].scale = {-1, 1, 1};
  const engine::Mesh& m = Road({mirrored}).GetMesh();
  for (std::size_t t = 0; t < m.TriangleCount(); ++t) ExpectNear(FaceNormal(m, t), {0, 1, 0});
  for (const glm::vec3& n : m.normals) ExpectNear(n, {0, 1, 0});
}

TEST_F(SplineMeshes, BendsAlongACurveAndSitsInItsObjectsSpace) {
  // A quarter circle of radius 10 in the XZ plane; the road is 2 wide, so it spans radii 9 to 11.
  engine::Object& o = World().CreateObject("Bend");
  o.GetTransform().SetPosition({100, 0, 0});
  SplinePath& bend = o.AddComponent<SplinePath>();
  // Nine points, 11.25 degrees apart, starting at (10, 0, 0) along +Z and turning towards -X. That
  // is a bend to the left, with its centre on the left of the road.
  for (int i = 0; i <= 8; ++i) {
    const float a = glm::radians(90.0f * static_cast<float>(i) / 8.0f);
    bend.points.push_back({{10 * std::cos(a), 0, 10 * std::sin(a)}});
  }
  bend.Rebuild();
  // The mesh lives on a child placed 5 up; its vertices come out in the child's own space.
  engine::Object& child = World().CreateObject("Surface", &o);
  child.GetTransform().SetLocalPosition({0, 5, 0});
  SplineMesh& surface = child.AddComponent<SplineMesh>();
  surface.channels = {Swept(MakeRoadSection(2.0f))};
  EXPECT_EQ(surface.Path(), &bend) << "found on the parent";
  const engine::Mesh& m = surface.GetMesh();
  ASSERT_GT(m.VertexCount(), 0u);
  for (std::size_t v = 0; v < m.VertexCount(); ++v) {
    const glm::vec3 p = m.positions[v];
    // The path lies at height 0 in the parent's space and the child sits 5 above it, so the road
    // is at -5 seen from the child.
    EXPECT_NEAR(p.y, -5.0f, 1e-4f);
    const float r = glm::length(glm::vec2(p.x, p.z));
    // A flat section has one strip with two vertices a ring, so even vertices are the left edge
    // and odd ones the right. The tolerance allows for the spline only approximating a circle.
    EXPECT_NEAR(r, v % 2 == 0 ? 9.0f : 11.0f, 0.02f) << "the left edge is inside the left-hand bend";
  }
  // Moving the whole piece changes nothing in the mesh.
  const std::vector<glm::vec3> before = m.positions;
  o.GetTransform().SetPosition({-3, 2, 40});
  o.GetTransform().SetEulerAngles({0, 70, 0});
  // Marks the surface dirty, so the next GetMesh cannot simply hand back the mesh it holds. The
  // positions to compare with were copied before, since the component may overwrite its own.
  bend.Rebuild();
  const engine::Mesh& after = surface.GetMesh();
  ASSERT_EQ(after.positions.size(), before.size());
  for (std::size_t v = 0; v < before.size(); ++v) ExpectNear(after.positions[v], before[v], 1e-3f);
}

// Pieces of one shape share their build; anything a build reads that differs gives its own.
TEST_F(SplineMeshes, PiecesOfOneShapeShareABuildAndOthersGetTheirOwn) {
  // A separate copy of the tile that stays writable through this pointer. The asset below shares
  // it, so an edit made here later reaches every piece that uses the asset.
  auto tile = std::make_shared<engine::Mesh>(*Tile(2.0f));
  const engine::Asset<engine::Mesh> source{"Tile", tile};
  // Makes the same curved path and tiles each time. Only the placement of the piece and of the
  // surface below it vary. The return type is spelt out so that the caller gets the component
  // itself and not a copy.
  const auto piece = [&](glm::vec3 at, float yaw, glm::vec3 surfaceAt) -> SplineMesh& {
    engine::Object& o = World().CreateObject("Piece");
    o.GetTransform().SetPosition(at);
    o.GetTransform().SetEulerAngles({0, yaw, 0});
    SplinePath& p = o.AddComponent<SplinePath>();
    p.points = {{{0, 0, 0}}, {{3, 0, 5}}, {{0, 0, 10}}};
    p.Rebuild();
    engine::Object& child = World().CreateObject("Surface", &o);
    child.GetTransform().SetLocalPosition(surfaceAt);
    SplineMesh& m = child.AddComponent<SplineMesh>();
    m.channels = {Repeated(source, 0, 0.0f)};
    return m;
  };
  // Copies the positions, so builds made later cannot change what they are compared with.
  const std::vector<glm::vec3> first = piece({0, 0, 0}, 0, {0, 0, 0}).GetMesh().positions;
  ASSERT_FALSE(first.empty());
  // The size check comes first, because the loop indexes both lists. On a mismatch it leaves only
  // this lambda, and the test goes on.
  const auto expectSame = [&](const std::vector<glm::vec3>& positions) {
    ASSERT_EQ(positions.size(), first.size());
    for (std::size_t v = 0; v < first.size(); ++v) ExpectNear(positions[v], first[v], 1e-3f);
  };
  // Only the place and yaw of the whole piece differ, so in the surface's own space the shape is
  // the same, apart from rounding.
  expectSame(piece({40, 3, -7}, 135, {0, 0, 0}).GetMesh().positions);

  // Sitting 1 higher below its path, the surface comes out 1 lower in its own space.
  const std::vector<glm::vec3> raised = piece({0, 0, 0}, 0, {0, 1, 0}).GetMesh().positions;
  ASSERT_EQ(raised.size(), first.size());
  for (std::size_t v = 0; v < first.size(); ++v) ExpectNear(raised[v], first[v] - glm::vec3(0, 1, 0));

  // A source edited in place is laid as it is now.
  for (glm::vec3& p : tile->positions) p.x *= 2.0f;
  // The asset and its pointer are the same as before; only the vertex data differ. Reuse that went
  // by the asset alone would hand back the narrow tiles.
  const std::vector<glm::vec3> wide = piece({0, 0, 0}, 0, {0, 0, 0}).GetMesh().positions;
  ASSERT_EQ(wide.size(), first.size());
  // Vertex 1 is the right-hand near corner, whose distance from the path doubles from 1 to 2. The
  // path sets off at a slant, so x moves by a little less than 1.
  EXPECT_GT(std::abs(wide[1].x - first[1].x), 0.5f);

  // A build that warned is not reused, so its warning comes with every build.
  for (int i = 0; i < 2; ++i) {
    SplineMesh& broken = piece({0, 0, 0}, 0, {0, 0, 0});
    // Both pieces are alike in every input, which would let the second reuse the first build if
    // warnings did not prevent it.
    broken.channels[0].meshes[0].mesh = {};
    broken.GetMesh();
  }
  EXPECT_EQ(log.Count(engine::LogSeverity::Warning), 2u);
}

TEST_F(SplineMeshes, RebuildsWhenThePathRebuilds) {
  SplineMesh& road = Road({Swept(MakeRoadSection(4.0f))});
  int built = 0;
  road.OnMeshBuilt.Subscribe([&](SplineMesh&) { ++built; });
  // No GetMesh call has been made yet, so the frame alone causes this build.
  Step(1);
  EXPECT_EQ(built, 1) << "a dirty mesh builds before the frame renders";
  // GetMesh on a clean mesh builds nothing, which is why the count is still 1 below.
  const std::uint64_t revision = road.GetMesh().revision;
  Step(5);
  EXPECT_EQ(built, 1) << "nothing changed, nothing rebuilt";

  path->points.back().position = {0, 0, 20};
  EXPECT_FALSE(road.IsDirty()) << "point edits wait for the path's rebuild";
  path->Rebuild();
  EXPECT_TRUE(road.IsDirty());
  Step(1);
  EXPECT_EQ(built, 2);
  EXPECT_GT(road.GetMesh().revision, revision);
  ExpectNear(road.GetMesh().bounds.Max(), {2, 0, 20});
  // At 0.5 between rings, 20 units have 40 gaps and so 41 rings of two vertices.
  EXPECT_EQ(road.GetMesh().VertexCount(), 41u * 2u);

  // The road pieces' way to restyle a road: the first channel's first mesh and its UV mode.
  road.channels = {Repeated(Tile(2.0f), 0, 0.0f)};
  // Swaps the 2 long tile for a 4 long one before anything is built. The path is 20 long by now,
  // so 20 / 4 = 5 copies are laid, with four vertices each.
  ASSERT_TRUE(road.SetMesh(0, 0, Tile(4.0f)));
  ASSERT_TRUE(road.SetUVOverride(0, UVOverride::TileV));
  EXPECT_EQ(road.GetMesh().VertexCount(), 5u * 4u);
  // TileV writes the distance along the path into v, so the far end reads 20.
  EXPECT_NEAR(road.GetMesh().uvs.back().y, 20.0f, 1e-4f);
  EXPECT_EQ(built, 3) << "two edits, one build";
  EXPECT_TRUE(log.Lines().empty());

  // The road has one channel with one mesh. Channel 1, mesh 3 and channel 2 do not exist, so each
  // call returns false and warns once.
  EXPECT_FALSE(road.SetMesh(1, 0, Tile(1.0f)));
  EXPECT_FALSE(road.SetMesh(0, 3, Tile(1.0f)));
  EXPECT_FALSE(road.SetUVOverride(2, UVOverride::TileU));
  EXPECT_EQ(log.Count(engine::LogSeverity::Warning), 3u);
  // A refused edit must not mark the mesh, or it would cause a build for nothing.
  EXPECT_FALSE(road.IsDirty());

  // A destroyed mesh no longer listens.
  World().DestroyImmediate(road);
  // A handler left behind would be called on the destroyed component at the next path rebuild.
  EXPECT_EQ(path->OnRebuilt.SubscriberCount(), 0u);
}

TEST_F(SplineMeshes, ChannelsBecomeSubMeshesOverTheirStretch) {
  SplineMeshChannel first = Swept(MakeRoadSection(4.0f));
  SplineMeshChannel second = Repeated(Tile(1.0f), 0, 0.0f);
  // The two fractions are taken as the range 0.5 to 0.75, which on this path runs from z 5 to z
  // 7.5.
  second.clipFrom = 0.75;
  second.clipTo = 0.5;  // either way round
  // Moves the tiles 3 to the right and 0.5 up, across the path and not along it.
  second.meshes[0].offset = {3.0f, 0.5f};
  const engine::Mesh& m = Road({first, second}).GetMesh();
  ASSERT_EQ(m.SubMeshCount(), 2u);
  EXPECT_EQ(m.subMeshes[0].indexStart, 0u);
  // Each of the 20 gaps has two triangles, so six indices.
  EXPECT_EQ(m.subMeshes[0].indexCount, 20u * 6u);
  EXPECT_EQ(m.subMeshes[1].indexStart, m.subMeshes[0].indexCount);
  // 2.5 tiles round to 3, each squeezed to about 0.83 long.
  EXPECT_EQ(m.subMeshes[1].indexCount, 3u * 6u) << "2.5 units of 1 long tiles: 3 copies";
  // The second channel's vertices come after the first's and stay in their stretch, offset.
  for (std::size_t v = 21 * 2; v < m.VertexCount(); ++v) {
    EXPECT_GE(m.positions[v].z, 5.0f - 1e-4f);
    EXPECT_LE(m.positions[v].z, 7.5f + 1e-4f);
    EXPECT_NEAR(m.positions[v].y, 0.5f, 1e-5f);
  }
  // The bounds cover both channels: the road gives the left edge at -2 and the far end at 10, the
  // shifted tiles give the right edge at 1 + 3 = 4 and the height of 0.5.
  ExpectNear(m.bounds.Min(), {-2, 0, 0});
  ExpectNear(m.bounds.Max(), {4, 0.5f, 10});
}

TEST_F(SplineMeshes, BrokenInputsLogAndLayNothing) {
  struct Case {
    const char* name;
    SplineMeshChannel channel;
    const char* says;
  };
  auto bad = std::make_shared<engine::Mesh>(*Tile(2.0f).value);
  // The tile has only vertices 0 to 3, so index 9 points past them. It also leaves seven indices,
  // which do not divide into triangles.
  bad->indices.push_back(9);
  SplineMeshChannel empty;
  // A definition with everything left at its default, so neither a source mesh nor a section.
  empty.meshes.push_back({});
  const Case cases[] = {
      {"bad source", Repeated({"Broken", bad}, 0, 0.0f), "Broken"},
      {"empty definition", empty, "neither a mesh nor a section"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    const engine::Mesh& m = Road({c.channel}).GetMesh();
    EXPECT_EQ(m.VertexCount(), 0u);
    EXPECT_EQ(log.Count(engine::LogSeverity::Warning), 1u);
    EXPECT_TRUE(log.Contains(c.says));
  }
  log.Clear();
  SplineMesh& orphan = World().CreateObject("Orphan").AddComponent<SplineMesh>();
  orphan.channels = {Swept(MakeRoadSection(4.0f))};
  // Neither the object nor a parent has a path, so the build gives an empty mesh and a warning
  // that names the object.
  EXPECT_EQ(orphan.GetMesh().VertexCount(), 0u);
  EXPECT_TRUE(log.Contains(engine::LogSeverity::Warning, "Orphan: no SplinePath"));
}

TEST_F(SplineMeshes, TemplatesNameBothComponentsAndFillTheirFields) {
  // The types are registered first, so that the names "SplinePath" and "SplineMesh" in the
  // template can be resolved.
  RegisterSplineTypes();
  const auto piece = engine::Template::Parse(R"({
    "name": "Piece",
    "components": [{ "type": "SplinePath", "fields": {
      "points": [{ "position": [0, 0, 0] }, { "position": [0, 0, 6], "size": 2 }], "samplesPerSegment": 8 }}],
    "children": [{ "name": "Road", "components": [{ "type": "SplineMesh", "fields": {
      "spline": "#..",
      "channels": [{ "meshes": [{ "section": [{ "position": [-1, 0], "u": 0 }, { "position": [1, 0], "u": 1 }],
                                   "sectionStep": 1 }],
                      "uvOverride": "StretchV" }] }}] }]
  })",
                                             "Piece");
  ASSERT_TRUE(piece);
  engine::Object* o = World().Instantiate(*piece);
  ASSERT_TRUE(o);
  EXPECT_TRUE(log.Lines().empty()) << (log.Lines().empty() ? "" : log.Lines()[0].message);
  SplinePath* p = o->GetComponent<SplinePath>();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->points[1].size, 2.0f);
  EXPECT_EQ(p->samplesPerSegment, 8);
  SplineMesh* mesh = o->Find("Road")->GetComponent<SplineMesh>();
  ASSERT_TRUE(mesh);
  // The reference "#.." leads from the child to its parent, where the path sits.
  EXPECT_EQ(mesh->Path(), p);
  const engine::Mesh& m = mesh->GetMesh();
  // A sectionStep of 1 on a path 6 long gives six gaps and seven rings of two vertices.
  EXPECT_EQ(m.VertexCount(), 7u * 2u);
  // StretchV runs v from 0 to 1 over the path whatever its length; without it the end would read
  // 6.
  EXPECT_NEAR(m.uvs.back().y, 1.0f, 1e-5f);
  ExpectNear(m.positions.back(), {2, 0, 6});  // the size at the end doubles the width
}

}  // namespace
}  // namespace vowline::spline
