/*
 * Checks the effect widgets one at a time by stepping frames of known length and comparing the
 * text, sprite, mesh, transform or particle state they leave behind. Each test builds an inactive
 * element, adds the components the effect works on, sets fields and only then activates it, so
 * start-up behaviour sees the final settings. Meshes are read back through the image, which shows
 * what the outline and shine make of its plain quad. Time scale and key state are global, so the
 * tests that change them have them put back.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/input/input.h"
#include "platform/engine/render/particle_system.h"
#include "platform/engine/render/texture.h"
#include "platform/engine/time.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "tests/platform/engine/ui/ui_fixture.h"
#include "widgets/effects/animated_text_widget.h"
#include "widgets/effects/emoji_feedback_widget.h"
#include "widgets/effects/image_sequence_widget.h"
#include "widgets/effects/japanese_sun_pop.h"
#include "widgets/effects/shiny_effect.h"
#include "widgets/effects/ui_outline.h"
#include "widgets/widget_types.h"

namespace vowline::widgets {
namespace {

using engine::Image;
using engine::Object;
using engine::Texture;

class EffectsTest : public engine::UiTest {
 protected:
  EffectsTest() : canvas(MakeCanvas()) { SetScreen(1080, 1920); }
  // The flip-book test sets the global time scale to 0; restoring it here works even if that test
  // stops at a failed assertion, and keeps later tests from running in frozen time.
  ~EffectsTest() override { engine::Time::SetTimeScale(1.0f); }

  // An inactive element under the canvas, so components added to it wake once their fields are set.
  Object& Element(const std::string& name, glm::vec2 size = {100, 100}) {
    Object& o = MakeRect(canvas.GetObject(), name, size).GetObject();
    o.SetActive(false);
    return o;
  }

  engine::Canvas& canvas;
};

// Each case is a frame-by-frame script. Without delays a character appears every second frame: "a"
// at frame 2, "ab" at 4, "abc" at 6, with the finish raised at frame 9. A start delay of 0.1 s
// moves "a" two frames later, to frame 4. The end delay adds two more before the finish, which
// gives frame 13. When looping, the text is blank again in the very frame that raises the finish,
// and "a" returns at frame 11.
TEST_F(EffectsTest, TheTypewriterShowsOneMoreCharacterPerStepAndFinishesOneStepAfterTheLast) {
  struct Case {
    float startDelay, endDelay;
    bool loop;
    // The text after each frame of 0.05 s.
    std::vector<std::string> texts;
    // Counted from 1, while the loop's frame index counts from 0, hence the + 1 in the handler.
    int finishedAtFrame;
  };
  const std::vector<Case> cases = {
      {0.0f, 0.0f, true, {"", "a", "a", "ab", "ab", "abc", "abc", "abc", "", "", "a"}, 9},
      {0.0f, 0.0f, false, {"", "a", "a", "ab", "ab", "abc", "abc", "abc", "abc", "abc", "abc"}, 9},
      {0.1f, 0.1f, false, {"", "", "", "a", "a", "ab", "ab", "abc", "abc", "abc", "abc", "abc", "abc"}, 13},
  };
  int n = 0;
  for (const Case& c : cases) {
    // The increment happens here, so the failure messages below number the cases from 1.
    Object& o = Element("Typewriter" + std::to_string(n++));
    auto& text = o.AddComponent<engine::Text>();
    text.text = "abc";
    auto& widget = o.AddComponent<AnimatedTextWidget>();
    widget.startDelay = c.startDelay;
    widget.endDelay = c.endDelay;
    widget.loop = c.loop;
    int frame = 0;
    int finishedAt = 0;  // the first frame (1-based) that raised it
    widget.OnAnimationFinished.Subscribe([&] {
      // Keeps the first finish only; a looping widget may raise it again.
      if (!finishedAt) finishedAt = frame + 1;
    });
    o.SetActive(true);
    // Activation has already moved the label's text into the widget and blanked the label, before
    // any frame has run.
    EXPECT_EQ(widget.fullText(), "abc");
    EXPECT_EQ(text.text, "");
    std::vector<std::string> seen;
    for (frame = 0; frame < int(c.texts.size()); ++frame) {
      Step(1, 0.05);
      seen.push_back(text.text);
    }
    EXPECT_EQ(seen, c.texts) << "case " << n;
    EXPECT_EQ(finishedAt, c.finishedAtFrame) << "case " << n;
    // After the scripted frames only the looping case is still at work.
    EXPECT_EQ(widget.IsAnimating(), c.loop) << "case " << n;
    // The handler refers to frame and finishedAt, which end with this pass, so the widget is
    // switched off before later cases step the world.
    o.SetActive(false);
  }
}

TEST_F(EffectsTest, TheTypewriterCountsCharactersNotBytes) {
  Object& o = Element("Greeting");
  auto& text = o.AddComponent<engine::Text>();
  text.text = "h\xC3\xA9!";  // h, e acute, !
  // 0.125 has an exact binary form, so each step of that length adds exactly one character with no
  // rounding drift. The e acute takes two bytes, and a byte count would show half of it in the
  // second frame.
  o.AddComponent<AnimatedTextWidget>().timePerCharacter = 0.125f;
  o.SetActive(true);
  std::vector<std::string> seen;
  for (int i = 0; i < 3; ++i) {
    Step(1, 0.125);
    seen.push_back(text.text);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"h", "h\xC3\xA9", "h\xC3\xA9!"}));
}

// The expected pictures fit ten per second: 0.25 s is 2.5, so picture 2; 0.2 s is picture 2; 0.4 s
// is 4, which wraps to 0; 0.6 s is 6, which wraps to 2.
TEST_F(EffectsTest, TheFlipBookRunsOnRealTimeAndWraps) {
  Object& o = Element("Flip");
  auto& image = o.AddComponent<Image>();
  auto& flip = o.AddComponent<ImageSequenceWidget>();
  std::vector<std::shared_ptr<const Texture>> pictures;
  for (int i = 0; i < 4; ++i) pictures.push_back(Texture::Solid(2, 2, 0xffffffffu));
  flip.spriteSet.assign(pictures.begin(), pictures.end());
  o.SetActive(true);
  ASSERT_TRUE(flip.IsPlaying());
  // The four textures look alike, so the shown one is found by pointer. The result is -1 if the
  // image holds none of them.
  const auto shown = [&] {
    for (int i = 0; i < 4; ++i) {
      if (image.sprite == pictures[std::size_t(i)]) return i;
    }
    return -1;
  };
  // Each frame shows the picture for the time played before it.
  Step(1, 0.25);
  EXPECT_EQ(shown(), 0);
  Step(1, 0.25);
  EXPECT_EQ(shown(), 2) << "0.25 s played";

  engine::Time::SetTimeScale(0.0f);  // a paused game: it keeps going
  // Playing again starts from picture 0, so the list below begins with 0 whatever was showing
  // before.
  flip.Play();
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    Step(1, 0.2);
    seen.push_back(shown());
  }
  EXPECT_EQ(seen, (std::vector<int>{0, 2, 0, 2})) << "0.4 s is picture 0 again";
  // 0.8 s have been played by now, which would be picture 0 in the next frame. Still seeing
  // picture 2 shows that the stop took effect and left the last sprite in place.
  flip.Stop();
  Step(1, 0.1);
  EXPECT_EQ(shown(), 2);

  flip.spriteSet.clear();  // nothing to show is no fault
  flip.Play();
  Step(2);
  EXPECT_EQ(flip.CurrentSpriteIndex(), -1);
}

TEST_F(EffectsTest, TheOutlineDrawsFourBlackShiftedCopiesUnderTheElement) {
  Object& o = Element("Outlined", {100, 50});
  auto& image = o.AddComponent<Image>();
  image.color = {1.0f, 0.5f, 0.25f, 0.5f};
  auto& outline = o.AddComponent<UIOutline>();
  o.SetActive(true);
  outline.effectDistance({2, 3});

  // The bare quad is copied by value with the outline off, then the outline is switched back on.
  // The copy is the yardstick for the outlined mesh, which must hold four shifted copies and then
  // the element itself.
  const engine::UiMesh plainMesh = [&] {
    outline.SetEnabled(false);
    engine::UiMesh m = image.Mesh();
    outline.SetEnabled(true);
    return m;
  }();
  const std::size_t n = plainMesh.vertices.size();
  ASSERT_EQ(n, 4u);
  const engine::UiMesh& mesh = image.Mesh();
  ASSERT_EQ(mesh.vertices.size(), 5 * n);
  ASSERT_EQ(mesh.indices.size(), 5 * plainMesh.indices.size());
  // The order matters: copy k takes vertices k * n to k * n + n - 1, and its offset is looked up
  // by the same k.
  const glm::vec2 offsets[] = {{2, 3}, {2, -3}, {-2, 3}, {-2, -3}};
  // The black outline takes the image's alpha of 0.5 and none of its colour.
  const std::uint32_t halfAlphaBlack = engine::PackColor(0, 0, 0, 0.5f);
  for (std::size_t copy = 0; copy < 4; ++copy) {
    for (std::size_t i = 0; i < n; ++i) {
      const engine::UiVertex& v = mesh.vertices[copy * n + i];
      EXPECT_TRUE(engine::Near(v.position, plainMesh.vertices[i].position + offsets[copy]))
          << copy << " " << i;
      EXPECT_EQ(v.color, halfAlphaBlack) << copy << " " << i;
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    EXPECT_EQ(mesh.vertices[4 * n + i].position, plainMesh.vertices[i].position) << "the element on top";
    EXPECT_EQ(mesh.vertices[4 * n + i].color, plainMesh.vertices[i].color);
  }
  // The element's vertices start after the four copies, at 4 * 4 = 16, so its indices are shifted
  // by 16. Coming last, its triangles are drawn over the outline.
  EXPECT_EQ(mesh.indices.back(), plainMesh.indices.back() + 4 * n) << "the element's triangles come last";

  outline.useGraphicAlpha(false);
  EXPECT_EQ(image.Mesh().vertices[0].color, engine::PackColor(0, 0, 0, 1)) << "opaque copies";

  // Each axis is limited to 600 either way and keeps its sign, so 1000 becomes 600 and -700
  // becomes -600. The mesh must use the limited value too.
  outline.effectDistance({1000, -700});
  EXPECT_EQ(outline.effectDistance(), glm::vec2(600, -600));
  EXPECT_TRUE(
      engine::Near(image.Mesh().vertices[0].position, plainMesh.vertices[0].position + glm::vec2(600, -600)));
}

TEST_F(EffectsTest, TheSunPopsToFullSizeAndItsRaysTurnBothWays) {
  Object& o = Element("Sun");
  auto& group = o.AddComponent<engine::CanvasGroup>();
  std::vector<Image*> rays;
  for (int i = 0; i < 2; ++i)
    rays.push_back(&MakeRect(o, "Ray" + std::to_string(i), {50, 50}).GetObject().AddComponent<Image>());
  auto& sun = o.AddComponent<JapaneseSunPop>();
  sun.parentCanvasGroup = &group;
  sun.sunImages = {rays[0], rays[1]};
  sun.popDuration = 0.5f;
  sun.turnSpeed = 40.0f;
  o.SetActive(true);
  EXPECT_FLOAT_EQ(o.GetTransform().LocalScale().x, 0.01f);
  EXPECT_EQ(group.alpha, 0.0f) << "hidden until it pops";

  sun.PlayPop();
  EXPECT_EQ(group.alpha, 1.0f);
  Step(1, 0.25);
  // Half of the 0.5 s pop has passed, so the scale is halfway from 0.01 to 1, or 0.505.
  EXPECT_FLOAT_EQ(o.GetTransform().LocalScale().x, 0.01f + 0.99f * 0.5f);
  Step(1, 0.25);
  EXPECT_FLOAT_EQ(o.GetTransform().LocalScale().x, 1.0f);
  EXPECT_FALSE(sun.IsPopAnimationActive());
  // The pop is over, yet this third frame still counts towards the turning checked below, while
  // the scale must stay at 1.
  Step(1, 0.25);
  EXPECT_FLOAT_EQ(o.GetTransform().LocalScale().x, 1.0f);
  // Three frames of 0.25 s at 40 degrees per second: 30 degrees, ray 0 counter-clockwise.
  EXPECT_NEAR(rays[0]->GetTransform().LocalEulerAngles().z, 30.0f, 1e-3f);
  EXPECT_NEAR(rays[1]->GetTransform().LocalEulerAngles().z, 330.0f, 1e-3f);
}

// The band is 0.2 of the 200 units wide, so 40 units, from -20 to 20 when centred. A softness of
// 0.5 leaves an inner band of 20 units, from -10 to 10, at full brightness.
TEST_F(EffectsTest, TheShineBrightensABandThatSweepsAcrossTheElement) {
  RegisterWidgetTypes();
  Object& o = Element("Shiny", {200, 100});
  auto& image = o.AddComponent<Image>();
  image.color = {0.5f, 0.5f, 0.5f, 1.0f};
  auto& shine = o.AddComponent<ShinyEffect>();
  shine.width = 0.2f;
  shine.softness = 0.5f;
  shine.brightness = 1.0f;
  shine.highlight = 0.0f;
  o.SetActive(true);
  // Returns the highest value of the colour's lowest byte, which is enough because the image is
  // grey. With a strict comparison the first of several equal vertices sets atX, hence the left
  // end of the inner band.
  const auto brightest = [&](float& atX) {
    std::uint32_t best = 0;
    for (const engine::UiVertex& v : image.Mesh().vertices) {
      if ((v.color & 0xFFu) > best) {
        best = v.color & 0xFFu;
        atX = v.position.x;
      }
    }
    return best;
  };
  float x = 0;
  shine.SetLocation(0.0f);
  EXPECT_EQ(brightest(x), 128u) << "location 0 is off the element";
  // With the band off the element nothing is cut into the mesh, so the plain quad remains.
  EXPECT_EQ(image.Mesh().vertices.size(), 4u);
  shine.SetLocation(0.5f);
  EXPECT_EQ(brightest(x), 255u) << "doubled in the middle of the band";
  EXPECT_NEAR(x, -10.0f, 1e-3f) << "the inner band starts at the middle less half its 20 units";
  for (const engine::UiVertex& v : image.Mesh().vertices) {
    if (std::abs(v.position.x) > 20.0f) {
      EXPECT_EQ(v.color & 0xFFu, 128u) << "untouched outside the band";
    }
  }
  shine.SetLocation(0.25f);
  // Called for x alone; the brightest point must have moved left along with the band.
  brightest(x);
  EXPECT_LT(x, -40.0f);
}

TEST_F(EffectsTest, EmojiBurstsRestartWithAPictureFromTheirList) {
  Object& o = Element("Emoji");
  auto& system = o.AddComponent<engine::ParticleSystem>();
  // Off, so that the playing seen after activation comes from the widget and not from the particle
  // system itself.
  system.playOnAwake = false;
  system.emissionRate = 50.0f;
  auto& emoji = o.AddComponent<EmojiFeedbackWidget>();
  const auto happy = Texture::Solid(2, 2, 0xff00ff00u), sad = Texture::Solid(2, 2, 0xff0000ffu);
  // One picture per list makes the outcome certain, however the widget picks from it.
  emoji.positiveEmojis = {happy};
  emoji.negativeEmojis = {sad};
  emoji.playOnEnable = true;
  emoji.awakeFeedback = EmojiFeedbackWidget::Feedback::Negative;
  o.SetActive(true);
  ASSERT_NE(emoji.particleMaterial(), nullptr);
  EXPECT_EQ(emoji.particleMaterial()->MainTexture(), sad);
  EXPECT_TRUE(system.IsPlaying());
  Step(10);
  ASSERT_GT(system.ParticleCount(), 0u);
  emoji.PlayPositiveFeedback();
  EXPECT_EQ(system.ParticleCount(), 0u) << "the burst under way is cut short";
  EXPECT_EQ(emoji.particleMaterial()->MainTexture(), happy);
  EXPECT_TRUE(system.IsPlaying());

  Feed({});  // this frame's input as it is set here
  engine::Input::SetKey(engine::Key::L, true);
  Step();
  EXPECT_EQ(emoji.particleMaterial()->MainTexture(), sad) << "L plays a negative burst";
  // Key state is shared through static calls, so the key is let go before the next test.
  engine::Input::SetKey(engine::Key::L, false);
}

}  // namespace
}  // namespace vowline::widgets
