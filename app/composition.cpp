/*
 * Fills the type registry, then builds, starts and tears down the services that hang on one world.
 * The renderer, interface, tween runner and overlay are handed the same world and are made in a
 * set order. Start-up work that needs data on disk waits for a separate call before the first
 * scene. Teardown first cuts the link from the renderer to the debug lines, then releases the
 * services in reverse.
 */
#include "app/composition.h"

#include <vector>

#include "game/characters/character_types.h"
#include "game/flow/debug_options.h"
#include "game/flow/flow_types.h"
#include "game/road/road_types.h"
#include "game/screens/screen_types.h"
#include "marketing/adapters/applovin_max/applovin_max_ad_platform.h"
#include "marketing/adapters/appsflyer/appsflyer_app_tracking_platform.h"
#include "marketing/adapters/device/device_local_notification_platform.h"
#include "marketing/adapters/facebook/facebook_analytics_platform.h"
#include "marketing/adapters/firebase/firebase_analytics_platform.h"
#include "marketing/adapters/firebase/firebase_remote_config_platform.h"
#include "marketing/adapters/firebase/firebase_remote_notification_platform.h"
#include "marketing/adapters/gameanalytics/game_analytics_platform.h"
#include "marketing/adapters/offline/offline_platforms.h"
#include "marketing/adapters/tidewell/tidewell_gdpr_platform.h"
#include "marketing/core/marketing_sdk_remote_configs.h"
#include "marketing/core/marketing_types.h"
#include "marketing/core/time_manager.h"
#include "marketing/notification/notification_remote_configs.h"

#include "platform/backends/imgui/imgui_layer.h"
#include "platform/engine/engine_types.h"
#include "platform/engine/render/render_scene.h"
#include "platform/engine/ui/ui_renderer.h"
#include "platform/spline/spline.h"
#include "platform/tween/tween_runner.h"
#include "platform/vcam/vcam_types.h"
#include "utilities/debug_lines.h"
#include "utilities/save_manager.h"
#include "utilities/utility_types.h"
#include "widgets/widget_types.h"

namespace vowline::app {

// The list is kept by hand: a new module's registration call has to be added here before content
// can name its types.
void RegisterAllTypes() {
  engine::RegisterEngineTypes();
  spline::RegisterSplineTypes();
  vcam::RegisterVcamTypes();
  utilities::RegisterUtilityTypes();
  widgets::RegisterWidgetTypes();
  game::RegisterFlowTypes();
  game::RegisterRoadTypes();
  game::RegisterCharacterTypes();
  game::RegisterScreenTypes();
  marketing::RegisterMarketingRemoteConfigs();
  marketing::RegisterNotificationRemoteConfigs();
  marketing::RegisterOfflinePlatforms();
  marketing::RegisterApplovinMaxPlatforms();
  marketing::RegisterFirebaseRemoteConfigPlatform();
  marketing::RegisterFirebaseRemoteNotificationPlatform();
  marketing::RegisterAppsflyerPlatforms();
  marketing::RegisterTidewellPlatforms();
  marketing::RegisterFirebaseAnalyticsPlatforms();
  marketing::RegisterFacebookAnalyticsPlatforms();
  marketing::RegisterGameAnalyticsPlatforms();
  marketing::RegisterDeviceNotificationPlatforms();
  marketing::RegisterMarketingTypes();
}

WorldServices::WorldServices(engine::World& world, options::OptionsPanel& panel, bool debugLines)
    : _world(world) {
  world.SetService(&panel);
  // The renderer keeps the backend's address, so `_nullBackend` is declared before `_render` and
  // outlives it.
  _render = std::make_unique<engine::RenderScene>(world, &_nullBackend);
  _ui = std::make_unique<engine::UiRenderer>(world);
  _tweens = std::make_unique<tween::TweenRunner>(world);
  // Last, so its hook draws over the interface.
  _overlay = std::make_unique<backends::ImGuiLayer>(world, panel);
  if (debugLines) {
    _debugLines = std::make_unique<utilities::DebugLines>(world);
    // The lambda holds a raw pointer to the DebugLines object, so the source must be cleared
    // before that object goes. It appends to `out` and leaves what is already there.
    _render->SetLineSource([lines = _debugLines.get()](std::vector<engine::LineSegment>& out) {
      for (const utilities::DebugLine& line : lines->Lines()) {
        out.push_back({line.start, line.end, engine::ToVec4(line.color)});
      }
    });
  }
}

void WorldServices::BeforeFirstSceneLoad() {
  utilities::SaveManager::CheckAndCreateSaveManager(_world);
  marketing::TimeManager::CheckAndCreateTimeManager(_world);
  _bots.ReadBotNames();
  _avatars.LoadAvatarDatabase();
  // Finds the panel the constructor published as a service; with none in the world, the game's
  // options are simply not added.
  if (auto* panel = _world.GetService<options::OptionsPanel>())
    panel->AddOptionContainer(game::DebugOptions::Current());
}

// Clearing the line source comes first, since plain member destruction would free DebugLines while
// the renderer still held a lambda pointing at it. The body also has to stand here, where the
// forward-declared service types are complete.
WorldServices::~WorldServices() {
  _render->SetLineSource({});
  _debugLines.reset();
  _overlay.reset();
  _tweens.reset();
  _ui.reset();
  _render.reset();
}

}  // namespace vowline::app
