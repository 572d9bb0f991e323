/*
 * Steps a currency display through whole additions and checks what the player would see. An
 * addition is split among pooled particles that burst from a screen point and home on the
 * container's origin; each arrival credits its share to a target amount, the text counts towards
 * that target, and a finish is raised once it has caught up. The fixture builds the widget
 * inactive, because the pool is made from its fields when it wakes: tests change those fields
 * first and then call Wake. Arrivals and finishes are counted through the widget's own events.
 */
#include "widgets/currency_hud_widget.h"

#include <cmath>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/alloc_stats.h"
#include "platform/engine/engine_types.h"
#include "platform/engine/input/input.h"
#include "platform/engine/object.h"
#include "platform/engine/render/texture.h"
#include "platform/engine/template.h"
#include "platform/engine/time.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/rect_transform_utility.h"
#include "platform/engine/ui/text.h"
#include "tests/support/test_world.h"
#include "widgets/widget_types.h"

namespace vowline::widgets {
namespace {

using engine::Image;
using engine::Object;
using engine::RectTransform;

// A 720 x 1280 screen with an unscaled canvas, so canvas units are pixels. The widget sits at the
// top of the screen; its particle container's origin is the screen point (360, 1140).
class CurrencyHudWidgetTest : public testing::WorldTest {
 protected:
  // The canvas centre is (360, 640), half the screen. The widget's root sits 500 above it and the
  // container at the root's own origin, which gives 1140.
  static constexpr glm::vec2 kContainerOnScreen{360.0f, 1140.0f};
  static constexpr glm::vec2 kPopPoint{360.0f, 340.0f};  // 800 below the container

  CurrencyHudWidgetTest() {
    engine::Screen::Set(720, 1280, engine::Screen::kFallbackDpi);
    Object& canvas = World().CreateObject("Canvas");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<engine::Canvas>();

    root = &World().CreateObject("Hud", &canvas);
    root->SetActive(false);  // fields are set before the widget wakes, as a template would
    Rect(*root, {0, 500}, {300, 100});
    icon = &Rect(World().CreateObject("Icon", root), {-100, 0}, {80, 80}).GetObject().AddComponent<Image>();
    // Deliberately not the size of the 80 x 80 icon rectangle, so the pool test can tell which of
    // the two sizes the particles take.
    icon->sprite = engine::Texture::Solid(64, 48, 0xff00ffffu, "Coin");
    amount = &Rect(World().CreateObject("Amount", root), {50, 0}, {200, 80})
                  .GetObject()
                  .AddComponent<engine::Text>();
    container = &Rect(World().CreateObject("Particles", root), {0, 0}, {0, 0})
                     .GetObject()
                     .AddComponent<engine::CanvasGroup>();
    widget = &root->AddComponent<CurrencyHudWidget>();
    widget->poppedTransform = icon->GetObject();
    widget->currencyIconImage = icon;
    widget->currencyAmountText = amount;
    widget->particleContainer = container;
    widget->OnCurrencyParticleMovementFinished.Subscribe([this] { ++arrivals; });
    widget->OnCurrencyAddAnimationFinished.Subscribe([this] { ++finishes; });
  }

  RectTransform& Rect(Object& o, glm::vec2 position, glm::vec2 size) {
    auto& r = o.AddComponent<RectTransform>();
    r.anchoredPosition = position;
    r.sizeDelta = size;
    return r;
  }

  void Wake() {
    root->SetActive(true);
    Step();
  }

  // Steps until `done` or `frames` frames have passed; returns the frames stepped.
  int StepUntil(const std::function<bool()>& done, int frames = 600) {
    int n = 0;
    // The condition is checked before the first step, so nothing is stepped if it already holds.
    // Running out of frames is not an error here, so the expectations after the call have to catch
    // it.
    while (n < frames && !done()) {
      Step();
      ++n;
    }
    return n;
  }

  // Lists the shares in pool order, which is the order the tests compare them in. A particle
  // carrying 0 is listed too.
  std::vector<int> InFlightAmounts() const {
    std::vector<int> carried;
    for (const auto& p : widget->Particles()) {
      if (p->IsActive) carried.push_back(p->CarriedCurrency);
    }
    return carried;
  }

