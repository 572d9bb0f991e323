/*
 * Draws the options window and the debug overlay with ImGui in the world's Render phase and turns
 * the result into an engine interface draw list. Each frame polls the toggles first, then stops
 * early if nothing is visible. Otherwise engine touches and keys are copied into ImGui's IO, the
 * windows are drawn, and the output is converted and, if the settings ask for it, submitted to the
 * render scene. The layer owns its own ImGui context, which is made current only while it is
 * needed, so another ImGui user in the process keeps its own.
 */
#include "platform/backends/imgui/imgui_layer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <new>
#include <utility>

#include <imgui.h>

#include "platform/backends/imgui/imgui_draw_data.h"
#include "platform/backends/imgui/imgui_font.h"
#include "platform/engine/input/input.h"
#include "platform/engine/render/render_scene.h"
#include "platform/engine/render/texture.h"
#include "platform/engine/time.h"

namespace vowline::backends {

namespace {

using engine::Key;

// Through operator new, so the engine's allocation counter sees ImGui's allocations too.
void* Allocate(std::size_t size, void*) { return ::operator new(size); }
void Free(void* pointer, void*) { ::operator delete(pointer); }

struct KeyMapping {
  ImGuiKey imgui;
  Key key;
};
constexpr KeyMapping kKeyMap[] = {
    {ImGuiKey_Tab, Key::Tab},     {ImGuiKey_LeftArrow, Key::Left}, {ImGuiKey_RightArrow, Key::Right},
    {ImGuiKey_UpArrow, Key::Up},  {ImGuiKey_DownArrow, Key::Down}, {ImGuiKey_Backspace, Key::Backspace},
    {ImGuiKey_Space, Key::Space}, {ImGuiKey_Enter, Key::Return},   {ImGuiKey_Escape, Key::Escape},
    {ImGuiKey_A, Key::A},
};

bool IsOver(engine::TouchPhase phase) {
  return phase == engine::TouchPhase::Ended || phase == engine::TouchPhase::Canceled;
}

// Makes a context current for a scope and puts the previous one back.
class ContextScope {
 public:
  explicit ContextScope(ImGuiContext* context) : _previous(ImGui::GetCurrentContext()) {
    ImGui::SetCurrentContext(context);
  }
  ~ContextScope() { ImGui::SetCurrentContext(_previous); }
  ContextScope(const ContextScope&) = delete;
  ContextScope& operator=(const ContextScope&) = delete;

