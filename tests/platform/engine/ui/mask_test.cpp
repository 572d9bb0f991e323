/*
 * Checks that Mask components limit both what is drawn and what can be touched. The first test
 * builds nested masks and follows the stencil settings from the draw list's commands into the
 * materials the elements are drawn with, then disables the outer mask and checks that the inner
 * one takes over its bit. It calls ui.Build() directly, with no frame stepped. The second test
 * sends raycasts and taps to a button that reaches beyond its masked parent.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/render/material.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/mask.h"
#include "platform/engine/ui/ui_raycast.h"
#include "platform/engine/ui/ui_renderer.h"
#include "tests/platform/engine/ui/ui_fixture.h"

namespace vowline::engine {
namespace {

class MaskTest : public UiTest {
 protected:
  MaskTest() : canvas(MakeCanvas()), _ui(std::make_unique<UiRenderer>(World())), ui(*_ui) {
    SetScreen(1080, 1920);
  }
  // The renderer was built on the world, so it has to go before the base class tears down; `ui`
  // must not be used after this.
  void TearDown() override {
    _ui.reset();
    UiTest::TearDown();
  }
  Image& MakeImage(Object& parent, const std::string& name, glm::vec2 size, glm::vec2 position = {0, 0}) {
    return MakeRect(parent, name, size, position).GetObject().AddComponent<Image>();
  }
  // The stencil of the command that draws vertex `first` of the list.
  UiStencilState StencilAt(std::uint32_t firstIndex) const {
    // `firstIndex` is a position in the index list, so the quad drawn n-th, counting from 0,
    // starts at 6 * n. A command covers its offset up to, but not including, offset plus count.
    for (const UiDrawCommand& c : ui.DrawList().commands) {
      if (firstIndex >= c.indexOffset && firstIndex < c.indexOffset + c.indexCount) return c.stencil;
    }
    // Records the failure without leaving the function, so a value can still be returned. That
    // value equals the state of an unmasked element, but the test has already failed.
    ADD_FAILURE() << "no command draws index " << firstIndex;
    return {};
  }

  Canvas& canvas;

 private:
  // Declared before `ui`, which is bound to what it owns; swapping the two would bind the
  // reference before the renderer exists.
  std::unique_ptr<UiRenderer> _ui;

 protected:
  UiRenderer& ui;
};

// Keeps the table rows short. The arguments are passed on by position, so their order must match
// the fields of UiStencilState.
UiStencilState State(std::uint8_t ref, std::uint8_t read, std::uint8_t write, UiStencilCompare compare,
                     UiStencilOp op, std::uint8_t colorMask, bool clip) {
  return {ref, read, write, compare, op, colorMask, clip};
}

// Outer (seen) > Inner (hidden) > Leaf, and a sibling after Outer under no mask. Each element is one
// quad (six indices): Outer, Inner, Leaf, Inner's unmask, Outer's unmask, Sibling.
TEST_F(MaskTest, NestedMasksSetTestAndClearTheirOwnBits) {
  Image& outer = MakeImage(canvas.GetObject(), "Outer", {400, 400});
  outer.GetObject().AddComponent<Mask>();
  Image& inner = MakeImage(outer.GetObject(), "Inner", {200, 200});
  inner.GetObject().AddComponent<Mask>().showMaskGraphic = false;
  Image& leaf = MakeImage(inner.GetObject(), "Leaf", {600, 100});
  MakeImage(canvas.GetObject(), "Sibling", {50, 50}, {500, 0});
  ui.Build();

  // Four images and two unmask quads, six indices each. The leaf is wider than both masks yet
  // still a single quad, since the stencil cuts it and not the mesh.
  ASSERT_EQ(ui.DrawList().indices.size(), 36u);
  const auto E = UiStencilCompare::Equal;
  const auto A = UiStencilCompare::Always;
  // A test compares reference and stencil under the read mask, and a write changes only the bits
  // in the write mask. Inner therefore passes where bit 0 is set and turns 1 into 3, the leaf
  // needs exactly 3, and the two unmasks take 3 back to 1 and then to 0. They run in the reverse
  // order of the masks and with colour mask 0, so they paint nothing over the children.
  const struct {
    const char* what;
    UiStencilState expected;
  } rows[] = {
      {"outer sets bit 0", State(1, 0, 1, A, UiStencilOp::Replace, 15, true)},
      {"inner sets bit 1 where bit 0 is set, unseen", State(3, 1, 2, E, UiStencilOp::Replace, 0, true)},
      {"leaf needs both bits", State(3, 3, 0, E, UiStencilOp::Keep, 15, false)},
      {"inner clears bit 1", State(3, 1, 2, E, UiStencilOp::Zero, 0, true)},
      {"outer clears bit 0", State(1, 0, 1, A, UiStencilOp::Zero, 0, true)},
      {"sibling is not masked", UiStencilState{}},
  };
  for (std::uint32_t i = 0; i < std::size(rows); ++i) {
    EXPECT_EQ(StencilAt(i * 6), rows[i].expected) << rows[i].what;
  }
  EXPECT_FALSE(StencilAt(30).UsesStencil());

  // The material each is drawn with carries the same settings; unmasked ones keep their base.
  const std::shared_ptr<Material> leafMaterial = leaf.MaterialForRendering();
  ASSERT_TRUE(leafMaterial);
  // The 3s here are separate settings: the reference with both bits set, the number that stands
  // for the Equal comparison, and the read mask.
  EXPECT_FLOAT_EQ(leafMaterial->GetFloat("_Stencil"), 3.0f);
  EXPECT_FLOAT_EQ(leafMaterial->GetFloat("_StencilComp"), 3.0f);
  EXPECT_FLOAT_EQ(leafMaterial->GetFloat("_StencilReadMask"), 3.0f);
  EXPECT_FLOAT_EQ(leafMaterial->GetFloat("_StencilWriteMask"), 0.0f);
  EXPECT_FLOAT_EQ(leafMaterial->GetFloat("_ColorMask"), 15.0f);
  EXPECT_FLOAT_EQ(inner.MaterialForRendering()->GetFloat("_ColorMask"), 0.0f);
  auto base = std::make_shared<Material>(ShaderKind::Transparent, "Base");
  // With no mask above it, an element hands back the very same material, not a copy.
  EXPECT_EQ(canvas.GetObject().Find("Sibling")->GetComponent<Image>()->GetModifiedMaterial(base), base);
  const std::shared_ptr<Material> copy = leaf.GetModifiedMaterial(base);
  EXPECT_NE(copy, base);
  EXPECT_EQ(copy->Name(), "Base");
  EXPECT_FALSE(base->HasProperty("_Stencil")) << "the base is never changed";
  EXPECT_EQ(leaf.GetModifiedMaterial(base), copy) << "kept while nothing changes";

  // Disabling the outer mask makes the inner one the first: it sets bit 0 and the leaf needs only it.
  outer.GetObject().GetComponent<Mask>()->SetEnabled(false);
  ui.Build();
  // Outer, Inner, Leaf, Inner's unmask and Sibling. Outer's image is still drawn, as only its Mask
  // component is off.
  ASSERT_EQ(ui.DrawList().indices.size(), 30u) << "one unmask less";
  EXPECT_FALSE(StencilAt(0).UsesStencil());
  EXPECT_EQ(StencilAt(6), State(1, 0, 1, A, UiStencilOp::Replace, 0, true));
  EXPECT_EQ(StencilAt(12), State(1, 1, 0, E, UiStencilOp::Keep, 15, false));
  // The base is the same as before, but the mask depth has changed, so the copy kept earlier must
  // not be returned with its old value of 3.
  EXPECT_FLOAT_EQ(leaf.GetModifiedMaterial(base)->GetFloat("_Stencil"), 1.0f);
}

TEST_F(MaskTest, AMaskedButtonOutsideTheMaskIsNotHit) {
  World().CreateObject("EventSystem").AddComponent<EventSystem>();
  Image& panel = MakeImage(canvas.GetObject(), "Panel", {400, 400});
  panel.GetObject().AddComponent<Mask>();
  Image& wide = MakeImage(panel.GetObject(), "Wide", {1000, 100});
  int clicks = 0;
  wide.GetObject().AddComponent<Button>().onClick.Subscribe([&] { ++clicks; });
  const glm::vec2 centre(540, 960);

  // Wide lies over the panel as its child, so it is the one hit where both cover the point.
  EXPECT_EQ(RaycastUi(World(), centre), &wide);
  // Wide spans x 40 to 1040 and the panel 340 to 740, so x 840 is inside the button's own
  // rectangle but outside the mask.
  EXPECT_EQ(RaycastUi(World(), centre + glm::vec2(300, 0)), nullptr) << "outside the panel";
  Tap(centre + glm::vec2(300, 0), centre + glm::vec2(300, 0));
  EXPECT_EQ(clicks, 0);
  Tap(centre, centre);
  EXPECT_EQ(clicks, 1);

  panel.GetObject().GetComponent<Mask>()->SetEnabled(false);
  EXPECT_EQ(RaycastUi(World(), centre + glm::vec2(300, 0)), &wide) << "an unmasked element is hit all over";
}

}  // namespace
}  // namespace vowline::engine
