// A notification that comes due on the device while the game runs in a window shows as a banner over
// the menu: the game scene over the service sandbox (so the local notifications go through the device
// adapter), a notification put on the device a moment ahead, and the first frame with the banner up
// photographed and probed where the banner's own objects say it is. Needs a display (run under
// xvfb-run); skipped without.

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "app/composition.h"
#include "app/sandbox_run.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_save_data.h"
#include "marketing/adapters/device/device_local_notification_platform.h"
#include "marketing/core/marketing_sdk.h"
#include "marketing/core/marketing_settings.h"
#include "marketing/core/time_manager.h"
#include "marketing/notification/notification_manager.h"
#include "platform/backends/sdl/sdl_app.h"
#include "platform/engine/application.h"
#include "platform/engine/resources.h"
#include "platform/engine/template.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"
#include "platform/notifications/local_notification_service.h"
#include "platform/notifications/notification_banner.h"
#include "tests/backends/sdl/screen_probe.h"
#include "tests/backends/sdl/screenshot_image.h"
#include "tests/backends/sdl/window_test_support.h"
#include "tests/support/test_world.h"

namespace vowline::app {
namespace {
// This file's own scope: the window screens' test beside it has helpers of the same names.
namespace notification_window {

constexpr int kWidth = 720;
constexpr int kHeight = 1280;
constexpr double kFrameStep = 1.0 / 30.0;
// Real time from putting the notification on the device to its delivery.
constexpr std::int64_t kDueInTicks = utilities::DateTime::kTicksPerSecond / 2;
constexpr std::int64_t kMaxFrames = 30 * 60;

engine::Rect RectOf(const engine::Object* object) {
  const auto* rect = object ? object->GetComponent<engine::RectTransform>() : nullptr;
  return rect ? rect->ScreenRect() : engine::Rect{};
}

class NotificationInAWindow : public testing::WorldTest {
 protected:
  NotificationInAWindow() {
    RegisterAllTypes();
    marketing::TimeManager::ResetForTests();
  }

  void SetUp() override {
    backends::SdlAppOptions options = backends::TestWindowOptions(kWidth, kHeight, {}, 0);
    options.fixedStep = kFrameStep;
    options.maxFrames = kMaxFrames;
    options.drawFrame = [this](std::int64_t frame) { return frame == _shotFrame; };
    options.onFrame = [this](std::int64_t frame, bool) { OnFrame(frame); };
    if (!app.Init(options)) GTEST_SKIP() << "no display with OpenGL 3.3 core";
    services = std::make_unique<WorldServices>(World(), panel);
    banners = std::make_unique<notifications::NotificationBanners>(World());
    const auto settingsFile = data.Path() / "sandbox.json";
    // Where the GDPR does not apply no consent panel waits for an answer.
    std::ofstream(settingsFile) << R"({"consent": {"gdprApplies": false, "countryCode": "US"}})";
    sandbox = std::make_unique<SandboxRun>(World(), settingsFile, data.Path(), true);
  }

  void TearDown() override {
    sandbox.reset();
    marketing::Settings::ResetForTests();  // the sandbox's settings stay with this test
    banners.reset();
    services.reset();
    WorldTest::TearDown();
    app.Shutdown();
    engine::Application::ResetForTests();
  }

  marketing::DeviceLocalNotificationPlatform* Device() {
    const auto* sdk = marketing::MarketingSDK::Instance();
    const auto* manager = sdk ? sdk->NotificationManagerInstance() : nullptr;
    auto* local = manager ? manager->LocalPlatform() : nullptr;
    auto* device = dynamic_cast<marketing::DeviceLocalNotificationPlatform*>(local);
    return device && device->IsInitialized && device->Service ? device : nullptr;
  }

  void OnFrame(std::int64_t frame) {
    if (frame == _shotFrame) {
      app.WriteScreenshot(shot);
      engine::Application::Quit();
      return;
    }
    const auto* game = game::GameManager::Instance();
    if (!sent && game && game->CurrentGameState() == game::GameState::Menu) {
      if (auto* device = Device()) {
        notifications::NotificationRecord record;
        record.title = "Your wedding awaits";
        record.text = "Come back and finish the road.";
        record.fireTimeTicks = device->Clock().Ticks() + kDueInTicks;
        device->Service->SendNotification(record, device->Service->Channels().front().id);
        sent = true;
      }
    }
    const notifications::NotificationBanner* banner = banners->Banner();
    if (sent && _shotFrame < 0 && banner && banner->IsShown()) _shotFrame = frame + 2;  // laid out
  }

  backends::SdlApp app;
  options::OptionsPanel panel;
  std::unique_ptr<WorldServices> services;
  std::unique_ptr<notifications::NotificationBanners> banners;
  std::unique_ptr<SandboxRun> sandbox;
  std::filesystem::path shot = data.Path() / "banner.png";
  bool sent = false;

 private:
  std::int64_t _shotFrame = -1;
};

TEST_F(NotificationInAWindow, ADueNotificationShowsAsABannerOverTheMenu) {
  game::LevelSaveData::SetLevel(1);
  services->BeforeFirstSceneLoad();
  auto scene = engine::Resources::LoadTemplate("Scenes/Game");
  ASSERT_TRUE(scene);
  ASSERT_NE(World().Instantiate(*scene), nullptr);
  app.Run(World());

  ASSERT_TRUE(sent) << "the device adapter never started at the menu";
  const notifications::NotificationBanner* banner = banners->Banner();
  ASSERT_NE(banner, nullptr) << "the notification never came due";
  EXPECT_EQ(banner->Title(), "Your wedding awaits");
  const backends::ScreenshotImage image = backends::ScreenshotImage::Load(shot);
  ASSERT_GT(image.width, 0) << "no screenshot";
  if (const auto folder = backends::ShotFolder(data.Path()); folder != data.Path())
    std::filesystem::copy_file(shot, folder / "notification-banner.png",
                               std::filesystem::copy_options::overwrite_existing);

  const engine::Object* panelObject = banner->GetObject().Find("SafeArea/Panel");
  ASSERT_NE(panelObject, nullptr);
  const engine::Rect panelRect = RectOf(panelObject);
  // The panel's colour where no glyph is: just inside its left edge, half-way down.
  const glm::vec2 edge{panelRect.x + 0.03f * panelRect.width, panelRect.y + 0.5f * panelRect.height};
  EXPECT_TRUE(backends::NearColour(image.At(edge), panelObject->GetComponent<engine::Image>()->color))
      << "no banner panel at the top of the window";
  EXPECT_GT(panelRect.y, 0.75f * float(image.height)) << "the banner is not at the top";
  for (const char* label : {"Title", "Text"}) {
    const engine::Object* object = panelObject->Find(label);
    ASSERT_NE(object, nullptr) << label;
    EXPECT_TRUE(backends::AnyPixelShows(image, RectOf(object), object->GetComponent<engine::Text>()->color))
        << label << " shows no glyph";
  }
}

}  // namespace notification_window
}  // namespace
}  // namespace vowline::app
