#include "widgets/effects/gradient_color_image.h"

#include <cmath>
#include <map>

#include <gtest/gtest.h>

#include "platform/engine/render/material.h"
#include "platform/engine/ui/mask.h"
#include "tests/platform/engine/ui/ui_fixture.h"
#include "widgets/widget_types.h"

namespace vowline::widgets {
namespace {

class GradientColorImageTest : public engine::UiTest {
 protected:
  GradientColorImageTest() {
    RegisterWidgetTypes();
    SetScreen(1080, 1920);
    engine::Canvas& canvas = MakeCanvas();
    bar = &MakeRect(canvas.GetObject(), "Bar", {400, 40}).GetObject().AddComponent<GradientColorImage>();
    bar->backColor = {1, 0, 0, 1};
    bar->foreColor = {0, 1, 0, 1};
  }
  // The green channel (0..1) of the mesh's vertices by x, from -200 (left edge) to 200.
  std::map<float, float> GreenByX() {
    std::map<float, float> out;
    for (const engine::UiVertex& v : bar->Mesh().vertices) {
      out[std::round(v.position.x * 100.0f) / 100.0f] = float((v.color >> 8) & 0xffu) / 255.0f;
    }
    return out;
  }
  GradientColorImage* bar = nullptr;
};

TEST_F(GradientColorImageTest, TheForeZoneIsCutIntoTheBarAndBlendsToItsEdges) {
  // Width 0.25 at 0.5: the zone spans x -50..50 of the 400-wide bar.
  const std::map<float, float> plain = GreenByX();
  EXPECT_EQ(plain, (std::map<float, float>{{-200, 0}, {-50, 0}, {0, 1}, {50, 0}, {200, 0}}));

  // Solidify 0.5: fully fore over the inner half, -25..25. Moving the zone to the left edge clamps
  // its cuts at the edge, with the colour the zone has there.
  bar->foreColorSolidifyFactor = 0.5f;
  EXPECT_EQ(GreenByX(), (std::map<float, float>{{-200, 0}, {-50, 0}, {-25, 1}, {25, 1}, {50, 0}, {200, 0}}));
  bar->foreColorPosition = 0.0f;
  bar->foreColorSolidifyFactor = 0.0f;
  const std::map<float, float> atEdge = GreenByX();
  EXPECT_EQ(atEdge.at(-200), 1.0f);
  EXPECT_EQ(atEdge.at(-150), 0.0f);

  // The properties sit in the image's own material copy, which names the program.
  const std::shared_ptr<engine::Material>& m = bar->RenderMaterial();
  EXPECT_EQ(m->InterfaceShader(), GradientColorImage::kShaderName);
  EXPECT_EQ(m->GetVector("_ForeColorProperties"), glm::vec4(0.0f, 0.25f, 0.0f, 0.0f));
  EXPECT_EQ(m->GetColor("_BackColor"), (engine::Color{1, 0, 0, 1}));
}

TEST_F(GradientColorImageTest, TheCopyFollowsTheMaskingAdjustedMaterial) {
  auto base = std::make_shared<engine::Material>(engine::ShaderKind::Transparent, "Bar");
  bar->material = base;
  bar->Mesh();
  const std::shared_ptr<engine::Material> copy = bar->RenderMaterial();
  EXPECT_NE(copy, base) << "its own copy";
  EXPECT_FALSE(base->HasProperty("_BackColor"));
  EXPECT_FALSE(engine::StencilOf(copy.get()).UsesStencil());

  engine::Object& parent = *bar->GetObject().Parent();
  parent.AddComponent<engine::Image>();
  parent.AddComponent<engine::Mask>();
  bar->Mesh();
  EXPECT_FLOAT_EQ(copy->GetFloat("_Stencil"), 1.0f);
  EXPECT_FLOAT_EQ(copy->GetFloat("_StencilComp"), float(engine::UiStencilCompare::Equal));
  EXPECT_EQ(engine::StencilOf(bar->MaterialForRendering().get()), engine::StencilOf(copy.get()));

  parent.GetComponent<engine::Mask>()->SetEnabled(false);
  bar->Mesh();
  EXPECT_FALSE(engine::StencilOf(copy.get()).UsesStencil()) << "out of the mask, drawn plainly again";
  EXPECT_EQ(bar->MaterialForRendering(), copy);
}

}  // namespace
}  // namespace vowline::widgets
