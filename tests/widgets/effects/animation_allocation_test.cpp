/*
 * Puts five animated elements on one canvas, switches them on together and steps them while a
 * finger presses and releases the middle of the screen. A first run of 240 frames lets buffers
 * grow; a second, identical run must leave the heap allocation count unchanged. The fixture
 * supplies the canvas, a renderer and an event system, and hands out elements that stay inactive
 * until the test has filled in their fields.
 */
#include <array>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/alloc_stats.h"
#include "platform/engine/render/texture.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/ui_renderer.h"
#include "tests/platform/engine/ui/ui_fixture.h"
#include "widgets/buttons/generic_button.h"
#include "widgets/buttons/no_thanks_button.h"
#include "widgets/buttons/rewarded_button.h"
#include "widgets/effects/animated_text_widget.h"
#include "widgets/effects/image_sequence_widget.h"
#include "widgets/effects/japanese_sun_pop.h"
#include "widgets/effects/shiny_effect.h"
#include "widgets/effects/ui_outline.h"
#include "widgets/widget_types.h"

namespace vowline::widgets {
namespace {

using engine::Image;
using engine::Object;

class AnimationAllocationTest : public engine::UiTest {
 protected:
  AnimationAllocationTest() : canvas(MakeCanvas()), _ui(std::make_unique<engine::UiRenderer>(World())) {
    SetScreen(1080, 1920);
    RegisterWidgetTypes();
    World().CreateObject("EventSystem").AddComponent<engine::EventSystem>();
  }
  // The renderer was built on World(), so it goes before the base class tears down.
  void TearDown() override {
    _ui.reset();
    UiTest::TearDown();
  }

  Object& Element(const char* name, glm::vec2 size, glm::vec2 position) {
    Object& o = MakeRect(canvas.GetObject(), name, size, position).GetObject();
    o.SetActive(false);
    return o;
  }

  engine::Canvas& canvas;

 private:
  std::unique_ptr<engine::UiRenderer> _ui;
};

// Every widget that animates each frame, drawn each frame, with a finger pressing a button on and
// off: once warm, no frame allocates.
TEST_F(AnimationAllocationTest, RunningWidgetsAllocateNothingPerFrame) {
  Object& rewarded = Element("Rewarded", {300, 120}, {0, 0});
  rewarded.AddComponent<Image>();
  rewarded.AddComponent<UIOutline>().effectDistance({2, 3});
  rewarded.AddComponent<ShinyEffect>();
  rewarded.AddComponent<RewardedButton>();

  Object& text = Element("Typing", {600, 100}, {0, 300});
  text.AddComponent<engine::Text>().text = "Tap to continue";
  text.AddComponent<AnimatedTextWidget>().timePerCharacter = 0.05f;

  Object& flip = Element("Flip", {100, 100}, {0, -300});
  flip.AddComponent<Image>();
  auto& sequence = flip.AddComponent<ImageSequenceWidget>();
  for (int i = 0; i < 4; ++i) sequence.spriteSet.push_back(engine::Texture::Solid(2, 2, 0xffffffffu));
  sequence.framesPerSecond = 20;

  Object& sun = Element("Sun", {400, 400}, {0, 600});
  auto& group = sun.AddComponent<engine::CanvasGroup>();
  auto& pop = sun.AddComponent<JapaneseSunPop>();
  pop.parentCanvasGroup = &group;
  pop.playPopOnEnable = true;
  for (int i = 0; i < 3; ++i) {
    pop.sunImages.push_back(&MakeRect(sun, "Ray", {300, 300}).GetObject().AddComponent<Image>());
  }

  Object& decline = Element("NoThanks", {200, 80}, {0, -600});
  decline.AddComponent<Image>();
  auto& declineGroup = decline.AddComponent<engine::CanvasGroup>();
  auto& noThanks = decline.AddComponent<NoThanksButton>();
  noThanks.parentCanvasGroup = &declineGroup;
  noThanks.fadeInDelay = 0.0f;
  noThanks.fadeInDuration = 100.0f;  // fading all through the test
  noThanks.playFadeInOnEnable = true;

  // Switched on only now, because the sun and the decline button start by themselves on enable and
  // need their canvas groups set by then.
  for (Object* o : {&rewarded, &text, &flip, &sun, &decline}) o->SetActive(true);

  const glm::vec2 centre{540, 960};
  // One fixed array serves every frame, so the test's own touch data adds nothing to the heap
  // count.
  std::array<engine::Touch, 1> touch{};
  const auto frame = [&](int i) {
    // Down for 10 frames, up for 10, so the press feedback keeps moving.
    const int phase = i % 20;
    if (phase == 0) {
      touch[0] = {0, centre, {0, 0}, engine::TouchPhase::Began};
      Feed(touch);
    } else if (phase == 10) {
      // Only the phase changes; the finger id and position stay as set at phase 0.
      touch[0].phase = engine::TouchPhase::Ended;
      Feed(touch);
    }
    // Starts the pop again once per 20 frames, 12 times a run, so it doesn't finish early and
    // leave the measured frames idle.
    if (phase == 15) pop.PlayPop();
    Step();
  };
  const std::uint64_t start = engine::HeapAllocationCount();
  // 240 frames are 12 whole press cycles, so the finger is up at the end and the second run starts
  // from the same phase.
  for (int i = 0; i < 240; ++i) frame(i);
  ASSERT_GT(engine::HeapAllocationCount(), start);  // the counter counts: getting warm does allocate
  // A plain quad has 4 vertices and its outline makes that 5 * 4 = 20, so more than 20 means the
  // shine has cut the mesh too.
  ASSERT_GT(rewarded.GetComponent<Image>()->Mesh().vertices.size(), 20u) << "outlined and shining";
  // Read after the checks above, so whatever they allocate stays out of the measured run.
  const std::uint64_t before = engine::HeapAllocationCount();
  for (int i = 0; i < 240; ++i) frame(i);
  EXPECT_EQ(engine::HeapAllocationCount() - before, 0u);
}

}  // namespace
}  // namespace vowline::widgets
