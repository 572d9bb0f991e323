// The four countdowns, run on a fixed step of 1/64 s (exact in binary, so "after 1.0 s" is exactly
// 1.0 s of game time) and, for the wall clock, on a fixed local clock.
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/alloc_stats.h"
#include "platform/engine/local_clock.h"
#include "platform/engine/object.h"
#include "platform/engine/render/texture.h"
#include "platform/engine/time.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"
#include "tests/support/test_world.h"
#include "widgets/countdown/countdown_clock_widget.h"
#include "widgets/countdown/countdown_image_widget.h"
#include "widgets/countdown/countdown_real_clock_widget.h"
#include "widgets/countdown/countdown_text_widget.h"

namespace vowline::widgets {
namespace {

using engine::Color;
using engine::Image;
using engine::Object;
using engine::Text;
using namespace std::chrono_literals;

// The boundaries the tests check are whole numbers of these steps: 0.75 s is 48 and 2.25 s is 144,
// so a change falls exactly on a frame and its time can be compared without a tolerance.
constexpr double kTick = 1.0 / 64.0;

// Gives each test a canvas to hang its elements on. Elements get a RectTransform and nothing else,
// so a test adds its own Image, Text and widget.
class CountdownTest : public testing::WorldTest {
 protected:
  CountdownTest() {
    canvas = &World().CreateObject("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
  }
  // The clock is set through static calls, so a time fixed by one test would carry over into the
  // next if it were not handed back to the device here.
  ~CountdownTest() override { engine::LocalClock::UseDevice(); }

  Object& Element(const std::string& name) {
    Object& o = World().CreateObject(name, canvas);
    o.AddComponent<engine::RectTransform>();
    return o;
  }
  // Adding 0.5 before the cast rounds to the nearest whole step instead of cutting down.
  // Seconds(1.0 - kTick) is 63 steps, which completes one second after a single Step.
  void Seconds(double s) { Step(static_cast<int>(s / kTick + 0.5), kTick); }

  Object* canvas = nullptr;
};

bool Same(const Color& a, const Color& b) {
  return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f && std::abs(a.b - b.b) < 1e-4f &&
         std::abs(a.a - b.a) < 1e-4f;
}

// Digit counts in the formats are minimum widths, so a larger number is written whole: 125 in two
// digits stays "125". Minutes do not roll over into hours either, and 6000 s becomes "100:00".
TEST(CountdownFormatTest, EveryFormatWritesItsDigits) {
  using F = CountdownTextWidget::TimerFormat;
  struct Case {
    F format;
    int seconds;
    const char* expected;
  };
  const Case cases[] = {
      {F::SecondMinDigit, 7, "7"},
      {F::SecondMinDigit, 125, "125"},
      {F::SecondTwoDigit, 7, "07"},
      {F::SecondTwoDigit, 125, "125"},
      {F::SecondThreeDigit, 7, "007"},
      {F::SecondThreeDigit, 65, "065"},
      {F::MinuteMinDigitSecondTwoDigit, 65, "1:05"},
      {F::MinuteMinDigitSecondTwoDigit, 0, "0:00"},
      {F::MinuteTwoDigitSecondTwoDigit, 65, "01:05"},
      {F::MinuteTwoDigitSecondTwoDigit, 125, "02:05"},
      {F::MinuteTwoDigitSecondTwoDigit, 6000, "100:00"},
      {static_cast<F>(9), 65, ""},
  };
  for (const Case& c : cases) {
    // Starts non-empty so that a format that appends to the string, or leaves it alone, fails. The
    // value 9 names no format and must still clear it.
    std::string out = "stale";
    CountdownTextWidget::FormatSeconds(c.format, c.seconds, out);
    EXPECT_EQ(out, c.expected) << static_cast<int>(c.format) << " " << c.seconds;
  }
}

TEST_F(CountdownTest, TheClockCountsDownAndFinishesOnceInTheFirstFrameAtItsEnd) {
  Object& o = Element("Clock");
  Image& fill = Element("Fill").AddComponent<Image>();
  Text& text = Element("Seconds").AddComponent<Text>();
  // Inactive while its fields are set, so the widget wakes with its image and text already in
  // place and draws the idle state of "0" and an empty fill on them.
  o.SetActive(false);
  auto& clock = o.AddComponent<CountdownClockWidget>();
  clock.fillImage = fill;
  clock.timerText = text;
  o.SetActive(true);
  EXPECT_EQ(text.text, "0");
  EXPECT_EQ(fill.fillAmount, 0.0f);

  int finished = 0;
  double finishedAt = -1;
  clock.OnCountdownFinished.Subscribe([&] {
    ++finished;
    finishedAt = engine::Time::time();
  });
  const double start = engine::Time::time();
  clock.StartCountdown(10.0f);
  // 9.984 s are left after one step. The text rounds up, so it still reads 10.
  Step(1, kTick);
  EXPECT_EQ(text.text, "10");
  Seconds(1.0 - kTick);
  EXPECT_EQ(text.text, "9");  // 9.0 left rounds up to 9
  EXPECT_NEAR(fill.fillAmount, 0.9f, 1e-5f);
  // 575 steps on top of the 64 already taken make 639 of 640, leaving 1/64 s. The countdown must
  // still be active here, and the next single step ends it.
  Seconds(9.0 - kTick);
  EXPECT_EQ(finished, 0);
  EXPECT_TRUE(clock.IsCountdownActive());
  Step(1, kTick);
  EXPECT_EQ(finished, 1);
  EXPECT_DOUBLE_EQ(finishedAt - start, 10.0);
  EXPECT_EQ(text.text, "0");
  EXPECT_EQ(fill.fillAmount, 0.0f);
  EXPECT_FALSE(clock.IsCountdownActive());
  // Two more seconds of frames would show a finish raised again by a countdown that is already
  // over.
  Seconds(2.0);
  EXPECT_EQ(finished, 1);
}

TEST_F(CountdownTest, TheWarningPulsesFullyAtHalfSecondsAndNotAtWholeOnes) {
  const Color fillColor{0, 1, 0, 1};
  const Color textColor{0, 0, 1, 1};
  const Color warning{1, 0, 0, 1};
  Object& o = Element("Clock");
  Image& fill = Element("Fill").AddComponent<Image>();
  Text& text = Element("Seconds").AddComponent<Text>();
  // Both colours are set before the widget wakes, and they are the ones expected back at 2.0 s
  // left.
  fill.color = fillColor;
  text.color = textColor;
  o.SetActive(false);
  auto& clock = o.AddComponent<CountdownClockWidget>();
  clock.fillImage = fill;
  clock.timerText = text;
  clock.useWarning = true;
  clock.warningColor = warning;
  o.SetActive(true);

  clock.StartCountdown(5.0f);
  Seconds(1.5);  // 3.5 left: above the warning
  EXPECT_TRUE(Same(fill.color, fillColor));
  Seconds(1.0);  // 2.5 left
  EXPECT_TRUE(Same(fill.color, warning));
  EXPECT_TRUE(Same(text.color, warning));
  Seconds(0.5);  // 2.0 left
  EXPECT_TRUE(Same(fill.color, fillColor));
  EXPECT_TRUE(Same(text.color, textColor));
  // Zero is a whole second too, but here the pulse does not return to the normal colours: the
  // finished clock keeps the full warning colour.
  Seconds(2.0);  // the end
  EXPECT_TRUE(Same(fill.color, warning));
  EXPECT_TRUE(Same(text.color, warning));
}

TEST_F(CountdownTest, TheTextWidgetWritesOnlyWhenTheNumberChangesAndPulsesItsScale) {
  Object& o = Element("Timer");
  Text& text = o.AddComponent<Text>();
  o.SetActive(false);
  // No text is assigned: the widget writes to the Text on its own object, and it is this object's
  // scale that pulses.
  auto& timer = o.AddComponent<CountdownTextWidget>();
  timer.timerFormat = CountdownTextWidget::TimerFormat::MinuteTwoDigitSecondTwoDigit;
  timer.useWarning = true;
  o.SetActive(true);
  EXPECT_EQ(text.text, "00:00");

  timer.StartCountdown(125.0f);
  Step(1, kTick);
  EXPECT_EQ(text.text, "02:05");
  text.text = "mark";  // stays until the shown number changes
  // 33 steps have run, so 124.48 s are left, which still rounds up to 125. After the next half
  // second 123.98 s are left, and the text moves on to 124, or 02:04.
  Seconds(0.5);
  EXPECT_EQ(text.text, "mark");
  Seconds(0.5);
  EXPECT_EQ(text.text, "02:04");

  // 65 steps have run so far. These 7839 bring them to 7904, which is 123.5 s of the 125. The
  // scale peaks at the half second and is back to 1 at the whole one.
  Seconds(122.5 - kTick);  // 1.5 left
  EXPECT_NEAR(o.GetTransform().LocalScale().x, 1.4f, 1e-4f);
  EXPECT_TRUE(Same(text.color, timer.warningColor));
  Seconds(0.5);  // 1.0 left
  EXPECT_NEAR(o.GetTransform().LocalScale().x, 1.0f, 1e-4f);
}

// Runs all three widgets together, with the warning on where there is one, and counts heap
// allocations over 200 frames in which their texts change several times.
TEST_F(CountdownTest, RunningCountdownsAllocateNothingAfterTheirFirstFrame) {
  Object& c = Element("Clock");
  Image& fill = Element("Fill").AddComponent<Image>();
  Text& seconds = Element("Seconds").AddComponent<Text>();
  c.SetActive(false);
  auto& clock = c.AddComponent<CountdownClockWidget>();
  clock.fillImage = fill;
  clock.timerText = seconds;
  clock.useWarning = true;
  c.SetActive(true);
  Object& t = Element("Timer");
  t.AddComponent<Text>();
  auto& timer = t.AddComponent<CountdownTextWidget>();
  timer.timerFormat = CountdownTextWidget::TimerFormat::MinuteTwoDigitSecondTwoDigit;
  timer.useWarning = true;
  Object& r = Element("Real");
  Text& hours = r.AddComponent<Text>();
  auto& real = r.AddComponent<CountdownRealClockWidget>();
  real.timerText = hours;
  engine::LocalClock::SetFixed(utilities::DateTime::FromCivil(2030, 1, 1, 12)->Ticks());
  real.StartCountdown(*utilities::DateTime::FromCivil(2030, 1, 1, 13, 30), 2h);

  clock.StartCountdown(5.0f);
  timer.StartCountdown(5.0f);
  // The first frame is left out of the count, since a widget may still allocate while it draws for
  // the first time. Everything after it must reuse what it has.
  Step(1, kTick);
  const std::uint64_t before = engine::HeapAllocationCount();
  // Game time moves 200/64 = 3.125 s, which leaves the 5 s clock active with under 2 s to go, so
  // the warning pulse is covered as well. The wall clock moves 200 s in the same frames, from 90
  // min to 86 min 40 s, which shows as 01:26.
  for (int i = 0; i < 200; ++i) {
    engine::LocalClock::Advance(1s);
    Step(1, kTick);
  }
  EXPECT_EQ(engine::HeapAllocationCount() - before, 0u);
  EXPECT_TRUE(clock.IsCountdownActive());
  EXPECT_EQ(hours.text, "01:26");
}

// Records what the image shows in each frame, so that a test can check the whole sequence
// afterwards. The final picture is created here but not given to the widget, because the moment of
// finishing depends on whether there is one.
class ImageCountdownTest : public CountdownTest {
 protected:
  ImageCountdownTest() {
    // The list runs upwards, with the picture for 1 first, while the widget shows it from the
    // back: 3, 2, 1.
    for (int i = 1; i <= 3; ++i) numbers.push_back(engine::Texture::Solid(10 * i, 10 * i, 0xffffffffu));
    final = engine::Texture::Solid(64, 32, 0xffffffffu, "Go");
    Object& o = Element("Countdown");
    o.SetActive(false);
    image = &o.AddComponent<Image>();
    widget = &o.AddComponent<CountdownImageWidget>();
    widget->numberSprites = numbers;
    // Finish times are relative to start, which Run sets before it starts the countdown. They mean
    // nothing if the widget is started in another way.
    widget->OnCountdownFinished.Subscribe([this] { finishes.push_back(engine::Time::time() - start); });
    o.SetActive(true);
  }

