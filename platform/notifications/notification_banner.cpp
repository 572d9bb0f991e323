/*
 * Shows a notification inside the game as a panel that hides itself after a set time.
 * NotificationBanners is the entry point: its Show makes the banner object when there is none and
 * passes it the record's title and text. NotificationBanner::Create builds the canvas, panel and
 * two labels and leaves them inactive; Show activates them and starts the countdown that Update
 * runs down to Hide. The one banner is reused, so a newer notification replaces the one on screen.
 */
#include "platform/notifications/notification_banner.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>

#include "platform/engine/color.h"
#include "platform/engine/object.h"
#include "platform/engine/render/texture.h"
#include "platform/engine/time.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_scaler.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/safe_area_fitter.h"
#include "platform/engine/world.h"
#include "platform/notifications/local_notification_service.h"

namespace vowline::notifications {
namespace {

// In canvas units of the 1080 x 1920 reference screen.
constexpr float kMargin = 28.0f;
constexpr float kHeight = 230.0f;
constexpr float kPadding = 40.0f;
// Serves as both the radius drawn into the texture and the width of the panel's slice border. The
// two must stay equal, or the slicing would cut through the curves.
constexpr int kCornerRadius = 36;

// A white square with rounded corners, drawn nine-sliced so the corners keep their size however
// wide the panel is.
std::shared_ptr<const engine::Texture> RoundedPanelTexture() {
  // A function-local static, so the pixels are computed on the first call and later banners share
  // the texture.
  static const std::shared_ptr<const engine::Texture> texture = [] {
    // Two corners and a two-pixel middle that can stretch: 2 * 36 + 2 = 74 pixels a side.
    constexpr int kSize = 2 * kCornerRadius + 2;
    auto t = std::make_shared<engine::Texture>();
    t->name = "NotificationBannerPanel";
    t->width = t->height = kSize;
    t->pixels.resize(std::size_t(kSize) * kSize * 4);
    const float r = float(kCornerRadius);
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        // Distance past the corner circle, for pixels in a corner square; antialiased over a pixel.
        const float px = float(x) + 0.5f, py = float(y) + 0.5f;
        // Clamping gives the nearest point of the inner square from 36 to 38. For a corner pixel
        // that point is the centre of its corner circle.
        const float cx = std::clamp(px, r, float(kSize) - r);
        const float cy = std::clamp(py, r, float(kSize) - r);
        const float outside = std::hypot(px - cx, py - cy) - r;
        // A pixel centre exactly on the circle has outside = 0 and gets alpha 0.5, stored as 128.
        // Half a pixel further in it is opaque, half a pixel further out it is clear.
        const float alpha = std::clamp(0.5f - outside, 0.0f, 1.0f);
        std::uint8_t* p = &t->pixels[std::size_t(y * kSize + x) * 4];
        // White, so that the panel's own colour can tint it.
        p[0] = p[1] = p[2] = 255;
        p[3] = static_cast<std::uint8_t>(std::lround(alpha * 255.0f));
      }
    }
    return t;
  }();
  return texture;
}

engine::Text& Label(engine::World& world, engine::Object& parent, const char* name, glm::vec2 min,
                    glm::vec2 max, float size, engine::FontStyle style, engine::Color color) {
  engine::RectTransform& rect = engine::CreateUiElement(world, parent, name, min, max);
  rect.SetSizeDelta({-2 * kPadding, 0});
  auto& text = rect.GetObject().AddComponent<engine::Text>();
  text.fontSize = size;
  text.fontStyle = style;
  text.color = color;
  text.alignment = engine::TextAnchor::MiddleLeft;
  text.overflow = engine::TextOverflow::Shrink;
  // Long text may shrink to 60 percent of its size: 52 goes down to 31.2, and 44 to 26.4.
  text.minFontSize = size * 0.6f;
  text.raycastTarget = false;
  return text;
}

// Title and Text return references, so they need a string that outlives the call when the label is
// gone.
const std::string& Empty() {
  static const std::string empty;
  return empty;
}

}  // namespace

