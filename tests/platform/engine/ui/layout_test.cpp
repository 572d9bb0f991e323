#include <cmath>

#include <gtest/gtest.h>

#include "platform/engine/transform.h"
#include "platform/engine/ui/rect_transform_utility.h"
#include "platform/engine/ui/safe_area_fitter.h"
#include "tests/platform/engine/ui/ui_fixture.h"

namespace vowline::engine {
namespace {

TEST(CanvasScalerTest, ScaleFollowsTheScreenAgainstTheReferenceResolution) {
  struct Case {
    glm::vec2 screen;
    ScaleMode mode;
    ScreenMatchMode match;
    float matchWidthOrHeight;
    float expected;
  };
  const Case cases[] = {
      {{1080, 1920}, ScaleMode::ScaleWithScreenSize, ScreenMatchMode::MatchWidthOrHeight, 0.0f, 1.0f},
      {{720, 1280}, ScaleMode::ScaleWithScreenSize, ScreenMatchMode::MatchWidthOrHeight, 0.0f, 720.0f / 1080},
      {{1440, 3200},
       ScaleMode::ScaleWithScreenSize,
       ScreenMatchMode::MatchWidthOrHeight,
       0.0f,
       1440.0f / 1080},
      {{1440, 3200},
       ScaleMode::ScaleWithScreenSize,
       ScreenMatchMode::MatchWidthOrHeight,
       1.0f,
       3200.0f / 1920},
      // Half way in log space: the geometric mean of the two ratios.
      {{1440, 3200},
       ScaleMode::ScaleWithScreenSize,
       ScreenMatchMode::MatchWidthOrHeight,
       0.5f,
       std::sqrt((1440.0f / 1080) * (3200.0f / 1920))},
      {{1440, 3200}, ScaleMode::ScaleWithScreenSize, ScreenMatchMode::Expand, 0.0f, 1440.0f / 1080},
      {{1440, 3200}, ScaleMode::ScaleWithScreenSize, ScreenMatchMode::Shrink, 0.0f, 3200.0f / 1920},
      // A match outside 0..1 is held to it.
      {{1440, 3200},
       ScaleMode::ScaleWithScreenSize,
       ScreenMatchMode::MatchWidthOrHeight,
       7.0f,
       3200.0f / 1920},
      {{1440, 3200}, ScaleMode::ConstantPixelSize, ScreenMatchMode::MatchWidthOrHeight, 0.0f, 2.0f},
  };
  for (const Case& c : cases) {
    CanvasScaler scaler;
    scaler.uiScaleMode = c.mode;
    scaler.screenMatchMode = c.match;
    scaler.matchWidthOrHeight = c.matchWidthOrHeight;
    scaler.scaleFactor = 2.0f;
    EXPECT_NEAR(scaler.ScaleFactorFor(c.screen), c.expected, 1e-4f) << c.screen.x << "x" << c.screen.y;
  }
  CanvasScaler broken;
  broken.referenceResolution = {0, -5};
  EXPECT_GT(broken.ScaleFactorFor({720, 1280}), 0.0f);
}

class LayoutTest : public UiTest, public ::testing::WithParamInterface<glm::ivec2> {};

// Anchors, pivots and the scaler together, checked against the screen rectangle each setup must
// give: the same layout on a small phone and on a tall one.
TEST_P(LayoutTest, RectanglesLandWhereTheirAnchorsAndPivotsSay) {
  const glm::ivec2 screen = GetParam();
  SetScreen(screen.x, screen.y);
  Canvas& canvas = MakeCanvas();
  Object& root = canvas.GetObject();
  const float s = screen.x / 1080.0f;  // matching width
  const glm::vec2 W(static_cast<float>(screen.x), static_cast<float>(screen.y));
  EXPECT_NEAR(canvas.ScaleFactor(), s, 1e-5f);
  EXPECT_TRUE(Near(canvas.CanvasSize(), W / s, 1e-2f));

  RectTransform& centred = MakeRect(root, "Centred", {200, 100}, {50, -30});
  RectTransform& corner = MakeRect(root, "Corner", {300, 120}, {-20, -40}, {1, 1}, {1, 1});
  RectTransform& stretched = MakeRect(root, "Stretched", {-100, -200});
  stretched.anchorMin = {0, 0};
  stretched.anchorMax = {1, 1};
  RectTransform& bar = MakeRect(root, "Bar", {0, 150}, {0, 20}, {0, 0}, {0.5f, 0});
  bar.anchorMax = {1, 0};
  // Nested: top-left corner of the stretched panel, 10 units in.
  RectTransform& badge = MakeRect(stretched.GetObject(), "Badge", {80, 80}, {10, -10}, {0, 1}, {0, 1});

  struct Case {
    RectTransform* rect;
    Rect expected;  // screen pixels
  };
  const Case cases[] = {
      {&centred, Rect::MinMax(W * 0.5f + glm::vec2(50 - 100, -30 - 50) * s,
                              W * 0.5f + glm::vec2(50 + 100, -30 + 50) * s)},
      {&corner, Rect::MinMax(W - glm::vec2(320, 160) * s, W - glm::vec2(20, 40) * s)},
      {&stretched, Rect::MinMax(glm::vec2(50, 100) * s, W - glm::vec2(50, 100) * s)},
      {&bar, Rect::MinMax(glm::vec2(0, 20 * s), glm::vec2(W.x, 170 * s))},
      {&badge, Rect::MinMax(glm::vec2(60 * s, W.y - 190 * s), glm::vec2(140 * s, W.y - 110 * s))},
  };
  for (const Case& c : cases) {
    const Rect got = c.rect->ScreenRect();
    EXPECT_TRUE(Near(got.min(), c.expected.min(), 0.05f) && Near(got.max(), c.expected.max(), 0.05f))
        << c.rect->GetObject().Name() << ": got " << got.x << "," << got.y << " " << got.width << "x"
        << got.height;
  }
  EXPECT_TRUE(Near(stretched.rect().size(), W / s - glm::vec2(100, 200), 0.05f));
  // Drawing sees the same numbers: a frame builds the same layout.
  Step();
  EXPECT_TRUE(Near(badge.ScreenRect().min(), cases[4].expected.min(), 0.05f));
}

INSTANTIATE_TEST_SUITE_P(Phones, LayoutTest,
                         ::testing::Values(glm::ivec2(720, 1280), glm::ivec2(1440, 3200)));

TEST_F(UiTest, TransformAndAnchoredPositionStayInStep) {
  Canvas& canvas = MakeCanvas();
  // The root canvas maps canvas units to pixels through its own transform.
  Transform& ct = canvas.GetTransform();
  Step();
  EXPECT_TRUE(Near(glm::vec2(ct.Position()), {360, 640}));
  EXPECT_NEAR(ct.LocalScale().x, 720.0f / 1080, 1e-5f);

  RectTransform& panel = MakeRect(canvas.GetObject(), "Panel", {400, 400}, {0, 0}, {0, 0}, {0, 0});
  RectTransform& emoji = MakeRect(panel.GetObject(), "Emoji", {100, 100}, {30, 40}, {1, 1});
  Transform& t = emoji.GetTransform();
  Step();  // canvases lay themselves out every frame, drawn or not

  // Relative to the parent's pivot (its bottom-left corner here): anchor point (400, 400) + offset.
  EXPECT_TRUE(Near(glm::vec2(emoji.GetTransform().LocalPosition()), {430, 440}));
  // A tween of the local position moves the rectangle.
  t.SetLocalPosition(t.LocalPosition() + glm::vec3(0, 100, 0));
  EXPECT_TRUE(Near(emoji.ScreenRect().center(), glm::vec2(430, 540) * (720.0f / 1080)));
  EXPECT_TRUE(Near(emoji.anchoredPosition, {30, 140}));
  // A parent that grows keeps the child's offset from its anchor (from the next layout on).
  panel.SetSizeDelta({600, 400});
  Step();
  EXPECT_TRUE(Near(glm::vec2(t.LocalPosition()), {630, 540}));
  EXPECT_TRUE(Near(emoji.anchoredPosition, {30, 140}));
  // The setter moves the Transform at once; the field on its own at the next layout.
  emoji.SetAnchoredPosition({0, 0});
  EXPECT_TRUE(Near(glm::vec2(t.LocalPosition()), {600, 400}));
  emoji.anchoredPosition = {-10, 0};
  Step();
  EXPECT_TRUE(Near(glm::vec2(t.LocalPosition()), {590, 400}));
  EXPECT_EQ(emoji.GetCanvas(), &canvas);
}

TEST_F(UiTest, RotationAndScaleCarryIntoScreenPointsAndBack) {
  SetScreen(1080, 1920);  // one canvas unit per pixel
  Canvas& canvas = MakeCanvas();
  RectTransform& dial = MakeRect(canvas.GetObject(), "Dial", {200, 100}, {100, 0});
  dial.GetTransform().SetLocalEulerAngles({0, 0, 90});
  dial.GetTransform().SetLocalScale({2, 2, 1});

  // Own (100, 0) is 200 pixels along the rotated x axis, i.e. straight up from the pivot.
  const glm::vec2 pivot(640, 960);
  EXPECT_TRUE(
      Near(RectTransformUtility::LocalPointToScreenPoint(dial, {100, 0}), pivot + glm::vec2(0, 200), 1e-2f));
  const auto corners = dial.GetScreenCorners();
  EXPECT_TRUE(Near(corners[0], pivot + glm::vec2(100, -200), 1e-2f));  // own bottom-left (-100, -50)

  struct Case {
    glm::vec2 screen;
    glm::vec2 local;
    bool inside;
  };
  const Case cases[] = {
      {pivot, {0, 0}, true},
      {pivot + glm::vec2(0, 150), {75, 0}, true},
      {pivot + glm::vec2(-60, 0), {0, 30}, true},
      {pivot + glm::vec2(-120, 0), {0, 60}, false},
  };
  for (const Case& c : cases) {
    glm::vec2 local{-1, -1};
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(dial, c.screen, local));
    EXPECT_TRUE(Near(local, c.local, 1e-3f)) << local.x << "," << local.y;
    EXPECT_EQ(RectTransformUtility::RectangleContainsScreenPoint(dial, c.screen), c.inside);
  }

