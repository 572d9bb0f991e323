/*
 * Checks a row of stage knobs joined by fill bars, which the widget makes from one sample of each.
 * The fixture builds both samples and hands them over before activating the widget; Initialize
 * then lays out the stages, and PlayStagePassAnimation moves on from the active one. A pass
 * animates the knob's check first, then the bar after it, and only then advances the index and
 * calls back. The tests step through that order and cover its edges: refused calls, the last stage
 * and a widget with no stage left.
 */
#include "widgets/progress/stage_progress_widget.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/log.h"
#include "platform/engine/render/texture.h"
#include "platform/engine/transform.h"
#include "tests/widgets/progress/progress_fixture.h"

namespace vowline::widgets {
namespace {

using engine::LogSeverity;

// The tests look these texts up in the log, so a change of wording in the widget has to be
// repeated here.
constexpr const char* kItemCountError =
    "Item count must be at least 1! Canceling Stage Progress Widget initialization.";
constexpr const char* kPassRunningError =
    "Stage pass animation is working already. Can't start new one without finishing previous.";

// A widget with an 80-wide knob sample (background, icon, check) and a 100 x 20 bar sample; s = 180.
class StageProgressWidgetTest : public ProgressTest {
 protected:
  // The distance between neighbouring knob centres: one knob width plus one bar width.
  static constexpr float kS = 80.0f + 100.0f;

  StageProgressWidgetTest() {
    standard = engine::Texture::Solid(4, 4, 0xff808080u, "Standard");
    active = engine::Texture::Solid(4, 4, 0xff00ff00u, "Active");
    root = &MakeRect(canvas->GetObject(), "Stages", {600, 100}).GetObject();
    // Inactive until both samples are assigned, so the widget does not wake without them.
    root->SetActive(false);
    widget = &root->AddComponent<StageProgressWidget>();

    engine::Object& bar = MakeRect(*root, "Bar", {100, 20}).GetObject();
    auto& barComponent = bar.AddComponent<StageProgressWidgetFillBar>();
    engine::Image& barFill = MakeImage(bar, "Fill", {100, 20});
    barFill.type = engine::ImageType::Filled;
    barComponent.fillImage = barFill;

    engine::Object& knob = MakeRect(*root, "Knob", {80, 80}).GetObject();
    auto& knobComponent = knob.AddComponent<StageProgressWidgetKnob>();
    knobComponent.backgroundImage = MakeImage(knob, "Background", {80, 80});
    knobComponent.iconImage = MakeImage(knob, "Icon", {60, 60});
    knobComponent.checkImage = MakeImage(knob, "Check", {40, 40});
    // Two separate textures, so that IsActiveLook can tell the looks apart by comparing pointers.
    knobComponent.standardBackgroundSprite = standard;
    knobComponent.activeBackgroundSprite = active;

    widget->fillBarSample = barComponent;
    widget->knobSample = knobComponent;
    root->SetActive(true);
  }

  // The checked at() makes a missing knob fail with an exception instead of reading past the end
  // of the list.
  StageProgressWidgetKnob& Knob(std::size_t i) const { return *widget->Knobs().at(i); }
  StageProgressWidgetFillBar& Bar(std::size_t i) const { return *widget->FillBars().at(i); }
  static float X(const engine::Component& c) {
    return c.GetObject().GetComponent<engine::RectTransform>()->anchoredPosition.x;
  }
  static bool CheckShown(const StageProgressWidgetKnob& k) { return k.checkImage->Enabled(); }
  bool IsActiveLook(const StageProgressWidgetKnob& k) const { return k.backgroundImage->sprite == active; }