  // Both halves are needed. While particles fly, the amount can equal a target that has not been
  // credited yet, and after the last arrival the text still has to count up.
  bool Settled() const {
    return widget->ActiveParticleCount() == 0 && widget->CurrencyAmount() == widget->CurrencyAmountTarget();
  }

  Object* root = nullptr;
  Image* icon = nullptr;
  engine::Text* amount = nullptr;
  engine::CanvasGroup* container = nullptr;
  CurrencyHudWidget* widget = nullptr;
  int arrivals = 0;
  int finishes = 0;
};

TEST_F(CurrencyHudWidgetTest, BuildsAHiddenPoolOfIconCopiesWhenItWakes) {
  Wake();
  // 20 is the pool size when groupParticleCount is left alone.
  ASSERT_EQ(widget->Particles().size(), 20u);
  EXPECT_EQ(container->GetTransform().ChildCount(), 20u);
  for (const auto& p : widget->Particles()) {
    ASSERT_TRUE(p->Image);
    EXPECT_FALSE(p->IsActive);
    EXPECT_EQ(p->Image->GetObject().Name(), "CurrencyHudParticle");
    EXPECT_EQ(p->Image->GetObject().Parent(), &container->GetObject());
    EXPECT_EQ(p->Image->sprite, icon->sprite);
    EXPECT_FLOAT_EQ(p->Image->color.a, 0.0f);
    // The copies are decoration, so they must not take pointer input.
    EXPECT_FALSE(p->Image->raycastTarget);
    // The picture's own pixel size (64 x 48), not the icon's rectangle, times particleScale.
    EXPECT_EQ(p->Image->rectTransform().sizeDelta, glm::vec2(32, 24));
  }
  EXPECT_EQ(amount->text, "0");
  EXPECT_EQ(log.Count(engine::LogSeverity::Error), 0u);
}

// The expected shares are the steps between running totals rounded up. For 10 over 4 the totals
// 2.5, 5, 7.5 and 10 become 3, 5, 8 and 10, giving 3, 2, 3, 2. The last total is the amount
// itself, so nothing is lost, and for -10 over 3 the totals -3, -6 and -10 work the same way.
TEST_F(CurrencyHudWidgetTest, SharesOfAnAdditionAddUpToItAndArriveAsTheAmount) {
  struct Case {
    int add;
    int count;
    std::vector<int> shares;
  };
  const std::vector<Case> cases = {
      {10, 3, {4, 3, 3}}, {10, 4, {3, 2, 3, 2}}, {2, 5, {1, 0, 1, 0, 0}}, {-10, 3, {-3, -3, -4}}, {7, 1, {7}},
  };
  Wake();
  int total = 0;
  for (const Case& c : cases) {
    // The counters start again for each case, but the widget's amount carries on, so it is
    // compared with the running total: 10, 20, 22, 12, 19.
    arrivals = finishes = 0;
    widget->AddCurrencyWithAnimation(c.add, kPopPoint, 1.0f, c.count);
    EXPECT_EQ(InFlightAmounts(), c.shares) << c.add << " over " << c.count;
    EXPECT_EQ(widget->ActiveParticleCount(), c.count);
    total += c.add;
    StepUntil([&] { return finishes > 0; });
    // Another half second would reveal a second finish. Arrivals must equal the particle count, so
    // particles with a share of 0 fly and report as well.
    Step(30);
    EXPECT_EQ(arrivals, c.count) << c.add << " over " << c.count;
    EXPECT_EQ(finishes, 1) << c.add << " over " << c.count;
    EXPECT_EQ(widget->ActiveParticleCount(), 0);
    EXPECT_EQ(widget->CurrencyAmount(), total);
    EXPECT_EQ(amount->text, std::to_string(total));
  }
}

TEST_F(CurrencyHudWidgetTest, ParticleCountFollowsTheAmountOrTheExactCount) {
  struct Case {
    int maxAmount;
    int add;
    int exact;
    int expected;
  };
  const std::vector<Case> cases = {
      {0, 10, 0, 20},     // no full-size amount: always every particle
      {-5, 10, 0, 20},    //
      {100, 25, 0, 5},    // ceil(0.25 x 20)
      {100, 1, 0, 1},     // ceil(0.2)
      {100, 10, 0, 2},    // 0.1 x 20 in float is 2 exactly; in double it would round up to 3
      {100, 30, 0, 6},    // likewise 6, not 7
      {100, 250, 0, 20},  // the fraction stops at 1
      {100, 25, 7, 7},    // an exact count wins
  };
  Wake();
  for (const Case& c : cases) {
    // No frame is stepped between cases, so the previous particles are still in flight. Setting
    // the amount drops them, and the count below covers this addition alone.
    widget->SetCurrencyAmount(0);
    widget->maxParticleCurrencyAmount = c.maxAmount;
    widget->AddCurrencyWithAnimation(c.add, kPopPoint, 1.0f, c.exact);
    const std::vector<int> carried = InFlightAmounts();
    EXPECT_EQ(int(carried.size()), c.expected) << c.maxAmount << " " << c.add << " " << c.exact;
    // However many particles are chosen, their shares add up to the amount.
    EXPECT_EQ(std::accumulate(carried.begin(), carried.end(), 0), c.add);
  }
}

TEST_F(CurrencyHudWidgetTest, AnAmountNoParticleCanCarryStillCounts) {
  widget->maxParticleCurrencyAmount = 100;
  Wake();
  widget->AddCurrencyWithAnimation(-30, kPopPoint);  // a negative fraction chooses no particle
  EXPECT_EQ(widget->ActiveParticleCount(), 0);
  // With no flight to wait for, the amount goes to the target directly, and only the count down to
  // -30 takes frames.
  StepUntil([&] { return Settled(); });
  EXPECT_EQ(widget->CurrencyAmount(), -30);
}

// Each particle is one object in the world, so the object count shows that exactly the shortfall
// is created and that the free ones are used again.
TEST_F(CurrencyHudWidgetTest, PoolGrowsOnlyByWhatAnAdditionLacks) {
  Wake();
  const std::size_t objects = World().ObjectCount();
  widget->AddCurrencyWithAnimation(25, kPopPoint, 1.0f, 25);
  EXPECT_EQ(widget->Particles().size(), 25u) << "5 new particles for 25 with 20 free";
  EXPECT_EQ(World().ObjectCount(), objects + 5);
  EXPECT_EQ(widget->ActiveParticleCount(), 25);

  // Puts all 25 particles back in the pool, which keeps its size. 18 of them are then taken, so
  // the 9 that follow find 7 free.
  widget->SetCurrencyAmount(0);
  widget->AddCurrencyWithAnimation(18, kPopPoint, 1.0f, 18);
  widget->AddCurrencyWithAnimation(9, kPopPoint, 1.0f, 9);  // 7 free: 2 more
  EXPECT_EQ(widget->Particles().size(), 27u);
  EXPECT_EQ(widget->ActiveParticleCount(), 27);
}

TEST_F(CurrencyHudWidgetTest, AdditionsAndFramesAllocateNothingOnceThePoolSuffices) {
  Wake();
  widget->AddCurrencyWithAnimation(20, kPopPoint);  // warm-up: the first flight and count-up
  StepUntil([&] { return Settled(); });
  Step(10);

  const std::uint64_t beforeAdd = engine::HeapAllocationCount();
  // 40 still needs no more than the 20 particles of the pool. The call and the flight are measured
  // separately, so a failure shows which of them allocates.
  widget->AddCurrencyWithAnimation(40, kPopPoint, 1.5f);
  EXPECT_EQ(engine::HeapAllocationCount() - beforeAdd, 0u);
  EXPECT_EQ(widget->ActiveParticleCount(), 20);

  const std::uint64_t beforeFrames = engine::HeapAllocationCount();
  // The lambda captures just this, which the common standard libraries store inside std::function
  // itself. A larger capture could add an allocation of the test's own to the count.
  const int frames = StepUntil([&] { return Settled(); });
  EXPECT_EQ(engine::HeapAllocationCount() - beforeFrames, 0u) << "over " << frames << " frames";
  EXPECT_EQ(widget->CurrencyAmount(), 60);
}

TEST_F(CurrencyHudWidgetTest, ParticlesBurstFromThePopPointAndHomeOnTheContainerOrigin) {
  Wake();
  widget->AddCurrencyWithAnimation(10, kPopPoint, 2.0f, 3);
  for (const auto& p : widget->Particles()) {
    if (!p->IsActive) continue;
    // The pop point is 340 - 1140 = -800 from the container's origin vertically and 0
    // horizontally.
    EXPECT_EQ(p->Position(), glm::vec2(0, -800)) << "the pop point in the container's space";
    EXPECT_EQ(p->Image->rectTransform().sizeDelta, glm::vec2(64, 48)) << "scaled by extraScale";
    EXPECT_FLOAT_EQ(p->Image->color.a, 1.0f);
    // The throw is random, so only its upper limit can be checked.
    EXPECT_LE(glm::length(p->Velocity()), widget->particleBurstStartSpeed + 1e-3f);
    EXPECT_TRUE(p->IsBurstActive());
  }
  // 40 frames are two thirds of a second. Particles that have already arrived are skipped, and the
  // others must have left the burst with a unit direction to the goal, which is set at that
  // moment.
  Step(40);  // past the burst
  for (const auto& p : widget->Particles()) {
    if (!p->IsActive) continue;
    EXPECT_FALSE(p->IsBurstActive());
    EXPECT_NEAR(glm::length(p->FirstDestinationDirection()), 1.0f, 1e-4f);
  }
  StepUntil([&] { return widget->ActiveParticleCount() == 0; });
  for (const auto& p : widget->Particles()) {
    EXPECT_FALSE(p->IsActive);
    EXPECT_FLOAT_EQ(p->Image->color.a, 0.0f);
    // Arrival is passing the origin, so an arrived particle is near it.
    EXPECT_LT(glm::length(p->Position()), 100.0f);
  }
}

TEST_F(CurrencyHudWidgetTest, ACreditCountsTheTextUpAtItsGapOverTheDuration) {
  Wake();
  widget->AddCurrencyWithAnimation(10, kPopPoint, 1.0f, 1);
  int increaseAtArrival = 0;
  // Reads the rate from inside the event. It is already 20 there, so the share is credited and the
  // new rate set before listeners hear of the arrival.
  widget->OnCurrencyParticleMovementFinished.Subscribe(
      [&] { increaseAtArrival = widget->CurrencyAmountTextIncrease(); });
  StepUntil([&] { return arrivals == 1; });
  EXPECT_EQ(increaseAtArrival, 20) << "ceil(10 / 0.5) per second";

  const double arrival = engine::Time::time();
  StepUntil([&] { return finishes == 1; });
  // A gap of 10 at 20 per second takes 0.5 s. The tolerance of one and a half frames is there
  // because both moments are only seen at frame boundaries.
  EXPECT_NEAR(engine::Time::time() - arrival, 0.5, 1.5 / 60.0);
  EXPECT_EQ(amount->text, "10");
}

// No particles are involved, so the target moves and the rate is set within the call itself. The
// rate takes its sign from the gap: -7 over half a second is -14 per second.
TEST_F(CurrencyHudWidgetTest, TextAnimationCountsBothWaysAndPopsTheIcon) {
  Wake();
  widget->AddCurrencyWithTextAnimation(10);
  EXPECT_EQ(widget->CurrencyAmountTextIncrease(), 20);
  Step(15);  // a quarter second at 20 per second
  EXPECT_EQ(amount->text, "5");
  EXPECT_EQ(finishes, 0);
  StepUntil([&] { return finishes > 0; });
  EXPECT_EQ(widget->CurrencyAmount(), 10);

  widget->AddCurrencyWithTextAnimation(-7);
  EXPECT_EQ(widget->CurrencyAmountTextIncrease(), -14);
  StepUntil([&] { return finishes > 1; });
  EXPECT_EQ(amount->text, "3");
  // Half a second of idle frames must not raise the finish again.
  Step(30);
  EXPECT_EQ(finishes, 2) << "raised once per catch-up";
}

TEST_F(CurrencyHudWidgetTest, IconPopDecaysAndKeepsTheScaleOfItsLastNonZeroFactor) {
  Wake();
  widget->AddCurrencyWithTextAnimation(1);
  // Factor 1 falls by 10/s at 60 frames a second: 1, 5/6, ..., 1/6, then 0 (nothing is set).
  std::vector<float> scales;
  for (int i = 0; i < 9; ++i) {
    Step();
    scales.push_back(icon->GetTransform().LocalScale().x);
  }
  // Each scale is 1 + 0.3 x factor, so 5/6 gives 1.25 and 1/6 gives 1.05. The first frame still
  // shows the full factor, before any decay. Once the factor is 0 the scale is no longer written,
  // so the icon rests at 1.05 and not at 1.
  const std::vector<float> expected = {1.3f, 1.25f, 1.2f, 1.15f, 1.1f, 1.05f, 1.05f, 1.05f, 1.05f};
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_NEAR(scales[i], expected[i], 1e-4f) << "frame " << i;
  EXPECT_EQ(icon->GetTransform().LocalScale(), glm::vec3(scales.back())) << "all three axes";
  EXPECT_FLOAT_EQ(widget->CurrencyIconAnimationFactor(), 0.0f);
}

// isShowTextWhenZero looks at the amount before rounding. 0.4 is not zero, so it shows as "0" even
// with the flag off, while a true zero then leaves the text empty.
TEST_F(CurrencyHudWidgetTest, TextShowsTheRoundedAmountOrNothingAtZero) {
  struct Case {
    float amount;
    bool showZero;
    const char* text;
  };
  const std::vector<Case> cases = {
      {0.0f, true, "0"},
      {0.0f, false, ""},
      {0.4f, false, "0"},
      {12.6f, true, "13"},
      {-3.2f, true, "-3"},
      {1e-9f, false, "0"},  // not zero to the engine's comparison, so it shows, rounded
      {1e-45f, false, ""},  // within the comparison's floor next to zero
      {-2000000.0f, false, "-2000000"},
  };
  Wake();
  for (const Case& c : cases) {
    widget->isShowTextWhenZero = c.showZero;
    widget->UpdateCurrencyAmount(c.amount);
    EXPECT_EQ(amount->text, c.text) << c.amount;
  }
}

TEST_F(CurrencyHudWidgetTest, DisablingDuringAFlightCreditsAtOnce) {
  Wake();
  widget->SetCurrencyAmount(5);
  widget->AddCurrencyWithAnimation(10, kPopPoint, 1.0f, 3);
  // Long enough to be under way, too short for an arrival, so all three shares are still in the
  // air when the widget is disabled.
  Step(5);
  root->SetActive(false);
  // The 10 in flight joins the 5 already there without counting up, and the text is written at
  // once since no later frame would do it.
  EXPECT_EQ(widget->CurrencyAmount(), 15);
  EXPECT_EQ(amount->text, "15");
  EXPECT_TRUE(InFlightAmounts().empty());

  // Nothing would animate an addition now: it lands at once too.
  widget->AddCurrencyWithAnimation(7, kPopPoint, 1.0f, 2);
  widget->AddCurrencyWithTextAnimation(3);
  EXPECT_TRUE(InFlightAmounts().empty());
  EXPECT_EQ(amount->text, "25");

  // Nothing is in flight any more, so the next catch-up is reported again.
  root->SetActive(true);
  widget->AddCurrencyWithTextAnimation(5);
  StepUntil([&] { return finishes > 0; });
  // Only the catch-up after enabling raises a finish. The amounts that landed while disabling or
  // disabled raised neither a finish nor, as the last line checks, an arrival.
  EXPECT_EQ(finishes, 1);
  EXPECT_EQ(widget->CurrencyAmount(), 30);
  EXPECT_EQ(arrivals, 0);
}

TEST_F(CurrencyHudWidgetTest, SetCurrencyAmountDropsParticlesInFlight) {
  Wake();
  widget->AddCurrencyWithAnimation(10, kPopPoint, 1.0f, 3);
  Step(5);
  // Unlike disabling, this discards the shares in flight: the result is 100, not 110.
  widget->SetCurrencyAmount(100);
  EXPECT_EQ(amount->text, "100");
  EXPECT_TRUE(InFlightAmounts().empty());
  // Five seconds are enough for a flight to end, so a dropped particle that was still moving would
  // show up as an arrival or a changed amount.
  Step(300);
  EXPECT_EQ(widget->CurrencyAmount(), 100);
  EXPECT_EQ(arrivals, 0);
}

TEST_F(CurrencyHudWidgetTest, FailedScreenConversionIsLoggedAndParticlesStartOnTheirGoal) {
  // Turned a quarter about its vertical axis, the container's plane is parallel to the view
  // direction, so a screen point has no position on it and the conversion fails.
  container->GetTransform().SetLocalEulerAngles({0, 90, 0});  // seen edge-on
  Wake();
  widget->AddCurrencyWithAnimation(10, {100.0f, 200.0f}, 1.0f, 2);
  EXPECT_TRUE(log.Contains(engine::LogSeverity::Error, "ScreenPointToLocalPointInRectangle"));
  EXPECT_TRUE(log.Contains(engine::LogSeverity::Error, "(100.0, 200.0)"));
  for (const auto& p : widget->Particles()) {
    if (p->IsActive) {
      EXPECT_EQ(p->Position(), glm::vec2(0.0f));
    }
  }
  StepUntil([&] { return Settled(); });
  EXPECT_EQ(widget->CurrencyAmount(), 10);
  // The failure costs only the starting point. The particles still run their animation and report,
  // and the whole 10 is credited.
  EXPECT_EQ(arrivals, 2);
}

TEST_F(CurrencyHudWidgetTest, WithoutAContainerAdditionsStillCount) {
  // Cleared before Wake, because waking is when the pool is built and when the missing container
  // is logged. Later additions have no particles and go straight to the target.
  widget->particleContainer = nullptr;
  Wake();
  EXPECT_TRUE(log.Contains(engine::LogSeverity::Error, "has no particleContainer"));
  EXPECT_TRUE(widget->Particles().empty());
  widget->AddCurrencyWithAnimation(10, kPopPoint);
  StepUntil([&] { return Settled(); });
  EXPECT_EQ(widget->CurrencyAmount(), 10);
}

TEST_F(CurrencyHudWidgetTest, DestroyingTheWidgetTakesItsParticlesWithIt) {
  // Particles live under the container even when that sits outside the widget's own subtree.
  container->GetTransform().SetParent(&root->Parent()->GetTransform());
  Wake();
  World().Destroy(*root);
  // Destroy is given a frame to take effect before the children are counted.
  Step();
  EXPECT_EQ(container->GetTransform().ChildCount(), 0u);
}

TEST_F(CurrencyHudWidgetTest, TemplateFillsTheFieldsBeforeThePoolIsBuilt) {
  // Both sets of types are registered before the template that names them is parsed and
  // instantiated.
  engine::RegisterEngineTypes();
  RegisterWidgetTypes();
  // A "#" reference names an object in the same template, and may name one that comes later: the
  // widget's fields point at children listed after it.
  auto hud = engine::Template::Parse(R"({
    "name": "Hud", "components": [
      {"type": "RectTransform"},
      {"type": "CurrencyHudWidget", "fields": {
        "poppedTransform": "#Icon", "currencyIconImage": "#Icon", "currencyAmountText": "#Amount",
        "particleContainer": "#Particles", "groupParticleCount": 4, "particleScale": 0.25,
        "isShowTextWhenZero": false}}],
    "children": [
      {"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
      {"name": "Amount", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
      {"name": "Particles", "components": [{"type": "RectTransform"}, {"type": "CanvasGroup"}]}]})",
                                     "Hud");
  ASSERT_NE(hud, nullptr);
  Object* made = World().Instantiate(*hud, root->Parent());
  ASSERT_NE(made, nullptr);
  // A container reference still unset at waking would have logged an error, so none means the
  // references were filled in first.
  EXPECT_EQ(log.Count(engine::LogSeverity::Error), 0u);
  auto* fromTemplate = made->GetComponent<CurrencyHudWidget>();
  ASSERT_NE(fromTemplate, nullptr);
  // 4 comes from the template and not from the default of 20, so the plain fields were set before
  // waking too. No frame has been stepped: the pool and the empty text for zero are there as soon
  // as Instantiate returns.
  EXPECT_EQ(fromTemplate->Particles().size(), 4u);
  EXPECT_EQ(made->Find("Particles")->GetTransform().ChildCount(), 4u);
  EXPECT_EQ(made->Find("Amount")->GetComponent<engine::Text>()->text, "");
}

}  // namespace
}  // namespace vowline::widgets
