#pragma once
// Dear ImGui on our own renderer, for one world: the options panel's window and the debug overlay,
// drawn after the game's interface. Every frame, in the world's render phase, the layer
//   1. polls the panel's toggle (F1, or a three-finger tap; options_panel_toggle.h) and the debug
//      lines' key (F3), which flips whether the render scene shows its debug lines, as the
//      "Debug lines" option in the panel does; the lines take effect from the next frame,
//   2. feeds ImGui this frame's screen size, real delta time, keys and the first touch as the mouse
//      (y flipped to ImGui's top-left origin),
//   3. runs an ImGui frame: the panel's window while the panel is visible, then the overlay,
//   4. turns the result into an engine UiDrawList (DrawList()) and submits it to the world's
//      RenderScene, if the world has one.
// With the panel hidden, no overlay callback and the frame readout off, steps 2 to 4 are skipped: the
// list stays empty and the pass allocates nothing.
//
// The layer owns its ImGui context (made current only while the layer works, so several layers can
// live side by side) and writes no settings file. The font atlas is built once, in the first frame
// the layer has something to draw, into FontTexture(); a game whose panel is never shown never
// rasterises it. Draw commands name it, and ImTextureID is `const engine::Texture*` throughout,
// so overlay callbacks may draw any engine texture with ImGui::Image.
//
// Render-phase hooks run in the order they were added, and the render scene draws lists submitted
// after its own hook at once: make the layer after the RenderScene and after the interface canvas,
// so the panel lands on top of both. The world and the panel must outlive the layer.
//
// Glue for the composition root:
//
//   options::OptionsPanel panel;                  // before the first scene: containers register here
//   panel.AddOptionContainer(DebugOptions::Current());
//   engine::World world;  world.SetService<options::OptionsPanel>(&panel);
//   engine::RenderScene scene(world, &backend);
//   backends::ImGuiLayer layer(world, panel);     // after the scene and the interface
//   ... in the window's event pump: layer.AddInputCharacters(textEvent.text);
//   ... skip game touches while layer.WantsPointer()

#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "platform/backends/imgui/debug_overlay.h"
#include "platform/backends/imgui/options_panel_window.h"
#include "platform/engine/render/ui_draw_list.h"
#include "platform/engine/world.h"
#include "platform/options/option_container.h"
#include "platform/options/options_panel.h"
#include "platform/options/options_panel_toggle.h"

struct ImGuiContext;

namespace vowline::engine {
struct Texture;
}

namespace vowline::backends {

struct ImGuiLayerSettings {
  std::string fontPath;     // TrueType file; empty: $VOWLINE_FONT, then the system's DejaVu Sans, then
                            // ImGui's built-in font
  float fontPixels = 0.0f;  // 0: 16 pixels times the screen's density (dpi / 160, at least 1)
  options::PanelToggleSettings toggle;
  engine::Key linesKey = engine::Key::F3;  // None: no key
  bool submitToRenderScene = true;
};

class ImGuiLayer {
 public:
  ImGuiLayer(engine::World& world, options::OptionsPanel& panel, ImGuiLayerSettings settings = {});
  ~ImGuiLayer();
  ImGuiLayer(const ImGuiLayer&) = delete;
  ImGuiLayer& operator=(const ImGuiLayer&) = delete;

  options::OptionsPanel& Panel() { return _panel; }
  DebugOverlay& Overlay() { return _overlay; }

  // This frame's output; empty when the pass was skipped.
  const engine::UiDrawList& DrawList() const { return _list; }
  // Only after a frame with something to draw.
  const engine::Texture& FontTexture() const { return *_fontTexture; }
  // The scale applied to the font and the style's sizes.
  float Scale() const { return _scale; }

  // Whether ImGui used the pointer or the keyboard last frame, so the game can leave them alone.
  bool WantsPointer() const { return _wantsPointer; }
  bool WantsTextInput() const { return _wantsTextInput; }
  // Typed text (UTF-8, null-terminated) for the next frame, from the window's text events. Dropped
  // while nothing is on screen to type into.
  void AddInputCharacters(const char* utf8);

  // Where the option's widget was drawn last frame, in screen pixels (origin bottom-left): x, y,
  // width, height. Nothing when it was not drawn. Lets tests and bots press a widget.
  std::optional<glm::vec4> OptionWidgetRect(const options::Option& option) const;

 private:
  bool HasWork() const;
  void SetLinesShown(bool shown);
  void RunFrame();
  void FeedInput();

  engine::World& _world;
  options::OptionsPanel& _panel;
  ImGuiLayerSettings _settings;
  ImGuiContext* _context = nullptr;
  std::shared_ptr<engine::Texture> _fontTexture;
  float _scale = 1.0f;
  options::OptionsPanelToggle _toggle;
  OptionsPanelWindow _window;
  DebugOverlay _overlay;
  options::OptionContainer _ownOptions{"Debug overlay"};
  engine::UiDrawList _list;
  engine::World::HookToken _hook = 0;
  int _mouseFinger = -1;  // the finger ImGui reads as its mouse while it is down
  bool _wantsPointer = false;
  bool _wantsTextInput = false;
  float _screenHeight = 0.0f;
};

}  // namespace vowline::backends
