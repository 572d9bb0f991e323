/*
 * Builds small interfaces on a 1080 by 1920 screen, has UiRenderer turn them into vertices,
 * indices and draw commands, and checks the result. The usual cycle is to set up elements under a
 * canvas, call Step(), read ui.DrawList(), then change something and step again, because a change
 * reaches the list with the next built frame. A plain image is one quad of four vertices and six
 * indices, and the expected sizes and offsets follow from that. Other cases swap the render
 * backend, count heap allocations, run a material's interface shader, or read components filled
 * from a template instead of the list.
 */
#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/alloc_stats.h"
#include "platform/engine/engine_types.h"
#include "platform/engine/render/null_render_backend.h"
#include "platform/engine/render/render_scene.h"
#include "platform/engine/render/texture.h"
#include "platform/engine/template.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/ui_renderer.h"
#include "platform/engine/ui/ui_shader.h"
#include "tests/platform/engine/ui/ui_fixture.h"

namespace vowline::engine {
namespace {

class DrawListTest : public UiTest {
 protected:
  // At this screen size one canvas unit is one pixel and the canvas centre is (540, 960), so
  // expected rectangles can be worked out directly from sizes and positions.
  DrawListTest() : canvas(MakeCanvas()), _ui(std::make_unique<UiRenderer>(World())), ui(*_ui) {
    SetScreen(1080, 1920);
  }
  // The renderer goes before the world it hooks into.
  void TearDown() override {
    _ui.reset();
    UiTest::TearDown();
  }

  // The position is an offset from the parent's centre: size {400, 200} at {0, 0} under the canvas
  // covers x 340 to 740 and y 860 to 1060.
  Image& MakeImage(Object& parent, const std::string& name, glm::vec2 size, glm::vec2 position) {
    RectTransform& r = MakeRect(parent, name, size, position);
    return r.GetObject().AddComponent<Image>();
  }
  // The screen rectangle of the quad starting at vertex `first`.
  Rect QuadAt(std::size_t first) const {
    // Starts from an inside-out box and widens it over four vertices, so the order of the corners
    // does not matter. The caller must make sure that `first` + 4 vertices exist, as nothing is
    // checked here.
    const auto& v = ui.DrawList().vertices;
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (std::size_t i = first; i < first + 4; ++i) {
      lo = glm::min(lo, v[i].position);
      hi = glm::max(hi, v[i].position);
    }
    return Rect::MinMax(lo, hi);
  }

  Canvas& canvas;

 private:
  // Must stay declared before `ui`: members are initialised in declaration order, and `ui` is
  // bound to the object this pointer owns. Once TearDown has reset it, `ui` may no longer be used.
  std::unique_ptr<UiRenderer> _ui;

