/*
 * Builds and runs the full-screen panel that stands in for an ad. Create makes the objects once
 * and leaves them inactive; Open arms the callback and the countdown and activates them; Update
 * lowers the time and rewrites the text; Close hides the panel and hands the result to the
 * callback. The _open flag ties these together: a close without an open does nothing.
 */
#include "platform/services/applovin_max/sandbox_ad_screen.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_scaler.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/world.h"

namespace vowline::services::applovin {
namespace {

// Text centred in the anchor box from min to max of its parent. It takes no touches itself, so the
// X drawn over the close button does not stand between a finger and the button.
engine::Text& Label(engine::World& world, engine::Object& parent, const char* name, glm::vec2 min,
                    glm::vec2 max, float size, std::string initial = {}) {
  auto& text =
      engine::CreateUiElement(world, parent, name, min, max).GetObject().AddComponent<engine::Text>();
  text.text = std::move(initial);
  text.fontSize = size;
  text.color = {1, 1, 1, 1};
  text.alignment = engine::TextAnchor::MiddleCenter;
  text.raycastTarget = false;
  return text;
}

}  // namespace

SandboxAdScreen& SandboxAdScreen::Create(engine::World& world, const std::string& title) {
  engine::Object& root = world.CreateObject("SandboxAdScreen");
  auto& rect = root.AddComponent<engine::RectTransform>();
  rect.SetAnchors({0, 0}, {1, 1});
  root.AddComponent<engine::Canvas>().sortOrder = kSortOrder;
  root.AddComponent<engine::CanvasScaler>();

  // The backdrop takes every touch, so the game underneath gets none while the ad is up.
  auto& backdrop = engine::CreateUiElement(world, root, "Backdrop", {0, 0}, {1, 1})
                       .GetObject()
                       .AddComponent<engine::Image>();
  backdrop.color = {0.05f, 0.05f, 0.12f, 0.96f};
  backdrop.raycastTarget = true;
  Label(world, root, "Title", {0.1f, 0.55f}, {0.9f, 0.7f}, 72, title);
  engine::Text& countdown = Label(world, root, "Countdown", {0.1f, 0.4f}, {0.9f, 0.52f}, 56);

  engine::Object& closeObject =
      engine::CreateUiElement(world, root, "CloseButton", {0.8f, 0.88f}, {0.96f, 0.97f}).GetObject();
  closeObject.AddComponent<engine::Image>().color = {0.85f, 0.2f, 0.35f, 1};
  auto& button = closeObject.AddComponent<engine::Button>();
  Label(world, closeObject, "Label", {0, 0}, {1, 1}, 56, std::string(1, 'X'));

  auto& screen = root.AddComponent<SandboxAdScreen>();
  screen._countdown = engine::Ref<engine::Text>(&countdown);
  screen._closeButton = engine::Ref<engine::Button>(&button);
  // Subscribed with the screen as owner, which is the key OnDestroy uses to take the handler off
  // again.
  button.onClick.Subscribe(&screen, &SandboxAdScreen::Close);
  root.SetActive(false);
  return screen;
}

void SandboxAdScreen::Open(double seconds, ClosedCallback closed) {
  _closed = std::move(closed);
  _secondsLeft = seconds;
  _open = true;
  GetObject().SetActive(true);
  // Written at once, so the panel does not appear with the text of its last run.
  ShowCountdown();
}

void SandboxAdScreen::Close() {
  if (!_open) return;
  _open = false;
  GetObject().SetActive(false);
  // The callback is moved out before it runs, so it fires once per Open and may itself call Open
  // without its new callback being wiped. After Forget it is empty and nothing is called.
  if (auto closed = std::exchange(_closed, {})) closed(_secondsLeft <= 0.0);
}

void SandboxAdScreen::Update() {
  if (!_open || _secondsLeft <= 0.0) return;
  // Stopping at exactly 0 lets Close and ShowCountdown both read zero as watched to the end.
  _secondsLeft = std::max(0.0, _secondsLeft - engine::Time::unscaledDeltaTime());
  ShowCountdown();
}

void SandboxAdScreen::ShowCountdown() {
  engine::Text* text = _countdown.Get();
  if (!text) return;
  // Formatted on the stack: the countdown changes every frame and must not allocate.
  char line[48];
  if (_secondsLeft > 0.0) {
    // Rounded up, so 2.1 seconds left reads 3 and 0.3 reads 1; a running countdown does not show
    // 0.
    std::snprintf(line, sizeof line, "Ad ends in %d", static_cast<int>(std::ceil(_secondsLeft)));
  } else {
    std::snprintf(line, sizeof line, "Ad finished - close it");
  }
  text->text = line;
}

void SandboxAdScreen::OnDestroy() {
  // The button may already be gone when the screen is destroyed, hence the check on the reference.
  if (engine::Button* button = _closeButton.Get()) button->onClick.UnsubscribeOwner(this);
}

}  // namespace vowline::services::applovin