 private:
  ImGuiContext* _previous;
};

}  // namespace

// The toggle reads _settings, not the moved-from parameter, so _settings must stay declared before
// _toggle.
ImGuiLayer::ImGuiLayer(engine::World& world, options::OptionsPanel& panel, ImGuiLayerSettings settings)
    : _world(world),
      _panel(panel),
      _settings(std::move(settings)),
      _toggle(panel, _settings.toggle),
      _window(panel) {
  // Must come before CreateContext, so the context is allocated and freed by the same pair of
  // functions.
  ImGui::SetAllocatorFunctions(Allocate, Free);
  ImGuiContext* previous = ImGui::GetCurrentContext();
  _context = ImGui::CreateContext();
  {
    ContextScope scope(_context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.BackendPlatformName = "vowline";
    io.BackendRendererName = "vowline-ui";
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    // KeyMap holds indices into KeysDown, which FeedInput fills by engine key number; both must
    // use the same numbering.
    for (const KeyMapping& k : kKeyMap) io.KeyMap[k.imgui] = static_cast<int>(k.key);

    // Sized for fingers on dense screens: everything grows with the density over a desktop's.
    _scale = std::max(1.0f, engine::Screen::dpi() / engine::Screen::kFallbackDpi);
    ImGui::StyleColorsDark();
    ImGui::GetStyle().ScaleAllSizes(_scale);
  }
  // CreateContext leaves the new context current when there was none before, so the earlier state,
  // possibly null, is put back explicitly.
  ImGui::SetCurrentContext(previous);

  _ownOptions.AddBool(
      {.name = "Frame stats", .category = "Debug overlay"}, [this] { return _overlay.StatsVisible(); },
      [this](bool v) { _overlay.SetStatsVisible(v); });
  _ownOptions.AddBool(
      {.name = "Debug lines", .category = "Debug overlay"},
      [this] {
        const auto* scene = _world.GetService<engine::RenderScene>();
        return scene && scene->LinesShown();
      },
      [this](bool v) { SetLinesShown(v); });
  _panel.AddOptionContainer(_ownOptions);
  _world.SetService<DebugOverlay>(&_overlay);
  _hook = _world.AddPhaseHook(engine::FramePhase::Render, [this] { RunFrame(); });
}

ImGuiLayer::~ImGuiLayer() {
  _world.RemovePhaseHook(_hook);
  // Another overlay may have been registered since; only this layer's own registration is cleared.
  if (_world.GetService<DebugOverlay>() == &_overlay) _world.SetService<DebugOverlay>(nullptr);
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(_context);
  ImGui::DestroyContext(_context);
  // If this context was the current one, restoring it would leave ImGui pointing at freed memory.
  ImGui::SetCurrentContext(previous == _context ? nullptr : previous);
}

bool ImGuiLayer::HasWork() const {
  return _panel.IsVisible() || _overlay.StatsVisible() || !_overlay.Empty();
}

void ImGuiLayer::SetLinesShown(bool shown) {
  if (auto* scene = _world.GetService<engine::RenderScene>()) scene->SetLinesShown(shown);
}

void ImGuiLayer::AddInputCharacters(const char* utf8) {
  // Text typed while nothing is shown is dropped; queued, it would land in the next window to
  // open.
  if (!utf8 || !HasWork()) return;
  ContextScope scope(_context);
  ImGui::GetIO().AddInputCharactersUTF8(utf8);
}

void ImGuiLayer::RunFrame() {
  // Polled before the HasWork check, since a hidden panel could otherwise not be opened from idle.
  _toggle.Poll();
  if (_settings.linesKey != Key::None && engine::Input::GetKeyDown(_settings.linesKey)) {
    const auto* scene = _world.GetService<engine::RenderScene>();
    SetLinesShown(!(scene && scene->LinesShown()));
  }
  // Cleared before the early return, so an idle frame does not keep the last visible frame's
  // drawing.
  _list.Clear();
  if (!HasWork()) {
    _window.Forget();
    _wantsPointer = false;
    _wantsTextInput = false;
    _mouseFinger = -1;
    return;
  }

  ContextScope scope(_context);
  // Built on the first frame with something to show, and before NewFrame, which needs a built
  // atlas. At a scale of 2 the default size is 32 pixels.
  if (!_fontTexture) {
    const float pixels = _settings.fontPixels > 0.0f ? _settings.fontPixels : std::round(16.0f * _scale);
    _fontTexture = BuildFontTexture(*ImGui::GetIO().Fonts, _settings.fontPath, pixels);
  }
  FeedInput();
  ImGui::NewFrame();
  if (_panel.IsVisible()) {
    _window.Draw();
  } else {
    _window.Forget();
  }
  engine::RenderScene* scene = _world.GetService<engine::RenderScene>();
  const engine::RenderStats* stats = scene && scene->Backend() ? &scene->Backend()->Stats() : nullptr;
  _overlay.Draw(engine::Time::unscaledDeltaTime(), stats);
  ImGui::Render();

  const ImGuiIO& io = ImGui::GetIO();
  _screenHeight = io.DisplaySize.y;
  AppendDrawData(*ImGui::GetDrawData(), _screenHeight, _list);
  _wantsPointer = io.WantCaptureMouse;
  _wantsTextInput = io.WantTextInput;
  if (_settings.submitToRenderScene && scene && !_list.commands.empty()) scene->SubmitUi(_list);
}

void ImGuiLayer::FeedInput() {
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(float(engine::Screen::width()), float(engine::Screen::height()));
  // ImGui requires a positive time step, so a zero delta becomes 0.0001 s.
  io.DeltaTime = std::max(engine::Time::unscaledDeltaTime(), 1e-4f);
  for (int k = 0; k < static_cast<int>(Key::Count); ++k)
    io.KeysDown[k] = engine::Input::GetKey(static_cast<Key>(k));

  // One finger is the mouse from the frame it lands until it lifts; a finger that was already down
  // when the layer woke up is not taken, or it would press whatever it happens to be over.
  const engine::Touch* mouse = nullptr;
  for (const engine::Touch& touch : engine::Input::touches()) {
    if (_mouseFinger >= 0 ? touch.fingerId == _mouseFinger : touch.phase == engine::TouchPhase::Began) {
      mouse = &touch;
      break;
    }
  }
  if (!mouse) {
    _mouseFinger = -1;
    // ImGui's value for no mouse, so nothing stays hovered after the finger has gone.
    io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
    io.MouseDown[0] = false;
    return;
  }
  io.MousePos = ImVec2(mouse->position.x, io.DisplaySize.y - mouse->position.y);
  // The lifting frame still passes the position with the button up, so the release lands on the
  // widget under the finger; the next frame has no mouse.
  io.MouseDown[0] = !IsOver(mouse->phase);
  _mouseFinger = IsOver(mouse->phase) ? -1 : mouse->fingerId;
}

std::optional<glm::vec4> ImGuiLayer::OptionWidgetRect(const options::Option& option) const {
  const glm::vec4* r = _window.WidgetRect(option);
  if (!r) return std::nullopt;
  // Turns top-left-origin corners into a bottom-left origin plus size: at height 1000, corners
  // (10, 20) and (110, 60) give x 10, y 940, width 100, height 40.
  return glm::vec4{r->x, _screenHeight - r->w, r->z - r->x, r->w - r->y};
}

}  // namespace vowline::backends
