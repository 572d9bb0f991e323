/*
 * Checks a dial whose arrow swings back and forth along an angle curve and whose angle picks a
 * multiplier from a list of sectors. The fixture builds the dial with one curve and two sectors; a
 * test then either turns the arrow by hand and reads the multiplier, or starts the widget and
 * steps time to follow the swing. The last test sets up a second widget from JSON through the
 * reflected field readers instead of assigning its fields.
 */
#include "widgets/input/multiplier_accuracy_widget.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/reflection.h"
#include "platform/engine/time.h"
#include "tests/support/test_world.h"
#include "widgets/widget_types.h"

namespace vowline::widgets {
namespace {

class MultiplierAccuracyTest : public testing::WorldTest {
 protected:
  MultiplierAccuracyTest() {
    engine::Object& o = World().CreateObject("Dial");
    arrow = &World().CreateObject("Arrow", &o);
    widget = &o.AddComponent<MultiplierAccuracyWidget>();
    widget->arrowPivot = arrow;
    // Straight from -90 at time 0 to 90 at time 1, so the expected angle is -90 + 180 * time.
    widget->angleLimits = engine::AnimationCurve::Linear(0.0f, -90.0f, 1.0f, 90.0f);
    // The two sectors meet at 30, and the second lists its larger limit first.
    widget->multiplierParts = {{{-30.0f, 30.0f}, 2.0f}, {{90.0f, 30.0f}, 1.5f}};
  }
  void SetArrow(float degrees) {
    arrow->GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)));
  }
  engine::Object* arrow = nullptr;
  MultiplierAccuracyWidget* widget = nullptr;
};

TEST_F(MultiplierAccuracyTest, TheFirstSectorHoldingTheAngleGivesTheMultiplier) {
  const struct {
    float degrees, multiplier;
  } rows[] = {
      {0.0f, 2.0f},   {30.0f, 2.0f},                    // a shared limit belongs to the first sector
      {-30.0f, 2.0f}, {60.0f, 1.5f},   {90.0f, 1.5f},   // limits in either order
      {100.0f, 1.0f}, {-45.0f, 1.0f},                   // in no sector
      {330.0f, 2.0f}, {-300.0f, 1.5f}, {420.0f, 1.5f},  // brought into (-180, 180]
  };
  // 330 reads as -30, the lower limit of the first sector; -300 and 420 both read as 60, inside
  // the second.
  for (const auto& r : rows) {
    SetArrow(r.degrees);
    EXPECT_FLOAT_EQ(widget->GetMultiplier(), r.multiplier) << r.degrees << " degrees";
  }
  SetArrow(180.0f);
  EXPECT_NEAR(widget->ArrowAngle(), 180.0f, 1e-3f);
  SetArrow(-180.0f);
  EXPECT_NEAR(widget->ArrowAngle(), 180.0f, 1e-3f) << "-180 reads as 180";
}

TEST_F(MultiplierAccuracyTest, TheArrowSwingsAlongTheCurveAndTurnsAtBothEnds) {
  widget->StartWidget();
  EXPECT_TRUE(widget->IsPlaying);
  EXPECT_NEAR(widget->ArrowAngle(), -90.0f, 1e-3f) << "reset puts it at the curve's start";
  // 0.6 along the curve is -90 + 0.6 * 180 = 18 degrees.
  Step(6, 0.1);
  EXPECT_NEAR(widget->AnimationTime(), 0.6f, 1e-4f);
  EXPECT_NEAR(widget->ArrowAngle(), 18.0f, 1e-2f);
  Step(4, 0.1);
  EXPECT_NEAR(widget->AnimationTime(), 1.0f, 1e-4f);
  EXPECT_EQ(widget->Side(), -1) << "turned on reaching 1";
  // On the way back: 1.0 - 0.2 = 0.8, which gives -90 + 144 = 54 degrees.
  Step(2, 0.1);
  EXPECT_NEAR(widget->AnimationTime(), 0.8f, 1e-4f);
  EXPECT_NEAR(widget->ArrowAngle(), 54.0f, 1e-2f);
  // If rounding leaves the time just above 0 after eight steps, the ninth makes the turn instead,
  // so the time has an upper bound here and no exact value.
  Step(9, 0.1);  // down to 0 (give or take rounding) and one step on
  EXPECT_EQ(widget->Side(), 1) << "turned again on reaching 0";
  EXPECT_LE(widget->AnimationTime(), 0.1f + 1e-4f);

  widget->StopWidget();
  const float stoppedAt = widget->ArrowAngle();
  Step(5, 0.1);
  EXPECT_EQ(widget->ArrowAngle(), stoppedAt);
  widget->ResumeWidget();
  Step(3, 0.1);
  EXPECT_NE(widget->ArrowAngle(), stoppedAt);

  // The speed scales where along the curve the time reads; the time itself keeps its pace.
  widget->arrowMovementSpeed = 0.5f;
  // Starting again also resets the time: ten steps reach 1 and turn the arrow, while the curve is
  // read at 1 * 0.5, which is 0 degrees.
  widget->StartWidget();
  Step(10, 0.1);
  EXPECT_NEAR(widget->ArrowAngle(), 0.0f, 1e-2f);
  EXPECT_EQ(widget->Side(), -1);
}

TEST_F(MultiplierAccuracyTest, TemplatesFillTheCurveAndTheSectors) {
  // The fixture does not register the widget types, and the lookup by name below needs them.
  RegisterWidgetTypes();
  const engine::ComponentType* type = engine::ReflectionRegistry::FindComponent("MultiplierAccuracyWidget");
  ASSERT_NE(type, nullptr);
  const engine::Json json = engine::Json::parse(R"({
    "angleLimits": [ [0, -60, 0, 120], { "time": 1, "value": 60, "inTangent": 120 } ],
    "arrowMovementSpeed": 2,
    "multiplierParts": [ { "angleLimits": [-10, 10], "multiplier": 3 } ] })");
  MultiplierAccuracyWidget& w = World().CreateObject("Other").AddComponent<MultiplierAccuracyWidget>();
  engine::FieldContext ctx;
  for (const engine::ComponentField& field : type->fields) {
    // A field the template leaves out keeps its default.
    if (!json.contains(field.name)) continue;
    std::string problem;
    EXPECT_TRUE(field.read(w, json[field.name], ctx, problem)) << field.name << ": " << problem;
  }
  ASSERT_EQ(w.angleLimits.keys.size(), 2u);
  // With a slope of 120 at both keys the curve is a straight line: -60 + 0.25 * 120 = -30.
  EXPECT_FLOAT_EQ(w.angleLimits.Evaluate(0.25f), -30.0f);
  EXPECT_FLOAT_EQ(w.angleLimits.Evaluate(-1.0f), -60.0f) << "held before the first key";
  EXPECT_FLOAT_EQ(w.angleLimits.Evaluate(5.0f), 60.0f) << "and after the last";
  ASSERT_EQ(w.multiplierParts.size(), 1u);
  EXPECT_FLOAT_EQ(w.multiplierParts[0].multiplier, 3.0f);
  EXPECT_EQ(w.multiplierParts[0].angleLimits, glm::vec2(-10, 10));
  EXPECT_FLOAT_EQ(w.arrowMovementSpeed, 2.0f);
}

}  // namespace
}  // namespace vowline::widgets
