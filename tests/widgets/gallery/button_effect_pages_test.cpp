// The gallery's buttons and effects pages: shown through the gallery, touched through the event
// system, every demo runs to its end with no warning or error line, and each demo button does what
// its label says.

#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/engine_types.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/template.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/ui_renderer.h"
#include "platform/engine/world.h"
#include "tests/widgets/gallery/gallery_fixture.h"
#include "widgets/buttons/generic_button.h"
#include "widgets/buttons/image_toggle.h"
#include "widgets/buttons/no_thanks_button.h"
#include "widgets/buttons/rewarded_button.h"
#include "widgets/buttons/upgrade_button.h"
#include "widgets/effects/animated_text_widget.h"
#include "widgets/effects/emoji_feedback_widget.h"
#include "widgets/effects/image_sequence_widget.h"
#include "widgets/effects/japanese_sun_pop.h"
#include "widgets/gallery/gallery_page.h"
#include "widgets/gallery/widget_gallery.h"
#include "widgets/widget_types.h"

namespace vowline::widgets {
namespace {

// Paths below are taken from a page's body, the block of widgets under its description card.
class ButtonEffectPages : public GalleryTest {
 protected:
  // Shows the page with `title` and returns its root object.
  engine::Object& Open(const std::string& title) {
    // If the page isn't found, the gallery's own object is returned, so callers get a valid
    // reference in any case.
    engine::Object* page = Show(title);
    return page ? *page : gallery->GetObject();
  }

  // A missing object records a failure and gives null. An object without the wanted component
  // gives null with no failure recorded, so callers check the pointer where it matters.
  template <typename T>
  T* At(engine::Object& page, const char* path) {
    engine::Object* o = page.Find(std::string("Body/") + path);
    EXPECT_NE(o, nullptr) << path;
    return o ? o->GetComponent<T>() : nullptr;
  }
  glm::vec2 CentreOf(engine::Object& page, const char* path) {
    engine::Object* o = page.Find(std::string("Body/") + path);
    EXPECT_NE(o, nullptr) << path;
    // A missing object gives a point outside the screen, so a tap sent there lands on no widget.
    return o ? GalleryTest::CentreOf(*o) : glm::vec2(-1.0f, -1.0f);
  }
  void TapOn(engine::Object& page, const char* path) {
    const glm::vec2 at = CentreOf(page, path);
    Tap(at, at);
  }

