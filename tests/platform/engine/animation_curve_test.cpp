/*
 * Checks how an AnimationCurve evaluates and how its field codec reads it from JSON. The
 * evaluation tests build curves from the factories or from raw keys and compare sampled values,
 * including times outside the keys and curves with one key or none. The codec tests go through
 * ReadCurve, which starts from a recognisable default and collects side reports, so a test can
 * tell a clean load, a load with complaints and a refused load apart.
 */
#include "platform/engine/animation_curve.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/alloc_stats.h"

namespace vowline::engine {
namespace {

TEST(AnimationCurveTest, HermiteSegmentsHoldTheirEndsAndFollowTheTangents) {
  const AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 4);
  const AnimationCurve ease = AnimationCurve::EaseInOut(0, 1, 1, 3);
  const AnimationCurve flat = AnimationCurve::Constant(0, 1, 0.7f);
  struct Case {
    const AnimationCurve* curve;
    float time, expected;
  };
  // Times outside the keys take the nearest end value: line gives 0 at -1 and 4 at 9. Inside, its
  // slope of 2 makes 0.5 read 1.
  const Case cases[] = {
      {&line, -1.0f, 0.0f}, {&line, 0.5f, 1.0f}, {&line, 1.0f, 2.0f},     {&line, 2.0f, 4.0f},
      {&line, 9.0f, 4.0f},  {&ease, 0.5f, 2.0f}, {&ease, 0.25f, 1.3125f},  // 1 + 2 × smoothstep(0.25)
      {&ease, 2.0f, 3.0f},  {&flat, 0.3f, 0.7f}, {&flat, -5.0f, 0.7f},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.curve->Evaluate(c.time), c.expected, 1e-5f) << c.time;

  // A key's tangents bend only their own side: an overshooting out-tangent lifts the first segment.
  const AnimationCurve bent({{0, 0, 0, 4}, {1, 1, 0, 0}, {2, 0, 0, 0}});
  // At 0.3 the plain ease gives 0.216; the out-tangent of 4 adds 4 × 0.147, so bent reads about
  // 0.804.
  EXPECT_GT(bent.Evaluate(0.3f), AnimationCurve::EaseInOut(0, 0, 1, 1).Evaluate(0.3f));
  EXPECT_NEAR(bent.Evaluate(1.0f), 1.0f, 1e-6f);
  EXPECT_NEAR(bent.Evaluate(1.5f), 0.5f, 1e-6f);

  EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
  EXPECT_EQ(AnimationCurve({{3, 2, 0, 0}}).Evaluate(0.0f), 2.0f);
}

TEST(AnimationCurveTest, EvaluatingAllocatesNothing) {
  const AnimationCurve curve({{0, 0, 0, 1}, {0.5f, 1, 1, 1}, {1, 0, -1, 0}});
  float sum = 0.0f;
  // Read after the curve is built, since its key storage may allocate; only the difference across
  // the loop counts.
  const std::uint64_t before = HeapAllocationCount();
  for (int i = 0; i <= 1000; ++i) sum += curve.Evaluate(static_cast<float>(i) / 1000.0f);
  EXPECT_EQ(HeapAllocationCount() - before, 0u);
  EXPECT_GT(sum, 0.0f);
}

struct ReadResult {
  bool ok = false;
  AnimationCurve curve;
  std::string problem;
  std::vector<std::string> reported;
};

ReadResult ReadCurve(const char* text) {
  ReadResult r;
  FieldContext ctx;
  // The callback captures nothing and reaches the list through this pointer, which is const, hence
  // the cast. It points into the local r, so reports must arrive before the return.
  ctx.reportState = &r.reported;
  ctx.report = [](const FieldContext& c, std::string_view path, std::string_view problem) {
    auto* out = static_cast<std::vector<std::string>*>(const_cast<void*>(c.reportState));
    out->push_back(std::string(path) + ": " + std::string(problem));
  };
  ctx.path = "scaleAnimationCurve";
  r.curve = AnimationCurve::Constant(0, 1, 42.0f);  // the field's default, kept on failure
  r.ok = FieldCodec<AnimationCurve>::Read(Json::parse(text), r.curve, ctx, r.problem);
  return r;
}

TEST(AnimationCurveTest, TemplatesGiveKeysOrAShortForm) {
  struct Case {
    const char* json;
    AnimationCurve expected;
  };
  // Tangents left out read as 0, in both the array and the object form of a key.
  const Case cases[] = {
      {R"([[0, 0], [1, 2, 0.5, 0.25]])", AnimationCurve({{0, 0, 0, 0}, {1, 2, 0.5f, 0.25f}})},
      {R"([{"time": 1, "value": 3, "outTangent": 2}, [0, 1]])",  // sorted by time
       AnimationCurve({{0, 1, 0, 0}, {1, 3, 0, 2}})},
      {R"({"linear": [0, 0, 1, 1]})", AnimationCurve::Linear(0, 0, 1, 1)},
      {R"({"easeInOut": [0, 1, 0.5, 2]})", AnimationCurve::EaseInOut(0, 1, 0.5f, 2)},
      {R"({"constant": [0, 1, 0.5]})", AnimationCurve::Constant(0, 1, 0.5f)},
      {R"([])", AnimationCurve()},
  };
  for (const Case& c : cases) {
    const ReadResult r = ReadCurve(c.json);
    EXPECT_TRUE(r.ok) << c.json << ": " << r.problem;
    EXPECT_EQ(r.curve, c.expected) << c.json;
    EXPECT_TRUE(r.reported.empty()) << c.json;
  }
}

TEST(AnimationCurveTest, BadCurvesAreReportedAndLeaveTheFieldAsItWas) {
  // Each text is well-formed JSON, so the refusal comes from the codec: wrong type, wrong number
  // count, missing time, unknown form, or two forms at once.
  const char* bad[] = {
      R"("fast")",
      R"([[0]])",
      R"([[0, 1, 2]])",
      R"([[0, "a"]])",
      R"([{"value": 1}])",
      R"({"linear": [0, 0, 1]})",
      R"({"wobble": [0, 1]})",
      R"({"linear": [0, 0, 1, 1], "constant": [0, 1, 1]})",
  };
  for (const char* json : bad) {
    const ReadResult r = ReadCurve(json);
    EXPECT_FALSE(r.ok) << json;
    EXPECT_FALSE(r.problem.empty()) << json;
    EXPECT_EQ(r.curve, AnimationCurve::Constant(0, 1, 42.0f)) << json;
  }
  // A key object with a stray member still loads; the member is reported by its path.
  const ReadResult stray = ReadCurve(R"([{"time": 0, "value": 1, "slope": 2}])");
  EXPECT_TRUE(stray.ok);
  ASSERT_EQ(stray.reported.size(), 1u);
  EXPECT_NE(stray.reported[0].find("slope"), std::string::npos);
}

}  // namespace
}  // namespace vowline::engine
