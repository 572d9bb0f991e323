/*
 * Follows materials from plain objects to JSON assets and on to templates that place them on
 * renderers. A material keeps named properties, and the main colour and texture that the renderer
 * reads must stay in step with them. The asset tests write files into a temporary content root,
 * load them by path without the extension, and count logged errors to see that a bad entry does
 * not spoil the rest. A material named by path is shared, while one written inline belongs to the
 * copy it was made for.
 */
#include <fstream>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/reflection.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/mesh_renderer.h"
#include "platform/engine/render/primitives.h"
#include "platform/engine/render/render_types.h"
#include "platform/engine/render/texture.h"
#include "platform/engine/resources.h"
#include "platform/engine/template.h"
#include "tests/support/test_world.h"

namespace vowline::engine {
namespace {

TEST(Material, NamedPropertiesReadBackAndUnsetOnesReadAsDefaults) {
  Material m;
  EXPECT_EQ(m.Shader(), ShaderKind::Lit);
  // An unset colour reads as white, so HasProperty is what tells it from a colour that was set to
  // white.
  EXPECT_FALSE(m.HasProperty("_Color"));
  EXPECT_EQ(m.GetColor("_Color"), Color::White());
  EXPECT_EQ(m.GetFloat("_Progress"), 0.0f);
  EXPECT_EQ(m.GetVector("_SpriteRect"), glm::vec4(0.0f));
  EXPECT_EQ(m.GetTexture("_MainTex"), nullptr);

  m.SetColor("_Color", {0.2f, 0.4f, 0.6f, 0.8f});
  m.SetFloat("_Progress", 0.25f);
  m.SetVector("_SpriteRect", {0, 0, 0.5f, 1});
  const auto dot = Texture::Solid(2, 2, 0xff00ff00u);
  m.SetTexture("_MainTex", dot);
  EXPECT_EQ(m.GetColor("_Color"), (Color{0.2f, 0.4f, 0.6f, 0.8f}));
  EXPECT_EQ(m.GetFloat("_Progress"), 0.25f);
  EXPECT_EQ(m.GetVector("_SpriteRect"), glm::vec4(0, 0, 0.5f, 1));
  EXPECT_EQ(m.GetTexture("_MainTex"), dot);
  EXPECT_EQ(m.PropertyCount(), 4u);
  // What the renderer reads follows the named properties.
  EXPECT_EQ(m.MainColor(), glm::vec4(0.2f, 0.4f, 0.6f, 0.8f));
  EXPECT_EQ(m.MainTexture(), dot);

  m.SetFloat("_Progress", 0.75f);  // setting again replaces, not adds
  EXPECT_EQ(m.PropertyCount(), 4u);
  EXPECT_EQ(m.GetFloat("_Progress"), 0.75f);
  // Storing a float under this name drops the texture, and the renderer's main texture has to go
  // with it instead of lingering.
  m.SetFloat("_MainTex", 1.0f);  // a name holds one kind at a time
  EXPECT_EQ(m.GetTexture("_MainTex"), nullptr);
  EXPECT_EQ(m.MainTexture(), nullptr);
}

TEST(Material, ACopyIsIndependent) {
  Material a(ShaderKind::Unlit, "A");
  a.SetColor("_Color", {1, 0, 0, 1});
  // A copy takes the properties and the shader by value. Its main colour must then follow its own
  // later change, not the value it was copied with.
  Material b = a;
  b.SetColor("_Color", {0, 1, 0, 1});
  EXPECT_EQ(a.GetColor("_Color"), (Color{1, 0, 0, 1}));
  EXPECT_EQ(b.MainColor(), glm::vec4(0, 1, 0, 1));
  EXPECT_EQ(b.Shader(), ShaderKind::Unlit);
}

class MaterialAssetTest : public testing::WorldTest {
 protected:
  MaterialAssetTest() {
    // The content root is shared by the whole process, so the destructor puts the default back for
    // later tests.
    Resources::SetContentRoot(data.Path());
    // Templates can name MeshRenderer once the render types are registered.
    RegisterRenderTypes();
  }
  ~MaterialAssetTest() override { Resources::SetContentRoot(Resources::DefaultContentRoot()); }
  void Write(const std::string& name, const std::string& text) {
    std::filesystem::create_directories((data.Path() / name).parent_path());
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // test loads it.
    std::ofstream(data.Path() / name) << text;
  }
};

TEST_F(MaterialAssetTest, LoadsFromJsonAndIsSharedWhileHeld) {
  Write("Materials/Road.json", R"({"shader": "Unlit",
    "colors": {"_Color": "#FF8000"}, "floats": {"_Glossiness": 0.5},
    "vectors": {"_MainTex_ST": [1, 8, 0, 0.5]}, "textures": {"_MainTex": "White"}})");
  auto road = Material::Load("Materials/Road");
  ASSERT_NE(road, nullptr);
  EXPECT_EQ(road->Name(), "Materials/Road");
  EXPECT_EQ(road->Shader(), ShaderKind::Unlit);
  // FF is 255 and reads as 1, 80 is 128 and reads as 128/255; with no fourth pair of digits alpha
  // is 1.
  EXPECT_EQ(road->GetColor("_Color"), (Color{1.0f, 128.0f / 255.0f, 0.0f, 1.0f}));
  EXPECT_EQ(road->GetFloat("_Glossiness"), 0.5f);
  // The first two numbers are the scale and the last two the offset.
  EXPECT_EQ(road->MainTextureScaleOffset(), glm::vec4(1, 8, 0, 0.5f));
  EXPECT_EQ(road->GetTexture("_MainTex"), Texture::White());
  // Changing the shared material is seen by every holder.
  road->SetColor("_Color", Color::Black());
  // While road holds the material, loading the path again returns that same object, the change
  // included.
  EXPECT_EQ(Material::Load("Materials/Road"), road);
  EXPECT_EQ(log.Count(LogSeverity::Error), 0u);
}

TEST_F(MaterialAssetTest, BadPropertiesAreLoggedAndTheRestLoads) {
  Write("Materials/Odd.json", R"({"shader": "Glossy", "colors": {"_Color": "red", "_Tint": [0, 1, 0]},
    "floats": {"_Bad": "x"}, "textures": {"_MainTex": "@Textures/Missing"}, "extra": 1})");
  auto odd = Material::Load("Materials/Odd");
  ASSERT_NE(odd, nullptr);
  // An unknown shader name falls back to Lit instead of failing the load.
  EXPECT_EQ(odd->Shader(), ShaderKind::Lit);
  EXPECT_EQ(odd->GetColor("_Tint"), (Color{0, 1, 0, 1}));
  EXPECT_FALSE(odd->HasProperty("_Color"));
  EXPECT_FALSE(odd->HasProperty("_Bad"));
  // One error for each bad entry: the shader, the colour "red", the float "_Bad", the missing
  // texture and the unknown member "extra".
  EXPECT_EQ(log.Count(LogSeverity::Error), 5u);
  EXPECT_TRUE(log.Contains("Glossy"));
  EXPECT_TRUE(log.Contains("Textures/Missing"));
  EXPECT_TRUE(log.Contains("extra"));
  EXPECT_EQ(Material::Load("Materials/None"), nullptr);
}