NotificationBanner& NotificationBanner::Create(engine::World& world) {
  engine::Object& root = world.CreateObject("NotificationBanner");
  root.AddComponent<engine::RectTransform>().SetAnchors({0, 0}, {1, 1});
  root.AddComponent<engine::Canvas>().sortOrder = kSortOrder;
  root.AddComponent<engine::CanvasScaler>();

  engine::RectTransform& safe = engine::CreateUiElement(world, root, "SafeArea", {0, 0}, {1, 1});
  safe.GetObject().AddComponent<engine::SafeAreaFitter>();

  // The panel hangs from the top of the safe area. It takes no touches: the game under it stays
  // playable while it is up.
  engine::RectTransform& panelRect =
      engine::CreateUiElement(world, safe.GetObject(), "Panel", {0, 1}, {1, 1});
  // With the pivot at the top centre, the height extends downwards and the offset below is the gap
  // above the panel.
  panelRect.SetPivot({0.5f, 1.0f});
  panelRect.SetSizeDelta({-2 * kMargin, kHeight});
  panelRect.SetAnchoredPosition({0, -kMargin});
  auto& panel = panelRect.GetObject().AddComponent<engine::Image>();
  panel.sprite = RoundedPanelTexture();
  panel.type = engine::ImageType::Sliced;
  panel.border = glm::vec4(float(kCornerRadius));
  panel.color = {0.12f, 0.13f, 0.2f, 0.94f};
  panel.raycastTarget = false;

  engine::Object& panelObject = panelRect.GetObject();
  engine::Text& title =
      Label(world, panelObject, "Title", {0, 0.52f}, {1, 0.9f}, 52, engine::FontStyle::Bold, {1, 1, 1, 1});
  engine::Text& text = Label(world, panelObject, "Text", {0, 0.1f}, {1, 0.5f}, 44, engine::FontStyle::Normal,
                             {0.85f, 0.87f, 0.95f, 1});

  auto& banner = root.AddComponent<NotificationBanner>();
  banner._title = engine::Ref<engine::Text>(&title);
  banner._text = engine::Ref<engine::Text>(&text);
  // Starts hidden, matching a banner that has not been shown; Show is what activates it.
  root.SetActive(false);
  return banner;
}

void NotificationBanner::Show(const std::string& title, const std::string& text) {
  if (engine::Text* label = _title.Get()) label->text = title;
  if (engine::Text* label = _text.Get()) label->text = text;
  // Set afresh on every call, so a message that arrives while another is up gets the full time.
  _secondsLeft = kSeconds;
  _shown = true;
  GetObject().SetActive(true);
}

void NotificationBanner::Hide() {
  // Makes a repeated Hide harmless.
  if (!_shown) return;
  _shown = false;
  _secondsLeft = 0.0;
  GetObject().SetActive(false);
}

const std::string& NotificationBanner::Title() const {
  const engine::Text* label = _title.Get();
  return label ? label->text : Empty();
}

const std::string& NotificationBanner::Text() const {
  const engine::Text* label = _text.Get();
  return label ? label->text : Empty();
}

void NotificationBanner::Update() {
  if (!_shown) return;
  // Counts unscaled time, so the countdown does not follow the game's time scale.
  _secondsLeft -= engine::Time::unscaledDeltaTime();
  if (_secondsLeft <= 0.0) Hide();
}

// Keeps a reference to the world and uses it again in the destructor, so the world must outlive
// this object.
NotificationBanners::NotificationBanners(engine::World& world) : _world(world) {
  world.SetService<NotificationBanners>(this);
}

NotificationBanners::~NotificationBanners() {
  // Unregisters only itself: if another instance has taken over the service since, that
  // registration stays.
  if (_world.GetService<NotificationBanners>() == this) _world.SetService<NotificationBanners>(nullptr);
  if (NotificationBanner* banner = _banner.Get()) _world.Destroy(banner->GetObject());
}

void NotificationBanners::Show(const NotificationRecord& record) {
  NotificationBanner* banner = _banner.Get();
  // Covers both the first notification and a banner object that has been destroyed since the last
  // one.
  if (!banner) {
    banner = &NotificationBanner::Create(_world);
    _banner = engine::Ref<NotificationBanner>(banner);
  }
  banner->Show(record.title, record.text);
}

}  // namespace vowline::notifications
