// The quick mesh reader against the general one: whatever it reads, it reads to the same bits;
// whatever it is unsure of, it leaves to the general reader.

#include "platform/engine/render/mesh_text.h"

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/render/mesh_renderer.h"
#include "platform/engine/resources.h"
#include "tests/support/test_world.h"

namespace vowline::engine {
namespace {

std::optional<Mesh> ReadGenerally(std::string_view text) {
  auto json = ParseJson(text, "mesh.json");
  if (!json) return std::nullopt;
  Mesh mesh;
  FieldContext ctx;
  std::string problem;
  if (!FieldCodec<Mesh>::Read(*json, mesh, ctx, problem)) return std::nullopt;
  return mesh;
}

// Bit for bit: a zero's sign or a float rounded the other way would change what is drawn.
template <typename T>
bool SameBits(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

void ExpectSameMesh(const Mesh& plain, const Mesh& general, const std::string& label) {
  EXPECT_TRUE(SameBits(plain.positions, general.positions)) << label;
  EXPECT_TRUE(SameBits(plain.normals, general.normals)) << label;
  EXPECT_TRUE(SameBits(plain.uvs, general.uvs)) << label;
  EXPECT_TRUE(SameBits(plain.colors, general.colors)) << label;
  EXPECT_EQ(plain.indices, general.indices) << label;
  EXPECT_EQ(plain.subMeshes, general.subMeshes) << label;
}

TEST(MeshTextTest, ReadsThePlainFormAsTheGeneralReaderDoes) {
  const char* cases[] = {
      R"({})",
      R"({"positions": [], "indices": []})",
      R"( { "positions" : [ [0.333, 2.3, 0.138] , [-1,0,1e2], [1.5E-3, -0, -0.0] ] ,
            "indices":[0,1,2], "subMeshes": [{"indexCount": 3, "indexStart": 0}] } )",
      "{\"positions\":[[0.1,0.2,0.3]],\n\t\"normals\":[[0,1,0]],\r\n\"uvs\":[[0.25,1]],"
      "\"colors\":[\"#FF8000\",\"#10203040\"],\"indices\":[0,0,0]}",
      // Near the ends of float: rounded to a double first, as the parser does, then to float.
      R"({"positions": [[3.4028234e38, 1.17549435e-38, 0.1000000000000000055511151231257827],
                        [123456789012345, 7.038531e-26, 2.98023223876953125e-8]]})",
  };
  for (const char* text : cases) {
    const auto plain = ReadPlainMeshText(text);
    const auto general = ReadGenerally(text);
    ASSERT_TRUE(plain.has_value()) << text;
    ASSERT_TRUE(general.has_value()) << text;
    ExpectSameMesh(*plain, *general, text);
  }
}

TEST(MeshTextTest, LeavesWhatItIsUnsureOfToTheGeneralReader) {
  const char* cases[] = {
      R"({"positions": [[0,0,0]], "name": "extra"})",  // a member it does not know
      R"({"indices": [0], "indices": [1]})",           // a member twice
      R"({"po\u0073itions": [[0,0,0]]})",              // an escape
      R"({"colors": ["\u0023FF0000"]})",
      R"({"positions": [[01,0,0]]})",  // forms JSON refuses
      R"({"positions": [[+1,0,0]]})",
      R"({"positions": [[.5,0,0]]})",
      R"({"positions": [[1.,0,0]]})",
      R"({"positions": [[1e,0,0]]})",
      R"({"positions": [[inf,0,0]]})",
      R"({"positions": [[1e39,0,0]]})",               // past float
      R"({"positions": [[12345678901234567,0,0]]})",  // an integer too long to round once
      R"({"positions": [[0,0]]})",                    // the wrong count
      R"({"positions": [[0,0,0,0]]})",
      R"({"indices": [-1]})",  // not an index
      R"({"indices": [1.5]})",
      R"({"indices": [4294967296]})",
      R"({"subMeshes": [{"indexStart": 0, "extra": 1}]})",
      R"({"colors": ["orange"]})",
      R"({"indices": [0,]})",  // not JSON at all
      R"({"indices": [0]} x)",
      R"({"indices": [0])",
      R"([])",
      "",
  };
  for (const char* text : cases) EXPECT_FALSE(ReadPlainMeshText(text).has_value()) << text;
}

// Every mesh the game ships is in the plain form and reads to the same mesh either way.
TEST(MeshTextTest, EveryShippedMeshReadsThePlainWay) {
  const std::filesystem::path root = Resources::DefaultContentRoot();
  ASSERT_TRUE(std::filesystem::is_directory(root)) << root;
  int meshes = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    auto json = ParseJson(text, entry.path().string());
    if (!json || !json->is_object() || !json->contains("positions")) continue;
    ++meshes;
    const auto plain = ReadPlainMeshText(text);
    const auto general = ReadGenerally(text);
    ASSERT_TRUE(general.has_value()) << entry.path();
    ASSERT_TRUE(plain.has_value()) << entry.path();
    ExpectSameMesh(*plain, *general, entry.path().string());
  }
  EXPECT_GT(meshes, 0);
}

class MeshAssetTest : public testing::WorldTest {
 protected:
  MeshAssetTest() { Resources::SetContentRoot(data.Path()); }
  ~MeshAssetTest() override { Resources::SetContentRoot(Resources::DefaultContentRoot()); }
  void Write(const std::string& name, const std::string& text) {
    std::filesystem::create_directories((data.Path() / name).parent_path());
    std::ofstream(data.Path() / name) << text;
  }
};

TEST_F(MeshAssetTest, AMeshOutsideThePlainFormStillLoadsAndNoCopyStaysCached) {
  Write("Meshes/Escaped.json", R"({"positions": [[0,0,0],[1,0,0],[0,1,0]], "indices": [0,1,2],
                                    "colors": ["\u0023FF0000", "#00FF00", "#0000FF"]})");
  Write("Meshes/Plain.json", R"({"positions": [[0,0,0],[1,0,0],[0,1,0]], "indices": [0,1,2]})");
  const auto escaped = LoadMeshAsset("Meshes/Escaped");
  const auto plain = LoadMeshAsset("Meshes/Plain");
  ASSERT_NE(escaped, nullptr);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(escaped->colors.front(), (Color{1, 0, 0, 1}));
  EXPECT_EQ(escaped->positions, plain->positions);
  EXPECT_EQ(plain->normals.size(), 3u);  // filled in once loaded
  EXPECT_EQ(LoadMeshAsset("Meshes/Plain"), plain);
  // The live meshes are the only copies: nothing of either file waits in the asset cache.
  EXPECT_EQ(Resources::LoadedAssetCount(), 0u);
}

}  // namespace
}  // namespace vowline::engine