  std::shared_ptr<engine::Texture> standard, active;
  engine::Object* root = nullptr;
  StageProgressWidget* widget = nullptr;
};

TEST_F(StageProgressWidgetTest, ThreeStagesAreLaidOutAroundTheCentreWithTheirLook) {
  widget->Initialize(3, 1);
  EXPECT_EQ(widget->ActiveItemIndex, 1);
  EXPECT_EQ(widget->TotalItemCount, 3);
  ASSERT_EQ(widget->Knobs().size(), 3u);
  ASSERT_EQ(widget->FillBars().size(), 2u);

  // Three knobs 180 apart and centred on 0 stand at -180, 0 and 180, with the two bars half-way
  // between them at -90 and 90.
  const float knobXs[] = {-kS, 0.0f, kS};
  for (std::size_t i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(X(Knob(i)), knobXs[i]) << "knob " << i;
  EXPECT_FLOAT_EQ(X(Bar(0)), -kS / 2);
  EXPECT_FLOAT_EQ(X(Bar(1)), kS / 2);
  // The gap between knob edges is 180 - 80 = 100, so a bar 110 wide reaches 5 under the knob at
  // each end.
  for (std::size_t i = 0; i < 2; ++i)
    EXPECT_FLOAT_EQ(Bar(i).GetObject().GetComponent<engine::RectTransform>()->rect().width, 110.0f);

  // Bars behind, knobs on top.
  const auto& children = root->GetTransform().Children();
  EXPECT_EQ(&children.front()->GetObject(), &Bar(1).GetObject());
  EXPECT_EQ(&children.back()->GetObject(), &Knob(2).GetObject());

  // Each copy's references point into its own tree.
  EXPECT_NE(&Knob(2).checkImage->GetObject(), &Knob(0).checkImage->GetObject());
  EXPECT_EQ(Knob(2).checkImage->GetObject().Parent(), &Knob(2).GetObject());
  EXPECT_EQ(Bar(1).fillImage->GetObject().Parent(), &Bar(1).GetObject());

  // Stage 1 is active: the bar before it is full and the one after it empty. A passed knob shows
  // its check on the standard background, the active one has the active background and no check,
  // and a later one has neither.
  EXPECT_FLOAT_EQ(Bar(0).fillImage->fillAmount, 1.0f);
  EXPECT_FLOAT_EQ(Bar(1).fillImage->fillAmount, 0.0f);
  EXPECT_TRUE(CheckShown(Knob(0)));
  EXPECT_FALSE(IsActiveLook(Knob(0)));
  EXPECT_FALSE(CheckShown(Knob(1)));
  EXPECT_TRUE(IsActiveLook(Knob(1)));
  EXPECT_FALSE(CheckShown(Knob(2)));
  EXPECT_FALSE(IsActiveLook(Knob(2)));
  // Initializing by count supplies no pictures, so the icons stay off.
  for (std::size_t i = 0; i < 3; ++i) EXPECT_FALSE(Knob(i).iconImage->Enabled());
}

TEST_F(StageProgressWidgetTest, EmptyInitializationsAreRefusedWithTheirErrorLine) {
  widget->Initialize(0, 0);
  widget->Initialize(-2, 0);
  widget->Initialize(std::vector<std::shared_ptr<const engine::Texture>>{}, 0);
  EXPECT_EQ(log.Count(LogSeverity::Error), 3u);
  EXPECT_TRUE(log.Contains(LogSeverity::Error, kItemCountError));
  EXPECT_EQ(widget->TotalItemCount, 0);
  // One knob is listed although no initialization went through, so the stage count has to be read
  // from TotalItemCount and not from the size of this list.
  EXPECT_EQ(widget->Knobs().size(), 1u);

  // Icons: one knob each, shown exactly where a picture was given.
  widget->Initialize({standard, nullptr}, 0);
  EXPECT_EQ(widget->TotalItemCount, 2);
  EXPECT_TRUE(Knob(0).iconImage->Enabled());
  EXPECT_EQ(Knob(0).iconImage->sprite, standard);
  EXPECT_FALSE(Knob(1).iconImage->Enabled());
}

TEST_F(StageProgressWidgetTest, APassChecksTheKnobFillsTheBarAdvancesAndCallsBackOnce) {
  widget->Initialize(3, 1);
  int calls = 0;
  widget->PlayStagePassAnimation([&] { ++calls; });
  EXPECT_TRUE(CheckShown(Knob(1)));
  // One frame in, the check is still close to its starting state: large and almost transparent.
  Step();
  EXPECT_GT(Knob(1).checkImage->GetTransform().LocalScale().x, 2.5f);  // starts at 3, shrinking
  EXPECT_LT(Knob(1).checkImage->color.a, 0.2f);

  // A second pass while this one runs is refused.
  widget->PlayStagePassAnimation([&] { calls += 100; });
  // The refused callback would add 100, so the later checks for 0 and 1 calls also show that it
  // was dropped.
  EXPECT_TRUE(log.Contains(LogSeverity::Error, kPassRunningError));

  StepSeconds(0.3);  // the knob is done; the bar is filling
  EXPECT_FLOAT_EQ(Knob(1).checkImage->GetTransform().LocalScale().x, 1.0f);
  EXPECT_FLOAT_EQ(Knob(1).checkImage->color.a, 1.0f);
  EXPECT_GT(Bar(1).fillImage->fillAmount, 0.0f);
  EXPECT_LT(Bar(1).fillImage->fillAmount, 1.0f);
  EXPECT_EQ(calls, 0);
  // The index waits for the bar; a finished knob alone does not advance the stage.
  EXPECT_EQ(widget->ActiveItemIndex, 1);

  StepSeconds(0.5);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(widget->ActiveItemIndex, 2);
  EXPECT_FLOAT_EQ(Bar(1).fillImage->fillAmount, 1.0f);
  EXPECT_TRUE(IsActiveLook(Knob(1)));  // the passed knob keeps its background
  EXPECT_TRUE(IsActiveLook(Knob(2)));
  EXPECT_FALSE(CheckShown(Knob(2)));
  EXPECT_FALSE(widget->IsStagePassAnimationActive());
  // Keeps running well past the end, to catch a callback that fires again.
  StepSeconds(1.0);
  EXPECT_EQ(calls, 1);
}

TEST_F(StageProgressWidgetTest, APassOnTheLastStageAnimatesTheKnobOnly) {
  struct Case {
    int firstCount, count, active;
  };
  // The second case shrinks the widget first: the bar at the last stage's index is a hidden leftover.
  const Case cases[] = {{3, 3, 2}, {4, 2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.firstCount << " then " << c.count);
    widget->Initialize(c.firstCount, 0);
    // In the second case four stages need three bars and two stages need one, so the list still
    // holds a bar at index 1, the index of the last stage. The pass must not pick it up.
    widget->Initialize(c.count, c.active);
    int calls = 0;
    widget->PlayStagePassAnimation([&] { ++calls; });
    Step();
    // Goes through the whole list, leftover bars included, as one animated by mistake would not be
    // visible.
    for (std::size_t i = 0; i < widget->FillBars().size(); ++i)
      EXPECT_FALSE(Bar(i).IsStagePassAnimationActive()) << "bar " << i;
    // With the step above this is about 0.37 s, enough for the knob's part, which the previous
    // test finds finished after about 0.32 s.
    StepSeconds(0.35);
    EXPECT_EQ(calls, 1);
    // There is no next stage, so the index stays on the last one and the knob keeps its check.
    EXPECT_EQ(widget->ActiveItemIndex, c.active);
    EXPECT_TRUE(CheckShown(Knob(static_cast<std::size_t>(c.active))));
    EXPECT_FALSE(widget->IsStagePassAnimationActive());
  }
  // The second case starts its pass without an error, so the first pass had left nothing running.
  EXPECT_EQ(log.Count(LogSeverity::Error), 0u);
}

TEST_F(StageProgressWidgetTest, WithEveryStagePassedAPassEndsAtOnceWithAWarning) {
  // An active index equal to the count is accepted and means that all stages are passed; there is
  // then no active knob or bar, and both getters return null.
  widget->Initialize(3, 3);
  EXPECT_EQ(widget->ActiveItemKnob(), nullptr);
  EXPECT_EQ(widget->ActiveItemFillBar(), nullptr);
  int calls = 0;
  widget->PlayStagePassAnimation([&] { ++calls; });
  // No frame has been stepped, so the callback ran inside the call itself. Callers must be ready
  // for that.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(log.Count(LogSeverity::Warning), 1u);
  EXPECT_FALSE(widget->IsStagePassAnimationActive());
  EXPECT_EQ(widget->ActiveItemIndex, 3);
}

}  // namespace
}  // namespace vowline::widgets
