#pragma once
// A due notification as the device shows it over a running game in a window: a small rounded panel
// at the top of the screen, inside the safe area, with the notification's title and text. It stays
// for kSeconds of real time (it does not stop while the game is paused or slowed) and then hides; a
// second notification replaces the first and starts the time again.
//
// The banner builds its own interface objects (no template), on a root canvas drawn above the game's.
//
// Only a world drawn in a window shows banners: the application makes one NotificationBanners for such
// a world, and whoever owns the device's notification service looks it up as the world's service when
// a notification comes due. Headless worlds have none, so nothing is built or drawn there.

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/ui/text.h"

namespace vowline::engine {
class World;
}

namespace vowline::notifications {

struct NotificationRecord;

class NotificationBanner : public engine::Component {
 public:
  static constexpr double kSeconds = 4.0;
  static constexpr int kSortOrder = 900;

  // A new, hidden banner at the root of `world`.
  static NotificationBanner& Create(engine::World& world);

  // Shows `title` and `text`, replacing whatever was shown, for kSeconds from now.
  void Show(const std::string& title, const std::string& text);
  void Hide();
  bool IsShown() const { return _shown; }
  double SecondsLeft() const { return _secondsLeft; }
  const std::string& Title() const;
  const std::string& Text() const;

 protected:
  void Update() override;

 private:
  engine::Ref<engine::Text> _title;
  engine::Ref<engine::Text> _text;
  double _secondsLeft = 0.0;
  bool _shown = false;
};

// The world's banner service for runs in a window. Make it after the world and destroy it before;
// the banner itself is built on the first notification shown.
class NotificationBanners {
 public:
  explicit NotificationBanners(engine::World& world);
  ~NotificationBanners();
  NotificationBanners(const NotificationBanners&) = delete;
  NotificationBanners& operator=(const NotificationBanners&) = delete;

  void Show(const NotificationRecord& record);
  // The banner, or null before the first notification (or once its object is gone).
  NotificationBanner* Banner() const { return _banner.Get(); }

 private:
  engine::World& _world;
  engine::Ref<NotificationBanner> _banner;
};

}  // namespace vowline::notifications