TEST_F(MaterialAssetTest, TemplatesNameMeshesAndMaterials) {
  Write("Materials/Road.json", R"({"colors": {"_Color": [0, 0, 1]}})");
  Write("Meshes/Tri.json", R"({"positions": [[0, 0, 0], [0, 1, 0], [1, 0, 0]], "indices": [0, 1, 2]})");
  // Three ways of naming an asset appear here: a bare name for a built-in, "@" and a path for a
  // file, and an object for a material written in place.
  const auto t = Template::Parse(R"({"name": "Props", "children": [
    {"name": "Ball", "components": [{"type": "MeshRenderer", "fields": {
       "mesh": "Sphere", "materials": ["@Materials/Road", {"shader": "Transparent"}], "castShadows": false}}]},
    {"name": "Tri", "components": [{"type": "MeshRenderer", "fields": {"mesh": "@Meshes/Tri"}}]},
    {"name": "Bad", "components": [{"type": "MeshRenderer", "fields": {"mesh": "Torus"}}]}]})",
                                 "Props");
  ASSERT_NE(t, nullptr);
  Object* root = World().Instantiate(*t);
  ASSERT_NE(root, nullptr);
  const auto* ball = root->Find("Ball")->GetComponent<MeshRenderer>();
  EXPECT_EQ(ball->mesh, Primitives::Sphere());
  ASSERT_EQ(ball->materials.size(), 2u);
  // Loading the path again gives the very material on the ball, so the template did not make a
  // private one.
  EXPECT_EQ(ball->materials[0], Material::Load("Materials/Road"));
  EXPECT_EQ(ball->materials[1]->Shader(), ShaderKind::Transparent);
  EXPECT_FALSE(ball->castShadows);
  const auto* tri = root->Find("Tri")->GetComponent<MeshRenderer>();
  ASSERT_NE(tri->mesh, nullptr);
  EXPECT_EQ(tri->mesh->bounds.Max(), glm::vec3(1, 1, 0));  // worked out on load
  // The file lists no normals, so one per vertex is made on load.
  EXPECT_EQ(tri->mesh->normals.size(), 3u);
  // An unknown mesh name leaves the field null, but the object and its renderer are still created.
  EXPECT_EQ(root->Find("Bad")->GetComponent<MeshRenderer>()->mesh, nullptr);
  EXPECT_EQ(log.Count(LogSeverity::Error), 1u);
  EXPECT_TRUE(log.Contains("unknown primitive \"Torus\""));

  const ComponentType* type = ReflectionRegistry::FindComponent("MeshRenderer");
  ASSERT_NE(type, nullptr);
  // Writing a field gives back the form it was read from: the bare name for a built-in, "@" and
  // the path for a file.
  EXPECT_EQ(type->FindField("mesh")->write(*ball), Json("Sphere"));
  EXPECT_EQ(type->FindField("materials")->write(*ball)[0], Json("@Materials/Road"));
}