  // The picture shown and the visibility every frame, until idle.
  void Run(bool wait) {
    start = engine::Time::time();
    widget->StartCountdown(wait);
    // The limit of 1000 frames, over 15 s, turns a countdown that never goes idle into a failed
    // expectation instead of a hanging test. The frame in which the widget goes idle is still
    // recorded, as the last one.
    while (widget->IsRunning() && frames.size() < 1000) {
      Step(1, kTick);
      frames.push_back({engine::Time::time() - start, image->sprite.get(), image->Enabled()});
    }
  }
  // Compares by address, and returns the number a picture stands for, 0 for the final picture and
  // -1 for anything else, including no picture.
  int IndexOf(const engine::Texture* t) const {
    for (std::size_t i = 0; i < numbers.size(); ++i)
      if (numbers[i].get() == t) return static_cast<int>(i) + 1;
    return t == final.get() ? 0 : -1;
  }

  struct Frame {
    double t;
    const engine::Texture* sprite;
    bool visible;
  };
  std::vector<std::shared_ptr<const engine::Texture>> numbers;
  std::shared_ptr<const engine::Texture> final;
  Image* image = nullptr;
  CountdownImageWidget* widget = nullptr;
  std::vector<double> finishes;
  std::vector<Frame> frames;
  double start = 0;
};

TEST_F(ImageCountdownTest, ShowsThreeTwoOneThenTheFinalPictureAndFinishesAsItComesUp) {
  EXPECT_FALSE(image->Enabled());
  widget->finalSprite = final;
  Run(false);
  for (const Frame& f : frames) {
    if (f.t > 3.0) {
      EXPECT_FALSE(f.visible) << f.t;
      continue;
    }
    EXPECT_TRUE(f.visible) << f.t;
    // Each picture has 0.75 s, and at the boundary itself the next one is already up: the frame at
    // exactly 0.75 shows 2. The end is different, since the final picture is still visible at
    // exactly 3.0.
    const int expected = f.t < 0.75 ? 3 : f.t < 1.5 ? 2 : f.t < 2.25 ? 1 : 0;
    EXPECT_EQ(IndexOf(f.sprite), expected) << f.t;
  }
  EXPECT_DOUBLE_EQ(frames.back().t, 3.0 + kTick);  // hidden in the first frame after 3.0 s
  ASSERT_EQ(finishes.size(), 1u);
  EXPECT_DOUBLE_EQ(finishes[0], 2.25);
  // Hiding only disables the image. Its sprite stays the final picture, 64 x 32.
  EXPECT_EQ(image->NativeSize(), glm::vec2(64, 32));
}

TEST_F(ImageCountdownTest, WaitingFinishesWhenTheFinalPictureHasHadItsTime) {
  widget->finalSprite = final;
  Run(true);
  ASSERT_EQ(finishes.size(), 1u);
  // The finish falls in the frame that hides the picture, one step after its 0.75 s are used up.
  EXPECT_DOUBLE_EQ(finishes[0], 3.0 + kTick);
}

TEST_F(ImageCountdownTest, WithoutAFinalPictureItFinishesAfterTheLastNumber) {
  Run(false);
  ASSERT_EQ(finishes.size(), 1u);
  // With no picture to follow, the last number stays up through 2.25 s and the finish comes with
  // its hiding, one step later than when a final picture replaces it.
  EXPECT_DOUBLE_EQ(finishes[0], 2.25 + kTick);
  EXPECT_FALSE(image->Enabled());
}

// With linear curves the halfway values are plain averages: scale between 1 and 2 gives 1.5, and
// alpha between 1 and 0 gives 0.5.
TEST_F(ImageCountdownTest, EachPictureGrowsAndFadesByTheCurves) {
  widget->scaleAnimationCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
  widget->alphaAnimationCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
  widget->endScale = 2.0f;
  widget->endAlpha = 0.0f;
  widget->StartCountdown(false);
  Step(24, kTick);  // 0.375 s: half of the first number
  EXPECT_NEAR(image->GetObject().GetTransform().LocalScale().x, 1.5f, 1e-4f);
  EXPECT_NEAR(image->color.a, 0.5f, 1e-4f);
}

// The wall clock stands still at 08:00 while frames are stepped, and only LocalClock::Advance
// moves it. A test therefore advances it first and then steps a frame for the widget to notice.
class RealClockTest : public CountdownTest {
 protected:
  RealClockTest() {
    engine::LocalClock::SetFixed(utilities::DateTime::FromCivil(2030, 6, 1, 8, 0)->Ticks());
    Object& o = Element("Real");
    o.SetActive(false);
    fill = &Element("Fill").AddComponent<Image>();
    text = &o.AddComponent<Text>();
    widget = &o.AddComponent<CountdownRealClockWidget>();
    widget->fillImage = *fill;
    widget->timerText = *text;
    widget->OnCountdownFinished.Subscribe([this] { ++finishes; });
    o.SetActive(true);
  }
  // A local time this far after the fixed clock's present reading. The offset is converted to the
  // clock's own ticks before it is added.
  utilities::DateTime In(std::chrono::seconds s) const {
    return utilities::DateTime(
        engine::LocalClock::Now() + std::chrono::duration_cast<engine::LocalClock::Ticks>(s).count(),
        utilities::DateTimeKind::Local);
  }

