#pragma once
// The composition root: every type the content may name, and the per-world services (rendering,
// interface, tweens, the debug overlay) in the order they must be made and destroyed.

#include <memory>

#include "platform/engine/render/null_render_backend.h"
#include "platform/engine/world.h"
#include "platform/options/options_panel.h"
#include "utilities/avatar_manager.h"
#include "utilities/bot_manager.h"

namespace vowline::engine {
class RenderScene;
class UiRenderer;
}  // namespace vowline::engine
namespace vowline::tween {
class TweenRunner;
}
namespace vowline::backends {
class ImGuiLayer;
}
namespace vowline::utilities {
class DebugLines;
}

namespace vowline::app {

// Registers every component and described class with the reflection registry; safe to call again.
void RegisterAllTypes();

// Owns the services of one world. Make it right after the world and destroy it before the world
// (declare it after the world); the options panel must outlive it.
//
// `debugLines` is for a world that is drawn on a screen: it gets the DebugLines service, whose lines
// the render scene draws while they are shown (F3, or "Debug lines" in the options panel). Without
// it, as in headless runs, the debug drawing helpers draw nothing and the render scene gathers no
// lines.
class WorldServices {
 public:
  WorldServices(engine::World& world, options::OptionsPanel& panel, bool debugLines = false);
  ~WorldServices();
  WorldServices(const WorldServices&) = delete;
  WorldServices& operator=(const WorldServices&) = delete;

  // What runs once before the first scene loads: the self-creating save and time managers, the bot
  // names and avatars the utilities read at start-up, and the game's options in the options panel. Call it
  // once the data folder, the content root and the preference store are set.
  void BeforeFirstSceneLoad();

  engine::RenderScene& Render() { return *_render; }
  utilities::BotManager& Bots() { return _bots; }
  utilities::AvatarManager& Avatars() { return _avatars; }
  // Draw calls and triangles of the last frame, counted the way the GL backend draws them.
  const engine::NullRenderBackend& HeadlessBackend() const { return _nullBackend; }

 private:
  engine::NullRenderBackend _nullBackend{true};  // counts only: frames and lists come without geometry
  std::unique_ptr<engine::RenderScene> _render;
  std::unique_ptr<engine::UiRenderer> _ui;
  std::unique_ptr<tween::TweenRunner> _tweens;
  std::unique_ptr<backends::ImGuiLayer> _overlay;
  std::unique_ptr<utilities::DebugLines> _debugLines;
  engine::World& _world;
  utilities::BotManager _bots;
  utilities::AvatarManager _avatars;
};

}  // namespace vowline::app