  // The page's demos write what happened into this one label, so reading it after a tap tells
  // which of them responded.
  std::string Status(engine::Object& page) { return At<engine::Text>(page, "Status")->text; }
};

TEST_F(ButtonEffectPages, TheButtonsAndTogglesReportTheirTouchesAndDipWhileHeld) {
  engine::Object& page = Open("Buttons");
  EXPECT_EQ(Status(page), "Tap a button, a toggle or the star");

  TapOn(page, "Row/GenericButton");
  EXPECT_EQ(Status(page), "Button pressed");
  // The toggle starts on, so the first tap turns it off.
  TapOn(page, "Row/GenericToggle");
  EXPECT_EQ(Status(page), "Toggle off");
  TapOn(page, "Row/GenericToggle");
  EXPECT_EQ(Status(page), "Toggle on");

  auto* star = At<ImageToggle>(page, "Row/ImageToggle");
  auto* starImage = At<engine::Image>(page, "Row/ImageToggle");
  // Kept before the first tap, to check that switching the star off brings back the very same
  // sprite.
  const auto outline = starImage->sprite;
  EXPECT_FALSE(star->isOn);
  TapOn(page, "Row/ImageToggle");
  EXPECT_EQ(Status(page), "Star on");
  EXPECT_TRUE(star->isOn);
  EXPECT_EQ(starImage->sprite, star->spriteState.selectedSprite);
  TapOn(page, "Row/ImageToggle");
  EXPECT_EQ(Status(page), "Star off");
  EXPECT_EQ(starImage->sprite, outline);

  TapOn(page, "RewardedButton");
  EXPECT_EQ(Status(page), "Reward claimed");

  // Held down, the button shrinks towards its press factor; let go, it comes back.
  auto* button = At<GenericButton>(page, "Row/GenericButton");
  const glm::vec2 at = CentreOf(page, "Row/GenericButton");
  // A press with no release, unlike TapOn, so the button stays held while the half second runs.
  // The same finger id and point end it below.
  Touches({{0, at, {0, 0}, engine::TouchPhase::Began}});
  Seconds(0.5);
  EXPECT_NEAR(button->GetTransform().LocalScale().x, GenericButton::PressScaleFactor, 1e-3f);
  Touches({{0, at, {0, 0}, engine::TouchPhase::Ended}});
  Seconds(0.5);
  EXPECT_NEAR(button->GetTransform().LocalScale().x, 1.0f, 1e-3f);
  ExpectCleanLog();
}

TEST_F(ButtonEffectPages, TheRewardedButtonsShineKeepsSweeping) {
  engine::Object& page = Open("Buttons");
  ShinyEffect* shine = At<RewardedButton>(page, "RewardedButton")->shinyEffect();
  ASSERT_NE(shine, nullptr);
  float before = shine->location;
  for (int i = 0; i < 3; ++i) {
    Seconds(0.25);
    EXPECT_NE(shine->location, before) << i;
    // Each look is compared with the one before it and not with the first, so a sweep that starts
    // over doesn't count as standing still.
    before = shine->location;
  }
}

TEST_F(ButtonEffectPages, TheUpgradeOfferIsSwitchedAndPricedFromItsButtons) {
  engine::Object& page = Open("Buttons");
  auto* upgrade = At<UpgradeButton>(page, "UpgradeButton");
  ASSERT_NE(upgrade, nullptr);
  // The enabled icon is remembered here because disabling the offer replaces it; enabling must
  // bring it back.
  const auto gear = upgrade->upgradeIconImage->sprite;
  EXPECT_EQ(upgrade->currencyText->text, "100");

  TapOn(page, "Controls/DisableButton");
  EXPECT_FALSE(upgrade->IsEnabled);
  EXPECT_EQ(upgrade->upgradeIconImage->sprite, upgrade->upgradeIconDisabledSprite);
  EXPECT_EQ(upgrade->currencyIconImage->sprite, upgrade->currencyIconDisabledSprite);
  TapOn(page, "UpgradeButton");
  // Only "Upgrade bought" is ruled out, so the check doesn't depend on what the label says
  // otherwise.
  EXPECT_NE(Status(page), "Upgrade bought") << "a disabled offer takes no touch";

  TapOn(page, "Controls/EnableButton");
  EXPECT_TRUE(upgrade->IsEnabled);
  EXPECT_EQ(upgrade->upgradeIconImage->sprite, gear);
  TapOn(page, "UpgradeButton");
  EXPECT_EQ(Status(page), "Upgrade bought");

  // The price climbs in steps to its top, then starts again.
  for (const char* price : {"150", "200", "250", "300", "100"}) {
    TapOn(page, "Controls/PriceButton");
    EXPECT_EQ(upgrade->currencyText->text, price);
  }
  ExpectCleanLog();
}

TEST_F(ButtonEffectPages, NoThanksFadesInWhenThePageShowsAndAgainOnReplay) {
  engine::Object& page = Open("Buttons");
  auto* noThanks = At<NoThanksButton>(page, "NoThanksButton");
  auto* group = At<engine::CanvasGroup>(page, "NoThanksButton");
  ASSERT_NE(group, nullptr);
  // The first round watches the fade started by showing the page, the second the one started by
  // the replay tap that ends the first round. Both must behave alike.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_TRUE(noThanks->IsFadeInAnimationActive());
    EXPECT_LT(group->alpha, 0.05f);
    // Puts a known text into the label first. If the tap on the fading button does nothing, that
    // text is still there; in the second round this also overwrites whatever the first one left.
    TapOn(page, "RewardedButton");
    TapOn(page, "NoThanksButton");
    EXPECT_EQ(Status(page), "Reward claimed") << "it takes no touch before it is shown";
    // The alpha is read partway and again a second later. The partway limits are wide because the
    // taps before it may take up frames of their own.
    Seconds(1.5);
    EXPECT_GT(group->alpha, 0.2f);
    EXPECT_LT(group->alpha, 0.8f);
    Seconds(1.0);
    EXPECT_FALSE(noThanks->IsFadeInAnimationActive());
    EXPECT_EQ(group->alpha, 1.0f);
    TapOn(page, "NoThanksButton");
    EXPECT_EQ(Status(page), "No thanks");
    TapOn(page, "ReplayButton");
  }
  ExpectCleanLog();
}

TEST_F(ButtonEffectPages, TheEffectsPageAnimatesOnShowAndFromItsButtons) {
  engine::Object& page = Open("Effects");
  auto* sun = At<JapaneseSunPop>(page, "SunPanel/Sun");
  auto* emoji = At<EmojiFeedbackWidget>(page, "EmojiStage/Emoji");
  auto* typewriter = At<AnimatedTextWidget>(page, "Typewriter/Text");
  auto* flipBook = At<ImageSequenceWidget>(page, "FlipBook/Coin");
  // One assertion guards all four pointers, as everything below dereferences them.
  ASSERT_TRUE(sun && emoji && typewriter && flipBook);
  EXPECT_TRUE(sun->IsPopAnimationActive());
  EXPECT_TRUE(emoji->particleSystem()->IsPlaying());
  EXPECT_TRUE(flipBook->IsPlaying());
  // The flip-book shows every coin frame within one turn of the coin.
  std::set<int> frames;
  // The number of steps in half a second, with 0.5 added so the cast rounds to the nearest whole
  // number. Steps of 1/60 s give 30, even if the division comes out slightly below that.
  for (int i = 0; i < static_cast<int>(0.5 / kStep + 0.5); ++i) {
    Step();
    frames.insert(flipBook->CurrentSpriteIndex());
  }
  // The set drops repeats, so its size is the number of different pictures seen, which must match
  // the whole sprite list.
  EXPECT_EQ(frames.size(), flipBook->spriteSet.size());
  // Brings the time since the page was shown to about one second: the pop has finished, while the
  // typewriter is still partway through its line.
  Seconds(0.5);
  EXPECT_FALSE(sun->IsPopAnimationActive());
  EXPECT_NEAR(sun->GetTransform().LocalScale().x, 1.0f, 1e-4f);
  EXPECT_GT(typewriter->currentCharacterIndex(), 0);
  EXPECT_LT(typewriter->currentCharacterIndex(), static_cast<int>(typewriter->fullText().size()));

  TapOn(page, "Controls/NegativeButton");
  EXPECT_TRUE(emoji->particleSystem()->IsPlaying());
  EXPECT_EQ(emoji->particleMaterial()->MainTexture(), emoji->negativeEmojis.front());
  TapOn(page, "Controls/PopButton");
  EXPECT_TRUE(sun->IsPopAnimationActive());
  // A small scale right after the tap shows that the pop began again from its small start, since
  // it stood at full size before.
  EXPECT_LT(sun->GetTransform().LocalScale().x, 0.5f);
  TapOn(page, "RetypeButton");
  // Up to one character is allowed, as the tap itself may take long enough for the first to be
  // typed.
  EXPECT_LE(typewriter->currentCharacterIndex(), 1);
  ExpectCleanLog();
}

// Taps the demos one after another without waiting for any to finish, so that restarts and
// overlaps are covered too, then leaves time for the last ones to end and checks the log.
TEST_F(ButtonEffectPages, EveryDemoRunsToItsEndCleanly) {
  engine::Object& buttons = Open("Buttons");
  for (const char* path :
       {"Row/GenericButton", "Row/GenericToggle", "Row/ImageToggle", "RewardedButton",
        "Controls/DisableButton", "Controls/EnableButton", "Controls/PriceButton", "ReplayButton"}) {
    TapOn(buttons, path);
  }
  // Replay was tapped last, so the fade has just started over. The replay test above sees it
  // finish within 2.5 s, which 3 s covers.
  Seconds(3.0);
  EXPECT_FALSE(At<NoThanksButton>(buttons, "NoThanksButton")->IsFadeInAnimationActive());

  engine::Object& effects = Open("Effects");
  int typed = 0;
  // Subscribed before the taps, so a finish raised while they are being made counts as well.
  At<AnimatedTextWidget>(effects, "Typewriter/Text")->OnAnimationFinished.Subscribe([&typed] { ++typed; });
  for (const char* path :
       {"Controls/PositiveButton", "Controls/NegativeButton", "Controls/PopButton", "RetypeButton"}) {
    TapOn(effects, path);
  }
  Seconds(4.0);
  EXPECT_FALSE(At<JapaneseSunPop>(effects, "SunPanel/Sun")->IsPopAnimationActive());
  EXPECT_FALSE(At<EmojiFeedbackWidget>(effects, "EmojiStage/Emoji")->particleSystem()->IsAlive());
  // At least one, not exactly one, since the line may finish more than once in this time.
  EXPECT_GE(typed, 1) << "the typewriter wrote its whole line";
  ExpectCleanLog();
}

}  // namespace
}  // namespace vowline::widgets
