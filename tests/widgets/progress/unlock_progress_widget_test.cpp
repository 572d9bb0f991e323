/*
 * Steps an UnlockProgressWidget frame by frame and reads back its fill, text, material and mesh.
 * Each test begins with Make, which puts a picture and a percentage text on an inactive object and
 * activates it last, so the widget wakes with its fields set. The starting fill goes in as the
 * _Progress value of the material held in `shared`, and the widget must then work on a copy of it.
 * After that a test calls SetFill or SetSprite and checks the result, at once or after some
 * frames.
 */
#include "widgets/progress/unlock_progress_widget.h"

#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

#include "platform/engine/alloc_stats.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/texture.h"
#include "platform/engine/ui/text.h"
#include "tests/widgets/progress/progress_fixture.h"
#include "widgets/progress/unlock_fill_shader.h"

namespace vowline::widgets {
namespace {

class UnlockProgressWidgetTest : public ProgressTest {
 protected:
  UnlockProgressWidget& Make(bool timed, float startFill) {
    engine::Object& root = MakeRect(canvas->GetObject(), "Unlock", {200, 200}).GetObject();
    root.SetActive(false);
    widget = &root.AddComponent<UnlockProgressWidget>();
    image = &MakeImage(root, "Picture", {200, 200});
    image->sprite = engine::Texture::Solid(8, 8, 0xff2080ffu, "Picture");
    shared = std::make_shared<engine::Material>(engine::ShaderKind::Transparent, "Shared");
    shared->SetFloat("_Progress", startFill);
    image->material = shared;
    text = &MakeRect(root, "Percent", {200, 50}).GetObject().AddComponent<engine::Text>();
    widget->fillImage = *image;
    widget->progressText = *text;
    widget->useTimedFill = timed;
    finished = 0;
    widget->OnTimedFillFinished.Subscribe([this] { ++finished; });
    root.SetActive(true);
    return *widget;
  }