TEST_F(MaterialAssetTest, EveryCopyOfATemplateGetsItsOwnInlineMaterial) {
  // Good has a valid inline material and Odd one with a bad float, so sharing and error reporting
  // are both checked on the same copies.
  const auto t = Template::Parse(R"({"name": "Props", "children": [
    {"name": "Good", "components": [{"type": "MeshRenderer", "fields": {
       "materials": [{"shader": "Unlit", "colors": {"_Color": [1, 0, 0]}, "textures": {"_MainTex": "White"}}]}}]},
    {"name": "Odd", "components": [{"type": "MeshRenderer", "fields": {
       "materials": [{"shader": "Unlit", "floats": {"_Bad": "x"}}]}}]}]})",
                                 "Props");
  ASSERT_NE(t, nullptr);
  // Holding the pointers keeps all three materials alive, so the comparison of addresses below is
  // between live objects.
  std::vector<std::shared_ptr<Material>> good;
  for (int copy = 0; copy < 3; ++copy) {
    Object* root = World().Instantiate(*t);
    ASSERT_NE(root, nullptr);
    good.push_back(root->Find("Good")->GetComponent<MeshRenderer>()->materials.at(0));
    EXPECT_EQ(root->Find("Odd")->GetComponent<MeshRenderer>()->materials.at(0)->Shader(), ShaderKind::Unlit);
    // A problem in an inline material is the copy's as much as the first one's.
    EXPECT_EQ(log.Count(LogSeverity::Error), static_cast<std::size_t>(copy) + 1);
  }
  // Equal materials, none shared: changing one copy's leaves the others as written.
  good[1]->SetColor("_Color", Color::Black());
  for (const auto& material : {good[0], good[2]}) {
    EXPECT_EQ(material->Shader(), ShaderKind::Unlit);
    EXPECT_EQ(material->GetColor("_Color"), (Color{1, 0, 0, 1}));
    EXPECT_EQ(material->GetTexture("_MainTex"), Texture::White());
    // The change to good[1] must not raise the version of the other two.
    EXPECT_EQ(material->Version(), good[2]->Version());
  }
  EXPECT_NE(good[0], good[2]);
  EXPECT_TRUE(log.Contains("_Bad"));
}

}  // namespace
}  // namespace vowline::engine