 protected:
  UiRenderer& ui;
};

TEST_F(DrawListTest, ElementsAreDrawnInHierarchyOrderInScreenPixels) {
  Image& back = MakeImage(canvas.GetObject(), "Back", {400, 200}, {0, 0});
  // Front is a child of Back, so its offset counts from Back's centre: 540 + 50 gives 590, and
  // half its width to either side gives 540 to 640.
  Image& front = MakeImage(back.GetObject(), "Front", {100, 100}, {50, 0});
  MakeImage(canvas.GetObject(), "Later", {10, 10}, {-300, 0});
  Step();
  // This reference is read again after later steps, so the test relies on DrawList() handing out
  // the same list object each frame.
  const UiDrawList& list = ui.DrawList();
  ASSERT_EQ(list.vertices.size(), 12u);
  ASSERT_EQ(list.indices.size(), 18u);
  EXPECT_EQ(QuadAt(0), Rect::MinMax({340, 860}, {740, 1060}));
  EXPECT_EQ(QuadAt(4), Rect::MinMax({540, 910}, {640, 1010}));
  EXPECT_EQ(QuadAt(8), Rect::MinMax({235, 955}, {245, 965}));
  // One texture (white) throughout: one command.
  ASSERT_EQ(list.commands.size(), 1u);
  EXPECT_EQ(list.commands[0].indexCount, 18u);

  // A different texture in the middle cuts the run in three.
  front.sprite = Texture::Solid(2, 2, 0xff00ff00u);
  Step();
  // Back and Later still share the white texture but cannot be joined, because Front has to be
  // drawn between them. Back uses indices 0 to 5, so Front's command starts at 6.
  ASSERT_EQ(list.commands.size(), 3u);
  EXPECT_EQ(list.commands[1].texture, front.sprite.get());
  EXPECT_EQ(list.commands[1].indexOffset, 6u);

  // The first sibling is drawn first, under the others.
  canvas.GetObject().Find("Later")->GetTransform().SetSiblingIndex(0);
  Step();
  EXPECT_EQ(QuadAt(0), Rect::MinMax({235, 955}, {245, 965}));
}

TEST_F(DrawListTest, GroupsFadeTheirSubtreeAndHiddenPartsAreLeftOut) {
  Image& panel = MakeImage(canvas.GetObject(), "Panel", {400, 400}, {0, 0});
  Image& icon = MakeImage(panel.GetObject(), "Icon", {100, 100}, {0, 0});
  icon.color = {1, 0, 0, 0.8f};
  CanvasGroup& group = panel.GetObject().AddComponent<CanvasGroup>();
  group.alpha = 0.5f;
  Step();
  const UiDrawList& list = ui.DrawList();
  ASSERT_EQ(list.vertices.size(), 8u);
  // Vertices 0 to 3 belong to the panel and 4 to 7 to the icon. The group's alpha multiplies into
  // both: 1 * 0.5 = 0.5 for the panel and 0.8 * 0.5 = 0.4 for the icon.
  EXPECT_EQ(list.vertices[0].color, PackColor(1, 1, 1, 0.5f));
  EXPECT_EQ(list.vertices[4].color, PackColor(1, 0, 0, 0.4f));

  // The transition tint multiplies in as well.
  icon.SetTint({0.5f, 1, 1, 1});
  Step();
  EXPECT_EQ(list.vertices[4].color, PackColor(0.5f, 0, 0, 0.4f));

  // At zero alpha the subtree adds no vertices at all, rather than transparent quads.
  group.alpha = 0;
  Step();
  EXPECT_TRUE(list.vertices.empty());
  group.alpha = 1;
  icon.SetEnabled(false);
  Step();
  EXPECT_EQ(list.vertices.size(), 4u);
  // The icon is switched back on first, so the empty list below shows that deactivating the
  // panel's object takes its child out too.
  icon.SetEnabled(true);
  panel.GetObject().SetActive(false);
  Step();
  EXPECT_TRUE(list.vertices.empty());
  panel.GetObject().SetActive(true);
  canvas.SetEnabled(false);
  Step();
  EXPECT_TRUE(list.vertices.empty());
}

TEST_F(DrawListTest, CanvasesAreDrawnBySortOrderAndTheListGoesToTheSubmitter) {
  Canvas& popup = MakeCanvas("Popup", 3);
  MakeImage(popup.GetObject(), "Dialog", {10, 10}, {0, 0});
  MakeImage(canvas.GetObject(), "Hud", {20, 20}, {0, 0});
  int submitted = 0;
  std::size_t seenVertices = 0;
  // The callback writes to locals of this test through references, so no step may run once the
  // body has returned.
  ui.SetSubmit([&](const UiDrawList& list) {
    ++submitted;
    seenVertices = list.vertices.size();
  });
  Step();
  EXPECT_EQ(submitted, 1);
  // Both canvases arrive in a single submission: two quads, eight vertices.
  EXPECT_EQ(seenVertices, 8u);
  EXPECT_EQ(QuadAt(0).width, 20.0f);  // the HUD first, the popup over it
  // Raising the HUD's canvas above the popup's 3 swaps the two, which shows that sort order
  // decides and not the order in which the canvases were made.
  canvas.sortOrder = 4;
  Step();
  EXPECT_EQ(QuadAt(0).width, 10.0f);
  EXPECT_EQ(submitted, 2);
}

// A backend that only counts gets the same commands, offsets and counts, without the geometry.
TEST_F(DrawListTest, ABackendThatOnlyCountsGetsTheCommandsWithoutVerticesOrIndices) {
  NullRenderBackend full;
  NullRenderBackend counting(true);
  // Declared after the backends it points to, so it is destroyed before them.
  RenderScene scene(World(), &full);
  Image& plain = MakeImage(canvas.GetObject(), "Plain", {100, 100}, {0, 0});
  Image& textured = MakeImage(canvas.GetObject(), "Textured", {100, 100}, {0, 200});
  textured.sprite = Texture::Solid(4, 4, 0xff00ff00u);
  // Sliced with a border on all sides, this image makes nine quads instead of one, so the compared
  // counts cover more than plain quads.
  Image& again = MakeImage(canvas.GetObject(), "Again", {50, 50}, {0, -200});
  again.type = ImageType::Sliced;
  again.border = {1, 1, 1, 1};
  again.sprite = textured.sprite;
  MakeRect(canvas.GetObject(), "Label", {400, 80}, {0, 400}).GetObject().AddComponent<Text>().text = "Go";
  (void)plain;
  // Copies the values out because the next step rebuilds the list in place. Textures are compared
  // by address.
  const auto commands = [&] {
    std::vector<std::array<std::uint64_t, 3>> out;
    for (const UiDrawCommand& c : ui.DrawList().commands)
      out.push_back({reinterpret_cast<std::uintptr_t>(c.texture), c.indexOffset, c.indexCount});
    return out;
  };
  Step();
  const auto drawn = commands();
  // Taken after one step on this backend; the counting one has also had one step when the two are
  // compared.
  const RenderStats drawnStats = full.Stats();
  // Guards the comparison below: two empty lists would match without proving anything.
  ASSERT_GT(drawn.size(), 2u);
  ASSERT_FALSE(ui.DrawList().indices.empty());

  scene.SetBackend(&counting);
  Step();
  EXPECT_EQ(commands(), drawn);
  EXPECT_EQ(counting.Stats(), drawnStats);
  EXPECT_TRUE(ui.DrawList().vertices.empty());
  EXPECT_TRUE(ui.DrawList().indices.empty());
  scene.SetBackend(&full);
  Step();
  // The last command's offset plus its count is the end of the index list, so the geometry is back
  // in full although no element changed.
  EXPECT_EQ(ui.DrawList().indices.size(), static_cast<std::size_t>(drawn.back()[1] + drawn.back()[2]));
}

// A whole screen (images, a filled bar, texts, buttons, a group, a held touch) redrawn every frame,
// with a moving element, a changing fill, a counter text and a fading tint: once warm, no frame
// allocates.
TEST_F(DrawListTest, ASteadyScreenBuildsItsListWithoutAllocating) {
  World().CreateObject("EventSystem").AddComponent<EventSystem>();
  Image& bar = MakeImage(canvas.GetObject(), "Bar", {600, 40}, {0, 800});
  bar.type = ImageType::Filled;
  bar.fillMethod = FillMethod::Radial360;
  Image& sliced = MakeImage(canvas.GetObject(), "Frame", {300, 200}, {0, -400});
  sliced.type = ImageType::Sliced;
  sliced.sprite = Texture::Solid(16, 16, 0xffffffffu);
  sliced.border = {4, 4, 4, 4};
  RectTransform& label = MakeRect(canvas.GetObject(), "Counter", {400, 80}, {0, 600});
  Text& counter = label.GetObject().AddComponent<Text>();
  counter.text = "10";
  RectTransform& title = MakeRect(canvas.GetObject(), "Title", {800, 200}, {0, 300});
  title.GetObject().AddComponent<Text>().text = "A title that wraps over two lines";
  for (int i = 0; i < 6; ++i) {
    // Button 0 is centred at (140, 260) on the screen and spans x 65 to 215, which puts the finger
    // at (130, 260) inside it.
    Image& b =
        MakeImage(canvas.GetObject(), "Button" + std::to_string(i), {150, 80}, {-400 + 160.0f * i, -700});
    b.GetObject().AddComponent<Button>();
    b.GetObject().AddComponent<CanvasGroup>().alpha = 0.9f;
  }
  Image& mover = MakeImage(canvas.GetObject(), "Mover", {50, 50}, {0, 0});

  // A finger held on the first button, wobbling so the pointer test runs every frame.
  std::array<Touch, 1> touch = {Touch{0, {130, 260}, {0, 0}, TouchPhase::Began}};
  // The touch is fed before the step that reads it. It begins once and then only moves, two pixels
  // right and two back, so it stays between x 130 and 132 and the press is never released.
  const auto frame = [&](int i) {
    Feed(touch);
    bar.fillAmount = 0.25f + 0.5f * static_cast<float>(i % 7) / 7.0f;
    mover.GetTransform().SetLocalPosition({static_cast<float>(i % 100), 0, 0});
    // Runs from 10 to 59, so the text keeps its length of two characters.
    counter.text = std::to_string(10 + i % 50);
    Step();
    touch[0].phase = TouchPhase::Moved;
    touch[0].deltaPosition = {i % 2 == 0 ? 2.0f : -2.0f, 0};
    touch[0].position += touch[0].deltaPosition;
  };
  const std::uint64_t start = HeapAllocationCount();
  // The measured loop repeats the same values of i, so the fills, positions and counter texts it
  // uses have all occurred here already.
  for (int i = 0; i < 120; ++i) frame(i);
  ASSERT_GT(HeapAllocationCount(), start);  // the counter counts: getting warm does allocate
  ASSERT_GT(ui.DrawList().commands.size(), 1u);

  // Read after the assertions above, so nothing they allocate is counted.
  const std::uint64_t before = HeapAllocationCount();
  for (int i = 0; i < 120; ++i) frame(i);
  EXPECT_EQ(HeapAllocationCount() - before, 0u);
}

// An interface shader reworks the mesh from its material's properties: setting one redraws, the
// program sees the element's rectangle, and a name nobody registered draws plainly with one warning.
TEST_F(DrawListTest, AMaterialsInterfaceShaderReworksTheMeshWheneverAPropertyChanges) {
  int runs = 0;
  UiShaders::Register("TestCutRight",
                      [&runs](const Material& m, const Graphic&, UiMesh& mesh, const Rect& rect) {
                        ++runs;
                        // For a bar 400 wide, progress 0.25 puts the cut 100 from the left edge.
                        // Vertices beyond it are pulled back to it, and those on the left edge
                        // stay where they are.
                        const float right = rect.x + m.GetFloat("_Progress") * rect.width;
                        for (UiVertex& v : mesh.vertices) v.position.x = std::min(v.position.x, right);
                      });
  Image& bar = MakeImage(canvas.GetObject(), "Bar", {400, 40}, {0, 0});
  bar.material = std::make_shared<Material>(ShaderKind::Transparent, "Cut");
  bar.material->SetInterfaceShader("TestCutRight");
  bar.material->SetFloat("_Progress", 0.25f);
  Step();
  EXPECT_EQ(runs, 1);
  EXPECT_NEAR(QuadAt(0).width, 100.0f, 0.01f);
  Step();
  EXPECT_EQ(runs, 1);  // nothing changed: the mesh is kept
  bar.material->SetFloat("_Progress", 0.75f);
  Step();
  EXPECT_EQ(runs, 2);
  EXPECT_NEAR(QuadAt(0).width, 300.0f, 0.01f);

  // Counts from here on, and hides the fixture's own `log` for the rest of this test.
  LogCapture log;
  bar.material->SetInterfaceShader("NoSuchShader");
  Step();
  // Makes the mesh be rebuilt with the unknown name still set, so the single warning covers two
  // builds. A working cut would leave 200 here; the full 400 shows that the mesh was left alone.
  bar.material->SetFloat("_Progress", 0.5f);
  Step();
  EXPECT_NEAR(QuadAt(0).width, 400.0f, 0.01f);
  EXPECT_EQ(log.Count(LogSeverity::Warning), 1u);
}

TEST_F(DrawListTest, TemplatesFillTheInterfaceFields) {
  RegisterEngineTypes();
  auto parsed = Template::Parse(R"({"name": "Menu", "components": [
      {"type": "RectTransform"}, {"type": "Canvas", "fields": {"sortOrder": 2}},
      {"type": "CanvasScaler", "fields": {"referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5}}],
    "children": [
      {"name": "Start", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
                                              "anchoredPosition": [0, 120], "sizeDelta": [500, 160]}},
        {"type": "Image", "fields": {"color": "#FF8000", "type": "Filled", "fillMethod": "Horizontal",
                                      "fillAmount": 0.5, "sprite": "White"}},
        {"type": "Button", "fields": {"colors": {"pressedColor": [0.5, 0.5, 0.5]}, "transition": "ColorTint"}}]}]})",
                                "Menu");
  ASSERT_NE(parsed, nullptr);
  Object* menu = World().Instantiate(*parsed);
  ASSERT_NE(menu, nullptr);
  // The streamed message is evaluated only if the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().message;
  EXPECT_EQ(menu->GetComponent<Canvas>()->sortOrder, 2);
  Object* start = menu->Find("Start");
  Image& image = *start->GetComponent<Image>();
  Button& button = *start->GetComponent<Button>();
  EXPECT_EQ(image.fillMethod, FillMethod::Horizontal);
  EXPECT_EQ(image.sprite, Texture::White());
  // The template gives three numbers, and alpha comes out as 1.
  EXPECT_EQ(button.colors.pressedColor, (Color{0.5f, 0.5f, 0.5f, 1}));
  // The template sets no target graphic; the button ends up with the image on its own object.
  EXPECT_EQ(button.targetGraphic.Get(), &image);
  // Read without stepping a frame. Anchor and pivot both sit at the bottom centre and the menu's
  // scale is 1, so the lower edge is at 120.
  const Rect r = start->GetComponent<RectTransform>()->ScreenRect();
  EXPECT_NEAR(r.y, 120, 1e-3f);
  EXPECT_NEAR(r.width, 500, 1e-3f);
}

}  // namespace
}  // namespace vowline::engine
