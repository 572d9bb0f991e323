/*
 * Feeds touch lists to a world with an event system and checks which widgets react. A touch is
 * matched to the topmost element under it, then to a handler on that object or above it, and a
 * click needs down and up on the same button. Button callbacks append names to one shared list, so
 * its order and length show what was clicked. Finger ids tie the frames of a touch together, which
 * is why tests end a touch before reusing its id.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/toggle.h"
#include "platform/engine/ui/ui_raycast.h"
#include "tests/platform/engine/ui/ui_fixture.h"

namespace vowline::engine {
namespace {

// Records what a widget with its own pointer handling (a joystick) hears.
class PadProbe : public Component, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
 public:
  std::vector<std::string> events;
  std::vector<glm::vec2> drags;
  void OnPointerDown(const PointerEventData&) override { events.push_back("down"); }
  // Logs the call and its position separately, so a test can check the order of events and the
  // path of the finger.
  void OnDrag(const PointerEventData& d) override {
    events.push_back("drag");
    drags.push_back(d.position);
  }
  void OnPointerUp(const PointerEventData&) override { events.push_back("up"); }
};

class EventSystemTest : public UiTest {
 protected:
  EventSystemTest() : canvas(MakeCanvas()) {
    SetScreen(1080, 1920);  // canvas units are pixels, centre (540, 960)
    World().CreateObject("EventSystem").AddComponent<EventSystem>();
    // The default button is 200 x 100 around the centre, spanning 440..640 by 910..1010. The point
    // `outside` lies far below it.
    button = &MakeButton(canvas.GetObject(), "Play", {0, 0});
  }

  Button& MakeButton(Object& parent, const std::string& name, glm::vec2 position) {
    RectTransform& r = MakeRect(parent, name, {200, 100}, position);
    // The image is what a touch hits and what the button tints; without it the button would have
    // no surface to press.
    r.GetObject().AddComponent<Image>();
    Button& b = r.GetObject().AddComponent<Button>();
    // The name is copied because the callback outlives this call's parameter; clicks arrive in
    // later frames.
    b.onClick.Subscribe([this, name] { clicks.push_back(name); });
    return b;
  }

  // Valid only while an event system is enabled: current() is null otherwise and is dereferenced
  // here.
  EventSystem& Events() { return *EventSystem::current(World()); }

  const glm::vec2 centre{540, 960};
  const glm::vec2 outside{540, 300};
  Canvas& canvas;
  Button* button = nullptr;
  std::vector<std::string> clicks;
};

TEST_F(EventSystemTest, ADownAndUpOnTheSameButtonClicksOnce) {
  // The finger lifts at (600, 980), still inside the button, so moving between down and up doesn't
  // spoil the click.
  Tap(centre, centre + glm::vec2(60, 20));
  EXPECT_EQ(clicks, std::vector<std::string>{"Play"});
  Step(5);
  EXPECT_EQ(clicks.size(), 1u);

  // Sliding off before lifting, or coming from elsewhere, is no click.
  Tap(centre, outside);
  Tap(outside, centre);
  EXPECT_EQ(clicks.size(), 1u);

  // A touch that vanishes from the list without ending is cancelled.
  Touches({{0, centre, {0, 0}, TouchPhase::Began}});
  Touches({});
  // A late cancel for a finger that was already dropped must not count as a lift.
  Touches({{0, centre, {0, 0}, TouchPhase::Canceled}});
  EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(EventSystemTest, ButtonsThatDoNotTakeInputStayQuiet) {
  button->interactable = false;
  Tap(centre, centre);
  EXPECT_TRUE(clicks.empty());
  // The state follows the field even though no press got through.
  EXPECT_EQ(button->currentSelectionState(), SelectionState::Disabled);

  button->interactable = true;
  CanvasGroup& group = canvas.GetObject().AddComponent<CanvasGroup>();
  // The button's own flag is on again, so only the group above it can be what stops this tap.
  group.interactable = false;
  Tap(centre, centre);
  EXPECT_TRUE(clicks.empty());
  // The group still catches the touch, so nothing behind it is touched either.
  Touches({{0, centre, {0, 0}, TouchPhase::Began}});
  // Asked while the finger is down, since the answer belongs to a touch in progress.
  EXPECT_TRUE(Events().IsPointerOverGameObject(0));
  Touches({{0, centre, {0, 0}, TouchPhase::Ended}});

  // A group that lets touches through hides the button from the pointer.
  group.interactable = true;
  group.blocksRaycasts = false;
  Touches({{0, centre, {0, 0}, TouchPhase::Began}});
  EXPECT_FALSE(Events().IsPointerOverGameObject(0));
  Touches({{0, centre, {0, 0}, TouchPhase::Ended}});
  EXPECT_TRUE(clicks.empty());

  // Back on: the same tap clicks.
  group.blocksRaycasts = true;
  Tap(centre, centre);
  EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(EventSystemTest, HiddenCanvasesAndElementsCatchNothing) {
  // Three ways of hiding the button, with the first two undone before the next is tried, so each
  // tap tests one cause. A click from any of them would show in the single check at the end.
  canvas.SetEnabled(false);
  Tap(centre, centre);
  canvas.SetEnabled(true);
  button->GetObject().SetActive(false);
  Tap(centre, centre);
  button->GetObject().SetActive(true);
  button->GetObject().GetComponent<Image>()->raycastTarget = false;
  Tap(centre, centre);
  EXPECT_TRUE(clicks.empty());
}

TEST_F(EventSystemTest, TheTopmostElementTakesTheTouch) {
  // A later sibling is drawn over an earlier one.
  MakeButton(canvas.GetObject(), "Over", {50, 0});
  // "Over" spans x 490..690 and the first button 440..640, so both cover 540. The second tap, at
  // 450, is on the first button alone.
  Tap(centre, centre);
  Tap(centre - glm::vec2(90, 0), centre - glm::vec2(90, 0));  // only the first button reaches here
  EXPECT_EQ(clicks, (std::vector<std::string>{"Over", "Play"}));

  // A canvas with a higher sort order is over this one, however it was made.
  clicks.clear();
  Canvas& popup = MakeCanvas("Popup", 5);
  MakeButton(popup.GetObject(), "Close", {0, 0});
  // 10 beats the popup's 5 and gives "Over"; back at 0 the popup wins and gives "Close". The order
  // is read afresh for the next touch.
  canvas.sortOrder = 10;
  Tap(centre, centre);
  canvas.sortOrder = 0;
  Tap(centre, centre);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Over", "Close"}));
  EXPECT_EQ(&RaycastUi(World(), centre)->GetObject(), popup.GetObject().Find("Close"));
}

TEST_F(EventSystemTest, TwoFingersClickTwoButtons) {
  MakeButton(canvas.GetObject(), "Left", {-300, 0});
  const glm::vec2 left = centre - glm::vec2(300, 0);
  // Ids 3 and 7 are not positions in the list, so fingers must be looked up by id. Id 4 was never
  // down and counts as over nothing.
  Touches({{3, centre, {0, 0}, TouchPhase::Began}, {7, left, {0, 0}, TouchPhase::Began}});
  EXPECT_TRUE(Events().IsPointerOverGameObject(3));
  EXPECT_TRUE(Events().IsPointerOverGameObject(7));
  EXPECT_FALSE(Events().IsPointerOverGameObject(4));
  // The second finger clicks as it lifts, while the first is still held and keeps its own press.
  Touches({{3, centre, {0, 0}, TouchPhase::Stationary}, {7, left, {0, 0}, TouchPhase::Ended}});
  EXPECT_EQ(clicks, std::vector<std::string>{"Left"});
  Touches({{3, centre, {0, 0}, TouchPhase::Ended}});
  EXPECT_EQ(clicks, (std::vector<std::string>{"Left", "Play"}));

  Touches({{1, outside, {0, 0}, TouchPhase::Began}});
  EXPECT_FALSE(Events().IsPointerOverGameObject(1));
}

TEST_F(EventSystemTest, DragsStartPastTheThresholdAndGoToTheDragHandler) {
  // The pad is centred on (540, 460) and spans 340..740 in x. The 4 pixel move gives no drag, the
  // move to 570 gives the first, and 790 is past the right edge yet still reaches the pad that was
  // pressed.
  RectTransform& pad = MakeRect(canvas.GetObject(), "Pad", {400, 400}, {0, -500});
  pad.GetObject().AddComponent<Image>();
  PadProbe& probe = pad.GetObject().AddComponent<PadProbe>();
  const glm::vec2 p(540, 460);
  Touches({{0, p, {0, 0}, TouchPhase::Began}});
  Touches({{0, p + glm::vec2(4, 0), {4, 0}, TouchPhase::Moved}});  // within the threshold
  Touches({{0, p + glm::vec2(30, 0), {26, 0}, TouchPhase::Moved}});
  Touches({{0, p + glm::vec2(250, 0), {220, 0}, TouchPhase::Moved}});  // off the pad: drags go on
  Touches({{0, p + glm::vec2(250, 0), {0, 0}, TouchPhase::Ended}});
  EXPECT_EQ(probe.events, (std::vector<std::string>{"down", "drag", "drag", "up"}));
  ASSERT_EQ(probe.drags.size(), 2u);
  // Drags carry the finger's current position, not the distance moved.
  EXPECT_TRUE(Near(probe.drags[1], p + glm::vec2(250, 0)));
}

TEST_F(EventSystemTest, PressedButtonsTintTheirGraphic) {
  Graphic& graphic = *button->targetGraphic;
  button->colors.fadeDuration = 0.1f;
  Touches({{0, centre, {0, 0}, TouchPhase::Began}});
  // The state changes at once; the tint needs the frames below to reach its colour, and must then
  // equal it exactly.
  EXPECT_EQ(button->currentSelectionState(), SelectionState::Pressed);
  Step(10);  // past the fade, in real time
  EXPECT_EQ(graphic.Tint(), button->colors.pressedColor);
  // Sliding off keeps the press but shows it is not over the button.
  Touches({{0, outside, outside - centre, TouchPhase::Moved}});
  EXPECT_EQ(button->currentSelectionState(), SelectionState::Normal);
  // Lifting off the button ends the press without a click, which the last check confirms.
  Touches({{0, outside, {0, 0}, TouchPhase::Ended}});
  button->interactable = false;
  Step(10);
  EXPECT_EQ(graphic.Tint(), button->colors.disabledColor);
  EXPECT_TRUE(clicks.empty());
}

TEST_F(EventSystemTest, TogglesFlipAndReportTheirValue) {
  RectTransform& r = MakeRect(canvas.GetObject(), "Vibration", {100, 100}, {0, 300});
  r.GetObject().AddComponent<Image>();
  RectTransform& mark = MakeRect(r.GetObject(), "Check", {80, 80});
  Image& check = mark.GetObject().AddComponent<Image>();
  Toggle& toggle = r.GetObject().AddComponent<Toggle>();
  toggle.graphic = &check;
  // With no transition the mark's alpha jumps to 0 or 1, so it can be checked right after a tap
  // with no frames for a fade.
  toggle.toggleTransition = ToggleTransition::None;
  std::vector<bool> values;
  toggle.onValueChanged.Subscribe([&](bool on) { values.push_back(on); });

  const glm::vec2 at = centre + glm::vec2(0, 300);
  // The toggle starts on, so the first tap turns it off. The mark is a child drawn over the
  // toggle's image and takes the touch, which then passes up to the toggle.
  Tap(at, at);  // tapping the check mark reaches the toggle above it
  EXPECT_FALSE(toggle.isOn);
  EXPECT_EQ(check.Tint().a, 0.0f);
  Tap(at, at);
  EXPECT_EQ(values, (std::vector<bool>{false, true}));
  EXPECT_EQ(check.Tint().a, 1.0f);

  toggle.SetIsOnWithoutNotify(false);
  // Already off, so setting the same value reports nothing; neither this nor the silent setter
  // adds to the two values.
  toggle.SetIsOn(false);
  EXPECT_EQ(values.size(), 2u);
  EXPECT_EQ(check.Tint().a, 0.0f);
  toggle.SetIsOn(true);
  EXPECT_EQ(values, (std::vector<bool>{false, true, true}));
  // Writing the field is silent, and the check mark still follows it.
  toggle.isOn = false;
  // The setters update the mark at once, but a plain write to the field is noticed only in the
  // next frame.
  Step();
  EXPECT_EQ(values.size(), 3u);
  EXPECT_EQ(check.Tint().a, 0.0f);

  toggle.interactable = false;
  // A tap that got through would turn the toggle on.
  Tap(at, at);
  EXPECT_FALSE(toggle.isOn);
}

TEST_F(EventSystemTest, ADisabledEventSystemSendsNothingAndHandsOverTheService) {
  // Kept as a reference because Events() can't be called while the system is disabled.
  EventSystem& events = Events();
  events.SetEnabled(false);
  EXPECT_EQ(EventSystem::current(World()), nullptr);
  Tap(centre, centre);
  EXPECT_TRUE(clicks.empty());
  events.SetEnabled(true);
  // Enabling makes the same object current again, and the tap below shows that the touches missed
  // meanwhile leave no stuck press behind.
  EXPECT_EQ(EventSystem::current(World()), &events);
  Tap(centre, centre);
  EXPECT_EQ(clicks.size(), 1u);
}

}  // namespace
}  // namespace vowline::engine