  UnlockProgressWidget* widget = nullptr;
  engine::Image* image = nullptr;
  engine::Text* text = nullptr;
  // Kept so that a test can still read the first material after the widget has put its own on the
  // image.
  std::shared_ptr<engine::Material> shared;
  int finished = 0;
};

TEST_F(UnlockProgressWidgetTest, ATimedFillReachesItsTargetAtItsSpeedAndFinishesOnce) {
  struct Case {
    float from, to, speed;
    int frames;  // at 60 frames a second
    const char* text;
  };
  // Frames are distance / speed x 60: 0.2 to 0.8 at 1 per second takes 0.6 s, so 36; 0.9 to 0.3 at
  // 2 takes 0.3 s, so 18; 0.5 to the clamped 1 takes 0.5 s, so 30.
  const Case cases[] = {
      {0.2f, 0.8f, 1.0f, 36, "80%"},
      {0.9f, 0.3f, 2.0f, 18, "30%"},
      {0.5f, 1.7f, 1.0f, 30, "100%"},  // clamped to 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from << " to " << c.to);
    Make(true, c.from);
    widget->timedFillSpeed = c.speed;
    EXPECT_FLOAT_EQ(widget->FillAmount(), c.from);
    widget->SetFill(c.to, false);
    // One frame short of the target, so a fill that lands or finishes early is caught.
    Step(c.frames - 1);
    EXPECT_EQ(finished, 0);
    EXPECT_NE(widget->FillAmount(), std::clamp(c.to, 0.0f, 1.0f));
    Step();
    EXPECT_EQ(finished, 1);
    EXPECT_FLOAT_EQ(widget->FillAmount(), std::clamp(c.to, 0.0f, 1.0f));
    EXPECT_EQ(text->text, c.text);
    Step(30);
    EXPECT_EQ(finished, 1);
  }
}

TEST_F(UnlockProgressWidgetTest, TheWidgetFillsItsOwnCopyOfTheMaterialAndInstantFillsLandAtOnce) {
  Make(true, 0.25f);
  EXPECT_EQ(text->text, "25%");
  ASSERT_NE(image->material, shared);
  EXPECT_EQ(image->material->InterfaceShader(), kUnlockFillShader);
  widget->SetFill(0.6f, true);
  EXPECT_FLOAT_EQ(image->material->GetFloat("_Progress"), 0.6f);
  EXPECT_FLOAT_EQ(shared->GetFloat("_Progress"), 0.25f);  // other holders of the material see nothing
  EXPECT_EQ(text->text, "60%");
  // Asking for the fill it has is ignored.
  widget->SetFill(0.6f, false);
  Step(5);
  EXPECT_EQ(finished, 0);
}

TEST_F(UnlockProgressWidgetTest, TheSpriteRectIsThePicturesPlaceInItsTexture) {
  Make(false, 0.0f);
  image->uvRect = {0.25f, 0.5f, 0.5f, 0.25f};
  widget->SetSprite(engine::Texture::Solid(64, 64, 0xffffffffu, "Atlas"));
  // uvRect is a position and a size, the material's vector two corners: 0.25 + 0.5 = 0.75 across
  // and 0.5 + 0.25 = 0.75 up.
  const glm::vec4 rect = image->material->GetVector("_SpriteRect");
  EXPECT_EQ(rect, glm::vec4(0.25f, 0.5f, 0.75f, 0.75f));
  EXPECT_EQ(image->sprite->name, "Atlas");
}

// The fill line sits in the picture's own height: below it full colour, above it the locked grey.
TEST_F(UnlockProgressWidgetTest, TheFillShowsTheLowerPartInColourAndTheRestGreyed) {
  Make(false, 0.0f);
  image->uvRect = {0.0f, 0.5f, 1.0f, 0.5f};  // the upper half of its texture
  widget->SetSprite(image->sprite);
  widget->SetFill(0.5f, true);
  const engine::Rect r = image->rectTransform().rect();
  const std::uint32_t colour = engine::ToPackedColor(image->color);
  const std::uint32_t locked = UnlockFillLockedColor(colour);
  ASSERT_NE(colour, locked);
  // Each starts at the edge farthest from its goal, colouredTop at the bottom and lockedBottom at
  // the top, so a colour that is missing from the mesh fails the checks below.
  float colouredTop = r.y, lockedBottom = r.y + r.height, area = 0.0f;
  const engine::UiMesh& mesh = image->Mesh();
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const engine::UiVertex* v[3] = {&mesh.vertices[mesh.indices[i]], &mesh.vertices[mesh.indices[i + 1]],
                                    &mesh.vertices[mesh.indices[i + 2]]};
    const glm::vec2 e1 = v[1]->position - v[0]->position, e2 = v[2]->position - v[0]->position;
    // Half the cross product of two edges is the triangle's area; abs makes the winding
    // irrelevant. A gap at the cut would make the sum too small, an overlap too large.
    area += std::abs(e1.x * e2.y - e1.y * e2.x) * 0.5f;
    for (const engine::UiVertex* p : v) {
      ASSERT_TRUE(p->color == colour || p->color == locked);
      if (p->color == colour) colouredTop = std::max(colouredTop, p->position.y);
      if (p->color == locked) lockedBottom = std::min(lockedBottom, p->position.y);
    }
  }
  EXPECT_NEAR(colouredTop, r.y + r.height * 0.5f, 1e-3f);
  EXPECT_NEAR(lockedBottom, r.y + r.height * 0.5f, 1e-3f);
  EXPECT_NEAR(area, r.width * r.height, 1e-1f);  // cut, not lost

  widget->SetFill(1.0f, true);
  for (const engine::UiVertex& v : image->Mesh().vertices) EXPECT_EQ(v.color, colour);
}

// The widget writes its text only when the percentage changes; laying that text out again is the
// text element's own cost and is left out here.
TEST_F(UnlockProgressWidgetTest, ATimedFillAllocatesNothingPerFrame) {
  Make(true, 0.0f);
  // At 0.5 per second the fill needs 120 frames, so it is still running after the 5 warm-up and 60
  // counted ones.
  widget->timedFillSpeed = 0.5f;
  widget->SetFill(1.0f, false);
  const auto frame = [&] {
    Step();
    image->Mesh();  // what drawing the picture does each frame
  };
  for (int i = 0; i < 5; ++i) frame();
  const std::uint64_t before = engine::HeapAllocationCount();
  for (int i = 0; i < 60; ++i) frame();
  EXPECT_EQ(engine::HeapAllocationCount() - before, 0u);
  // Shows that the counted frames were spent filling and not idling after the end.
  EXPECT_EQ(finished, 0);
}

}  // namespace
}  // namespace vowline::widgets
