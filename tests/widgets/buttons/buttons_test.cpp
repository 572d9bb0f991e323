/*
 * Runs the button and toggle widgets on a test canvas with simulated touches and frame steps, and
 * compares scale, pictures, alpha and input flags with expected values. Elements are built on
 * inactive objects, given their fields, and only then activated, since the widgets are meant to
 * wake with their settings in place. Most tests then alternate touches or steps with readings of
 * the widget's image, transform or canvas group. Pictures are told apart by pointer, not by
 * content.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/render/texture.h"
#include "platform/engine/time.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "tests/platform/engine/ui/ui_fixture.h"
#include "widgets/buttons/generic_button.h"
#include "widgets/buttons/generic_toggle.h"
#include "widgets/buttons/image_toggle.h"
#include "widgets/buttons/no_thanks_button.h"
#include "widgets/buttons/rewarded_button.h"
#include "widgets/buttons/upgrade_button.h"
#include "widgets/effects/shiny_effect.h"

namespace vowline::widgets {
namespace {

using engine::Image;
using engine::Object;
using engine::SelectionState;
using engine::Texture;
using engine::Transition;

// The textures look alike, so tests can tell them apart only by address; a picture needed for a
// later comparison has to be kept in a variable.
std::shared_ptr<const Texture> Picture() { return Texture::Solid(4, 4, 0xffffffffu); }

class ButtonsTest : public engine::UiTest {
 protected:
  ButtonsTest() : canvas(MakeCanvas()) {
    SetScreen(1080, 1920);  // canvas units are pixels, centre (540, 960)
    World().CreateObject("EventSystem").AddComponent<engine::EventSystem>();
  }

  // A 200x100 element in the middle of the screen with an image showing `own`, its component added
  // while the object is inactive so the fields are set before it wakes.
  template <typename T>
  T& Make(const std::string& name, std::shared_ptr<const Texture> own = Picture(),
          glm::vec3 scale = glm::vec3(1)) {
    engine::RectTransform& r = MakeRect(canvas.GetObject(), name, {200, 100});
    Object& o = r.GetObject();
    o.SetActive(false);
    o.GetTransform().SetLocalScale(scale);
    o.AddComponent<Image>().sprite = std::move(own);
    // The object is returned still inactive. The caller sets what it needs and then calls
    // SetActive(true); without that the element does not take part in the test.
    return o.AddComponent<T>();
  }

  engine::Canvas& canvas;
  const glm::vec2 centre{540, 960};
};

// The element's own scale is 2, not 1, which shows that the press factor multiplies that scale
// instead of replacing it.
TEST_F(ButtonsTest, APressedButtonDipsTowardsThePressScaleAndComesBackWithoutOvershooting) {
  auto& button = Make<GenericButton>("Play", Picture(), glm::vec3(2.0f));
  button.GetObject().SetActive(true);
  const auto scale = [&] { return button.GetTransform().LocalScale().x; };
  Step();
  ASSERT_FLOAT_EQ(scale(), 2.0f);

  Touches({{0, centre, {0, 0}, engine::TouchPhase::Began}});
  ASSERT_EQ(button.currentSelectionState(), SelectionState::Pressed);
  std::vector<float> down;
  for (int i = 0; i < 30; ++i) {
    Touches({{0, centre, {0, 0}, engine::TouchPhase::Stationary}});
    down.push_back(scale());
  }
  // Each frame may only shrink the button or leave it as it is, and never beyond 2 *
  // PressScaleFactor, give or take rounding.
  for (std::size_t i = 1; i < down.size(); ++i) {
    EXPECT_LE(down[i], down[i - 1]) << "frame " << i;
    EXPECT_GE(down[i], 2.0f * GenericButton::PressScaleFactor - 1e-5f) << "frame " << i;
  }
  // The press scale is 0.92 of the resting one, so 30 frames bring the button to about 1.84.
  EXPECT_NEAR(down.back(), 2.0f * 0.92f, 1e-3f);

  Touches({{0, centre, {0, 0}, engine::TouchPhase::Ended}});
  std::vector<float> up;
  for (int i = 0; i < 30; ++i) {
    Step();
    up.push_back(scale());
  }
  // On the way back the limit is the resting scale itself, with no tolerance: even a slight
  // overshoot fails.
  for (std::size_t i = 1; i < up.size(); ++i) {
    EXPECT_GE(up[i], up[i - 1]) << "frame " << i;
    EXPECT_LE(up[i], 2.0f) << "frame " << i;
  }
  EXPECT_NEAR(up.back(), 2.0f, 1e-3f);
}

TEST_F(ButtonsTest, TogglesDipWhilePressedToo) {
  auto& toggle = Make<GenericToggle>("Sound");
  auto& imageToggle = Make<ImageToggle>("Music");
  // Both elements are made in the middle of the screen. This one moves up by 300 units, which are
  // 300 pixels here, so that each finger lands on a different toggle.
  imageToggle.GetObject().GetComponent<engine::RectTransform>()->anchoredPosition = {0, 300};
  toggle.GetObject().SetActive(true);
  imageToggle.GetObject().SetActive(true);
  // Two fingers with separate ids hold both toggles down at the same time.
  Touches({{0, centre, {0, 0}, engine::TouchPhase::Began},
           {1, centre + glm::vec2(0, 300), {0, 0}, engine::TouchPhase::Began}});
  Step(20);
  EXPECT_NEAR(toggle.CurrentScaleFactor(), 0.92f, 1e-3f);
  EXPECT_NEAR(imageToggle.CurrentScaleFactor(), 0.92f, 1e-3f);
  EXPECT_NEAR(imageToggle.GetTransform().LocalScale().y, 0.92f, 1e-3f);
}

// What each press-feedback element shows in each state: its own picture (A), the disabled picture
// (D), the swap's selected picture (S) or the swap's pressed picture (P).
TEST_F(ButtonsTest, PicturesFollowTheStateOfEachElement) {
  const auto own = Picture(), disabled = Picture(), selected = Picture(), pressed = Picture();
  const auto name = [&](const std::shared_ptr<const Texture>& t) -> std::string {
    // Compares pointers. An unexpected picture shows as "?" and none at all as "-", which keeps
    // failure messages readable.
    return t == own ? "A" : t == disabled ? "D" : t == selected ? "S" : t == pressed ? "P" : t ? "?" : "-";
  };
  struct Case {
    std::string element;
    Transition transition;
    // When false, the disabled picture stays unset and the element keeps what it showed while
    // enabled: its own picture, or the selected one for an image toggle that is on.
    bool disabledSet;
    bool isOn;
    std::string normal, pressedState, disabledState;  // what activeSprite shows
  };
  const std::vector<Case> cases = {
      {"button", Transition::SpriteSwap, true, false, "A", "P", "D"},
      {"button", Transition::SpriteSwap, false, false, "A", "P", "A"},
      {"button", Transition::ColorTint, true, false, "A", "A", "A"},  // pictures only with swapping
      {"toggle", Transition::ColorTint, true, false, "A", "A", "D"},  // in every mode
      {"toggle", Transition::ColorTint, false, false, "A", "A", "A"},
      {"image", Transition::ColorTint, true, false, "A", "A", "D"},
      {"image", Transition::ColorTint, true, true, "S", "S", "D"},
      {"image", Transition::ColorTint, false, true, "S", "S", "S"},
  };
  int n = 0;
  for (const Case& c : cases) {
    engine::Selectable* s = nullptr;
    const std::string objectName = c.element + std::to_string(n++);
    if (c.element == "button") s = &Make<GenericButton>(objectName, own);
    if (c.element == "toggle") s = &Make<GenericToggle>(objectName, own);
    if (c.element == "image") s = &Make<ImageToggle>(objectName, own);
    // A button is not a Toggle, so the cast gives null and isOn is left out of its cases. The
    // value is set before the element wakes.
    if (auto* t = dynamic_cast<engine::Toggle*>(s)) t->isOn = c.isOn;
    s->transition = c.transition;
    s->spriteState.pressedSprite = pressed;
    s->spriteState.selectedSprite = selected;
    if (c.disabledSet) s->spriteState.disabledSprite = disabled;
    s->GetObject().SetActive(true);
    Image& image = *s->GetObject().GetComponent<Image>();
    Step();
    EXPECT_EQ(name(image.activeSprite()), c.normal) << objectName;
    Touches({{0, centre, {0, 0}, engine::TouchPhase::Began}});
    ASSERT_EQ(s->currentSelectionState(), SelectionState::Pressed) << objectName;
    EXPECT_EQ(name(image.activeSprite()), c.pressedState) << objectName;
    // The finger lifts 700 pixels from the centre, far outside the 200x100 element. A click would
    // flip a toggle's isOn, and the pictures expected further down would no longer apply.
    Touches(
        {{0, centre + glm::vec2(0, 700), {0, 700}, engine::TouchPhase::Ended}});  // let go off it: no click
    s->interactable = false;
    Step();
    EXPECT_EQ(name(image.activeSprite()), c.disabledState) << objectName;
    s->interactable = true;
    Step();
    EXPECT_EQ(name(image.activeSprite()), c.normal) << objectName << " enabled again";
    // The next case puts its element in the same place, so this one is taken out of the way of its
    // touches.
    s->GetObject().SetActive(false);
  }
}

TEST_F(ButtonsTest, AnImageToggleShowsItsNewPictureBeforeTheValueChanges) {
  const auto own = Picture(), selected = Picture();
  auto& toggle = Make<ImageToggle>("Vibration", own);
  toggle.isOn = false;
  toggle.spriteState.selectedSprite = selected;
  toggle.GetObject().SetActive(true);
  Image& image = *toggle.GetObject().GetComponent<Image>();
  std::vector<bool> sawSelected;
  // Notes what the image shows at the very moment listeners are told. The first tap turns the
  // toggle on, so the selected picture must already be there; the second turns it off, and it must
  // already be gone.
  toggle.onValueChanged.Subscribe([&](bool) { sawSelected.push_back(image.sprite == selected); });
  Tap(centre, centre);
  Tap(centre, centre);
  EXPECT_EQ(sawSelected, (std::vector<bool>{true, false}));
  EXPECT_FALSE(toggle.isOn);
  toggle.interactable = false;
  Step();
  // Calls the handler directly, so the toggle itself has to refuse the click whatever the event
  // system would have done.
  toggle.OnPointerClick({});
  EXPECT_EQ(image.sprite, own) << "a click it does not take changes nothing";
}

TEST_F(ButtonsTest, TheRewardedShineSweepsAndWrapsWhileEnabledAndRestsAtZeroWhenDisabled) {
  engine::RectTransform& r = MakeRect(canvas.GetObject(), "Rewarded", {200, 100});
  r.GetObject().SetActive(false);
  r.GetObject().AddComponent<Image>();
  auto& shine = r.GetObject().AddComponent<ShinyEffect>();
  auto& button = r.GetObject().AddComponent<RewardedButton>();
  shine.location = 0.9f;
  r.GetObject().SetActive(true);
  // The button was given no reference to the effect; it found the one on its own object.
  ASSERT_EQ(button.shinyEffect(), &shine);
  Step(1, 0.125);
  // One step of 0.125 s moves the shine by 0.0625, a speed of 0.5 per second. The next step
  // reaches 1.025, which wraps to 0.025.
  EXPECT_FLOAT_EQ(shine.location, 0.9625f);
  Step(1, 0.125);
  EXPECT_NEAR(shine.location, 0.025f, 1e-5f) << "wrapped into [0, 1)";
  EXPECT_NEAR(shine.EffectMaterial()->GetFloat("_ShineLocation"), 0.025f, 1e-5f) << "passed on for drawing";
  button.interactable = false;
  Step(1, 0.125);
  // Disabling puts the shine at exactly zero instead of stopping it where it was, and the further
  // steps below must not move it.
  EXPECT_EQ(shine.location, 0.0f);
  Step(3, 0.125);
  EXPECT_EQ(shine.location, 0.0f);
}

TEST_F(ButtonsTest, TheDeclineButtonFadesInAfterItsDelayAndTakesInputOnlyOnceShown) {
  engine::RectTransform& r = MakeRect(canvas.GetObject(), "NoThanks", {200, 100});
  Object& o = r.GetObject();
  o.SetActive(false);
  auto& group = o.AddComponent<engine::CanvasGroup>();
  auto& button = o.AddComponent<NoThanksButton>();
  button.parentCanvasGroup = &group;
  button.fadeInDelay = 0.5f;
  button.fadeInDuration = 1.0f;
  button.playFadeInOnEnable = true;
  o.SetActive(true);
  // Activation alone hides the group, before any frame has passed, so the button does not flash up
  // at full alpha.
  EXPECT_EQ(group.alpha, 0.0f);
  EXPECT_FALSE(group.interactable);
  struct Sample {
    int frames;  // of 1/4 s
    float alpha;
    bool interactable;
  };
  // Alpha is (time - 0.5) / 1.0, held within 0 and 1. The third frame is at 0.75 s and gives 0.25,
  // the fifth at 1.25 s gives 0.75, and the sixth at 1.5 s completes the fade. Input opens only
  // then, not while the button is partly visible.
  const Sample samples[] = {{1, 0.0f, false},  {1, 0.0f, false}, {1, 0.25f, false},
                            {2, 0.75f, false}, {1, 1.0f, true},  {4, 1.0f, true}};
  int at = 0;
  for (const Sample& s : samples) {
    Step(s.frames, 0.25);
    at += s.frames;
    EXPECT_FLOAT_EQ(group.alpha, s.alpha) << at << " frames";
    EXPECT_EQ(group.interactable, s.interactable) << at << " frames";
  }
  EXPECT_FALSE(button.IsFadeInAnimationActive());

  button.fadeInDuration = 0.0f;  // no fade: shown whole once the delay is over
  // Starting again hides the group that was fully shown, and the 0.5 s delay counts from the
  // beginning. The readings are taken at 0.25 s and 0.75 s, on either side of its end.
  button.PlayFadeIn();
  Step(1, 0.25);
  EXPECT_EQ(group.alpha, 0.0f);
  Step(2, 0.25);
  EXPECT_EQ(group.alpha, 1.0f);
  EXPECT_TRUE(group.interactable);
}

TEST_F(ButtonsTest, TheUpgradeButtonSwitchesInputAndIconPictures) {
  engine::RectTransform& r = MakeRect(canvas.GetObject(), "Upgrade", {300, 120});
  Object& o = r.GetObject();
  o.SetActive(false);
  o.AddComponent<Image>();
  auto& button = o.AddComponent<engine::Button>();
  const auto upgradeOwn = Picture(), upgradeOff = Picture(), coinOwn = Picture(), coinOff = Picture();
  auto& upgradeIcon = MakeRect(o, "Icon", {50, 50}).GetObject().AddComponent<Image>();
  auto& coinIcon = MakeRect(o, "Coin", {50, 50}).GetObject().AddComponent<Image>();
  auto& price = MakeRect(o, "Price", {100, 50}).GetObject().AddComponent<engine::Text>();
  auto& title = MakeRect(o, "Title", {100, 50}).GetObject().AddComponent<engine::Text>();
  upgradeIcon.sprite = upgradeOwn;
  coinIcon.sprite = coinOwn;
  // UpgradeButton works on a separate Button, two texts and two images, which are handed to it as
  // plain pointers while the object is still inactive.
  auto& upgrade = o.AddComponent<UpgradeButton>();
  upgrade.button = &button;
  upgrade.titleText = &title;
  upgrade.currencyText = &price;
  upgrade.upgradeIconImage = &upgradeIcon;
  upgrade.currencyIconImage = &coinIcon;
  upgrade.upgradeIconDisabledSprite = upgradeOff;
  upgrade.currencyIconDisabledSprite = coinOff;
  o.SetActive(true);
  // The widget starts out enabled without a call to SetEnabled.
  EXPECT_TRUE(upgrade.IsEnabled);

  upgrade.SetCurrency(1250);
  upgrade.SetTitleText("Speed");
  EXPECT_EQ(price.text, "1250");
  EXPECT_EQ(title.text, "Speed");
  // One call changes the flag, the Button's interactable and both icons together.
  upgrade.SetEnabled(false);
  EXPECT_FALSE(upgrade.IsEnabled);
  EXPECT_FALSE(button.interactable);
  EXPECT_EQ(upgradeIcon.sprite, upgradeOff);
  EXPECT_EQ(coinIcon.sprite, coinOff);
  upgrade.SetEnabled(true);
  EXPECT_TRUE(button.interactable);
  // The icons return to the pictures they had before, so the widget has to remember those when it
  // swaps in the disabled ones.
  EXPECT_EQ(upgradeIcon.sprite, upgradeOwn);
  EXPECT_EQ(coinIcon.sprite, coinOwn);

  // Without a disabled picture an icon keeps its own instead of going blank.
  upgrade.currencyIconDisabledSprite = nullptr;
  // Each icon is decided by itself: the upgrade icon still swaps although the coin icon has
  // nothing to swap to.
  upgrade.SetEnabled(false);
  EXPECT_EQ(upgradeIcon.sprite, upgradeOff);
  EXPECT_EQ(coinIcon.sprite, coinOwn);
}

}  // namespace
}  // namespace vowline::widgets