  // Seen edge-on there is no point of the plane under the pointer; `local` is left alone.
  dial.GetTransform().SetLocalEulerAngles({0, 90, 0});
  glm::vec2 local{7, 7};
  EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(dial, pivot, local));
  EXPECT_TRUE(Near(local, {7, 7}));
}

TEST_F(UiTest, SafeAreaFitterKeepsPanelsOffTheNotch) {
  SetScreen(720, 1280);
  Canvas& canvas = MakeCanvas();
  RectTransform& panel = MakeRect(canvas.GetObject(), "Panel", {0, 0});
  SafeAreaFitter& fitter = panel.GetObject().AddComponent<SafeAreaFitter>();
  Screen::SetSafeArea({0, 60, 720, 1140});
  Step();
  Rect r = panel.ScreenRect();
  EXPECT_TRUE(Near(r.min(), {0, 60}, 0.05f) && Near(r.max(), {720, 1200}, 0.05f)) << r.y << " " << r.height;

  // A background that runs under the notch keeps its top edge on the screen's.
  fitter.top = false;
  Screen::SetSafeArea({10, 60, 700, 1100});
  Step();
  r = panel.ScreenRect();
  EXPECT_TRUE(Near(r.min(), {10, 60}, 0.05f) && Near(r.max(), {710, 1280}, 0.05f));

  // The screen turning (a new size) is followed in the same frame.
  SetScreen(1280, 720);
  Screen::SetSafeArea({80, 0, 1120, 720});
  fitter.top = true;
  Step();
  r = panel.ScreenRect();
  EXPECT_TRUE(Near(r.min(), {80, 0}, 0.05f) && Near(r.max(), {1200, 720}, 0.05f));
}

}  // namespace
}  // namespace vowline::engine