  Image* fill = nullptr;
  Text* text = nullptr;
  CountdownRealClockWidget* widget = nullptr;
  int finishes = 0;
};

TEST_F(RealClockTest, NinetyMinutesAheadShowsOneThirtyAndRedrawsOnceAMinute) {
  EXPECT_EQ(text->text, "00:00");
  widget->StartCountdown(In(90min), 3h);
  Step(1, kTick);
  EXPECT_EQ(text->text, "01:30");
  // 90 of the 180 minutes are left, so the second argument is the span that counts as a full fill.
  EXPECT_NEAR(fill->fillAmount, 0.5f, 1e-6f);

  int rewrites = 0;
  text->text = "mark";
  for (int i = 0; i < 180; ++i) {  // three minutes in steps of a second
    engine::LocalClock::Advance(1s);
    Step(1, kTick);
    // Putting the mark back after each change makes every write count, even one that repeats the
    // same text. Whole minutes are shown, so writes come 1, 61 and 121 s in, as the time left
    // drops below 90, 89 and 88 minutes.
    if (text->text != "mark") {
      ++rewrites;
      text->text = "mark";
    }
  }
  EXPECT_EQ(rewrites, 3);

  engine::LocalClock::Advance(87min);  // exactly at the end: nothing left, not yet past
  Step(1, kTick);
  EXPECT_EQ(finishes, 0);
  engine::LocalClock::Advance(1s);
  Step(1, kTick);
  EXPECT_EQ(finishes, 1);
  EXPECT_FALSE(widget->IsCountdownActive());
  EXPECT_EQ(text->text, "00:00");
  EXPECT_EQ(fill->fillAmount, 0.0f);
  Step(5, kTick);
  EXPECT_EQ(finishes, 1);
}

// The fill uses the exact time left, 30 of 60 s, although the text has no whole minute to show.
TEST_F(RealClockTest, UnderAMinuteToGoStillShowsItsFillAndWholeDaysAreLeftOut) {
  widget->StartCountdown(In(30s), 1min);
  Step(1, kTick);
  EXPECT_EQ(text->text, "00:00");
  EXPECT_NEAR(fill->fillAmount, 0.5f, 1e-6f);

  // Starting again replaces the running countdown. Of 26 h 5 min only the hours beyond a full day
  // are shown, hence 02:05.
  widget->StartCountdown(In(26h + 5min), 48h);
  Step(1, kTick);
  EXPECT_EQ(text->text, "02:05");
}

}  // namespace
}  // namespace vowline::widgets
